// A from-to pair of whole numbers: when the focus leaves the pair, a from-value above the
// to-value is copied into the to-box.
#pragma once

#include <QWidget>

namespace vx {

class VxVars;

class Vx2Vars : public QWidget
{
    Q_OBJECT

public:
    explicit Vx2Vars(const QString &name = QStringLiteral("vx_2vars1"), QWidget *parent = nullptr);
    ~Vx2Vars() override;
    VxVars *from() const { return m_from; }
    VxVars *to() const { return m_to; }

    /// Puts the pair in order: a from-value above the to-value becomes the to-value too.
    void left();

private:
    void focusMoved(QWidget *old, QWidget *now);

    VxVars *m_from;
    VxVars *m_to;
};

} // namespace vx
