#include "screens.h"

#include <documents/documentscreens.h>
#include <reports/reportscreens.h>

namespace app {

void registerScreens(shell::FrmReg &registry)
{
    documents::registerDocumentScreens(registry);
    reports::registerReportScreens(registry);
}

} // namespace app
