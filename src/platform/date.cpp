// Date and DateTime: stored ISO forms, Czech text forms, order with the empty value first.
#include "date.h"

#include "czechformat.h"

using namespace Qt::StringLiterals;

namespace platform {

namespace {

/// Exactly `count` ASCII digits at `pos` of `text`, else -1.
int fixedDigits(QStringView text, qsizetype pos, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[pos + i];
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

/// "YYYY-MM-DD" at the start of `text`, which has at least 10 characters; invalid on bad text.
QDate isoDate(QStringView text)
{
    if (text[4] != u'-' || text[7] != u'-')
        return QDate();
    const int year = fixedDigits(text, 0, 4);
    const int month = fixedDigits(text, 5, 2);
    const int day = fixedDigits(text, 8, 2);
    if (year < 1 || month < 0 || day < 0)
        return QDate();
    return QDate(year, month, day);
}

/// The local date-time of a wall-clock reading. A reading that the clock skipped when summer
/// time began would be an invalid QDateTime, which reads as empty and would lose the value;
/// it is taken as that much time after midnight, i.e. moved forward by the skipped hour.
QDateTime localDateTime(QDate date, QTime time)
{
    const QDateTime value(date, time);
    if (value.isValid())
        return value;
    return QDateTime(date, QTime(0, 0)).addSecs(time.msecsSinceStartOfDay() / 1000);
}

template<typename T>
std::strong_ordering compareEmptyFirst(bool aEmpty, bool bEmpty, const T &a, const T &b)
{
    if (aEmpty || bEmpty)
        return bEmpty <=> aEmpty;
    return a <=> b;
}

} // namespace

std::optional<Date> Date::fromIso(QStringView text)
{
    if (text.isEmpty())
        return Date();
    if (text.size() != 10)
        return std::nullopt;
    const QDate date = isoDate(text);
    if (!date.isValid())
        return std::nullopt;
    return Date(date);
}

std::optional<Date> Date::parse(QStringView czech)
{
    const auto date = CzechFormat::parseDate(czech);
    if (!date)
        return std::nullopt;
    return Date(*date);
}

QString Date::toIso() const
{
    if (isEmpty())
        return QString();
    return u"%1-%2-%3"_s.arg(m_date.year(), 4, 10, QChar(u'0'))
        .arg(m_date.month(), 2, 10, QChar(u'0'))
        .arg(m_date.day(), 2, 10, QChar(u'0'));
}

QString Date::toText() const
{
    return CzechFormat::date(m_date);
}

std::strong_ordering operator<=>(const Date &a, const Date &b)
{
    return compareEmptyFirst(
        a.isEmpty(), b.isEmpty(), a.m_date.toJulianDay(), b.m_date.toJulianDay());
}

DateTime::DateTime(QDateTime value)
{
    if (!value.isValid())
        return;
    const QDateTime local = value.toLocalTime();
    m_value = local.addMSecs(-local.time().msec());
}

DateTime DateTime::now()
{
    return DateTime(QDateTime::currentDateTime());
}

std::optional<DateTime> DateTime::fromIso(QStringView text)
{
    if (text.isEmpty())
        return DateTime();
    if (text.size() != 19 || text[10] != u'T' || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const QDate date = isoDate(text);
    const int hour = fixedDigits(text, 11, 2);
    const int minute = fixedDigits(text, 14, 2);
    const int second = fixedDigits(text, 17, 2);
    if (!date.isValid() || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return std::nullopt;
    return DateTime(localDateTime(date, time));
}

std::optional<DateTime> DateTime::parse(QStringView czech)
{
    const QStringView text = czech.trimmed();
    // The blank mask of a date-time box ("  .  .       :  :  ") is the empty value.
    bool blank = true;
    for (const QChar c : text)
        blank = blank && (c.isSpace() || c == u'.' || c == u':');
    if (blank)
        return DateTime();

    const qsizetype gap = text.indexOf(u' ');
    if (gap < 0)
        return std::nullopt;
    const auto date = CzechFormat::parseDate(text.left(gap));
    const auto time = CzechFormat::parseTime(text.mid(gap + 1));
    if (!date || !date->isValid() || !time)
        return std::nullopt;
    return DateTime(localDateTime(*date, *time));
}

QString DateTime::toIso() const
{
    if (isEmpty())
        return QString();
    return Date(m_value.date()).toIso() + u'T' + CzechFormat::time(m_value.time());
}

QString DateTime::toText() const
{
    if (isEmpty())
        return QString();
    return CzechFormat::date(m_value.date()) + u' ' + CzechFormat::time(m_value.time());
}

std::strong_ordering operator<=>(const DateTime &a, const DateTime &b)
{
    return compareEmptyFirst(
        a.isEmpty(), b.isEmpty(), a.m_value.toMSecsSinceEpoch(), b.m_value.toMSecsSinceEpoch());
}

} // namespace platform
