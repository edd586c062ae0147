/*
 * A MaskBox set up for numbers with five places.
 */
#include "vxucet.h"

using namespace Qt::StringLiterals;

namespace vx {

VxUcet::VxUcet(const QString &name, QWidget *parent)
    : MaskBox(name, u"99999"_s, platform::InputMask::Kind::Number, parent)
{}

} // namespace vx
