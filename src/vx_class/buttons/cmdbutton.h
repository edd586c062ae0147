// The picture button of the framework: no caption of its own, a picture and a tooltip.
#pragma once

#include <QPushButton>

namespace vx {

class CmdButton : public QPushButton
{
    Q_OBJECT

public:
    /// A button named `name` showing the theme icon `iconName` (Qt's standard `fallback`
    /// where the theme has none) with `toolTip`. It is never the dialog's default button, so
    /// Enter presses it only when it has the focus.
    CmdButton(const QString &name,
              const QString &iconName,
              int fallback,
              const QString &toolTip,
              QWidget *parent = nullptr);
    /// The theme icon or Qt's standard pixmap `fallback` (a QStyle::StandardPixmap).
    static QIcon picture(const QString &iconName, int fallback);
    /// Makes `button` the Esc button of the window it is shown in: Esc anywhere in that
    /// window presses it (while it is enabled), instead of the window's own Esc handling.
    static void pressOnEscape(QAbstractButton *button);
};

} // namespace vx
