/*
 * Derives the number box's mask from the count of analytic digits and pads accounts to that mask's
 * length.
 */
#include "vxaucet.h"

#include "vxobdobi.h"

using namespace Qt::StringLiterals;

namespace vx {

VxAucet::VxAucet(const QString &name, const QVariant &pocetau, QWidget *parent)
    : MaskBox(name, accountMask(pocetau), platform::InputMask::Kind::Number, parent)
{}

void VxAucet::setPocetau(const QVariant &pocetau)
{
    setMask(accountMask(pocetau));
}

void VxAucet::setAccount(std::int64_t account)
{
    // 1234 in a mask of six characters shows as "001234"; a longer number is not cut.
    setText(QString::number(account).rightJustified(mask().size(), u'0'));
}

} // namespace vx
