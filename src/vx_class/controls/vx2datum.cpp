/*
 * Sets two date boxes side by side and, each time one finishes editing, has VxDatum order the
 * pair, so the rule is the same one Sel2Dat uses.
 */
#include "vx2datum.h"

#include "rangelayout.h"
#include "vxdatum.h"

using namespace Qt::StringLiterals;

namespace vx {

Vx2Datum::Vx2Datum(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_from(new VxDatum(u"Datum1"_s, this))
    , m_to(new VxDatum(u"Datum2"_s, this))
{
    setObjectName(name);
    layOutRange(this, m_from, m_to);
    connect(m_from, &QLineEdit::editingFinished, this, &Vx2Datum::fromLeft);
    connect(m_to, &QLineEdit::editingFinished, this, &Vx2Datum::toLeft);
}

void Vx2Datum::fromLeft()
{
    VxDatum::fromLeft(*m_from, *m_to);
}

void Vx2Datum::toLeft()
{
    VxDatum::toLeft(*m_from, *m_to);
}

} // namespace vx
