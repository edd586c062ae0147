// EnterKey: Enter in the service dialogs presses the focused button or moves on like Tab.
#include "enterkey.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vx {

void EnterKey::install(QWidget *dialog)
{
    dialog->installEventFilter(new EnterKey(dialog));
}

bool EnterKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *dialog = static_cast<QWidget *>(watched);
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != dialog->window())
        return false;
    for (QWidget *w = focus; w && w != dialog; w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView *>(w))
            return false;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(focus)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    // The focused control sees a Tab, so leaving it runs what leaving by Tab runs.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &tab);
    return true;
}

} // namespace vx
