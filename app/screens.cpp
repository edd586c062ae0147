#include "screens.h"

#include <catalogs/settingsscreens.h>
#include <documents/documentscreens.h>
#include <reports/accountingscreens.h>
#include <reports/reportscreens.h>
#include <shell/facilityscreens.h>

namespace app {

void registerScreens(shell::FrmReg &registry)
{
    documents::registerDocumentScreens(registry);
    reports::registerAccountingScreens(registry);
    reports::registerReportScreens(registry);
    catalogs::registerSettingsScreens(registry);
    shell::registerFacilityScreens(registry);
}

} // namespace app
