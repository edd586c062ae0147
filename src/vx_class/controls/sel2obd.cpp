/*
 * Hooks both period spinners of the interval to one rule: a downward step on a pair that is out of
 * order first makes the two values equal.
 */
#include "sel2obd.h"

#include "vxobdobi.h"

using namespace Qt::StringLiterals;

namespace vx {

Sel2Obd::Sel2Obd(const QString &name, QWidget *parent)
    : SelInterval(name, new VxObdobi(u"Obdobi1"_s), new VxObdobi(u"Obdobi2"_s), parent)
{
    // Upward steps are ignored here. With from at 8 and to at 5, a down step on from first sets to
    // to 8.
    connect(fromPeriod(), &VxObdobi::aboutToStep, this, [this](int steps) {
        if (steps < 0 && fromPeriod()->hodnota() > toPeriod()->hodnota())
            toPeriod()->setHodnota(fromPeriod()->hodnota());
    });
    connect(toPeriod(), &VxObdobi::aboutToStep, this, [this](int steps) {
        if (steps < 0 && toPeriod()->hodnota() < fromPeriod()->hodnota())
            fromPeriod()->setHodnota(toPeriod()->hodnota());
    });
}

VxObdobi *Sel2Obd::fromPeriod() const
{
    return static_cast<VxObdobi *>(from());
}

VxObdobi *Sel2Obd::toPeriod() const
{
    return static_cast<VxObdobi *>(to());
}

} // namespace vx
