/*
 * Watches focus changes of the whole application to notice when the focus goes from inside the
 * pair to outside it, and only then orders the two numbers.
 */
#include "vx2vars.h"

#include "rangelayout.h"
#include "vxvars.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace vx {

Vx2Vars::Vx2Vars(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_from(new VxVars(u"Vars1"_s, this))
    , m_to(new VxVars(u"Vars2"_s, this))
{
    setObjectName(name);
    layOutRange(this, m_from, m_to);
    // Moving between the two boxes is not leaving the pair.
    connect(qApp, &QApplication::focusChanged, this, &Vx2Vars::focusMoved);
}

Vx2Vars::~Vx2Vars()
{
    // Deleting the child boxes can still move the focus, and this object's own part is gone by
    // then.
    disconnect(qApp, &QApplication::focusChanged, this, &Vx2Vars::focusMoved);
}

void Vx2Vars::focusMoved(QWidget *old, QWidget *now)
{
    if (old && isAncestorOf(old) && !(now && isAncestorOf(now)))
        left();
}

void Vx2Vars::left()
{
    const auto from = m_from->number();
    const auto to = m_to->number();
    if (from && to && *from > *to)
        m_to->setNumber(*from);
}

} // namespace vx
