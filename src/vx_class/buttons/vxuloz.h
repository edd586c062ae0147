// The confirm button of an edit dialog: "Uložit" answers 1 and closes its window.
#pragma once

#include <QPushButton>

namespace vx {

class VxUloz : public QPushButton
{
    Q_OBJECT

public:
    explicit VxUloz(const QString &name = QStringLiteral("vx_uloz1"), QWidget *parent = nullptr);
    /// The opener's answer variable (nVolba); set to 1 when the button is pressed.
    int *nVolba = nullptr;
};

} // namespace vx
