// Connection: one SQLite connection with the engine's settings and a statement cache.
#pragma once

#include "busywait.h"
#include "query.h"
#include "result.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

enum class JournalMode { Wal, Delete };

/// Owns the sqlite3 handle. Every connection gets the CZECH collation, synchronous=FULL, foreign
/// keys off, the lock waiting of BusyWait and the journal mode of its folder: WAL on local file
/// systems, DELETE on NFS, SMB and CIFS. Used by the engine's classes; code above the platform
/// works through DataSession and Cursor.
class Connection
{
public:
    /// Opens the SQLite file at `path` read-write, creating it only when `create` is true.
    /// Fails with NotFound (missing, not created), Storage (not a database, cannot open),
    /// Locked (another connection holds the file longer than BusyWait waits) and the SQLite
    /// error number. A file that is not a database is refused before anything is written to it.
    static Result<std::unique_ptr<Connection>> open(const QString &path, bool create);

    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection();

    sqlite3 *handle() const { return m_db; }

    /// A statement of `sql`, from the cache when an idle one is there.
    Query prepare(const QString &sql);
    /// Runs one statement with bound values; returns the number of changed rows.
    Result<int> exec(const QString &sql, const QVariantList &values = {});
    /// Runs constant SQL that takes no values (several statements allowed).
    Result<void> execScript(const QString &sql);

    /// Attaches the SQLite file `path` as schema `name`, in the folder's journal mode.
    Result<void> attach(const QString &path, const QString &name, bool create);
    Result<void> detach(const QString &name);

    /// The journal mode chosen for files in the folder of `path` (statfs).
    static JournalMode journalModeFor(const QString &path);
    /// An Error from the connection's last failure, Storage/Locked/Duplicate by its code.
    Error lastError(const QString &context) const;
    static Error errorFromCode(int code, const QString &text);

    /// Tables of the main and attached schemas changed since the last call (TEMP excluded).
    QSet<QString> takeChangedTables();
    void clearChangedTables()
    {
        m_changed.clear();
        m_lastChanged.clear();
    }
    bool inTransaction() const;

private:
    friend class Query;
    explicit Connection(sqlite3 *db)
        : m_db(db)
    {}
    void giveBack(const QString &sql, sqlite3_stmt *stmt);
    void finalizeAll();
    static void updateHook(void *self, int op, const char *db, const char *table, long long);

    BusyWait m_busy; // outlives m_db, which the destructor closes
    sqlite3 *m_db = nullptr;
    QMultiHash<QString, sqlite3_stmt *> m_idle; // prepared statements ready for reuse
    QSet<QString> m_changed;
    QByteArray m_lastChanged; // the table of the last change, as SQLite names it
};

} // namespace platform
