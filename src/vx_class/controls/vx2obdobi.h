// A from-to pair of periods: stepping or leaving either spinner keeps from <= to; leaving
// only puts the pair in order (no month is brought within the bounds).
#pragma once

#include <QWidget>

namespace vx {

class VxObdobi;

class Vx2Obdobi : public QWidget
{
    Q_OBJECT

public:
    explicit Vx2Obdobi(const QString &name = QStringLiteral("vx_2obdobi1"),
                       QWidget *parent = nullptr);
    VxObdobi *from() const { return m_from; }
    VxObdobi *to() const { return m_to; }

    /// The from-spinner changed or was left: a from-value above the to-value becomes the
    /// to-value too.
    void fromChanged();
    /// The to-spinner changed or was left: a to-value below the from-value becomes the
    /// from-value too.
    void toChanged();

private:
    VxObdobi *m_from;
    VxObdobi *m_to;
};

} // namespace vx
