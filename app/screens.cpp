#include "screens.h"

#include <documents/documentscreens.h>
#include <reports/accountingscreens.h>

namespace app {

void registerScreens(shell::FrmReg &registry)
{
    documents::registerDocumentScreens(registry);
    reports::registerAccountingScreens(registry);
}

} // namespace app
