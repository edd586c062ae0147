// The date interval: two date boxes, empty at start, switched by "Interval:"; leaving either
// box keeps the from-date not after the to-date.
#pragma once

#include "selinterval.h"

namespace vx {

class VxDatum;

class Sel2Dat : public SelInterval
{
    Q_OBJECT

public:
    explicit Sel2Dat(const QString &name = QStringLiteral("sel_2dat1"), QWidget *parent = nullptr);
    VxDatum *fromDate() const;
    VxDatum *toDate() const;

    /// Leaving the from-box: a from-date after the to-date becomes the to-date too.
    void fromLeft();
    /// Leaving the to-box: a to-date before the from-date becomes the from-date too.
    void toLeft();
};

} // namespace vx
