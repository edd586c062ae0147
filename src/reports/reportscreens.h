// The screens of the stock reports in the screen registry.
#pragma once

namespace shell {
class FrmReg;
}

namespace reports {

/// Registers FMTISKY (also the stock status's "Tisky ze skladu").
void registerReportScreens(shell::FrmReg &registry);

} // namespace reports
