/*
 * Gives tool buttons a common look and supplies icons to the other button classes through picture.
 */
#include "cmdbutton.h"

#include <QApplication>
#include <QStyle>

namespace vx {

CmdButton::CmdButton(const QString &name,
                     const QString &iconName,
                     int fallback,
                     const QString &toolTip,
                     QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(name);
    setIcon(picture(iconName, fallback));
    setIconSize(QSize(20, 20));
    setToolTip(toolTip);
    setAutoDefault(false);
    setDefault(false);
}

QIcon CmdButton::picture(const QString &iconName, int fallback)
{
    // The fallback must be a QStyle::StandardPixmap value; it is used for an empty name or when
    // the icon theme lacks the named icon.
    const QIcon standard
        = QApplication::style()->standardIcon(static_cast<QStyle::StandardPixmap>(fallback));
    return iconName.isEmpty() ? standard : QIcon::fromTheme(iconName, standard);
}

} // namespace vx
