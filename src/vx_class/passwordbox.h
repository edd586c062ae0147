// PasswordBox: the password box: at most 10 letters and digits, shown as asterisks.
#pragma once

#include <QLineEdit>

namespace vx {

class PasswordBox : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int MaxLength = 10;
    explicit PasswordBox(const QString &objectName, QWidget *parent = nullptr);
};

} // namespace vx
