/*
 * Builds a button with a 20 by 20 icon taken from CmdButton::picture; clearing default and
 * autoDefault keeps Enter elsewhere in a dialog from pressing it.
 */
#include "cmdrunbutton.h"

#include "cmdbutton.h"

namespace vx {

CmdRunButton::CmdRunButton(const QString &name,
                           const QString &iconName,
                           int fallback,
                           const QString &toolTip,
                           QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(name);
    setIcon(CmdButton::picture(iconName, fallback));
    setIconSize(QSize(20, 20));
    setToolTip(toolTip);
    setAutoDefault(false);
    setDefault(false);
}

} // namespace vx
