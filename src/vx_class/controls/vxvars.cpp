/*
 * A MaskBox set up for numbers with ten places.
 */
#include "vxvars.h"

using namespace Qt::StringLiterals;

namespace vx {

VxVars::VxVars(const QString &name, QWidget *parent)
    : MaskBox(name, u"9999999999"_s, platform::InputMask::Kind::Number, parent)
{}

} // namespace vx
