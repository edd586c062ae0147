/*
 * Gives tick boxes focus by mouse click only, and in the derived class stops Enter before the base
 * class handles it.
 */
#include "vxcbx.h"

#include <QKeyEvent>

namespace vx {

VxCheckBox::VxCheckBox(const QString &name, const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::ClickFocus);
}

VxCbx::VxCbx(const QString &name, const QString &text, QWidget *parent)
    : VxCheckBox(name, text, parent)
{
    setChecked(false);
}

void VxCbx::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An accepted key does not travel on to the parent widgets.
        event->accept();
        return;
    }
    VxCheckBox::keyPressEvent(event);
}

} // namespace vx
