/*
 * Shows progress for blocking work by drawing inside each call.
 */
#include "thermometer.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vx {

Thermometer::Thermometer(const QString &title, QWidget *parent)
    : QProgressDialog(QString(), QString(), 0, 100, parent)
{
    setObjectName(u"Teplomer"_s);
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setMinimumDuration(0);
    // With both off, reaching 100 neither hides nor resets the window.
    setAutoClose(false);
    setAutoReset(false);
    setMinimumWidth(360);
    show();
    repaint();
}

void Thermometer::step(int percent, const QString &text)
{
    if (labelText() != text)
        setLabelText(text);
    // Out-of-range shares are clamped, so 130 shows as 100. In a modal dialog setValue() also
    // processes pending events.
    setValue(std::clamp(percent, 0, 100));
    repaint();
}

} // namespace vx
