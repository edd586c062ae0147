// The settings and small catalog screens in the screen registry.
#pragma once

namespace shell {
class FrmReg;
}

namespace catalogs {

/// Registers FMNAST, FMINFO, FMNAST_IMP, FMUSKUP, FMCRADY, FMSTR, FMASK, FMMENY and FMZAK.
void registerSettingsScreens(shell::FrmReg &registry);

} // namespace catalogs
