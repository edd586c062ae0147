// The screens of stock documents in the screen registry.
#pragma once

namespace shell {
class FrmReg;
}

namespace documents {

/// Registers FMDOKLAD, FMDOKLADY, FMSTAV and FMKARTA; each opens the other screens through `registry`.
void registerDocumentScreens(shell::FrmReg &registry);

} // namespace documents
