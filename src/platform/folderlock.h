// FolderLock: the presence of running programs on a data folder and the exclusive hold that
// maintenance takes over it.
#pragma once

#include "lockfile.h"
#include "result.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

/// Every running program holds a read lock on byte 0 of the lock file beside the container (a
/// byte outside every table's range) for as long as it works on the folder; a task that
/// replaces the folder's files (restore, structure repair) takes a write lock on it and on the
/// presence byte of every table, without waiting. The locks are the engine's OFD locks, so they
/// conflict between two opens in one process exactly as between two workstations, and die
/// with their holder.
class FolderLock
{
public:
    /// Takes this process's shared presence on `dataFolder` (kept until releasePresence or the
    /// end of the process). Counted: a second call on the same folder only adds a hold.
    /// Fails with Storage when the lock file cannot be opened; Locked while another holds the
    /// folder exclusively.
    static Result<void> holdPresence(const QString &dataFolder);
    static void releasePresence(const QString &dataFolder);

    /// Takes the folder for this holder alone: the presence byte and the presence byte of every
    /// table in `tables`, all as write locks, without waiting. This process's own presence is
    /// set aside while the hold lives and taken again when it ends. Locked, with a Czech text
    /// naming the folder or the table, while another workstation has the folder or another
    /// session or workstation has any of the tables open. A hold taken while this process
    /// already holds the folder joins that hold (one task run inside another): it takes only
    /// the tables, and it must end before the outer one.
    static Result<std::unique_ptr<FolderLock>> exclusive(const QString &dataFolder,
                                                         const QStringList &tables);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    static constexpr std::int64_t PresenceByte = 0;

private:
    FolderLock(QString folder, QString key, LockFile file, int presenceHolds);
    QString m_folder;
    QString m_key; // the folder as the process's holds know it
    LockFile m_file;
    int m_presenceHolds = 0; // this process's presence holds set aside
};

} // namespace platform
