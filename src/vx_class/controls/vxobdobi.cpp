/*
 * Edits a year and month held as one number, 202405 for 2024/05. Arrows and leaving both start
 * from the typed text, pass it through PeriodRules (on leaving, only if clampOnLeave is set) and
 * store the result with setHodnota(), which rewrites the box and signals the value. Between those
 * moments hodnota() still gives the last stored value, not what is being typed.
 */
#include "vxobdobi.h"

#include <QLineEdit>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vx {

static int monthOf(int period)
{
    return period % 100;
}

static int yearOf(int period)
{
    return period / 100;
}

int PeriodRules::up(int period) const
{
    if (max > 100) {
        if (period < min)
            return min;
        if (period >= max)
            return max;
        // A year's end is crossed only while max lies in a later year: with max 202406, 202312
        // becomes 202401.
        if (monthOf(period) >= 12)
            return yearOf(max) > yearOf(period) ? (yearOf(period) + 1) * 100 + 1 : max;
        return period + 1;
    }
    if (monthOf(period) >= max)
        return (yearOf(period) + 1) * 100 + (min > 100 ? monthOf(min) : min);
    return period + 1;
}

int PeriodRules::down(int period) const
{
    // With min 202301 and poc 202212, a step down from 202301 gives 202212.
    const int landing = poc != 0 ? poc : min;
    if (min > 100) {
        if (period <= min)
            return landing;
        if (monthOf(period) <= 1)
            return yearOf(period) > yearOf(min) ? (yearOf(period) - 1) * 100 + 12 : landing;
        return period - 1;
    }
    const int last = max > 100 ? 12 : max;
    if (monthOf(period) <= min)
        return (yearOf(period) - 1) * 100 + last;
    if (monthOf(period) > last)
        return yearOf(period) * 100 + last;
    return period - 1;
}

int PeriodRules::leave(int period) const
{
    // Each bound is applied as its own kind: max 10 turns 202412 into 202410, while max 202406
    // turns it into 202406.
    int value = period;
    if (max > 100) {
        if (value > max)
            value = max;
    } else if (monthOf(value) > max) {
        value = yearOf(value) * 100 + max;
    }
    if (min > 100) {
        if (value < min)
            value = min;
    } else if (monthOf(value) < min) {
        value = yearOf(value) * 100 + min;
    }
    // Absolute bounds say nothing of the month: a month 13 or 0 is never a period.
    if (monthOf(value) > 12)
        value = yearOf(value) * 100 + 12;
    else if (monthOf(value) < 1 && value != 0)
        value = yearOf(value) * 100 + 1;
    return value;
}

VxObdobi::VxObdobi(const QString &name, QWidget *parent)
    : QAbstractSpinBox(parent)
{
    setObjectName(name);
    lineEdit()->setInputMask(u"0000/00;_"_s);
    setHodnota(0);
}

void VxObdobi::setHodnota(int period)
{
    period = std::clamp(period, 0, 210012);
    m_value = period;
    lineEdit()->setText(u"%1/%2"_s.arg(yearOf(period), 4, 10, QChar(u'0'))
                            .arg(monthOf(period), 2, 10, QChar(u'0')));
    // Sent on every call, even for an unchanged value, so a slot that sets this spinner again must
    // stop by itself.
    emit hodnotaChanged(period);
}

int VxObdobi::typed() const
{
    QString digits = lineEdit()->text();
    digits.remove(u'/').remove(u'_').remove(u' ');
    // Up to four digits are the year alone; "2024/5" leaves "20245" and gives 202405.
    if (digits.size() <= 4)
        return digits.toInt() * 100;
    return digits.left(4).toInt() * 100 + digits.mid(4).toInt();
}

void VxObdobi::stepBy(int steps)
{
    // Sent before the text is read, so a directly connected slot can still adjust the rules for
    // this step.
    emit aboutToStep(steps);
    // The platform's own stepping is replaced by the period rules.
    int value = typed();
    for (int i = 0; i < std::abs(steps); ++i)
        value = steps > 0 ? rules.up(value) : rules.down(value);
    setHodnota(value);
}

QValidator::State VxObdobi::validate(QString &input, int &pos) const
{
    Q_UNUSED(input);
    Q_UNUSED(pos);
    return QValidator::Acceptable;
}

void VxObdobi::focusOutEvent(QFocusEvent *event)
{
    setHodnota(clampOnLeave ? rules.leave(typed()) : std::clamp(typed(), 0, 210012));
    QAbstractSpinBox::focusOutEvent(event);
    emit left();
}

QString accountMask(const QVariant &pocetau)
{
    bool number = false;
    // A text gets the default mask even if it holds a number; the number 3 gives six nines.
    const int digits = pocetau.typeId() == QMetaType::QString ? 0 : pocetau.toInt(&number);
    if (!number || digits < 1 || digits > 5)
        return u"99999"_s;
    return QString(digits + 3, u'9');
}

} // namespace vx
