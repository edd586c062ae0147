/*
 * Joins two period spinners and, on each change or leaving of one, pulls the other along if the
 * order is broken.
 */
#include "vx2obdobi.h"

#include "rangelayout.h"
#include "vxobdobi.h"

using namespace Qt::StringLiterals;

namespace vx {

Vx2Obdobi::Vx2Obdobi(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_from(new VxObdobi(u"Obdobi1"_s, this))
    , m_to(new VxObdobi(u"Obdobi2"_s, this))
{
    setObjectName(name);
    m_from->clampOnLeave = false;
    m_to->clampOnLeave = false;
    layOutRange(this, m_from, m_to);
    connect(m_from, &VxObdobi::hodnotaChanged, this, &Vx2Obdobi::fromChanged);
    connect(m_from, &VxObdobi::left, this, &Vx2Obdobi::fromChanged);
    connect(m_to, &VxObdobi::hodnotaChanged, this, &Vx2Obdobi::toChanged);
    connect(m_to, &VxObdobi::left, this, &Vx2Obdobi::toChanged);
}

void Vx2Obdobi::fromChanged()
{
    // Setting the other spinner may call toChanged() in turn; it then finds equal values, and its
    // strict comparison ends the chain.
    if (m_from->hodnota() > m_to->hodnota())
        m_to->setHodnota(m_from->hodnota());
}

void Vx2Obdobi::toChanged()
{
    if (m_to->hodnota() < m_from->hodnota())
        m_from->setHodnota(m_to->hodnota());
}

} // namespace vx
