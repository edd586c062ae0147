// PasswordBox: the password box: at most 10 letters and digits, shown as asterisks.
#pragma once

#include <QLineEdit>

namespace vx {

/// Takes only the digits and the letters A-Z and a-z; every other character (blank,
/// punctuation, letters with diacritics) is ignored, and so is Shift+Tab: the box is left
/// forward only, so that leaving it backwards runs no check behind the user's back.
class PasswordBox : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int MaxLength = 10;
    explicit PasswordBox(const QString &objectName, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
};

} // namespace vx
