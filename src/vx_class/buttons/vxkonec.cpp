/*
 * Builds a captioned button that closes the window it stands in. The window is looked up at the
 * click, so the button can be placed in another one after construction.
 */
#include "vxkonec.h"

#include "cmdbutton.h"

#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

VxKonec::VxKonec(const QString &name, QWidget *parent)
    : QPushButton(CmdButton::picture(u"application-exit"_s, QStyle::SP_DialogCloseButton),
                  u"K O N E C"_s,
                  parent)
{
    setObjectName(name);
    setToolTip(u"Návrat do hlavního menu."_s);
    setAutoDefault(false);
    // Esc anywhere in the window presses it.
    CmdButton::pressOnEscape(this);
    connect(this, &QPushButton::clicked, this, [this] { window()->close(); });
}

} // namespace vx
