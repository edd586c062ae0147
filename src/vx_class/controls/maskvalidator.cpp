/*
 * Checks typed text against a mask position by position, rewriting characters in place where the
 * mask rules convert them, such as a to A under "!".
 */
#include "maskvalidator.h"

namespace vx {

MaskValidator::MaskValidator(QString mask, QObject *parent)
    : QValidator(parent)
    , m_mask(std::move(mask))
    , m_rules(m_mask)
{}

QValidator::State MaskValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    if (m_rules.isEmpty())
        return Acceptable;
    if (input.size() > m_mask.size())
        return Invalid;
    for (int i = 0; i < input.size(); ++i) {
        QChar &ch = input[i];
        // A blank may stand in for a literal: under "99/99" both "12/34" and "12 34" pass, but
        // "12-34" does not.
        if (m_rules.isLiteral(i)) {
            if (ch != m_mask.at(i) && ch != u' ')
                return Invalid;
            continue;
        }
        if (ch == u' ')
            continue; // a position not filled yet
        const auto accepted = m_rules.accept(i, ch);
        if (!accepted)
            return Invalid;
        ch = *accepted;
    }
    return Acceptable;
}

} // namespace vx
