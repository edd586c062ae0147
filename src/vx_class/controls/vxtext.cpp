/*
 * A TBox under a type of its own, with nothing added.
 */
#include "vxtext.h"

namespace vx {

VxText::VxText(const QString &name, QWidget *parent)
    : TBox(name, parent)
{}

} // namespace vx
