/*
 * Builds a confirm button whose click writes 1 through nVolba, when the opener has set that
 * pointer, before it closes the window.
 */
#include "vxuloz.h"

#include "cmdbutton.h"

#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

VxUloz::VxUloz(const QString &name, QWidget *parent)
    : QPushButton(
        CmdButton::picture(u"dialog-ok"_s, QStyle::SP_DialogOkButton), u"Uložit"_s, parent)
{
    setObjectName(name);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (nVolba)
            *nVolba = 1;
        window()->close();
    });
}

} // namespace vx
