#include "screens.h"

#include <documents/documentscreens.h>
#include <shell/fmadmin.h>

namespace app {

void registerScreens(shell::FrmReg &registry)
{
    documents::registerDocumentScreens(registry);
    shell::FMADMIN::registerIn(registry);
}

} // namespace app
