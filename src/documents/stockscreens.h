// The stock status and the stock card in the screen registry.
#pragma once

namespace shell {
class FrmReg;
}

namespace documents {

/// Registers FMSTAV and FMKARTA; each opens the other screens through `registry`.
void registerStockScreens(shell::FrmReg &registry);

} // namespace documents
