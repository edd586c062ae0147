/*
 * Keeps a pair of date fields in order: when an edit leaves the interval running backwards, the
 * field just edited wins and the other takes its date.
 */
#include "sel2dat.h"

#include "vxdatum.h"

using namespace Qt::StringLiterals;

namespace vx {

Sel2Dat::Sel2Dat(const QString &name, QWidget *parent)
    : SelInterval(name, new VxDatum(u"Datum1"_s), new VxDatum(u"Datum2"_s), parent)
{
    connect(fromDate(), &QLineEdit::editingFinished, this, &Sel2Dat::fromLeft);
    connect(toDate(), &QLineEdit::editingFinished, this, &Sel2Dat::toLeft);
}

VxDatum *Sel2Dat::fromDate() const
{
    // The cast holds because the constructor passes VxDatum fields to the base.
    return static_cast<VxDatum *>(from());
}

VxDatum *Sel2Dat::toDate() const
{
    return static_cast<VxDatum *>(to());
}

void Sel2Dat::fromLeft()
{
    const auto from = fromDate()->date();
    const auto to = toDate()->date();
    // With 20 May entered against 10 May, the end moves to 20 May; an empty start moves nothing.
    if (from && to && !from->isEmpty() && *from > *to)
        toDate()->setDate(*from);
}

void Sel2Dat::toLeft()
{
    const auto from = fromDate()->date();
    const auto to = toDate()->date();
    if (from && to && !to->isEmpty() && *to < *from)
        fromDate()->setDate(*to);
}

} // namespace vx
