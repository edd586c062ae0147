// The period spinner: year x 100 + month, shown "9999/99", stepping within month or absolute
// bounds.
#pragma once

#include <QAbstractSpinBox>

namespace vx {

/// The stepping rules. A bound up to 100 is a month bound (the first and last month allowed
/// in every year); above 100 it is an absolute bound, a period. `poc`, when not 0, is where
/// stepping down below an absolute `min` lands.
struct PeriodRules
{
    int min = 1;
    int max = 12;
    int poc = 0;

    int up(int period) const;
    int down(int period) const;
    /// What leaving the spinner makes of a typed period: brought within the bounds, and the
    /// month always within 1..12.
    int leave(int period) const;
};

class VxObdobi : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit VxObdobi(const QString &name, QWidget *parent = nullptr);
    PeriodRules rules;
    /// Whether leaving brings a typed period within the bounds (a spinner of a pair only
    /// keeps the pair in order).
    bool clampOnLeave = true;
    int hodnota() const { return m_value; }
    void setHodnota(int period);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

signals:
    void hodnotaChanged(int period);
    /// An arrow is about to step the spinner (`steps` < 0: down).
    void aboutToStep(int steps);
    /// The focus has left the spinner (after its value was settled).
    void left();

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    void focusOutEvent(QFocusEvent *event) override;

private:
    int typed() const;
    int m_value = 0;
};

/// The account box's mask: three digits more than `pocetau` for 1..5, else "99999".
QString accountMask(const QVariant &pocetau);

} // namespace vx
