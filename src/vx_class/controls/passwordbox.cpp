// PasswordBox: the password box: at most 10 letters and digits, shown as asterisks.
#include "passwordbox.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace vx {

PasswordBox::PasswordBox(const QString &objectName, QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(objectName);
    setMaxLength(MaxLength);
    setEchoMode(QLineEdit::Password);
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"[A-Za-z0-9]{0,10}"_s), this));
    // A password never goes to the clipboard or through an input method in clear.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool PasswordBox::event(QEvent *event)
{
    // Tab and Shift+Tab are taken before keyPressEvent sees them, so Shift+Tab is stopped here.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Backtab
            || (key->key() == Qt::Key_Tab && key->modifiers().testFlag(Qt::ShiftModifier))) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

} // namespace vx
