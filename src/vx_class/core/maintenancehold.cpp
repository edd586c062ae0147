/*
 * Locks the data folder for a maintenance task, or turns the task down. take() returns the lock on
 * success; on failure it goes through refuse(), which logs the reason and then tells the user.
 */
#include "maintenancehold.h"

#include "errorlog.h"
#include "globals.h"
#include "vxproc.h"

#include <platform/folderlock.h>
#include <platform/messages.h>

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace vx {

MaintenanceHold::Tell MaintenanceHold::stopBox(const QString &title)
{
    // The title is captured by value, as the function is called after stopBox has returned. The
    // wait message is cleared before the stop box appears.
    return [title](const QString &text) {
        platform::messages().clearWait();
        platform::messages().box(text, platform::Box::Stop, title);
    };
}

std::unique_ptr<platform::FolderLock> MaintenanceHold::take(const QString &dataFolder,
                                                            const QStringList &tables,
                                                            const QString &task,
                                                            const Tell &tell)
{
    auto hold = platform::FolderLock::exclusive(dataFolder, tables);
    if (hold)
        return std::move(hold).value();
    refuse(hold.error().text + u'\n' + u"Akci opakujte, až s daty nebude pracovat nikdo jiný."_s,
           task,
           tell);
    return nullptr;
}

void MaintenanceHold::refuse(const QString &text, const QString &task, const Tell &tell)
{
    // Logged first, so the entry exists while the user is still reading the message. An empty
    // `tell` leaves only the log entry.
    log(text, task);
    if (tell)
        tell(text);
}

void MaintenanceHold::log(const QString &text, const QString &task)
{
    QString line = text;
    // Line breaks become blanks to keep the reason on one line of the log.
    line.replace(u'\n', u' ');
    if (VxProc *service = VxProc::instance()) {
        service->chyba(0, line, task);
        return;
    }
    (void)ErrorLog(globals().workFolder)
        .append(ErrorLog::errorLine(QDateTime::currentDateTime(), 0, line, task));
}

} // namespace vx
