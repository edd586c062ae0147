// The number interval: two number boxes "9999999999", 0 at start, switched by "Interval:";
// leaving either box keeps from <= to.
#pragma once

#include "selinterval.h"

namespace vx {

class MaskBox;

class Sel2TBox : public SelInterval
{
    Q_OBJECT

public:
    explicit Sel2TBox(const QString &name = QStringLiteral("sel_2tbox1"),
                      QWidget *parent = nullptr);
    MaskBox *fromBox() const;
    MaskBox *toBox() const;

    /// Leaving the from-box: a from-value above the to-value becomes the to-value too.
    void fromLeft();
    /// Leaving the to-box: a to-value below the from-value becomes the from-value too.
    void toLeft();
};

} // namespace vx
