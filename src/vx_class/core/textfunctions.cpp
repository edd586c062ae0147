// The text functions.
#include "textfunctions.h"

#include "valuekinds.h"

#include <platform/date.h>
#include <platform/decimal.h>

#include <QDate>
#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vx {

// Turns values of many types into display text. Each overload handles one type, and the QVariant
// overload picks among them by the type the variant holds. Fractions end in twoPlaces, which only
// formats whole hundredths, so rounding comes before it: in integer arithmetic for a Decimal, on
// the written digits for a double. No state is kept between calls.
QString alltstr(const QString &text)
{
    return text.trimmed();
}

QString alltstr(const char *text)
{
    return QString::fromUtf8(text).trimmed();
}

QString alltstr(bool value)
{
    return value ? u"ANO"_s : u"NE"_s;
}

QString alltstr(std::int64_t whole)
{
    return QString::number(whole);
}

// Hundredths as "whole,hh"; the sign only when the rounded value is not zero.
static QString twoPlaces(std::int64_t hundredths)
{
    const bool negative = hundredths < 0;
    // Negating in unsigned arithmetic keeps even the smallest 64-bit value from overflowing; -5
    // gives magnitude 5 and reads "-0,05".
    const std::uint64_t magnitude
        = negative ? 0 - std::uint64_t(hundredths) : std::uint64_t(hundredths);
    QString text = QString::number(magnitude / 100) + u','
                   + QString::number(magnitude % 100).rightJustified(2, u'0');
    if (negative)
        text.prepend(u'-');
    return text;
}

// A double rounded to hundredths as it is written, half away from zero: 2.675 is held in
// binary just below the tie, and rounding the binary value would give 2,67.
static std::int64_t doubleHundredths(double number)
{
    if (!std::isfinite(number) || std::abs(number) >= 9.0e15)
        return std::llround(number * 100.0);
    // The shortest digits that read back as the same double: 2.675 gives "2.675", so 200 + 67, and
    // the third digit 5 raises it to 268.
    const QString digits = QString::number(std::abs(number), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = digits.indexOf(u'.');
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    std::int64_t hundredths = digits.left(point < 0 ? digits.size() : point).toLongLong() * 100;
    // Padding makes the fraction of 12.5 count as 50 hundredths, not 5.
    hundredths += fraction.left(2).leftJustified(2, u'0').toLongLong();
    if (fraction.size() > 2 && fraction.at(2) >= u'5')
        ++hundredths;
    return number < 0 ? -hundredths : hundredths;
}

QString alltstr(const platform::Decimal &number)
{
    const int scale = number.scale();
    std::int64_t step = 1;
    for (int i = 0; i < scale; ++i)
        step *= 10;
    const std::int64_t units = number.units();
    if (units % step == 0)
        return QString::number(units / step);
    if (scale <= 2) {
        // Scale 0 cannot get here, because a step of 1 divides every number.
        return twoPlaces(units * (scale == 1 ? 10 : 1));
    }
    const std::int64_t divisor = step / 100;
    const std::int64_t half = divisor / 2;
    // Half a hundredth is added away from zero before the truncating division: 12345 at scale 3
    // gives (12345 + 5) / 10 = 1235, "12,35".
    return twoPlaces((units + (units < 0 ? -half : half)) / divisor);
}

QString alltstr(const QDate &date)
{
    // The empty date reads "  .  .    " and loses its outer blanks like any text.
    return date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : u".  ."_s;
}

QString alltstr(const platform::Date &date)
{
    return alltstr(date.qdate());
}

QString alltstr(const QVariant &value)
{
    if (isText(value))
        return alltstr(value.toString());
    if (isLogical(value))
        return alltstr(value.toBool());
    if (value.metaType() == QMetaType::fromType<platform::Decimal>())
        return alltstr(value.value<platform::Decimal>());
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        if (number == std::trunc(number) && std::abs(number) < 9.0e18)
            return alltstr(std::int64_t(number));
        return twoPlaces(doubleHundredths(number));
    }
    // Must follow the Decimal and double branches: isNumber accepts those too, and toLongLong
    // would lose their fraction.
    if (isNumber(value))
        return alltstr(value.toLongLong());
    if (value.typeId() == QMetaType::QDate)
        return alltstr(value.toDate());
    if (value.metaType() == QMetaType::fromType<platform::Date>())
        return alltstr(value.value<platform::Date>());
    return u" "_s;
}

} // namespace vx
