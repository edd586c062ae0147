// The period interval: two period spinners switched by "Interval:"; the down arrow of the
// from-spinner standing above the to-spinner first moves the to-spinner to it, and the down
// arrow of the to-spinner standing below the from-spinner first moves the from-spinner to it.
#pragma once

#include "selinterval.h"

namespace vx {

class VxObdobi;

class Sel2Obd : public SelInterval
{
    Q_OBJECT

public:
    explicit Sel2Obd(const QString &name = QStringLiteral("sel_2obd1"), QWidget *parent = nullptr);
    VxObdobi *fromPeriod() const;
    VxObdobi *toPeriod() const;
};

} // namespace vx
