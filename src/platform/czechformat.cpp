// Czech text forms of numbers, periods, dates and times.
#include "czechformat.h"

#include "fixedpoint.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::fixedpoint::UWide;
using platform::fixedpoint::Wide;

namespace platform {

namespace {

// Limited to 0-9 because the callers compute the value as the code unit minus '0';
// QChar::isDigit() would also let through digits of other scripts, for which that subtraction
// gives nonsense.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The plain, no-break and narrow no-break space. parseNumber() folds the three into one kind of
// separator, so a number may mix them.
bool isGroupBlank(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

/// Digits of a small unsigned number; empty when `text` is empty, too long or not all digits.
std::optional<int> smallNumber(QStringView text, int minDigits, int maxDigits)
{
    // The length limit also keeps the sum below from overflowing: the callers here allow four
    // digits at most, so the value stays within 9999.
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// True for empty text as well, since all_of holds on an empty range. parsePeriod() and parseDate()
// rely on that to read a cleared box as the empty value.
bool onlyBlanksAnd(QStringView text, QStringView allowed)
{
    return std::all_of(text.begin(), text.end(), [allowed](QChar c) {
        return c.isSpace() || allowed.contains(c);
    });
}

// Peels the digits off from the lowest one and reverses them at the end. Zero is answered apart,
// because the loop would leave the text empty.
QString wideDigits(UWide magnitude)
{
    if (magnitude == 0)
        return u"0"_s;
    QString reversed;
    while (magnitude != 0) {
        reversed.append(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

} // namespace

QString CzechFormat::number(std::int64_t units, int scale, int decimals, bool thousands)
{
    scale = std::clamp(scale, 0, 18);
    decimals = std::clamp(decimals, 0, 18);
    // Widened before scaling, since multiplying 64-bit units by a power of ten can leave 64 bits.
    // For 123456789 with scale 4 and 2 decimals, dividing by 100 gives 1234568, which prints as
    // "12.345,68".
    Wide value = units;
    if (decimals < scale)
        value = fixedpoint::divideRounded(value, fixedpoint::pow10(scale - decimals));
    else
        value *= fixedpoint::pow10(decimals - scale);

    // The sign is taken after rounding, so -4 at scale 3 shown with 2 decimals becomes 0 and
    // prints "0,00" without a minus.
    const bool negative = value < 0;
    QString digits = wideDigits(negative ? UWide(0) - UWide(value) : UWide(value));
    // Zeros in front guarantee one digit before the comma: 5 with 2 decimals becomes "005" and
    // prints "0,05".
    if (digits.size() < decimals + 1)
        digits.prepend(QString(decimals + 1 - digits.size(), u'0'));

    const QStringView whole = QStringView(digits).left(digits.size() - decimals);
    QString text;
    if (negative)
        text.append(u'-');
    // A point goes before a digit when the count of digits from it to the end is a multiple of
    // three: in "12345" that is at i = 2, giving "12.345".
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (thousands && i > 0 && (whole.size() - i) % 3 == 0)
            text.append(u'.');
        text.append(whole[i]);
    }
    if (decimals > 0) {
        text.append(u',');
        text.append(QStringView(digits).right(decimals));
    }
    return text;
}

// Whole and decimal digits run into one magnitude, which is then multiplied up for the decimals
// that were not typed: "1.234,5" at scale 2 collects 12345, lacks one decimal and gives 123450.
std::optional<std::int64_t>
CzechFormat::parseNumber(QStringView text, int scale, ExtraDecimals extra)
{
    scale = std::clamp(scale, 0, 18);
    text = text.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }

    // The largest magnitude that still fits: INT64_MIN has one more than INT64_MAX.
    const UWide limit = UWide(INT64_MAX) + (negative ? 1 : 0);
    UWide magnitude = 0;
    int digitCount = 0;
    auto addDigit = [&](QChar c) {
        magnitude = magnitude * 10 + UWide(c.unicode() - u'0');
        ++digitCount;
        // Units only grow from here on, so a magnitude past the limit can never fit.
        return magnitude <= limit;
    };

    // Whole part: a first group of digits, then groups of exactly three after one kind of
    // separator, so that "12.5" (a decimal point typed by mistake) is refused, not read as 125.
    int groupDigits = 0;
    QChar separator;
    bool grouped = false;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (isAsciiDigit(c)) {
            // A fourth digit after a separator, as in "1.2345", cannot belong to a group of three.
            if (grouped && groupDigits == 3)
                return std::nullopt;
            if (!addDigit(c))
                return std::nullopt;
            ++groupDigits;
            continue;
        }
        if (c == u'.' || isGroupBlank(c)) {
            // Refuses a separator with no digits before it (".5", "1..234") and one that closes a
            // short group ("1.23.456").
            if (groupDigits == 0 || (grouped && groupDigits != 3))
                return std::nullopt;
            // Once a separator appears, the first group may have one to three digits; "1234.567"
            // is refused, while "1234567" passes without separators.
            if (!grouped && groupDigits > 3)
                return std::nullopt;
            const QChar kind = c == u'.' ? c : QChar(u' ');
            if (grouped && kind != separator)
                return std::nullopt;
            separator = kind;
            grouped = true;
            groupDigits = 0;
            continue;
        }
        break;
    }
    // The last group has no separator after it to check it, so it is checked here; "1.234." ends
    // with an empty group and fails too.
    if (grouped && groupDigits != 3)
        return std::nullopt;

    int fractionDigits = 0;
    bool roundAway = false;
    bool droppedSeen = false;
    if (pos < text.size() && text[pos] == u',') {
        for (++pos; pos < text.size() && isAsciiDigit(text[pos]); ++pos) {
            if (fractionDigits < scale) {
                if (!addDigit(text[pos]))
                    return std::nullopt;
                ++fractionDigits;
            } else if (extra == ExtraDecimals::Reject) {
                return std::nullopt;
            } else {
                // Half away from zero needs only the first dropped digit.
                if (!droppedSeen)
                    roundAway = text[pos] >= u'5';
                droppedSeen = true;
                // Dropped digits still count as digits, so ",7" at scale 0 with Round is a number
                // and gives 1.
                ++digitCount;
            }
        }
    }
    // Leftover characters mean that the text is not a number, and a lone "-" or "," has no digit
    // at all. A trailing comma after digits ("5,") is accepted.
    if (pos != text.size() || digitCount == 0)
        return std::nullopt;

    magnitude *= UWide(fixedpoint::pow10(scale - fractionDigits));
    if (roundAway)
        ++magnitude;
    // Checked again because filling up the decimals and rounding can both push a magnitude past
    // the limit after addDigit() has accepted it.
    if (magnitude > limit)
        return std::nullopt;
    // Negated in the wide type: the magnitude of INT64_MIN does not fit in std::int64_t until it
    // has its minus.
    return negative ? std::int64_t(-Wide(magnitude)) : std::int64_t(magnitude);
}

QString CzechFormat::period(int period)
{
    if (period == 0)
        return EmptyPeriod.toString();
    return u"%1/%2"_s.arg(period / 100, 4, 10, QChar(u'0')).arg(period % 100, 2, 10, QChar(u'0'));
}

std::optional<int> CzechFormat::parsePeriod(QStringView text)
{
    if (onlyBlanksAnd(text, u"/"))
        return 0;
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    const auto year = smallNumber(text.left(slash).trimmed(), 1, 4);
    // A second slash falls into the month part and is refused there, as smallNumber() takes digits
    // alone.
    const auto month = smallNumber(text.mid(slash + 1).trimmed(), 1, 2);
    if (!year || !month || *year < 1 || *month < 1 || *month > 12)
        return std::nullopt;
    return *year * 100 + *month;
}

QString CzechFormat::date(QDate date)
{
    if (!date.isValid())
        return EmptyDate.toString();
    return u"%1.%2.%3"_s.arg(date.day(), 2, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.year(), 4, 10, QChar(u'0'));
}

std::optional<QDate> CzechFormat::parseDate(QStringView text)
{
    if (onlyBlanksAnd(text, u"."))
        return QDate();
    const auto parts = text.split(u'.');
    if (parts.size() != 3)
        return std::nullopt;
    const auto day = smallNumber(parts[0].trimmed(), 1, 2);
    const auto month = smallNumber(parts[1].trimmed(), 1, 2);
    // The year needs all four digits, so "1.2.26" is refused instead of being given a century.
    const auto year = smallNumber(parts[2].trimmed(), 4, 4);
    if (!day || !month || !year || *year < 1)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString CzechFormat::time(QTime time)
{
    if (!time.isValid())
        return QString();
    return u"%1:%2:%3"_s.arg(time.hour(), 2, 10, QChar(u'0'))
        .arg(time.minute(), 2, 10, QChar(u'0'))
        .arg(time.second(), 2, 10, QChar(u'0'));
}

std::optional<QTime> CzechFormat::parseTime(QStringView text)
{
    // Blanks are trimmed around the whole text but not around the parts, so "8: 30" is refused,
    // unlike the parts of dates and periods.
    const auto parts = text.trimmed().split(u':');
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    const auto hour = smallNumber(parts[0], 1, 2);
    const auto minute = smallNumber(parts[1], 2, 2);
    // Missing seconds count as 0; minutes and seconds need two digits when present, so "8:5" is
    // refused.
    const auto second = parts.size() == 3 ? smallNumber(parts[2], 2, 2) : std::optional<int>(0);
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return QTime(*hour, *minute, *second);
}

} // namespace platform
