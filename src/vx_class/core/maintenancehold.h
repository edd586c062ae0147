// MaintenanceHold: the data folder taken for a maintenance task, or the task refused with its
// reason told and logged.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {
class FolderLock;
}

namespace vx {

/// The one way maintenance tasks (closing, reversal, data reset, restore, structure repair)
/// take the data folder, so that they are refused alike while another workstation works on it.
class MaintenanceHold
{
public:
    /// How a refusal reaches the user.
    using Tell = std::function<void(const QString &text)>;
    /// A stop box titled `title`.
    static Tell stopBox(const QString &title);

    /// Takes `dataFolder` for this task alone through platform::FolderLock::exclusive over
    /// `tables` (tables the task opens exclusively itself stay out of the list). Refused while
    /// another workstation runs the program on the folder, or another session or workstation
    /// has one of the tables open: tells the user which, logs it under `task` and returns
    /// nullptr; nothing has changed. The folder is held until the returned hold ends.
    static std::unique_ptr<platform::FolderLock> take(const QString &dataFolder,
                                                      const QStringList &tables,
                                                      const QString &task,
                                                      const Tell &tell);

    /// Tells the user `text` and logs it under `task`: a task refused for a reason of its own.
    static void refuse(const QString &text, const QString &task, const Tell &tell);

    /// Writes `text` to the log with code 0 under `task` (through the service object when there
    /// is one, else straight into the log of the working folder).
    static void log(const QString &text, const QString &task);
};

} // namespace vx
