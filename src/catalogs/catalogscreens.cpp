#include "catalogscreens.h"

#include "fmcenik.h"
#include "fmcenik1.h"

namespace catalogs {

void registerCatalogScreens(shell::FrmReg &registry)
{
    FmCenik::registerIn(registry);
    FmCenik1::registerIn(registry);
}

} // namespace catalogs
