/*
 * A QGroupBox that gets its object name on construction.
 */
#include "vxshp.h"

namespace vx {

VxShp::VxShp(const QString &name, const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
{
    setObjectName(name);
}

} // namespace vx
