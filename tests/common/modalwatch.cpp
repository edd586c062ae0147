#include "modalwatch.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace testsupport {

// Each look hands the check on to the next one, so nothing keeps itself alive.
static void
look(const QString &name, const std::function<void(QWidget *)> &inspect, int result, int left)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || (!name.isEmpty() && modal->objectName() != name)) {
        if (left > 0)
            QTimer::singleShot(
                10, qApp, [name, inspect, result, left] { look(name, inspect, result, left - 1); });
        return;
    }
    inspect(modal);
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->done(result);
}

void onModal(const QString &name, std::function<void(QWidget *)> inspect, int result)
{
    QTimer::singleShot(0, qApp, [name, inspect = std::move(inspect), result] {
        look(name, inspect, result, 500);
    });
}

} // namespace testsupport
