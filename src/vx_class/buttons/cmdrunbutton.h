// The run button of the framework: a command button with no caption and no action of its own.
#pragma once

#include "cmdbutton.h"

namespace vx {

class CmdRunButton : public CmdButton
{
    Q_OBJECT

public:
    /// A button named `name` showing the theme icon `iconName` (Qt's standard `fallback`) with
    /// `toolTip`; never the default button.
    CmdRunButton(const QString &name,
                 const QString &iconName,
                 int fallback,
                 const QString &toolTip = {},
                 QWidget *parent = nullptr);
};

} // namespace vx
