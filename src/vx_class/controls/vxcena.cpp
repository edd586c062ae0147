/*
 * Places a right-aligned number box and a currency label in one row without margins. The mask
 * allows ten whole digits and two decimals; callers read and write the amount through box().
 */
#include "vxcena.h"

#include "maskbox.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace vx {

VxCena::VxCena(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_box(new MaskBox(u"Tbox1"_s, u"9 999 999 999.99"_s, platform::InputMask::Kind::Number, this))
{
    setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_box->setAlignment(Qt::AlignRight);
    layout->addWidget(m_box);
    auto *label = new QLabel(u"Kč"_s, this);
    label->setObjectName(u"Label1"_s);
    layout->addWidget(label);
}

} // namespace vx
