/*
 * Keeps a data folder's lock file locked for this process: shared while the program works there,
 * exclusive while a task replaces files. Two process-wide maps keyed by canonical path hold the
 * state, one with the open lock file and its count of shared holds, the other with the count of
 * exclusive holds. An exclusive hold drops the shared entry, takes write locks through its own
 * open file, and carries the dropped count until its destructor puts it back.
 */
#include "folderlock.h"

#include "datasession.h"

#include <QDir>
#include <QFileInfo>

#include <limits>
#include <map>

namespace platform {

namespace {

struct Presence
{
    LockFile file;
    int holds = 0;
};

// The process's own presence holds by canonical folder; one lock-file open per folder.
std::map<QString, Presence> &presences()
{
    static std::map<QString, Presence> holds;
    return holds;
}

// The process's exclusive holds by canonical folder: a task run inside another joins it.
std::map<QString, int> &exclusiveHolds()
{
    static std::map<QString, int> holds;
    return holds;
}

QString folderKey(const QString &dataFolder)
{
    // Symbolic links are resolved, so two routes to one folder share an entry. The canonical path
    // is empty for a folder that does not exist; the cleaned absolute path is then the key.
    const QFileInfo info(dataFolder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString lockPath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QString::fromLatin1(DataSession::LockFileName));
}

void retakePresence(const QString &dataFolder, int holds)
{
    // holdPresence starts a new entry at one hold, so the saved count is written over it; zero
    // means nothing was set aside.
    if (holds <= 0 || !FolderLock::holdPresence(dataFolder))
        return;
    presences()[folderKey(dataFolder)].holds = holds;
}

} // namespace

Result<void> FolderLock::holdPresence(const QString &dataFolder)
{
    const QString key = folderKey(dataFolder);
    auto &map = presences();
    auto it = map.find(key);
    if (it != map.end()) {
        ++it->second.holds;
        return {};
    }
    auto file = LockFile::open(lockPath(dataFolder));
    if (!file)
        return file.error();
    if (auto r = file.value().lock(PresenceByte, 1, LockKind::Read, LockWait::Retry); !r)
        return r.error();
    map.emplace(key, Presence{std::move(file).value(), 1});
    return {};
}

void FolderLock::releasePresence(const QString &dataFolder)
{
    auto &map = presences();
    auto it = map.find(folderKey(dataFolder));
    if (it == map.end())
        return;
    if (--it->second.holds <= 0)
        map.erase(it);
}

Result<std::unique_ptr<FolderLock>> FolderLock::exclusive(const QString &dataFolder,
                                                          const QStringList &tables)
{
    const QString key = folderKey(dataFolder);
    // Read before this call adds its own count. A joined hold skips the presence byte, because the
    // outer hold's write lock, made through another open, would refuse it.
    const bool joined = exclusiveHolds().count(key) > 0;
    auto file = LockFile::open(lockPath(dataFolder));
    if (!file)
        return file.error();
    // Our own shared presence would refuse our own write lock: set it aside for the hold.
    auto &map = presences();
    int holds = 0;
    if (auto it = map.find(key); !joined && it != map.end()) {
        holds = it->second.holds;
        map.erase(it);
    }
    const auto restore = [&] { retakePresence(dataFolder, holds); };
    LockFile &locks = file.value();
    if (auto r
        = joined ? Result<void>() : locks.lock(PresenceByte, 1, LockKind::Write, LockWait::NoWait);
        !r) {
        restore();
        return makeError(
            ErrorCode::Locked,
            QStringLiteral("S daty ve složce %1 právě pracuje jiná stanice.")
                .arg(QDir::toNativeSeparators(QFileInfo(dataFolder).absoluteFilePath())),
            r.error().native);
    }
    for (const QString &table : tables) {
        if (auto r = locks.lock(LockFile::tableBase(table), 1, LockKind::Write, LockWait::NoWait);
            !r) {
            // This file is still open, so its write lock on the presence byte must go before
            // restore asks for a read lock there.
            locks.unlockRange(0, std::numeric_limits<std::int64_t>::max());
            restore();
            return makeError(
                ErrorCode::Locked,
                QStringLiteral("Tabulku %1 má otevřenou jiná stanice nebo jiné okno programu.")
                    .arg(table),
                r.error().native);
        }
    }
    ++exclusiveHolds()[key];
    return std::unique_ptr<FolderLock>(
        new FolderLock(dataFolder, key, std::move(file).value(), holds));
}

FolderLock::FolderLock(QString folder, QString key, LockFile file, int presenceHolds)
    : m_folder(std::move(folder))
    , m_key(std::move(key))
    , m_file(std::move(file))
    , m_presenceHolds(presenceHolds)
{}

FolderLock::~FolderLock()
{
    // Released first, or the read lock that retakePresence asks for would meet our own write lock.
    // A joined hold carries zero holds and brings nothing back.
    m_file = LockFile();
    auto &held = exclusiveHolds();
    if (auto it = held.find(m_key); it != held.end() && --it->second <= 0)
        held.erase(it);
    retakePresence(m_folder, m_presenceHolds);
}

} // namespace platform
