#include "vxpreklad.h"

#include <vx_class/core/globals.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace vx {

VxPreklad::VxPreklad(QWidget *form, Preklad::Hook hook)
    : QObject(form)
    , m_form(form)
{
    if (!form)
        return;
    const std::optional<int> language = globals().txjazyk;
    // Tooltips are written in Czech only. A tooltip goes to the widget under the mouse, so
    // the form alone cannot stop them; the application's filter sees them all.
    if (language && *language != 0 && qApp)
        qApp->installEventFilter(this);
    const Preklad walker(std::move(hook));
    form->setWindowTitle(walker.hook()(form->windowTitle()));
    walker.preloz(form);
}

bool VxPreklad::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget == m_form || m_form->isAncestorOf(widget))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vx
