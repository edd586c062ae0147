/*
 * A MaskBox set up for numbers with four places.
 */
#include "vxrok.h"

using namespace Qt::StringLiterals;

namespace vx {

VxRok::VxRok(const QString &name, QWidget *parent)
    : MaskBox(name, u"9999"_s, platform::InputMask::Kind::Number, parent)
{}

} // namespace vx
