// A from-to pair of dates: leaving either box keeps the from-date not after the to-date.
#pragma once

#include <QWidget>

namespace vx {

class VxDatum;

class Vx2Datum : public QWidget
{
    Q_OBJECT

public:
    explicit Vx2Datum(const QString &name, QWidget *parent = nullptr);
    VxDatum *from() const { return m_from; }
    VxDatum *to() const { return m_to; }

    /// Leaving the from-box: a from-date after the to-date becomes the to-date too.
    void fromLeft();
    /// Leaving the to-box: a to-date before the from-date becomes the from-date too.
    void toLeft();

private:
    VxDatum *m_from;
    VxDatum *m_to;
};

} // namespace vx
