/*
 * Turns a value into display text by walking a mask character by character. The value's type picks
 * the path: numbers become a scaled integer whose digits are laid into the mask's slots, text is
 * consumed from left to right, and other types ignore the mask. The unmasked Czech form builds a
 * wide mask and takes the same number path, so both share one set of rounding and overflow rules.
 * No state is kept between calls.
 */
#include "reportformatter.h"

using namespace Qt::StringLiterals;

namespace platform {

static bool isDigitSlot(QChar c)
{
    return c == u'9' || c == u'#';
}

static QString formatNumber(const ReportValue &value, const QString &mask)
{
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        // A point counts only after the first digit slot, so the one in "No. 999" stays in the
        // prefix.
        if (isDigitSlot(mask[i]) || (mask[i] == u'.' && first >= 0)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        // A mask with a leading decimal point (".99") or none of the digit positions.
        first = mask.indexOf(u'.');
        if (first < 0)
            return mask;
        last = first;
        while (last + 1 < mask.size() && isDigitSlot(mask[last + 1]))
            ++last;
    }
    const QString prefix = mask.left(first);
    const QString core = mask.mid(first, last - first + 1);
    const QString suffix = mask.mid(last + 1);

    const qsizetype point = core.indexOf(u'.');
    const QString intPart = point < 0 ? core : core.left(point);
    const QString decPart = point < 0 ? QString() : core.mid(point + 1);
    int decimals = 0;
    for (QChar c : decPart) {
        if (isDigitSlot(c))
            ++decimals;
    }
    const auto units = value.unitsAt(decimals);
    // Only the core is starred; prefix and suffix survive, so "999.99 Kc" overflows to "******
    // Kc".
    const QString stars = prefix + QString(core.size(), u'*') + suffix;
    if (!units)
        return stars;
    const bool negative = *units < 0;
    // Negating in unsigned arithmetic keeps the most negative integer from overflowing.
    const std::uint64_t magnitude
        = negative ? 0 - static_cast<std::uint64_t>(*units) : static_cast<std::uint64_t>(*units);
    std::uint64_t factor = 1;
    for (int i = 0; i < decimals; ++i)
        factor *= 10;
    QString intDigits = QString::number(magnitude / factor);
    // Padding restores leading zeros: 12.05 at two decimals is 1205 units, and the remainder 5
    // becomes "05".
    const QString decDigits
        = decimals > 0 ? QString::number(magnitude % factor).rightJustified(decimals, u'0')
                       : QString();
    int intSlots = 0;
    for (QChar c : intPart) {
        if (isDigitSlot(c))
            ++intSlots;
    }
    if (intDigits == u"0"_s && intSlots == 0)
        intDigits.clear();
    // The minus needs a slot of its own: -1234 fits "99,999" as "-1.234" but turns "9,999" into
    // stars.
    if (intDigits.size() + (negative ? 1 : 0) > intSlots)
        return stars;

    // Integer part, filled from the right; the minus goes just left of the first digit.
    QString out(intPart.size(), u' ');
    qsizetype next = intDigits.size() - 1;
    qsizetype firstUsed = intPart.size();
    for (qsizetype i = intPart.size() - 1; i >= 0; --i) {
        const QChar c = intPart[i];
        if (isDigitSlot(c)) {
            if (next >= 0) {
                out[i] = intDigits[next--];
                firstUsed = i;
            }
        } else if (c == u',' || c == u' ') {
            // A separator shows only while digits remain to its left; otherwise its position stays
            // blank.
            if (next >= 0)
                out[i] = c == u',' ? u'.' : u' ';
        } else {
            out[i] = c;
        }
    }
    if (negative) {
        if (firstUsed == 0)
            return stars;
        // This may land on a blanked separator: -234 in "9,999" gives " -234".
        out[firstUsed - 1] = u'-';
    }
    if (point >= 0) {
        out += u',';
        qsizetype d = 0;
        for (QChar c : decPart)
            out += isDigitSlot(c) ? decDigits[d++] : c;
    }
    return prefix + out + suffix;
}

static QString formatText(const QString &text, const QString &mask)
{
    QString out;
    qsizetype next = 0;
    // Literals consume no text, so "12345" through "999 99" gives "123 45". Short text is padded
    // with blanks and surplus text is dropped.
    for (QChar c : mask) {
        if (c == u'X' || c == u'9' || c == u'!') {
            QChar v = next < text.size() ? text[next] : QChar(u' ');
            ++next;
            if (c == u'!')
                v = v.toUpper();
            else if (c == u'9' && !v.isDigit())
                v = u' ';
            out += v;
        } else {
            out += c;
        }
    }
    return out;
}

QString ReportFormatter::format(const ReportValue &value, const QString &mask)
{
    if (mask.isEmpty())
        return value.toText();
    switch (value.type()) {
    case ReportValue::Type::Number:
        return formatNumber(value, mask);
    case ReportValue::Type::Text:
        return formatText(value.textValue(), mask);
    default:
        return value.toText();
    }
}

QString ReportFormatter::czechNumber(const ReportValue &value, int decimals, bool thousands)
{
    QString mask;
    // Twenty slots hold 19 digits and a minus; trimming then removes the unused ones.
    for (int i = 0; i < 20; ++i) {
        if (thousands && i > 0 && i % 3 == 0)
            mask.prepend(u',');
        mask.prepend(u'9');
    }
    if (decimals > 0)
        mask += u'.' + QString(decimals, u'9');
    return formatNumber(value, mask).trimmed();
}

} // namespace platform
