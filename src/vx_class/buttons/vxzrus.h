// The cancel button of an edit dialog: "Zrušit" (and Esc) answers 2 and closes its window.
#pragma once

#include <QPushButton>

namespace vx {

class VxZrus : public QPushButton
{
    Q_OBJECT

public:
    explicit VxZrus(const QString &name = QStringLiteral("vx_zrus1"), QWidget *parent = nullptr);
    /// The opener's answer variable (nVolba); set to 2 when the button is pressed.
    int *nVolba = nullptr;
};

} // namespace vx
