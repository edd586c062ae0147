// The help button: a picture without a caption and without a tab stop; it opens the
// program's help through the opener that the application sets.
#pragma once

#include <QPointer>
#include <QPushButton>

#include <functional>

namespace vx {

class VxHelp : public QPushButton
{
    Q_OBJECT

public:
    explicit VxHelp(const QString &name = QStringLiteral("vx_help1"), QWidget *parent = nullptr);
    /// Declared for the placing form; the button reads none of them.
    QPointer<QWidget> vxObject;
    QString vxHelp;
    bool vxTyp = false;

    /// Opens the program's help (process-wide; empty: the button does nothing).
    static std::function<void()> &opener();
};

} // namespace vx
