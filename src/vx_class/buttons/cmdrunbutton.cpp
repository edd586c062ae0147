/*
 * Passes its arguments unchanged to CmdButton, which does the picture lookup, the sizing and the
 * default-button settings.
 */
#include "cmdrunbutton.h"

namespace vx {

CmdRunButton::CmdRunButton(const QString &name,
                           const QString &iconName,
                           int fallback,
                           const QString &toolTip,
                           QWidget *parent)
    : CmdButton(name, iconName, fallback, toolTip, parent)
{}

} // namespace vx
