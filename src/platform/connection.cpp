// One SQLite connection with the engine's settings and a statement cache.
#include "connection.h"

#include "czechcollation.h"
#include "tablebuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>
#include <sys/vfs.h>

using namespace Qt::StringLiterals;

namespace platform {

static constexpr qsizetype MaxIdleStatements = 256;

// Magic numbers of the network file systems (linux/magic.h and the cifs/smb sources).
static constexpr long NfsMagic = 0x6969;
static constexpr long SmbMagic = 0x517B;
static constexpr long CifsMagic = 0xFF534D42;
static constexpr long Smb2Magic = 0xFE534D42;

// The file itself need not exist yet: for "/mnt/x/a.db" the folder "/mnt/x" is examined. WAL needs
// memory shared by all users of the file, which machines on a network file system do not have, so
// those get the rollback journal.
JournalMode Connection::journalModeFor(const QString &path)
{
    QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    struct statfs fs
    {};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return JournalMode::Delete; // unknown: the mode that works everywhere
    const long type = long(fs.f_type);
    if (type == NfsMagic || type == SmbMagic || type == CifsMagic || type == Smb2Magic)
        return JournalMode::Delete;
    return JournalMode::Wal;
}

Error Connection::errorFromCode(int code, const QString &text)
{
    ErrorCode kind = ErrorCode::Storage;
    // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19,
    // SQLITE_CONSTRAINT. Duplicate is recognised only when the caller passes the extended code; a
    // bare 19 becomes Invalid. The Error keeps the full code.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        kind = ErrorCode::Locked;
        break;
    case SQLITE_CONSTRAINT:
        kind = (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
                   ? ErrorCode::Duplicate
                   : ErrorCode::Invalid;
        break;
    case SQLITE_CANTOPEN:
        kind = ErrorCode::NotFound;
        break;
    default:
        break;
    }
    return makeError(kind, text, code);
}

// Reads the state SQLite keeps for the most recent call on the handle, so call it right after the
// failure, before anything else uses the connection.
Error Connection::lastError(const QString &context) const
{
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_MISUSE;
    const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : u"no connection"_s;
    return errorFromCode(code, context.isEmpty() ? message : context + u": "_s + message);
}

static Result<void> applyJournal(sqlite3 *db, const QString &schema, JournalMode mode)
{
    const QString sql = u"PRAGMA "_s + TableBuilder::quote(schema) + u".journal_mode="_s
                        + (mode == JournalMode::Wal ? u"WAL"_s : u"DELETE"_s);
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The message belongs to SQLite and is copied before it is freed.
        const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        return Connection::errorFromCode(rc, text);
    }
    return {};
}

Result<std::unique_ptr<Connection>> Connection::open(const QString &path, bool create)
{
    if (!create && !QFileInfo::exists(path))
        return makeError(
            ErrorCode::NotFound, u"Soubor %1 neexistuje."_s.arg(path), SQLITE_CANTOPEN);
    sqlite3 *db = nullptr;
    // NOMUTEX leaves out SQLite's own locking, so a connection must not be used by two threads at
    // once. The URI flag is what lets attach() pass a "file:" address later.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0)
                      | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    // Wrapped before `rc` is tested, because a failed open usually still returns a handle: it
    // carries the error text for lastError() and has to be closed by the destructor.
    std::unique_ptr<Connection> connection(new Connection(db));
    if (rc != SQLITE_OK)
        return connection->lastError(path);
    // Before any statement: even the first read waits while another workstation rebuilds the
    // shared index of the write-ahead log or holds the file exclusively.
    connection->m_busy.install(db);
    // Makes the result codes returned by calls carry the detail that errorFromCode() needs to tell
    // a duplicate key from other constraint failures.
    sqlite3_extended_result_codes(db, 1);
    // A double-quoted name that matches no column must be an error, not a string literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Reading the schema proves the file is a database before anything is written to it.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return connection->lastError(path);
    if (!CzechCollation::install(db))
        return connection->lastError(u"CZECH"_s);
    if (auto r = connection->execScript(u"PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF;"_s); !r)
        return r.error();
    if (auto r = applyJournal(db, u"main"_s, journalModeFor(path)); !r)
        return r.error();
    // The hook keeps the raw address, which stays valid because the object lives on the heap and
    // only the unique_ptr moves. Set last, so nothing done during opening counts as a change.
    sqlite3_update_hook(db, &Connection::updateHook, connection.get());
    return connection;
}

// The idle statements go first, since sqlite3_close_v2 keeps the database open while any statement
// remains. `m_busy` is destroyed after this body, as BusyWait requires.
Connection::~Connection()
{
    finalizeAll();
    if (m_db)
        sqlite3_close_v2(m_db);
}

void Connection::finalizeAll()
{
    for (sqlite3_stmt *stmt : std::as_const(m_idle))
        sqlite3_finalize(stmt);
    m_idle.clear();
}

// Records the table name in upper case without its schema, so "orders" in main and in an attached
// file both count as "ORDERS". SQLite calls this while a statement is running, so it must not use
// the connection. A rollback does not take a name out again.
void Connection::updateHook(void *self, int, const char *db, const char *table, long long)
{
    if (qstrcmp(db, "temp") == 0)
        return;
    auto *connection = static_cast<Connection *>(self);
    // Called for every changed row: skip the conversion while the same table goes on changing.
    if (connection->m_lastChanged == table && !connection->m_changed.isEmpty())
        return;
    connection->m_lastChanged = table;
    connection->m_changed.insert(QString::fromUtf8(table).toUpper());
}

// Leaves both members empty, so the next change is recorded even if it hits the same table as the
// last one.
QSet<QString> Connection::takeChangedTables()
{
    m_lastChanged.clear();
    return std::exchange(m_changed, {});
}

bool Connection::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

// An idle statement leaves the cache while a Query uses it, so two Queries with the same text
// never share one. If both are alive at once, the second gets a newly prepared statement, and the
// multi-hash can hold both after they come back.
Query Connection::prepare(const QString &sql)
{
    if (auto it = m_idle.find(sql); it != m_idle.end()) {
        sqlite3_stmt *stmt = it.value();
        m_idle.erase(it);
        return Query(this, stmt, sql);
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(
        m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    // A failure still yields a Query, with a null statement and the error stored in it; callers
    // test isValid() as exec() does.
    Query query(this, rc == SQLITE_OK ? stmt : nullptr, sql);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        query.m_error = lastError(sql);
    }
    return query;
}

// The reset comes first in either case, because a statement left in mid-run would hold its locks.
// At the limit the returning statement is dropped and the 256 idle ones stay.
void Connection::giveBack(const QString &sql, sqlite3_stmt *stmt)
{
    sqlite3_reset(stmt);
    // Statements of changing text (conditions built by screens) must not pile up.
    if (m_idle.size() >= MaxIdleStatements) {
        sqlite3_finalize(stmt);
        return;
    }
    // A reset keeps the bound values; without this the next user of the statement would inherit
    // them wherever it binds nothing.
    sqlite3_clear_bindings(stmt);
    m_idle.insert(sql, stmt);
}

Result<int> Connection::exec(const QString &sql, const QVariantList &values)
{
    Query query = prepare(sql);
    if (!query.isValid())
        return query.error();
    if (auto r = query.exec(values); !r)
        return r.error();
    return query.changes();
}

Result<void> Connection::execScript(const QString &sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        return errorFromCode(sqlite3_extended_errcode(m_db), text);
    }
    return {};
}

Result<void> Connection::attach(const QString &path, const QString &name, bool create)
{
    if (!create && !QFileInfo::exists(path))
        return makeError(
            ErrorCode::NotFound, u"Soubor %1 neexistuje."_s.arg(path), SQLITE_CANTOPEN);
    // A free table's file must be a database before it is attached (ATTACH would create it).
    if (QFileInfo::exists(path)) {
        // The probe is a full connection, closed again at the end of this block before the file is
        // attached. A missing file gets here only with `create` set and skips the probe.
        auto probe = Connection::open(path, false);
        if (!probe)
            return probe.error();
    }
    // Encoding keeps a '?', '#' or '%' in a file name from being read as URI syntax:
    // "/data/a?b.db" becomes "file:/data/a%3Fb.db".
    QString uri = u"file:"_s + QString::fromUtf8(QUrl::toPercentEncoding(path, "/"));
    // With mode=rw SQLite reports an error instead of creating the file, should it vanish after
    // the check above.
    if (!create)
        uri += u"?mode=rw"_s;
    if (auto r = exec(u"ATTACH DATABASE ? AS "_s + TableBuilder::quote(name), {uri}); !r)
        return r.error();
    return applyJournal(m_db, name, journalModeFor(path));
}

Result<void> Connection::detach(const QString &name)
{
    finalizeAll(); // cached statements may read the attached schema
    if (auto r = exec(u"DETACH DATABASE "_s + TableBuilder::quote(name)); !r)
        return r.error();
    return {};
}

} // namespace platform
