#include "screens.h"

#include <catalogs/catalogscreens.h>
#include <documents/documentscreens.h>

namespace app {

void registerScreens(shell::FrmReg &registry)
{
    documents::registerDocumentScreens(registry);
    catalogs::registerCatalogScreens(registry);
}

} // namespace app
