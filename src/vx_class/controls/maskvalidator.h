// A line edit's validator by the input masks of the forms (the platform's mask rules):
// "9" a digit, "X" any character, "!" any character turned to upper case; other mask
// characters are literals that stand where they are.
#pragma once

#include <platform/inputmask.h>

#include <QValidator>

namespace vx {

class MaskValidator : public QValidator
{
    Q_OBJECT

public:
    explicit MaskValidator(QString mask, QObject *parent = nullptr);
    const QString &mask() const { return m_mask; }

    State validate(QString &input, int &pos) const override;

private:
    QString m_mask;
    platform::InputMask m_rules;
};

} // namespace vx
