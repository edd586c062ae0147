#include "vxpageframe.h"

namespace vx {

VxPageFrame::VxPageFrame(const QString &name, QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(name);
}

void VxPageFrame::frmResize()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const int below = parent->height() - y();
    const int right = parent->width() - x();
    resize(right > 40 ? right - odsVlevo : 34, below > 100 ? below - odsDole : 80);
}

} // namespace vx
