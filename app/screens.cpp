#include "screens.h"

#include <catalogs/settingsscreens.h>
#include <documents/documentscreens.h>

namespace app {

void registerScreens(shell::FrmReg &registry)
{
    documents::registerDocumentScreens(registry);
    catalogs::registerSettingsScreens(registry);
}

} // namespace app
