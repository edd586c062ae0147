// Every screen of the program, registered by its name for the start-up's registry.
#pragma once

namespace shell {
class FrmReg;
}

namespace app {

void registerScreens(shell::FrmReg &registry);

} // namespace app
