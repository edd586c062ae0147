/*
 * Fits a tab frame into the space its parent has right of and below the frame's top-left corner,
 * when frm_resize() is called.
 */
#include "vxpageframe.h"

namespace vx {

VxPageFrame::VxPageFrame(const QString &name, QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(name);
}

void VxPageFrame::frm_resize()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const int below = parent->height() - y();
    const int right = parent->width() - x();
    resize(right > 40 ? right - ods_vlevo : 34, below > 100 ? below - ods_dole : 80);
}

} // namespace vx
