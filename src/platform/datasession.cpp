// A data session: connection, aliases, TEMP cursors, units of work and locks.
#include "datasession.h"

#include "connection.h"
#include "cursor.h"
#include "storageerror.h"
#include "tablebuilder.h"
#include "transaction.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {

// One open alias with its cursor. A temp alias has no TableUse and holds no locks; for the others
// `mode` tells close() which kind of presence lock to give back.
struct DataSession::Alias
{
    QString name;  // upper case
    QString table; // upper case
    OpenMode mode;
    bool temp = false;
    std::unique_ptr<Cursor> cursor;
};

// What the aliases of one table share within this session: its schema, its place in the lock file
// and the attachment. It lives from the first alias opened on the table to the last one closed.
struct DataSession::TableUse
{
    QString schema; // "main" or the attached schema
    QString stored; // the name as the file stores it
    // Start of the table's range in the lock file. The byte at base marks the table as open, base
    // + 1 is the header, and record n is at base + 2 + n.
    std::int64_t base = 0;
    int aliases = 0;
    bool attached = false;
};

// Result of locate(); use() attaches a file when `path` is set and reads from main when it is
// empty.
struct DataSession::Location
{
    QString table;  // upper case
    QString stored; // as stored
    QString path;   // the free table's file; empty for a container table
};

// True on a row; a failed step counts as the end (the caller's exec checked the statement).
static bool nextRow(Query &query)
{
    auto row = query.next();
    return row && *row;
}

static bool isExclusiveMode(OpenMode mode)
{
    return mode == OpenMode::Exclusive || mode == OpenMode::ExclusiveAgain;
}

// The modes that may open a table this session already has open under another alias.
static bool isAgainMode(OpenMode mode)
{
    return mode == OpenMode::Again || mode == OpenMode::ExclusiveAgain
           || mode == OpenMode::ReadOnlyAgain;
}

DataSession::DataSession(QString folder, SessionOptions options)
    : m_folder(std::move(folder))
    , m_options(std::move(options))
{}

DataSession::~DataSession()
{
    m_guardHandle.reset(); // guards still alive become inert
    rollbackAll();
    m_current.clear();
    m_aliases.clear(); // cursors go before the connection
    m_tables.clear();
}

// The exact spelling wins; otherwise the first entry equal without regard to case is taken, which
// matters on case-sensitive file systems. Empty when there is none.
QString DataSession::findFile(const QString &folder, const QString &name) const
{
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

Result<std::unique_ptr<DataSession>> DataSession::open(const QString &dataFolder,
                                                       const SessionOptions &options)
{
    const QFileInfo info(dataFolder);
    if (!info.exists() || !info.isDir())
        return makeError(
            ErrorCode::NotFound,
            u"Datová složka %1 neexistuje."_s.arg(QDir::toNativeSeparators(dataFolder)),
            ENOENT);
    // Kept in canonical form because locate() compares it with the canonical folder of a path.
    const QString folder = info.canonicalFilePath();
    // Creating files in a folder needs both write and search permission, and the session makes its
    // lock file there.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return makeError(
            ErrorCode::Storage, u"Do datové složky %1 nelze zapisovat."_s.arg(folder), EACCES);

    std::unique_ptr<DataSession> session(new DataSession(folder, options));
    QString container = session->findFile(folder, QString::fromLatin1(ContainerFile));
    // An existing container is checked before the lock file is made; a new one is made last,
    // so that no failure leaves a new container behind.
    std::unique_ptr<Connection> connection;
    if (!container.isEmpty()) {
        auto opened = Connection::open(container, false);
        if (!opened)
            return opened.error();
        connection = std::move(opened).value();
    } else if (!options.createContainer) {
        return makeError(ErrorCode::NotFound,
                         u"V datové složce %1 chybí databáze %2."_s.arg(
                             folder, QString::fromLatin1(ContainerFile)),
                         ENOENT);
    }
    auto locks = LockFile::open(QDir(folder).filePath(QString::fromLatin1(LockFileName)));
    if (!locks)
        return locks.error();
    session->m_locks = std::move(locks).value();
    if (!connection) {
        container = QDir(folder).filePath(QString::fromLatin1(ContainerFile));
        auto created = Connection::open(container, true);
        if (!created) {
            QFile::remove(container);
            return created.error();
        }
        connection = std::move(created).value();
    }
    session->m_connection = std::move(connection);
    return session;
}

// Exclusive takes precedence over read-only when both are asked for.
OpenMode DataSession::modeFor(bool exclusive, bool readOnly, bool again)
{
    if (exclusive)
        return again ? OpenMode::ExclusiveAgain : OpenMode::Exclusive;
    if (readOnly)
        return again ? OpenMode::ReadOnlyAgain : OpenMode::ReadOnly;
    return again ? OpenMode::Again : OpenMode::Shared;
}

DataSession::TableUse *DataSession::tableUse(const QString &table) const
{
    const auto it = m_tables.find(table.toUpper());
    return it == m_tables.end() ? nullptr : it->second.get();
}

// A bare name is looked for in the container first, then as a .sqlite file along the search path
// and in the data folder. A name with a folder is looked for in that folder, and in the container
// as well when it is the data folder.
Result<DataSession::Location> DataSession::locate(const QString &file) const
{
    QString path = file.trimmed();
    path.replace(u'\\', u'/');
    const QFileInfo info(path);
    QString name = info.fileName();
    // The extension is dropped, so "sklad.dbf" and "sklad" name the same table.
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot > 0)
        name.truncate(dot);
    if (!TableBuilder::isIdentifier(name))
        return makeError(ErrorCode::Invalid, u"Neplatný název souboru %1."_s.arg(file), EINVAL);
    const bool bare = !path.contains(u'/');
    // Canonical, so a path through a link or ".." still matches m_folder. A folder that does not
    // exist gives an empty string and matches nothing.
    const QString folder = bare ? QString() : QFileInfo(info.path()).canonicalFilePath();

    if (bare || folder == m_folder) {
        Query q = m_connection->prepare(
            u"SELECT name FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"_s);
        if (auto r = q.exec({name}); !r)
            return r.error();
        if (auto row = q.next(); row && *row)
            return Location{name.toUpper(), q.value(0).toString(), QString()};
    }
    const QString fileName = name + u".sqlite"_s;
    QStringList folders;
    if (bare)
        folders << m_options.searchPath << m_folder;
    else
        folders << info.path();
    for (const QString &candidate : std::as_const(folders)) {
        const QString found = findFile(candidate, fileName);
        if (!found.isEmpty())
            return Location{name.toUpper(), name, QFileInfo(found).absoluteFilePath()};
    }
    return makeError(ErrorCode::NotFound, u"Soubor %1 neexistuje."_s.arg(file.toUpper()), ENOENT);
}

// An alias that is already open is returned as it stands, without looking at `file` or `mode`.
// Otherwise the order is: find the table, take the presence lock, attach a free table's file, work
// out the fields, register the alias and move to the first record. A failure undoes the steps
// already taken.
Result<Cursor *> DataSession::use(const QString &alias, const QString &file, OpenMode mode)
{
    const QString key = alias.trimmed().toUpper();
    if (Cursor *open = cursor(key))
        return open;
    // A failed open leaves no alias selected, not the one that was current before.
    const auto fail = [this](Error error) -> Result<Cursor *> {
        m_current.clear();
        return error;
    };
    if (!TableBuilder::isIdentifier(key))
        return fail(makeError(ErrorCode::Invalid, u"Neplatný alias %1."_s.arg(alias), EINVAL));
    auto location = locate(file);
    if (!location)
        return fail(location.error());
    const Location &where = location.value();

    TableUse *use = tableUse(where.table);
    if (use && !isAgainMode(mode))
        return fail(makeError(ErrorCode::Locked,
                              u"Tabulka %1 je v této seanci již otevřena."_s.arg(where.table),
                              EBUSY));
    const std::int64_t base = LockFile::tableBase(where.table);
    // Ordinary openers share a read lock on the presence byte and an exclusive one takes a write
    // lock, so an exclusive open fails while another session has the table open, and the other way
    // round.
    const LockKind presence = isExclusiveMode(mode) ? LockKind::Write : LockKind::Read;
    // From here on a failure has to give this lock back, either directly or through close() once
    // the alias is registered.
    if (auto r = m_locks.lock(base, 1, presence, LockWait::NoWait); !r) {
        Error e = r.error();
        if (e.code == ErrorCode::Locked)
            e.text = isExclusiveMode(mode)
                         ? u"Tabulku %1 má otevřenou jiný uživatel."_s.arg(where.table)
                         : u"Tabulku %1 má výhradně otevřenou jiný uživatel."_s.arg(where.table);
        return fail(e);
    }

    // Kept out of m_tables until the cursor has been built, so a failure before that leaves no
    // entry without an alias.
    std::unique_ptr<TableUse> fresh;
    if (!use) {
        fresh = std::make_unique<TableUse>();
        fresh->base = base;
        fresh->stored = where.stored;
        fresh->schema = u"main"_s;
        if (!where.path.isEmpty()) {
            // A free table's file is attached under the table's upper-case name, which also serves
            // as its key in m_attached.
            fresh->schema = where.table;
            // A file left attached by a close inside a unit of work may be another one.
            const auto kept = m_attached.constFind(where.table);
            if (kept != m_attached.constEnd() && kept.value() != where.path) {
                // DETACH does not work inside a transaction, so with a unit of work open the other
                // file cannot make way and the open is refused.
                if (!m_units.empty() || !m_connection->detach(where.table)) {
                    m_locks.unlock(base, 1, presence);
                    return fail(makeError(
                        ErrorCode::Locked,
                        u"Tabulku %1 nelze nyní otevřít z jiného souboru."_s.arg(where.table),
                        EBUSY));
                }
                m_attached.remove(where.table);
            }
            // Still attached from the same file after a close inside a unit of work: that
            // attachment is used again.
            if (!m_attached.contains(where.table)) {
                if (auto r = m_connection->attach(where.path, where.table, false); !r) {
                    m_locks.unlock(base, 1, presence);
                    return fail(r.error());
                }
                m_attached.insert(where.table, where.path);
            }
            fresh->attached = true;
        }
        use = fresh.get();
    }

    // Fields from the schema definition; a table it does not describe is read as stored.
    const TableDef *def = findTable(where.table);
    auto fields = std::make_shared<std::vector<FieldDef>>();
    std::vector<TagDef> tags;
    bool hasId = false;
    bool readAsStored = !def;
    if (def) {
        // A table of an older structure opens as stored, as the old run time did: the login,
        // the basic menu form and the structure repair look at its fields to repair it.
        Query columns = m_connection->prepare(u"SELECT name FROM pragma_table_info(?, ?)"_s);
        QStringList stored;
        if (columns.exec({use->stored, use->schema}))
            while (nextRow(columns))
                stored << columns.value(0).toString().toLower();
        // One described field missing from the file is enough to read the whole table as stored;
        // additional stored columns make no difference.
        for (const FieldDef &f : def->fields)
            readAsStored = readAsStored || !stored.contains(f.name.toLower());
    }
    if (!readAsStored) {
        *fields = def->fields;
        tags = def->tags;
        hasId = def->hasId;
    } else {
        Query info = m_connection->prepare(u"SELECT name, type, pk FROM pragma_table_info(?, ?)"_s);
        if (auto r = info.exec({use->stored, use->schema}); !r) {
            m_locks.unlock(base, 1, presence);
            if (fresh && fresh->attached && m_units.empty() && m_connection->detach(fresh->schema))
                m_attached.remove(fresh->schema);
            return fail(r.error());
        }
        while (nextRow(info)) {
            const QString type = info.value(1).toString().toUpper();
            // Declared types containing INT become 'I' and the rest 'C', with no width or
            // decimals.
            fields->push_back(
                FieldDef{info.value(0).toString(), type.contains(u"INT"_s) ? 'I' : 'C', 0, 0});
            // The type must be exactly INTEGER: SQLite makes such a primary key an alias of the
            // rowid, but not one declared INT or BIGINT.
            if (fields->size() == 1 && info.value(2).toInt() == 1 && type == u"INTEGER"_s)
                hasId = true;
        }
    }
    const QString sqlName
        = TableBuilder::quote(use->schema) + u'.' + TableBuilder::quote(use->stored);
    std::unique_ptr<Cursor> cursor(
        new Cursor(*this, key, where.table, sqlName, mode, false, fields, std::move(tags)));
    cursor->m_hasId = hasId;
    // Moving the pointer into the map does not move the object, so `use` stays valid for the lines
    // below.
    if (fresh)
        m_tables.emplace(where.table, std::move(fresh));
    // Counted before first() runs, because close() in the handler below takes the count down
    // again.
    ++use->aliases;
    Cursor *result = cursor.get();
    auto entry = std::make_unique<Alias>(Alias{key, where.table, mode, false, std::move(cursor)});
    m_aliases.emplace(key, std::move(entry));
    m_current = key;
    // The alias is fully registered by now, so a single close() undoes the alias, the lock, the
    // count and, outside a unit of work, the attachment.
    try {
        result->first();
    } catch (const StorageError &e) {
        // The stored table does not match its definition (or cannot be read): not opened.
        close(key);
        return fail(e.error());
    }
    return result;
}

Cursor *DataSession::cursor(const QString &alias) const
{
    if (alias.isEmpty())
        return nullptr;
    const auto it = m_aliases.find(alias.trimmed().toUpper());
    return it == m_aliases.end() ? nullptr : it->second->cursor.get();
}

// A temp cursor carries the Exclusive mode as well but locks nothing, so it does not count as
// exclusive.
bool DataSession::isExclusive(const QString &alias) const
{
    const auto it = m_aliases.find(alias.trimmed().toUpper());
    return it != m_aliases.end() && !it->second->temp && isExclusiveMode(it->second->mode);
}

QStringList DataSession::aliases() const
{
    QStringList names;
    for (const auto &[name, entry] : m_aliases)
        names << name;
    return names;
}

// A blank alias deselects and succeeds; an unknown one fails and leaves the current alias as it
// was.
bool DataSession::select(const QString &alias)
{
    if (alias.trimmed().isEmpty()) {
        m_current.clear();
        return true;
    }
    if (!cursor(alias))
        return false;
    m_current = alias.trimmed().toUpper();
    return true;
}

// Takes one alias off the table; the last one also drops its record and header locks, its
// attachment and its entry. close() has given back the presence lock before this runs.
void DataSession::releaseTable(const QString &table)
{
    const auto it = m_tables.find(table);
    if (it == m_tables.end())
        return;
    TableUse &use = *it->second;
    if (--use.aliases > 0)
        return;
    // Begins at base + 1 and is one byte short of the full range, so the presence byte at base is
    // left to close().
    m_locks.unlockRange(use.base + 1, LockFile::RangeSize - 1);
    // Inside a unit of work the file stays attached (DETACH would fail) until a later close.
    if (use.attached && m_units.empty() && m_connection->detach(use.schema))
        m_attached.remove(use.schema);
    m_tables.erase(it);
}

// Closing an alias that is not open does nothing.
void DataSession::close(const QString &alias)
{
    const QString key = alias.trimmed().toUpper();
    const auto it = m_aliases.find(key);
    if (it == m_aliases.end())
        return;
    // Taken out of the map before the signal, so a slot that looks the alias up no longer finds
    // it, while the cursor passed along is still alive.
    std::unique_ptr<Alias> entry = std::move(it->second);
    m_aliases.erase(it);
    if (m_current == key)
        m_current.clear();
    if (entry->cursor)
        emit cursorClosing(entry->cursor.get());
    // The cursor goes before its temp table is dropped or its file detached: SQLite refuses both
    // while a statement is still reading there.
    entry->cursor.reset();
    if (entry->temp) {
        if (auto r = m_connection->exec(u"DROP TABLE IF EXISTS temp."_s + TableBuilder::quote(key));
            !r)
            qWarning("DataSession: %s", qPrintable(r.error().text));
        return;
    }
    // Must match the choice in use(), so that the kind of lock released is the one that was taken.
    const LockKind presence = isExclusiveMode(entry->mode) ? LockKind::Write : LockKind::Read;
    // Done before releaseTable(), which may erase the TableUse that `use` points to.
    if (TableUse *use = tableUse(entry->table))
        m_locks.unlock(use->base, 1, presence);
    releaseTable(entry->table);
}

void DataSession::closeAll()
{
    // Works from a copy of the names, since close() erases entries from m_aliases.
    const QStringList names = aliases();
    for (const QString &name : names)
        close(name);
}

// Makes `key` free for a new temp cursor: an existing temp cursor of that name is closed and its
// table dropped, but an alias open on a real table is refused, not replaced.
Result<void> DataSession::freeTempAlias(const QString &alias, const QString &key)
{
    if (!TableBuilder::isIdentifier(key))
        return makeError(ErrorCode::Invalid, u"Neplatný alias %1."_s.arg(alias), EINVAL);
    if (Cursor *old = cursor(key); old && !old->isTemp())
        return makeError(ErrorCode::Invalid, u"Alias %1 je již otevřen."_s.arg(key), EINVAL);
    close(key);
    return {};
}

// Expects the temp table `key` to exist already. The key is both the alias and the table name, and
// no lock is taken, as TEMP tables are private to their connection.
Cursor *DataSession::openTempCursor(const QString &key,
                                    std::shared_ptr<std::vector<FieldDef>> list,
                                    const std::vector<TagDef> &tags)
{
    std::unique_ptr<Cursor> cursor(new Cursor(*this,
                                              key,
                                              key,
                                              u"temp."_s + TableBuilder::quote(key),
                                              OpenMode::Exclusive,
                                              true,
                                              list,
                                              tags));
    Cursor *result = cursor.get();
    m_aliases.emplace(
        key,
        std::make_unique<Alias>(Alias{key, key, OpenMode::Exclusive, true, std::move(cursor)}));
    m_current = key;
    result->first();
    return result;
}

Result<Cursor *> DataSession::createTemp(const QString &alias,
                                         const std::vector<FieldDef> &fields,
                                         const std::vector<TagDef> &tags)
{
    const QString key = alias.trimmed().toUpper();
    if (auto freed = freeTempAlias(alias, key); !freed)
        return freed.error();
    TableDef def{key, fields, tags, false, false, QString()};
    const QStringList statements = TableBuilder::createStatements(def, u"temp"_s);
    // An empty list is how createStatements() reports a definition it cannot use.
    if (statements.isEmpty())
        return makeError(ErrorCode::Invalid, u"Neplatná definice kurzoru %1."_s.arg(key), EINVAL);
    (void)m_connection->exec(u"DROP TABLE IF EXISTS temp."_s + TableBuilder::quote(key));
    for (const QString &sql : statements) {
        // The statements do not run as one unit, so when a later one fails, the table made by an
        // earlier one is dropped here.
        if (auto r = m_connection->exec(sql); !r) {
            (void)m_connection->exec(u"DROP TABLE IF EXISTS temp."_s + TableBuilder::quote(key));
            return r.error();
        }
    }
    auto list = std::make_shared<std::vector<FieldDef>>(fields);
    return openTempCursor(key, std::move(list), tags);
}

// With `fields`, the table is declared from them and filled by INSERT; without them, SQLite
// creates it from the query and the fields are read back from the result.
Result<Cursor *> DataSession::createTempFromQuery(const QString &alias,
                                                  const QString &sql,
                                                  const QVariantList &values,
                                                  const std::vector<FieldDef> &fields)
{
    const QString key = alias.trimmed().toUpper();
    if (!fields.empty()) {
        auto created = createTemp(key, fields);
        if (!created)
            return created;
        QStringList columns;
        for (const FieldDef &f : fields)
            columns << TableBuilder::quote(f.name);
        // Values are matched by position, so the query must deliver its columns in the order of
        // `fields`.
        auto filled = m_connection->exec(u"INSERT INTO temp."_s + TableBuilder::quote(key) + u" ("_s
                                             + columns.join(u", "_s) + u") "_s + sql,
                                         values);
        if (!filled) {
            close(key);
            return filled.error();
        }
        // Positioned again, because createTemp() moved to the first record while the table was
        // still empty.
        created.value()->first();
        return created;
    }
    if (auto freed = freeTempAlias(alias, key); !freed)
        return freed.error();
    (void)m_connection->exec(u"DROP TABLE IF EXISTS temp."_s + TableBuilder::quote(key));
    if (auto r = m_connection->exec(
            u"CREATE TEMP TABLE "_s + TableBuilder::quote(key) + u" AS "_s + sql, values);
        !r)
        return r.error();
    auto list = std::make_shared<std::vector<FieldDef>>();
    Query info = m_connection->prepare(u"SELECT name, type FROM pragma_table_info(?, 'temp')"_s);
    if (auto r = info.exec({key}); !r)
        return r.error();
    while (nextRow(info)) {
        // CREATE TABLE AS declares columns by affinity (INT, TEXT, NUM, REAL or nothing), so
        // integer columns become 'I' and the others, real numbers included, 'C'.
        const bool integer = info.value(1).toString().toUpper().contains(u"INT"_s);
        list->push_back(FieldDef{info.value(0).toString(), integer ? 'I' : 'C', 0, 0});
    }
    return openTempCursor(key, std::move(list), {});
}

Query DataSession::query(const QString &sql)
{
    return m_connection->prepare(sql);
}

Result<int> DataSession::exec(const QString &sql, const QVariantList &values)
{
    // Outside a unit of work the statement has committed by itself, so afterWrite() reports its
    // changes at once; inside one they wait for the outermost commit.
    auto r = m_connection->exec(sql, values);
    afterWrite();
    return r;
}

Transaction DataSession::begin()
{
    return Transaction(*this);
}

Transaction DataSession::beginRead()
{
    return Transaction(*this, Transaction::Kind::Read);
}

// `depth` is the place on the stack counted from 1, and `unit` the serial number expected there. A
// guard left from unit 5 at depth 2 is not taken for unit 6 opened later at the same depth.
bool DataSession::isLive(int depth, unsigned unit) const
{
    return depth >= 1 && size_t(depth) <= m_units.size() && m_units[size_t(depth - 1)] == unit;
}

// The outermost unit is a real transaction and the inner ones are savepoints. BEGIN IMMEDIATE
// takes the write lock at the start, so a busy database shows here and not halfway through the
// work; a deferred one starts without it.
Result<void> DataSession::beginUnit(int &depth, unsigned &unit, bool deferred)
{
    if (m_units.empty()) {
        // Changes written outside any unit were reported already.
        afterWrite();
        if (auto r = m_connection->execScript(deferred ? u"BEGIN"_s : u"BEGIN IMMEDIATE"_s); !r)
            return r;
        m_txDoomed = false;
    } else {
        // Named after the serial that the unit gets below: with m_txSerial at 4 the savepoint is
        // unit_5 and `unit` becomes 5. commitUnit() and rollbackUnit() rebuild the name from it.
        const QString name = u"unit_%1"_s.arg(m_txSerial + 1);
        if (auto r = m_connection->execScript(u"SAVEPOINT "_s + name); !r)
            return r;
    }
    unit = ++m_txSerial;
    m_units.push_back(unit);
    depth = int(m_units.size());
    m_txDepth = depth;
    return {};
}

// Only the outermost commit writes to the database and emits committed(). On failure the unit is
// ended as well, so the caller has nothing left to roll back.
Result<void> DataSession::commitUnit(int depth, unsigned unit)
{
    if (!isLive(depth, unit))
        return makeError(ErrorCode::Failed, u"Transakce už byla ukončena."_s);
    if (size_t(depth) != m_units.size()) {
        // An inner unit is still open: a broken nesting; nothing of it may be written.
        rollbackUnit(depth, unit);
        return makeError(ErrorCode::Failed, u"Vnořená transakce nebyla ukončena."_s);
    }
    if (depth > 1) {
        if (auto r = m_connection->execScript(u"RELEASE unit_%1"_s.arg(unit)); !r) {
            rollbackUnit(depth, unit);
            return r;
        }
        // Removed first, so that the inner unit counts as ended even when the doomed flag turns
        // its result into an error.
        m_units.pop_back();
        m_txDepth = int(m_units.size());
        if (m_txDoomed)
            return makeError(ErrorCode::Failed, u"Transakce byla zrušena vnořenou operací."_s);
        return {};
    }
    // An inner unit was rolled back earlier, so the outer work is incomplete and is rolled back as
    // a whole.
    if (m_txDoomed) {
        rollbackUnit(depth, unit);
        return makeError(ErrorCode::Failed, u"Transakce byla zrušena vnořenou operací."_s);
    }
    // A failed COMMIT, for instance on a busy database, can leave the transaction open in SQLite;
    // the rollback ends it.
    if (auto r = m_connection->execScript(u"COMMIT"_s); !r) {
        rollbackUnit(depth, unit);
        return r;
    }
    // Cleared before the signal, so a slot of committed() finds no unit open and may begin its
    // own.
    m_units.clear();
    m_txDepth = 0;
    emitCommitted();
    return {};
}

// Rolling back an inner unit undoes its changes and dooms the ones around it: their commits fail
// from then on. A stale guard is ignored.
void DataSession::rollbackUnit(int depth, unsigned unit)
{
    if (!isLive(depth, unit))
        return;
    if (depth > 1) {
        // ROLLBACK TO undoes the changes but keeps the savepoint on SQLite's stack; RELEASE then
        // removes it.
        if (m_connection->execScript(u"ROLLBACK TO unit_%1; RELEASE unit_%1"_s.arg(unit))) {
            ++m_rollbacks;
            // Also drops the units nested deeper than this one, whose savepoints SQLite discarded
            // together with it.
            m_units.resize(size_t(depth - 1));
            m_txDepth = int(m_units.size());
            m_txDoomed = true;
            return;
        }
        // The savepoint could not be rolled back: give up the whole unit of work.
    }
    rollbackAll();
}

void DataSession::rollbackAll()
{
    // open() destroys a half-built session when the lock file or a new container fails, so the
    // destructor can get here without a connection.
    if (!m_connection)
        return;
    // The second test catches a transaction begun by plain SQL through exec(), which has no entry
    // in m_units.
    if (!m_units.empty() || m_connection->inTransaction()) {
        (void)m_connection->execScript(u"ROLLBACK"_s);
        ++m_rollbacks;
    }
    // With the stack empty, isLive() turns down the guards that are still alive, so their later
    // commit fails and their rollback does nothing.
    m_units.clear();
    m_txDepth = 0;
    m_txDoomed = false;
    // The changes are undone, so the next commit must not report these tables.
    m_connection->clearChangedTables();
}

void DataSession::afterWrite()
{
    // Both tests are needed: a transaction begun by plain SQL is not in m_units, yet its changes
    // are not committed either.
    if (m_units.empty() && !m_connection->inTransaction())
        emitCommitted();
}

void DataSession::emitCommitted()
{
    const QSet<QString> changed = m_connection->takeChangedTables();
    if (changed.isEmpty())
        return;
    QStringList tables(changed.begin(), changed.end());
    // QSet has no fixed order; sorting gives the receivers the same list for the same tables.
    tables.sort();
    emit committed(tables);
}

bool DataSession::tableExists(const QString &table) const
{
    const TableDef *def = findTable(table);
    // A free table exists when its file lies in the data folder; unlike in locate(), the search
    // path is not consulted. A table without a definition is looked for in the container.
    if (def && def->freeTable)
        return !findFile(m_folder, table + u".sqlite"_s).isEmpty();
    Query q = m_connection->prepare(
        u"SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"_s);
    if (!q.exec({table}))
        return false;
    return nextRow(q);
}

// A container table is created in a unit of work on the session's connection. A free table gets
// its own file through a separate connection and is not attached here; use() does that later.
Result<void> DataSession::createTable(const TableDef &def)
{
    const QStringList statements = TableBuilder::createStatements(def);
    if (statements.isEmpty())
        return makeError(
            ErrorCode::Invalid, u"Neplatná definice tabulky %1."_s.arg(def.name), EINVAL);
    if (tableExists(def.name))
        return makeError(ErrorCode::Duplicate, u"Tabulka %1 již existuje."_s.arg(def.name));
    if (!def.freeTable) {
        Transaction tx(*this);
        for (const QString &sql : statements) {
            if (auto r = m_connection->execScript(sql); !r)
                return r;
        }
        return tx.commit();
    }
    const QString path = QDir(m_folder).filePath(def.name + u".sqlite"_s);
    // The inner block closes the new file's connection before the clean-up below removes the file
    // with its -wal and -shm companions.
    Result<void> done;
    {
        auto created = Connection::open(path, true);
        if (!created) {
            QFile::remove(path);
            return created.error();
        }
        Connection &file = *created.value();
        QStringList script{u"BEGIN IMMEDIATE"_s};
        script << statements << u"COMMIT"_s;
        done = file.execScript(script.join(u";\n"_s));
    }
    if (!done) {
        QFile::remove(path);
        QFile::remove(path + u"-wal"_s);
        QFile::remove(path + u"-shm"_s);
    }
    return done;
}

// Where a table keeps its AUTOINCREMENT counter: the container, or its attached file.
static QString sequenceSchema(const QString &attached)
{
    return attached.isEmpty() ? u"main"_s : attached;
}

// Reads the counter without reserving anything: with a stored seq of 41 it gives 42, and another
// insert may take that number first. A table not open in this session is looked for in the
// container.
Result<std::int64_t> DataSession::nextId(const QString &table)
{
    const TableUse *use = tableUse(table);
    const QString schema = sequenceSchema(use && use->attached ? use->schema : QString());
    const QString quoted = TableBuilder::quote(schema);
    Query has = m_connection->prepare(
        u"SELECT sql FROM "_s + quoted
        + u".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"_s);
    if (auto r = has.exec({table}); !r)
        return r.error();
    if (!nextRow(has))
        return makeError(ErrorCode::NotFound, u"Tabulka %1 neexistuje."_s.arg(table), ENOENT);
    // Tables without AUTOINCREMENT have no row in sqlite_sequence, so the stored CREATE statement
    // is what tells them from tables still without records.
    if (!has.value(0).toString().contains(u"AUTOINCREMENT"_s, Qt::CaseInsensitive))
        return makeError(ErrorCode::Invalid, u"Tabulka %1 nemá čítač id."_s.arg(table), EINVAL);
    Query q = m_connection->prepare(u"SELECT seq FROM "_s + quoted
                                    + u".sqlite_sequence WHERE name = ? COLLATE NOCASE"_s);
    if (auto r = q.exec({table}); !r) {
        // No sqlite_sequence yet: nothing was ever inserted into an AUTOINCREMENT table.
        return std::int64_t(1);
    }
    // The table has a counter but has never had a record, so its first id will be 1.
    if (!nextRow(q))
        return std::int64_t(1);
    return q.value(0).toLongLong() + 1;
}

Result<void> DataSession::setNextId(const QString &table, std::int64_t next)
{
    auto current = nextId(table);
    if (!current)
        return current.error();
    const TableUse *use = tableUse(table);
    const QString quoted
        = TableBuilder::quote(sequenceSchema(use && use->attached ? use->schema : QString()));
    // The stored spelling is needed because sqlite_sequence holds it and the UPDATE below compares
    // names case-sensitively.
    Query name = m_connection->prepare(
        u"SELECT name FROM "_s + quoted
        + u".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"_s);
    if (auto r = name.exec({table}); !r || !nextRow(name))
        return makeError(ErrorCode::NotFound, u"Tabulka %1 neexistuje."_s.arg(table), ENOENT);
    const QString stored = name.value(0).toString();
    Transaction tx(*this);
    Query largest = m_connection->prepare(u"SELECT coalesce(max(rowid), 0) FROM "_s + quoted + u'.'
                                          + TableBuilder::quote(stored));
    if (auto r = largest.exec(); !r)
        return r;
    if (next <= largest.value(0).toLongLong())
        return makeError(ErrorCode::Invalid,
                         u"Čítač id tabulky %1 nelze nastavit pod použitá id."_s.arg(table),
                         EINVAL);
    // The counter holds the last id given out, hence next - 1: for next = 100 it stores 99, and
    // nextId() then answers 100.
    auto updated = m_connection->exec(u"UPDATE "_s + quoted
                                          + u".sqlite_sequence SET seq = ? WHERE name = ?"_s,
                                      {QVariant::fromValue<qint64>(next - 1), stored});
    // SQLite adds a table's counter row at its first insert; before that the UPDATE changes
    // nothing and the row is added here.
    if (updated && updated.value() == 0)
        updated = m_connection->exec(u"INSERT INTO "_s + quoted
                                         + u".sqlite_sequence (name, seq) VALUES (?, ?)"_s,
                                     {stored, QVariant::fromValue<qint64>(next - 1)});
    if (!updated)
        return updated.error();
    return tx.commit();
}

Result<void> DataSession::lockRecord(const QString &table, std::int64_t rowid, LockWait wait)
{
    const TableUse *use = tableUse(table);
    if (!use)
        return makeError(ErrorCode::NotFound, u"Tabulka %1 není otevřena."_s.arg(table));
    // Keeps the byte inside the table's own range: the largest accepted number, RangeSize - 3,
    // falls on base + RangeSize - 1, the last byte. A larger one would lie beyond the range.
    if (rowid < 1 || rowid >= LockFile::RangeSize - 2)
        return makeError(ErrorCode::Invalid, u"Neplatné číslo záznamu %1."_s.arg(rowid));
    // Record 7 is at base + 9. The bytes only stand for records and hold no data, and the table
    // must be open here, as the base comes from its TableUse.
    return m_locks.lock(use->base + 2 + rowid, 1, LockKind::Write, wait);
}

Result<void> DataSession::lockHeader(const QString &table, LockWait wait)
{
    const TableUse *use = tableUse(table);
    if (!use)
        return makeError(ErrorCode::NotFound, u"Tabulka %1 není otevřena."_s.arg(table));
    return m_locks.lock(use->base + 1, 1, LockKind::Write, wait);
}

Result<void> DataSession::lockTable(const QString &table, LockWait wait)
{
    const TableUse *use = tableUse(table);
    if (!use)
        return makeError(ErrorCode::NotFound, u"Tabulka %1 není otevřena."_s.arg(table));
    // One lock over the header and record bytes, so it conflicts with a header or record lock held
    // by another session. The presence byte stays out, so others may keep the table open.
    return m_locks.lock(use->base + 1, LockFile::RangeSize - 1, LockKind::Write, wait);
}

void DataSession::unlockRecord(const QString &table, std::int64_t rowid)
{
    // With the table closed there is nothing to do: releaseTable() dropped its locks along with
    // the last alias.
    if (const TableUse *use = tableUse(table))
        m_locks.unlock(use->base + 2 + rowid, 1, LockKind::Write);
}

void DataSession::unlockTable(const QString &table)
{
    // Gives up the header and single record locks too, not just a lock taken by lockTable(), and
    // does so for all aliases of the table in this session.
    if (const TableUse *use = tableUse(table))
        m_locks.unlockRange(use->base + 1, LockFile::RangeSize - 1);
}

void DataSession::unlockAll()
{
    // The presence bytes are left out, so the tables stay marked as open for other sessions.
    for (const auto &[name, use] : m_tables)
        m_locks.unlockRange(use->base + 1, LockFile::RangeSize - 1);
}

Result<void> DataSession::lockName(const QString &name, LockWait wait)
{
    // Asking again for a name already held succeeds without another lock, so a single unlockName()
    // releases it however many times it was requested.
    if (holdsName(name))
        return {};
    return m_locks.lock(LockFile::nameByte(name), 1, LockKind::Write, wait);
}

void DataSession::unlockName(const QString &name)
{
    m_locks.unlock(LockFile::nameByte(name), 1, LockKind::Write);
}

bool DataSession::holdsName(const QString &name) const
{
    return m_locks.holds(LockFile::nameByte(name), LockKind::Write);
}

} // namespace platform
