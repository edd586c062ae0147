// Input masks of the old forms: "9" a digit (or a sign or blank), "X" any character,
// "!" any character turned to upper case, "A" a letter, "N" a letter or digit; any other
// character of the mask accepts what stands there.
#pragma once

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
};

} // namespace vx
