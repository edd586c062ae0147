/*
 * Copies, checks, overwrites and lists whole SQLite files, each call opening its own short-lived
 * connections and closing them on return. Both copying directions share copyAll(), which moves the
 * main database from one connection to another with SQLite's backup interface. Failures of the
 * engine pass through sqliteError(), which keeps SQLite's own code in the error's native field.
 * isDamage() later reads that field to tell a damaged file from other storage failures, so the
 * code must survive on the way to the caller.
 */
#include "databasefile.h"

#include <QFile>

#include <memory>

#include <sqlite3.h>

namespace platform {

namespace {

// Lets unique_ptr close the connection on every return path. Statements are declared after their
// Db in the functions below, so they are finalized before it closes.
struct DbCloser
{
    void operator()(sqlite3 *db) const noexcept { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

// Call it right after the failure, before the handle is used again, because sqlite3_errmsg()
// describes the latest call on the connection. Without a handle the text comes from the code
// alone.
Error sqliteError(sqlite3 *db, int code, const QString &context)
{
    const QString text = context + QStringLiteral(": ")
                         + QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    // Extended codes carry the primary one in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY. The error itself keeps the full code.
    const int primary = code & 0xff;
    const ErrorCode kind = (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
                               ? ErrorCode::Locked
                               : ErrorCode::Storage;
    return makeError(kind, text, code);
}

Result<Db> openDb(const QString &path, int flags)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    // Owned before the result is checked: SQLite usually hands out a handle even when opening
    // fails, and that handle holds the message and must still be closed.
    Db db(raw);
    if (rc != SQLITE_OK)
        return sqliteError(raw, rc, path);
    sqlite3_busy_timeout(raw, 900);
    return db;
}

Result<void> copyAll(sqlite3 *target, sqlite3 *source, const QString &context)
{
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        return sqliteError(target, sqlite3_errcode(target), context);
    // -1 copies all remaining pages in one step. The backup is finished before either result is
    // judged, since it has to be released after a failed step too.
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE)
        return sqliteError(target, step, context);
    if (finish != SQLITE_OK)
        return sqliteError(target, finish, context);
    return {};
}

} // namespace

Result<void> DatabaseFile::snapshot(const QString &source, const QString &target)
{
    if (!QFile::exists(source))
        return makeError(ErrorCode::NotFound, source);
    auto from = openDb(source, SQLITE_OPEN_READONLY);
    if (!from)
        return from.error();
    QFile::remove(target);
    // The inner block closes the target's connection before the clean-up below removes its files.
    Result<void> result;
    {
        auto to = openDb(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!to)
            return to.error();
        result = copyAll(to.value().get(), from.value().get(), source);
        if (result) {
            char *message = nullptr;
            const int rc = sqlite3_exec(
                to.value().get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, &message);
            // The message is freed unread; sqliteError() takes the text from the connection.
            sqlite3_free(message);
            if (rc != SQLITE_OK)
                result = sqliteError(to.value().get(), rc, target);
        }
    }
    if (!result) {
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
    }
    return result;
}

Result<void> DatabaseFile::check(const QString &path)
{
    if (!QFile::exists(path))
        return makeError(ErrorCode::NotFound, path);
    auto db = openDb(path, SQLITE_OPEN_READONLY);
    if (!db)
        return db.error();
    sqlite3_stmt *raw = nullptr;
    int rc = sqlite3_prepare_v2(db.value().get(), "PRAGMA integrity_check", -1, &raw, nullptr);
    if (rc != SQLITE_OK)
        return sqliteError(db.value().get(), rc, path);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> stmt(raw, sqlite3_finalize);
    // A sound database answers with the single row "ok"; otherwise the first row is the first
    // complaint. A file that SQLite cannot read as a database fails with an error code before any
    // row.
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW)
        return sqliteError(db.value().get(), rc, path);
    const QString verdict
        = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)));
    // The engine reported no error here, so SQLITE_CORRUPT is put in by hand to make isDamage()
    // recognise the result.
    if (verdict != QLatin1String("ok"))
        return makeError(ErrorCode::Storage, path + QStringLiteral(": ") + verdict, SQLITE_CORRUPT);
    return {};
}

bool DatabaseFile::isDamage(const Error &error)
{
    // Only the engine's storage failures: a lock's errno (EAGAIN is 11 too) is no damage.
    const int primary = error.native & 0xff;
    return error.code == ErrorCode::Storage
           && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB);
}

Result<void> DatabaseFile::replaceContents(const QString &live, const QString &source)
{
    auto from = openDb(source, SQLITE_OPEN_READONLY);
    if (!from)
        return from.error();
    // Opened without SQLITE_OPEN_CREATE, so a missing live database is an error and is not created
    // empty.
    auto to = openDb(live, SQLITE_OPEN_READWRITE);
    if (!to)
        return to.error();
    return copyAll(to.value().get(), from.value().get(), live);
}

Result<QStringList> DatabaseFile::tables(const QString &path)
{
    auto db = openDb(path, SQLITE_OPEN_READONLY);
    if (!db)
        return db.error();
    sqlite3_stmt *raw = nullptr;
    const int rc = sqlite3_prepare_v2(
        db.value().get(),
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY rowid",
        -1,
        &raw,
        nullptr);
    if (rc != SQLITE_OK)
        return sqliteError(db.value().get(), rc, path);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> stmt(raw, sqlite3_finalize);
    QStringList names;
    while (sqlite3_step(raw) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)));
    return names;
}

} // namespace platform
