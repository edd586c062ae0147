#include "screens.h"

#include <documents/documentscreens.h>

namespace app {

void registerScreens(shell::FrmReg &registry)
{
    documents::registerDocumentScreens(registry);
}

} // namespace app
