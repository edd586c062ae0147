/*
 * Converts between the masked text of a date box and a date value, and holds the ordering rules
 * that the date pairs share.
 */
#include "vxdatum.h"

using namespace Qt::StringLiterals;

namespace vx {

VxDatum::VxDatum(const QString &name, QWidget *parent)
    : TBox(name, parent)
{
    setSelectOnEntry(false);
    // Optional digits, so that a blank box (the empty date) is acceptable too.
    setInputMask(u"00.00.0000;_"_s);
}

std::optional<platform::Date> VxDatum::date() const
{
    QString digits = text();
    digits.remove(u'_');
    // A blank box still holds the mask's dots, so they are removed before testing for emptiness.
    if (digits.remove(u'.').trimmed().isEmpty())
        return platform::Date();
    QString shown = text();
    shown.replace(u'_', u' ');
    // Unfilled places vanish, so "1_.2_.2024" is parsed as "1.2.2024".
    return platform::Date::parse(shown.simplified().remove(u' '));
}

void VxDatum::setDate(const platform::Date &date)
{
    setText(date.isEmpty() ? QString() : date.toText());
}

void VxDatum::fromLeft(VxDatum &from, VxDatum &to)
{
    const auto first = from.date();
    const auto last = to.date();
    // From 5.3.2024 and to 1.3.2024 give 5.3.2024 in both; toLeft() would give 1.3.2024 in both.
    if (first && last && !first->isEmpty() && *first > *last)
        to.setDate(*first);
}

void VxDatum::toLeft(VxDatum &from, VxDatum &to)
{
    const auto first = from.date();
    const auto last = to.date();
    if (first && last && !last->isEmpty() && *last < *first)
        from.setDate(*last);
}

} // namespace vx
