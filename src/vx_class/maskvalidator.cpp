/*
 * Checks typed text against a mask, one mask character for each position, and rewrites letters to
 * upper case where the mask asks for it.
 */
#include "maskvalidator.h"

namespace vx {

MaskValidator::MaskValidator(QString mask, QObject *parent)
    : QValidator(parent)
    , m_mask(std::move(mask))
{}

QValidator::State MaskValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    if (input.size() > m_mask.size())
        return Invalid;
    // Only the positions typed so far are checked, so text shorter than the mask, even empty text,
    // is Acceptable: "12" passes the mask "999". The reference into input lets "!" change the
    // character in place.
    for (int i = 0; i < input.size(); ++i) {
        const QChar rule = m_mask.at(i);
        QChar &ch = input[i];
        switch (rule.unicode()) {
        case u'9':
            if (!ch.isDigit() && ch != u' ' && ch != u'-' && ch != u'+')
                return Invalid;
            break;
        case u'!':
            ch = ch.toUpper();
            break;
        case u'A':
            if (!ch.isLetter())
                return Invalid;
            break;
        case u'N':
            if (!ch.isLetterOrNumber())
                return Invalid;
            break;
        default:
            break;
        }
    }
    return Acceptable;
}

} // namespace vx
