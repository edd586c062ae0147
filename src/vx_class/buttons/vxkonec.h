// The close button "K O N E C": Esc presses it, and it closes its window.
#pragma once

#include <QPushButton>

namespace vx {

class VxKonec : public QPushButton
{
    Q_OBJECT

public:
    explicit VxKonec(const QString &name = QStringLiteral("vx_konec1"), QWidget *parent = nullptr);
};

} // namespace vx
