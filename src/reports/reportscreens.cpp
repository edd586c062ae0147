/*
 * Passes the registry on to FMTISKY::registerIn, which does the registering.
 */
#include "reportscreens.h"

#include "fmtisky.h"

namespace reports {

void registerReportScreens(shell::FrmReg &registry)
{
    FMTISKY::registerIn(registry);
}

} // namespace reports
