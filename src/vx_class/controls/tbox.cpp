#include "tbox.h"

#include <QTimer>

namespace vx {

TBox::TBox(const QString &name, QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(name);
}

void TBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A mouse click would place the cursor after the selection; select once it is done.
    if (m_selectOnEntry)
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

} // namespace vx
