// The screens of the price list and the partner directory in the screen registry.
#pragma once

namespace shell {
class FrmReg;
}

namespace catalogs {

/// Registers FMCENIK, FMCENIK1, FMAFM, FMAFM1, T0CENIK and T0AFM.
void registerCatalogScreens(shell::FrmReg &registry);

} // namespace catalogs
