// The accounting screens of the reports layer, registered by name.
#pragma once

namespace shell {
class FrmReg;
}

namespace reports {

/// Registers FMUCTO (the accounting postings and their export).
void registerAccountingScreens(shell::FrmReg &registry);

} // namespace reports
