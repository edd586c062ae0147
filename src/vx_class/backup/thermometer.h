// Thermometer: the progress window of work that runs on the GUI thread.
#pragma once

#include <QProgressDialog>

namespace vx {

/// Shown at once with its title and no cancel button, modal to its parent's window; each
/// step sets the share done (0..100) and the text and draws the window straight away, since
/// the work keeps the event loop from doing it. Closed when destroyed.
class Thermometer : public QProgressDialog
{
    Q_OBJECT

public:
    explicit Thermometer(const QString &title, QWidget *parent = nullptr);

    void step(int percent, const QString &text);
};

} // namespace vx
