/*
 * Builds a cancel button that Escape also presses; a click writes 2 through nVolba, when that is
 * set, before it closes the window.
 */
#include "vxzrus.h"

#include "cmdbutton.h"

#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

VxZrus::VxZrus(const QString &name, QWidget *parent)
    : QPushButton(
        CmdButton::picture(u"dialog-cancel"_s, QStyle::SP_DialogCancelButton), u"Zrušit"_s, parent)
{
    setObjectName(name);
    setAutoDefault(false);
    CmdButton::pressOnEscape(this);
    connect(this, &QPushButton::clicked, this, [this] {
        if (nVolba)
            *nVolba = 2;
        window()->close();
    });
}

} // namespace vx
