/*
 * Creates two year boxes as children and sets them in a row, without connecting them to each
 * other.
 */
#include "vx2rok.h"

#include "rangelayout.h"
#include "vxrok.h"

using namespace Qt::StringLiterals;

namespace vx {

Vx2Rok::Vx2Rok(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_from(new VxRok(u"Rok1"_s, this))
    , m_to(new VxRok(u"Rok2"_s, this))
{
    setObjectName(name);
    layOutRange(this, m_from, m_to);
}

} // namespace vx
