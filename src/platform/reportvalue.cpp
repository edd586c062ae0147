/*
 * Builds, parses, compares and prints the values that reports work with. A number is an integer
 * count of units with a decimal scale, so 12.50 is 1250 at scale 2 and no binary fraction is
 * involved. The factories set the type and the one field that belongs to it, and the other methods
 * switch on that type before reading a field. Logicals share the units field with numbers, which
 * is why the type must be checked first. Comparing numbers relies on rescaling both to a common
 * scale.
 */
#include "reportvalue.h"

#include "currency.h"
#include "date.h"
#include "decimal.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

// Zero or a negative n gives 1. The result fits 64 bits up to n = 18.
static std::int64_t power10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

ReportValue ReportValue::text(const QString &text)
{
    ReportValue v;
    v.m_type = Type::Text;
    v.m_text = text;
    return v;
}

ReportValue ReportValue::number(std::int64_t units, int scale)
{
    ReportValue v;
    v.m_type = Type::Number;
    v.m_units = units;
    // Clamping does not rescale the units, so the value is kept only for a scale from 0 to
    // MaxScale.
    v.m_scale = std::clamp(scale, 0, MaxScale);
    return v;
}

ReportValue ReportValue::date(QDate date)
{
    ReportValue v;
    v.m_type = Type::Date;
    v.m_date = date;
    return v;
}

ReportValue ReportValue::dateTime(QDateTime value)
{
    ReportValue v;
    v.m_type = Type::DateTime;
    v.m_dateTime = value;
    return v;
}

ReportValue ReportValue::boolean(bool value)
{
    ReportValue v;
    v.m_type = Type::Bool;
    v.m_units = value ? 1 : 0;
    return v;
}

ReportValue ReportValue::fromCurrency(Currency value)
{
    // Currency units count ten-thousandths: 125000 is 12.5.
    return number(value.units(), 4);
}

ReportValue ReportValue::fromDecimal(const Decimal &value)
{
    return number(value.units(), value.scale());
}

ReportValue ReportValue::fromDate(const Date &value)
{
    return date(value.qdate());
}

ReportValue ReportValue::fromDateTime(const DateTime &value)
{
    return dateTime(value.qdatetime());
}

// Reads the digits into one integer and counts those after the point: "-12,50" gives -1250 at
// scale 2. Grouping blanks and a second separator are refused; "5." and ",5" are accepted.
std::optional<ReportValue> ReportValue::parseNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    std::int64_t units = 0;
    int scale = 0;
    bool point = false;
    bool digits = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' || c == u',') {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        if (!c.isDigit())
            return std::nullopt;
        // The surplus digits are cut, not rounded, but they must still be digits.
        if (point && scale == MaxScale)
            continue; // further decimals are below what a layout can hold
        // Tested before multiplying, so that units * 10 + 9 still fits. This refuses a few of the
        // very largest 64-bit values as well.
        if (units > (INT64_MAX - 9) / 10)
            return std::nullopt;
        units = units * 10 + c.digitValue();
        digits = true;
        if (point)
            ++scale;
    }
    // Catches a lone sign or separator.
    if (!digits)
        return std::nullopt;
    return number(negative ? -units : units, scale);
}

bool ReportValue::isEmpty() const
{
    switch (m_type) {
    case Type::Null:
        return true;
    case Type::Text:
        return m_text.trimmed().isEmpty();
    case Type::Number:
    case Type::Bool:
        return m_units == 0;
    case Type::Date:
        return !m_date.isValid();
    case Type::DateTime:
        return !m_dateTime.isValid();
    }
    return true;
}

std::optional<std::int64_t> ReportValue::unitsAt(int scale) const
{
    if (m_type != Type::Number)
        return std::nullopt;
    if (scale >= m_scale) {
        const std::int64_t factor = power10(scale - m_scale);
        // The product is formed in 128 bits, so an overflow can be detected after the
        // multiplication.
        const __int128 wide = static_cast<__int128>(m_units) * factor;
        if (wide > INT64_MAX || wide < INT64_MIN)
            return std::nullopt;
        return static_cast<std::int64_t>(wide);
    }
    const std::int64_t step = power10(m_scale - scale);
    // Half a step is added away from zero, because the division truncates towards it: 1255 at
    // scale 3 becomes 1260 / 10 = 126 at scale 2, and -1255 becomes -126.
    const std::int64_t half = step / 2;
    return (m_units + (m_units < 0 ? -half : half)) / step;
}

QString ReportValue::toText() const
{
    switch (m_type) {
    case Type::Null:
        return {};
    case Type::Text:
        return m_text;
    case Type::Number: {
        // Unsigned arithmetic, because the smallest 64-bit integer has no positive counterpart.
        // The sign is added at the end, since the whole part alone would lose it: -5 at scale 2
        // prints as "-0,05".
        const std::uint64_t magnitude = m_units < 0 ? 0 - static_cast<std::uint64_t>(m_units)
                                                    : static_cast<std::uint64_t>(m_units);
        const std::uint64_t factor = static_cast<std::uint64_t>(power10(m_scale));
        QString text = QString::number(magnitude / factor);
        if (m_scale > 0)
            text += u',' + QString::number(magnitude % factor).rightJustified(m_scale, u'0');
        return m_units < 0 ? u'-' + text : text;
    }
    case Type::Date:
        return m_date.isValid() ? m_date.toString(u"dd.MM.yyyy"_s) : QString();
    case Type::DateTime:
        return m_dateTime.isValid() ? m_dateTime.toString(u"dd.MM.yyyy HH:mm:ss"_s) : QString();
    case Type::Bool:
        return m_units ? u"ANO"_s : u"NE"_s;
    }
    return {};
}

bool ReportValue::operator==(const ReportValue &o) const
{
    // Values of different kinds are never equal, not even the text "1" and the number 1.
    if (m_type != o.m_type)
        return false;
    switch (m_type) {
    case Type::Null:
        return true;
    case Type::Text:
        return m_text == o.m_text;
    case Type::Number: {
        // At the larger scale 15 at scale 1 and 150 at scale 2 both become 150. Only the value
        // with the smaller scale can overflow; it then yields nullopt, which correctly differs
        // from the other's number.
        const int scale = std::max(m_scale, o.m_scale);
        return unitsAt(scale) == o.unitsAt(scale);
    }
    case Type::Date:
        return m_date == o.m_date;
    case Type::DateTime:
        return m_dateTime == o.m_dateTime;
    case Type::Bool:
        return m_units == o.m_units;
    }
    return false;
}

} // namespace platform
