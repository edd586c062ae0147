// Input masks: positional text masks and right-aligned number masks.
#include "inputmask.h"

#include "czechformat.h"
#include "fixedpoint.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::fixedpoint::UWide;
using platform::fixedpoint::Wide;

namespace platform {

namespace {

// Every other character in a mask is a literal, shown as it stands and skipped by the cursor.
bool isMaskPosition(QChar c)
{
    return c == u'9' || c == u'X' || c == u'!';
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString wideDigits(UWide magnitude)
{
    QString reversed;
    // The loop body runs before the test so that zero gives "0", not an empty text.
    do {
        reversed.append(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

} // namespace

InputMask::InputMask(QString mask, Kind kind, QStringView format)
    : m_mask(std::move(mask))
    , m_kind(kind)
{
    // Flags may come in any order and case; unknown letters are passed over.
    for (const QChar c : format) {
        switch (c.toUpper().unicode()) {
        case u'K':
            m_selectOnEntry = true;
            break;
        case u'R':
            m_rawValue = true;
            break;
        case u'!':
            m_upperCase = true;
            break;
        case u'Z':
            m_blankWhenZero = true;
            break;
        default:
            break;
        }
    }
    if (m_kind == Kind::Number) {
        m_pointPos = m_mask.indexOf(u'.');
        for (qsizetype i = 0; i < m_mask.size(); ++i) {
            // Counts the places on each side of the point: "999 999.99" has 6 whole digits and 2
            // decimals. Without a point all places are whole digits.
            if (isMaskPosition(m_mask[i]))
                ++(m_pointPos < 0 || i < m_pointPos ? m_integerDigits : m_decimals);
        }
    }
}

InputMask InputMask::date()
{
    return InputMask(u"99.99.9999"_s);
}

InputMask InputMask::period()
{
    return InputMask(u"9999/99"_s);
}

bool InputMask::isPosition(qsizetype pos) const
{
    return pos >= 0 && pos < m_mask.size() && isMaskPosition(m_mask[pos]);
}

bool InputMask::isLiteral(qsizetype pos) const
{
    return pos >= 0 && pos < m_mask.size() && !isMaskPosition(m_mask[pos]);
}

// Gives the character to store at pos, upper-cased where asked, or nothing when the key is
// refused. An empty mask takes any character but controls; past the mask's end or on a literal
// every key is refused.
std::optional<QChar> InputMask::accept(qsizetype pos, QChar typed) const
{
    if (typed.category() == QChar::Other_Control || typed.isNull())
        return std::nullopt;
    const bool upper = m_upperCase || (isPosition(pos) && m_mask[pos] == u'!');
    if (m_mask.isEmpty())
        return upper ? typed.toUpper() : typed;
    if (!isPosition(pos))
        return std::nullopt;
    if (m_mask[pos] == u'9') {
        // A number mask also takes a minus in any digit place; whether it stands rightly is left
        // to validateNumber.
        const bool sign = m_kind == Kind::Number && typed == u'-';
        if (!isAsciiDigit(typed) && !sign)
            return std::nullopt;
    }
    return upper ? typed.toUpper() : typed;
}

qsizetype InputMask::nextEditable(qsizetype pos) const
{
    if (m_mask.isEmpty())
        return std::max<qsizetype>(pos, 0);
    for (pos = std::max<qsizetype>(pos, 0); pos < m_mask.size(); ++pos) {
        if (isPosition(pos))
            return pos;
    }
    // The mask's length means no place is left; accept refuses a key there, so typing stops at the
    // end.
    return m_mask.size();
}

qsizetype InputMask::previousEditable(qsizetype pos) const
{
    if (m_mask.isEmpty())
        return pos - 1;
    // Looks strictly to the left of pos; -1 means there is no place before it.
    for (--pos; pos >= 0; --pos) {
        if (isPosition(pos))
            return pos;
    }
    return -1;
}

QString InputMask::blank() const
{
    QString text(m_mask.size(), u' ');
    for (qsizetype i = 0; i < m_mask.size(); ++i) {
        // The mask writes its decimal point as ".", but the box shows a Czech comma: "999.99"
        // gives "   ,  ".
        if (isLiteral(i))
            text[i] = m_kind == Kind::Number && i == m_pointPos ? QChar(u',') : m_mask[i];
    }
    return text;
}

// With a mask the key overwrites a place and never shifts the text; without one it is inserted.
// Returns the new cursor, or nothing with the text untouched when the key is refused.
std::optional<qsizetype> InputMask::type(QString &text, qsizetype cursor, QChar typed) const
{
    if (m_mask.isEmpty()) {
        const auto accepted = accept(cursor, typed);
        if (!accepted || cursor < 0 || cursor > text.size())
            return std::nullopt;
        text.insert(cursor, *accepted);
        return cursor + 1;
    }
    // Typing the literal under the cursor only steps over it: in "99.99.9999" a "." at 2 moves to
    // 3. A digit typed at 2 lands at 3 as well, and the cursor goes to 4.
    if (isLiteral(cursor) && m_mask[cursor] == typed)
        return nextEditable(cursor + 1);
    const qsizetype pos = nextEditable(cursor);
    const auto accepted = accept(pos, typed);
    if (!accepted)
        return std::nullopt;
    // Brings the text to the mask's length, so that the index below is within it.
    if (text.size() != m_mask.size())
        text = display(text);
    text[pos] = *accepted;
    return nextEditable(pos + 1);
}

// Works as Backspace. Under a mask the place is blanked, not removed, and literals are jumped: in
// "99.99.9999" from cursor 3 it clears 1 and returns 1. With no place to the left the cursor goes
// to the first one.
qsizetype InputMask::erase(QString &text, qsizetype cursor) const
{
    if (m_mask.isEmpty()) {
        if (cursor <= 0 || cursor > text.size())
            return std::clamp<qsizetype>(cursor, 0, text.size());
        text.remove(cursor - 1, 1);
        return cursor - 1;
    }
    if (text.size() != m_mask.size())
        text = display(text);
    const qsizetype pos = previousEditable(cursor);
    if (pos < 0)
        return nextEditable(0);
    text[pos] = u' ';
    return pos;
}

QString InputMask::apply(QStringView keys) const
{
    QString text = blank();
    qsizetype cursor = nextEditable(0);
    for (const QChar key : keys) {
        // A refused key is dropped and the cursor stays, so for "9999/99" both "123456" and
        // "1234/56" give "1234/56".
        if (const auto next = type(text, cursor, key))
            cursor = *next;
    }
    return text;
}

QString InputMask::display(QStringView value) const
{
    if (m_mask.isEmpty())
        return value.toString();
    QString text = blank();
    // A raw value holds no literals, so its characters fill the places in turn; otherwise value
    // and mask run side by side and the literals come from the mask, whatever the value has there.
    if (m_rawValue) {
        qsizetype from = 0;
        for (qsizetype i = 0; i < m_mask.size() && from < value.size(); ++i) {
            if (isPosition(i))
                text[i] = value[from++];
        }
        return text;
    }
    for (qsizetype i = 0; i < m_mask.size() && i < value.size(); ++i) {
        if (isPosition(i))
            text[i] = value[i];
    }
    return text;
}

// The reverse of display. For "1234/  " under "9999/99" a raw mask gives "1234", any other
// "1234/"; blanks at the end are cut, inner ones stay.
QString InputMask::value(QStringView text) const
{
    QString result;
    if (m_rawValue && !m_mask.isEmpty()) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!isLiteral(i))
                result.append(text[i]);
        }
    } else {
        result = text.toString();
    }
    while (!result.isEmpty() && result.back() == u' ')
        result.chop(1);
    return result;
}

bool InputMask::isNumberLiteral(QChar c) const
{
    return !isMaskPosition(c) && c != u'.' && m_mask.contains(c);
}

// Takes units with `scale` decimals and lays them out right-aligned. 1234560 at scale 2 under "999
// 999.9" becomes 123456 tenths and shows as " 12 345,6".
QString InputMask::formatNumber(std::int64_t units, int scale) const
{
    if (m_mask.isEmpty())
        return CzechFormat::number(units, scale, scale, false);
    scale = std::clamp(scale, 0, 18);
    Wide value = units;
    if (m_decimals < scale)
        value = fixedpoint::divideRounded(value, fixedpoint::pow10(scale - m_decimals));
    else
        value *= fixedpoint::pow10(m_decimals - scale);
    // Tested after the change of scale, so an amount that comes to zero at the mask's decimals is
    // blanked too.
    if (value == 0 && m_blankWhenZero)
        return QString(m_mask.size(), u' ');

    const bool negative = value < 0;
    // The magnitude is formed in the unsigned type, where negating cannot overflow.
    QString digits = wideDigits(negative ? UWide(0) - UWide(value) : UWide(value));
    // Ensures at least one whole digit: 5 with two decimals becomes "005" and shows as "0,05".
    if (digits.size() < m_decimals + 1)
        digits.prepend(QString(m_decimals + 1 - digits.size(), u'0'));
    const qsizetype wholeCount = digits.size() - m_decimals;
    // The minus needs a place of its own: "9999" holds 1234, but -1234 fills the box with stars
    // rather than losing a digit.
    if (wholeCount + (negative ? 1 : 0) > m_integerDigits)
        return QString(m_mask.size(), u'*');

    QString text = blank();
    // Without a point this lies past the end, so the fraction loop does nothing and the whole part
    // starts at the last character.
    const qsizetype point = m_pointPos < 0 ? m_mask.size() : m_pointPos;
    // Fraction: digit positions after the point, left to right.
    qsizetype next = wholeCount;
    for (qsizetype i = point + 1; i < m_mask.size(); ++i) {
        if (isPosition(i))
            text[i] = digits[next++];
    }
    // Whole part: right to left; a literal stays only while digits remain to its left.
    qsizetype remaining = wholeCount;
    bool signPlaced = !negative;
    for (qsizetype i = point - 1; i >= 0; --i) {
        if (isPosition(i)) {
            if (remaining > 0) {
                text[i] = digits[--remaining];
            } else if (!signPlaced) {
                text[i] = u'-';
                signPlaced = true;
            }
        } else if (remaining == 0) {
            text[i] = u' ';
        }
    }
    return text;
}

// Reduces typed text to digits, "-" and ",": spaces and the mask's literals go, and either decimal
// sign becomes a comma, so "1 234.5" gives "1234,5". Any other character yields nothing.
std::optional<QString> InputMask::normalizedNumber(QStringView text) const
{
    QString canonical;
    for (const QChar c : text) {
        if (c.isSpace() || (isNumberLiteral(c) && c != u',' && c != u'-'))
            continue;
        if (c == u'.' || c == u',')
            canonical.append(u',');
        else if (isAsciiDigit(c) || c == u'-')
            canonical.append(c);
        else
            return std::nullopt;
    }
    return canonical;
}

InputMask::NumberState InputMask::validateNumber(QStringView text) const
{
    const auto canonical = normalizedNumber(text);
    if (!canonical)
        return NumberState::Invalid;
    QStringView rest(*canonical);
    const bool negative = rest.startsWith(u'-');
    if (negative)
        rest = rest.mid(1);
    const qsizetype comma = rest.indexOf(u',');
    const QStringView whole = comma < 0 ? rest : rest.left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : rest.mid(comma + 1);
    const auto allDigits
        = [](QStringView part) { return std::all_of(part.begin(), part.end(), isAsciiDigit); };
    // Only the first minus and comma were taken off, so a second one is still in a part and fails
    // here.
    if (!allDigits(whole) || !allDigits(fraction))
        return NumberState::Invalid;
    if (m_mask.isEmpty())
        return whole.isEmpty() && fraction.isEmpty() ? NumberState::Intermediate
                                                     : NumberState::Acceptable;

    // Leading zeros take no place: "007" counts as one digit, and "000" as one through the minimum
    // below.
    qsizetype significant = whole.size();
    while (significant > 0 && whole[whole.size() - significant] == u'0')
        --significant;
    const qsizetype shown = std::max<qsizetype>(significant, 1);
    if (shown + (negative ? 1 : 0) > m_integerDigits || fraction.size() > m_decimals
        || (comma >= 0 && m_decimals == 0)) {
        return NumberState::Invalid;
    }
    // A lone "-" or a number ending in a comma may still become valid, so it is neither refused
    // nor accepted yet.
    if (whole.isEmpty() && fraction.isEmpty())
        return NumberState::Intermediate;
    if (comma >= 0 && fraction.isEmpty())
        return NumberState::Intermediate;
    return NumberState::Acceptable;
}

std::optional<std::int64_t> InputMask::parseNumber(QStringView text, int scale) const
{
    const auto canonical = normalizedNumber(text);
    if (!canonical)
        return std::nullopt;
    // An empty box, or one of spaces alone, reads as zero; a lone "-" stays Intermediate below and
    // gives nothing.
    if (canonical->isEmpty())
        return 0;
    // "1," is a complete number once the box is left.
    const QString complete = canonical->endsWith(u',') ? canonical->chopped(1) : *canonical;
    if (validateNumber(complete) != NumberState::Acceptable)
        return std::nullopt;
    return CzechFormat::parseNumber(complete, scale, CzechFormat::ExtraDecimals::Round);
}

} // namespace platform
