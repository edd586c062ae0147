/*
 * Hands the given registry to FMUCTO, which registers its own screen.
 */
#include "accountingscreens.h"

#include "fmucto.h"

namespace reports {

void registerAccountingScreens(shell::FrmReg &registry)
{
    FMUCTO::registerIn(registry);
}

} // namespace reports
