#include "vxkonec.h"

#include "cmdbutton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

VxKonec::VxKonec(const QString &name, QWidget *parent)
    : QPushButton(CmdButton::picture(u"application-exit"_s, QStyle::SP_DialogCloseButton),
                  u"K O N E C"_s,
                  parent)
{
    setObjectName(name);
    setToolTip(u"Návrat do hlavního menu."_s);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { window()->close(); });
}

void VxKonec::showEvent(QShowEvent *event)
{
    // Esc anywhere in the window presses this button; the filter sits on the window, which
    // is known only once the button is shown in it.
    if (m_window != window()) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
    }
    QPushButton::showEvent(event);
}

bool VxKonec::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && isEnabled()) {
        this->click();
        return true;
    }
    return QPushButton::eventFilter(watched, event);
}

} // namespace vx
