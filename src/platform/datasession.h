// DataSession: one SQLite connection with its aliases, TEMP cursors, transactions and locks.
#pragma once

#include "lockfile.h"
#include "query.h"
#include "result.h"
#include "tabledef.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace platform {

class Connection;
class Cursor;
class Transaction;

/// How an alias holds its table. Shared, ReadOnly and Again take a read presence lock,
/// Exclusive a write one, always without waiting. ReadOnly refuses writes through the cursor.
/// The *Again modes open a further alias on a table that this session already has open
/// under another alias; without them that is refused.
enum class OpenMode { Shared, Exclusive, ReadOnly, Again, ExclusiveAgain, ReadOnlyAgain };

struct SessionOptions
{
    bool createContainer = false; // create DTAVRO.sqlite when the folder has none
    QStringList searchPath;       // folders looked in for a bare free-table name before the
                                  // data folder (the working folder, usually)
};

/// A data session: one connection to the container `DTAVRO.sqlite` of a data folder, its open
/// aliases (alias -> table + mode, each with its own Cursor), the current alias (the work
/// area), TEMP cursors private to it, its transactions and its operating-system locks (one
/// open of `DTAVRO.lock` beside the container, so two sessions exclude each other exactly as two
/// workstations do). Single-threaded: use a session from the thread that opened it.
class DataSession : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *ContainerFile = "DTAVRO.sqlite";
    static constexpr const char *LockFileName = "DTAVRO.lock";

    /// Opens a session on the data folder. Fails, creating nothing, when the folder is missing
    /// (NotFound) or not writable (Storage, EACCES), when its container is missing and
    /// options.createContainer is false (NotFound), when the container is not a database
    /// (Storage, SQLITE_NOTADB) or when the lock file cannot be created (Storage, errno).
    static Result<std::unique_ptr<DataSession>> open(const QString &dataFolder,
                                                     const SessionOptions &options = {});
    ~DataSession() override; // rolls back an open transaction, closes every alias, ends locks

    const QString &dataFolder() const { return m_folder; }
    Connection &connection() { return *m_connection; }

    /// The open mode from the three flags, in the order of precedence: exclusive+again,
    /// exclusive, read-only+again, read-only, again, shared.
    static OpenMode modeFor(bool exclusive, bool readOnly, bool again);

    /// Opens `file` under `alias`. `file` is a table name or a path ("\" or "/", any case,
    /// extension ignored); a container table is found by name, any other as `<name>.sqlite`
    /// in its path, else the search path, else the data folder, whatever its case on disk,
    /// and attached. When `alias` is already open the result is success at once: nothing is
    /// reopened, the mode is not compared and the current alias stays as it was. On success
    /// the new alias is current and its cursor stands on the first row. On failure the result
    /// carries the SQLite or OS error (native, text), the current alias is empty (no work area)
    /// and nothing stays open or locked: NotFound (no such table or file), Locked (held by
    /// another session: exclusively, or open at all when exclusive is asked; or already open in
    /// this session without an Again mode), Invalid (bad alias or file name), Storage (also when
    /// the stored table lacks a field of its definition).
    Result<Cursor *> use(const QString &alias, const QString &file, OpenMode mode);
    /// The cursor of an open alias (case-insensitive), nullptr when it is not open.
    Cursor *cursor(const QString &alias) const;
    bool isOpen(const QString &alias) const { return cursor(alias) != nullptr; }
    /// True when the alias is open in an Exclusive mode (maintenance asserts this).
    bool isExclusive(const QString &alias) const;
    /// Closes the alias: its cursor goes, a TEMP table is dropped, the presence lock ends and,
    /// with the table's last alias, its record/header/table locks and its attachment. Nothing
    /// when not open. The current alias becomes empty when it was this one.
    void close(const QString &alias);
    void closeAll();
    QStringList aliases() const;

    /// The current alias (the work area); empty when none is selected.
    const QString &currentAlias() const { return m_current; }
    Cursor *current() const { return cursor(m_current); }
    /// Makes `alias` current (false, nothing changes, when it is not open); an empty alias
    /// selects the empty work area.
    bool select(const QString &alias);

    /// Creates the TEMP table `alias` from `fields` (with `tags` as indexes), dropping an older
    /// one of that name, and opens it as the current alias. Private to this session.
    Result<Cursor *> createTemp(const QString &alias,
                                const std::vector<FieldDef> &fields,
                                const std::vector<TagDef> &tags = {});
    /// Same, filled by `sql` with bound `values`. With `fields` the table has those columns and
    /// the query must yield them in order; without, columns follow the query (integers 'I',
    /// others 'C').
    Result<Cursor *> createTempFromQuery(const QString &alias,
                                         const QString &sql,
                                         const QVariantList &values = {},
                                         const std::vector<FieldDef> &fields = {});

    /// A prepared statement on this session's connection; see Query.
    Query query(const QString &sql);
    /// Runs one statement with bound values, returning the number of rows changed.
    Result<int> exec(const QString &sql, const QVariantList &values = {});

    /// Starts a unit of work (see Transaction). Same as Transaction(session).
    Transaction begin();
    /// A unit that only reads the shared tables under one snapshot (Transaction::Kind::Read).
    Transaction beginRead();
    bool inTransaction() const { return m_txDepth > 0; }
    /// How many units of work (savepoints included) were rolled back so far: what TEMP rows
    /// written inside them depended on is gone.
    unsigned rollbacks() const { return m_rollbacks; }
    /// Rolls back every open unit of work at once; guards still alive become inert. What the
    /// error handler's "continue" calls.
    void rollbackAll();

    /// Creates table `def` with its indexes: in the container, or for a free table as
    /// `<name>.sqlite` in the data folder. All or nothing; Duplicate when it exists.
    Result<void> createTable(const TableDef &def);
    /// True when the container (or the data folder, for a free table) holds the table.
    bool tableExists(const QString &table) const;
    /// The id the next insert into `table` will get (AUTOINCREMENT counter + 1).
    Result<std::int64_t> nextId(const QString &table);
    /// Makes `next` the id of the next insert. Invalid when `next` is not above the largest id
    /// in the table (ids are never reused).
    Result<void> setNextId(const QString &table, std::int64_t next);

    /// Record, header and table locks of a table this session has open (by table name).
    /// Wait Retry tries three times 300 ms apart; Locked when another session holds it.
    /// A lock lasts until unlocked, until the table's last alias closes, or the session ends.
    Result<void> lockRecord(const QString &table, std::int64_t rowid, LockWait wait);
    Result<void> lockHeader(const QString &table, LockWait wait);
    Result<void> lockTable(const QString &table, LockWait wait);
    void unlockRecord(const QString &table, std::int64_t rowid);
    /// Ends every record, header and table lock of `table` (presence locks stay).
    void unlockTable(const QString &table);
    /// Ends every record, header and table lock of this session.
    void unlockAll();

    /// A logical lock named `name` (case-insensitive), held by this session whatever it has
    /// open: an OFD write lock on LockFile::nameByte, so it dies with the session or the
    /// process. Taking one this session holds already succeeds and adds nothing; Locked while
    /// another session or workstation holds it.
    Result<void> lockName(const QString &name, LockWait wait);
    void unlockName(const QString &name);
    bool holdsName(const QString &name) const;

signals:
    /// Emitted after a COMMIT with the names of the container and free tables it changed, in
    /// upper case; also after a cursor write or exec() outside any unit of work. Changes made
    /// through query() outside a unit are reported with the next emission. Never for
    /// rolled-back work; TEMP tables are not listed.
    void committed(const QStringList &tables);
    /// Emitted when an alias closes, just before its cursor is destroyed, so that views over
    /// the cursor let go of it first.
    void cursorClosing(platform::Cursor *cursor);

private:
    friend class Transaction;
    friend class Cursor;
    struct Alias;
    struct TableUse;
    DataSession(QString folder, SessionOptions options);

    Result<void> beginUnit(int &depth, unsigned &unit, bool deferred = false);
    Result<void> commitUnit(int depth, unsigned unit);
    void rollbackUnit(int depth, unsigned unit);
    bool isLive(int depth, unsigned unit) const;
    void afterWrite(); // emits committed() for autocommit writes
    void emitCommitted();
    struct Location;
    Result<Location> locate(const QString &file) const;
    TableUse *tableUse(const QString &table) const;
    void releaseTable(const QString &table);
    QString findFile(const QString &folder, const QString &name) const;
    // A TEMP table's alias made free: `key` (from `alias`) must be a name and no open table's.
    Result<void> freeTempAlias(const QString &alias, const QString &key);
    // Opens the TEMP table `key` exclusively as the current alias, on its first row.
    Cursor *openTempCursor(const QString &key,
                           std::shared_ptr<std::vector<FieldDef>> list,
                           const std::vector<TagDef> &tags);

    QString m_folder;
    SessionOptions m_options;
    std::unique_ptr<Connection> m_connection;
    LockFile m_locks;
    std::map<QString, std::unique_ptr<Alias>> m_aliases;   // by upper-case alias
    std::map<QString, std::unique_ptr<TableUse>> m_tables; // by upper-case table name
    QHash<QString, QString> m_attached; // attached schema -> file, may outlive its aliases
    QString m_current;
    int m_txDepth = 0;             // open units of work
    std::vector<unsigned> m_units; // ids of the open units, outermost first
    unsigned m_txSerial = 0;
    unsigned m_rollbacks = 0;
    bool m_txDoomed = false; // an inner unit rolled back: the outer one cannot commit
    // What the guards of this session's units hold, weakly: it owns nothing (no-op deleter) and
    // goes first when the session ends, so that a guard left alive sees the session gone.
    std::shared_ptr<DataSession> m_guardHandle{this, [](DataSession *) {}};
};

} // namespace platform
