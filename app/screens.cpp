#include "screens.h"

#include <catalogs/settingsscreens.h>
#include <documents/documentscreens.h>
#include <reports/accountingscreens.h>
#include <shell/facilityscreens.h>

namespace app {

void registerScreens(shell::FrmReg &registry)
{
    documents::registerDocumentScreens(registry);
    reports::registerAccountingScreens(registry);
    catalogs::registerSettingsScreens(registry);
    shell::registerFacilityScreens(registry);
}

} // namespace app
