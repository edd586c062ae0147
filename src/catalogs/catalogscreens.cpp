/*
 * Hands the caller's registry to the static registerIn of six screen classes in turn, so the
 * details of each entry stay with its class.
 */
#include "catalogscreens.h"

#include "fmafm.h"
#include "fmafm1.h"
#include "fmcenik.h"
#include "fmcenik1.h"
#include "t0afm.h"
#include "t0cenik.h"

namespace catalogs {

void registerCatalogScreens(shell::FrmReg &registry)
{
    FmCenik::registerIn(registry);
    FmCenik1::registerIn(registry);
    FmAfm::registerIn(registry);
    FmAfm1::registerIn(registry);
    T0Cenik::registerIn(registry);
    T0Afm::registerIn(registry);
}

} // namespace catalogs
