/*
 * Lays a tick box and two supplied widgets in a row and lets the tick state drive whether the
 * widgets are enabled. An event filter on the tick handles Enter.
 */
#include "selinterval.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace vx {

SelInterval::SelInterval(const QString &name, QWidget *from, QWidget *to, QWidget *parent)
    : QWidget(parent)
    , m_tick(new QCheckBox(u"Interval:"_s, this))
    , m_from(from)
    , m_to(to)
{
    setObjectName(name);
    m_tick->setObjectName(u"Check1"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Taking the box as a child makes this widget delete it at the end.
    from->setParent(this);
    to->setParent(this);
    layout->addWidget(m_tick);
    layout->addWidget(from);
    layout->addWidget(new QLabel(u"-"_s, this));
    layout->addWidget(to);
    m_tick->installEventFilter(this);
    connect(m_tick, &QCheckBox::toggled, this, &SelInterval::follow);
    // toggled fires only on a change, so the unticked starting state has to be applied by hand.
    follow();
}

void SelInterval::follow()
{
    m_from->setEnabled(m_tick->isChecked());
    m_to->setEnabled(m_tick->isChecked());
}

bool SelInterval::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tick && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_tick->toggle();
            // toggle() has already run follow(), so the focus finds the boxes enabled after
            // ticking and passes over them after unticking.
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vx
