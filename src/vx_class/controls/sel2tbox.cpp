/*
 * Puts two number boxes into the interval base, starts both at 0 and compares their numbers
 * whenever one finishes editing. The box just left wins and the other one follows it.
 */
#include "sel2tbox.h"

#include "maskbox.h"

using namespace Qt::StringLiterals;

namespace vx {

Sel2TBox::Sel2TBox(const QString &name, QWidget *parent)
    : SelInterval(name,
                  new MaskBox(u"Tbox1"_s, u"9999999999"_s),
                  new MaskBox(u"Tbox2"_s, u"9999999999"_s),
                  parent)
{
    fromBox()->setNumber(0);
    toBox()->setNumber(0);
    connect(fromBox(), &QLineEdit::editingFinished, this, &Sel2TBox::fromLeft);
    connect(toBox(), &QLineEdit::editingFinished, this, &Sel2TBox::toLeft);
}

MaskBox *Sel2TBox::fromBox() const
{
    return static_cast<MaskBox *>(from());
}

MaskBox *Sel2TBox::toBox() const
{
    return static_cast<MaskBox *>(to());
}

void Sel2TBox::fromLeft()
{
    const auto from = fromBox()->number();
    const auto to = toBox()->number();
    // Without a number in both boxes the pair stays as it is. From 50 and to 20 become 50 and 50
    // here, but 20 and 20 in toLeft().
    if (from && to && *from > *to)
        toBox()->setNumber(*from);
}

void Sel2TBox::toLeft()
{
    const auto from = fromBox()->number();
    const auto to = toBox()->number();
    if (from && to && *to < *from)
        fromBox()->setNumber(*to);
}

} // namespace vx
