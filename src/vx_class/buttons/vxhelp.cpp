/*
 * Shows a help button whose click calls one function shared by the whole process. The function is
 * looked up at the click, so it may be set after the button is built.
 */
#include "vxhelp.h"

#include "cmdbutton.h"

#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

VxHelp::VxHelp(const QString &name, QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(name);
    setIcon(CmdButton::picture(u"help-contents"_s, QStyle::SP_DialogHelpButton));
    setToolTip(u"Zobrazí nápovědu."_s);
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [] {
        if (opener())
            opener()();
    });
}

std::function<void()> &VxHelp::opener()
{
    // Returned by reference, so the application assigns to it directly.
    static std::function<void()> open;
    return open;
}

} // namespace vx
