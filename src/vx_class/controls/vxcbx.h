// Tick boxes: the plain one is skipped by Tab; the grid's one swallows Enter.
#pragma once

#include <QCheckBox>

namespace vx {

class VxCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    VxCheckBox(const QString &name, const QString &text, QWidget *parent = nullptr);
};

/// Starts unticked; Enter neither toggles it nor presses a dialog's default button.
class VxCbx : public VxCheckBox
{
    Q_OBJECT

public:
    VxCbx(const QString &name, const QString &text, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace vx
