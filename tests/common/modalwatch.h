// Acting on a modal window that code under test opens and waits in.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace testsupport {

/// Once the modal window named `name` (any modal window when `name` is empty) is open, runs
/// `inspect` on it and ends it with `result` (a dialog's done()). Looks 500 times, 10 ms apart,
/// from the event loop the code under test runs; gives up silently after that.
void onModal(const QString &name, std::function<void(QWidget *)> inspect, int result);

} // namespace testsupport
