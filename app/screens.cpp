/*
 * Hands one registry in turn to seven registration functions from the shell, documents, catalogs
 * and reports libraries; it keeps no state of its own, so a screen that none of the seven
 * registers cannot be opened by name through this path.
 */
#include "screens.h"

#include <catalogs/catalogscreens.h>
#include <catalogs/settingsscreens.h>
#include <documents/documentscreens.h>
#include <reports/accountingscreens.h>
#include <reports/reportscreens.h>
#include <shell/facilityscreens.h>
#include <shell/fmadmin.h>

namespace app {

void registerScreens(shell::FrmReg &registry)
{
    shell::registerFacilityScreens(registry);
    shell::FMADMIN::registerIn(registry);
    documents::registerDocumentScreens(registry);
    catalogs::registerCatalogScreens(registry);
    catalogs::registerSettingsScreens(registry);
    reports::registerReportScreens(registry);
    reports::registerAccountingScreens(registry);
}

} // namespace app
