/*
 * Restricts a password box at two points. The validator holds the text as a whole to ASCII letters
 * and digits, while the key handler decides which key presses reach TBox at all. A press it holds
 * back is still accepted, so it does not travel on to the parent widget.
 */
#include "vxheslo.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace vx {

VxHeslo::VxHeslo(const QString &name, QWidget *parent)
    : TBox(name, parent)
{
    setEchoMode(QLineEdit::Password);
    setMaxLength(10);
    // Also what is pasted: nothing but the allowed characters gets in.
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"[A-Za-z0-9]{0,10}"_s), this));
    setContextMenuPolicy(Qt::NoContextMenu);
}

void VxHeslo::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Shift+Tab can come as Key_Tab with Shift or as Key_Backtab; both are swallowed.
        if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier))
            break;
        TBox::keyPressEvent(event);
        return;
    case Qt::Key_Backtab:
        break;
    default: {
        const QString text = event->text();
        // isLetterOrNumber() alone would let "č" through, hence the limit below 0x80.
        if (text.size() == 1 && text.at(0).unicode() < 0x80 && text.at(0).isLetterOrNumber()
            && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            TBox::keyPressEvent(event);
            return;
        }
        break;
    }
    }
    event->accept(); // every other key is ignored
}

} // namespace vx
