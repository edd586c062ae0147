// The framework's facilities that no screen of the program opens, made reachable by name.
#pragma once

namespace shell {

class FrmReg;

/// Registers the framework's own windows: the screens (saved filters and views, the query
/// form, the report variants) with `registry`, the modal
/// ones as classes of the service object (VxProc::fm_zobraz and exist by name).
void registerFacilityScreens(FrmReg &registry);

} // namespace shell
