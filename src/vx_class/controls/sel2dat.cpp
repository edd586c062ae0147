/*
 * Builds two date boxes for the interval base and, when either finishes editing, passes both to
 * the ordering rules of VxDatum.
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
    // The cast holds because the constructor handed the base a VxDatum and the base never replaces
    // it.
    return static_cast<VxDatum *>(from());
}

VxDatum *Sel2Dat::toDate() const
{
    return static_cast<VxDatum *>(to());
}

void Sel2Dat::fromLeft()
{
    VxDatum::fromLeft(*fromDate(), *toDate());
}

void Sel2Dat::toLeft()
{
    VxDatum::toLeft(*fromDate(), *toDate());
}

} // namespace vx
