// An interval of two boxes switched on by the tick "Interval:"; the boxes are enabled exactly
// while it is ticked, and Enter on the tick toggles it and moves on.
#pragma once

#include <QWidget>

class QCheckBox;

namespace vx {

class SelInterval : public QWidget
{
    Q_OBJECT

public:
    /// `from` and `to` are the two boxes (any widgets); the interval takes them over.
    SelInterval(const QString &name, QWidget *from, QWidget *to, QWidget *parent = nullptr);
    QCheckBox *tick() const { return m_tick; }
    QWidget *from() const { return m_from; }
    QWidget *to() const { return m_to; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QCheckBox *m_tick;
    QWidget *m_from;
    QWidget *m_to;
};

} // namespace vx
