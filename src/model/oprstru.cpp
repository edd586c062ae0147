/*
 * Rebuilds the SQLite container of a data folder under the current table definitions and, after a
 * second confirmation, puts the result in place of the live file. Data flow one way: live folder
 * to dated backup, backup to the new container in "os_new", new container to live. The rows are
 * read from the backup snapshot, attached as schema "old", while the new container is "main". One
 * transaction spans the carrying of all tables, so a failure there undoes the whole copy. The
 * small helpers report a failed query as an empty list or -1, which their callers must allow for.
 */
#include "oprstru.h"

#include "dtavro.h"

#include <platform/connection.h>
#include <platform/databasefile.h>
#include <platform/datasession.h>
#include <platform/folderlock.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <platform/schemastatement.h>
#include <platform/tabledef.h>
#include <platform/transaction.h>
#include <vx_class/core/datadamage.h>
#include <vx_class/core/maintenancehold.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace model {

// Oprstru::run writes this number into NAST.ver_stru once the live container has been replaced.
int verze_struktur()
{
    return 2;
}

namespace {

// Table and column names cannot be bound as query parameters, so they are built into the SQL text.
// Doubling the inner quotes keeps a name one identifier: a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    QString text = identifier;
    text.replace(u'"', u"\"\""_s);
    return u'"' + text + u'"';
}

struct Column
{
    QString name;
    QString type;
};

// Columns in declaration order, from the attached schema that is named. A failed query gives an
// empty list, which run() treats as no columns in common.
QList<Column> columnsOf(platform::Connection &db, const QString &schema, const QString &table)
{
    QList<Column> columns;
    platform::Query query = db.prepare(u"SELECT name, type FROM pragma_table_info(?, ?)"_s);
    if (!query.exec({table, schema}))
        return columns;
    while (query.next().value())
        columns.append({query.value(0).toString(), query.value(1).toString()});
    return columns;
}

// User tables of one attached schema, sorted by name. SQLite's internal tables are left out
// because they cannot be created by hand; sqlite_sequence among them is handled separately through
// the id counters.
QStringList tablesOf(platform::Connection &db, const QString &schema)
{
    QStringList names;
    platform::Query query = db.prepare(u"SELECT name FROM "_s + quoted(schema)
                                       + u".sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                         "'sqlite_%' ORDER BY name"_s);
    if (!query.exec())
        return names;
    while (query.next().value())
        names << query.value(0).toString();
    return names;
}

// First column of the first row as an integer, or -1 when the query fails or has no row. Callers
// rely on -1 being below any real counter: std::max drops it and the `m < 1` test lifts it to 1.
std::int64_t scalar(platform::Connection &db, const QString &sql, const QVariantList &values = {})
{
    platform::Query query = db.prepare(sql);
    if (!query.exec(values) || !query.next().value())
        return -1;
    return query.value(0).toLongLong();
}

// SQLite ignores case in table and column names, so an old table written in another case must
// still find its counterpart.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

Oprstru::Oprstru(QString dataFolder, QString workFolder, QString msgcap)
    : m_dataFolder(std::move(dataFolder))
    , m_workFolder(std::move(workFolder))
    , m_msgcap(std::move(msgcap))
{}

// QDir::exists is also true for a plain file, so a file of that name takes the place as well. When
// the plain name and those ending in 1 and 2 exist, the one ending in 3 is returned.
QString Oprstru::backupFolderName(const QString &workFolder, const QDate &day)
{
    const QString base = u"Z"_s + day.toString(u"yyMMdd"_s);
    const QDir work(workFolder);
    if (!work.exists(base))
        return base;
    for (int digit = 1; digit <= 9; ++digit) {
        if (!work.exists(base + QString::number(digit)))
            return base + QString::number(digit);
    }
    // With all ten names taken, run() refuses here, before it has created or removed anything in
    // the work folder.
    return QString();
}

// Takes the reason alone; the sentence that the repair was not carried out is added here. The wait
// window is cleared first because most callers fail while a progress note is showing.
void Oprstru::stop(const QString &text) const
{
    platform::messages().clearWait();
    platform::messages().box(text + u"\n\n"_s + u"OPRAVA STRUKTUR NEBYLA PROVEDENA !"_s,
                             platform::Box::Stop,
                             u"OPRAVA STRUKTUR"_s);
}

// The order of steps matters: the hold comes before the check, the check before the backup, the
// backup before the new container, and the live file is replaced last. An early return therefore
// leaves at most a backup folder and the contents of "os_new" behind.
Oprstru::Outcome Oprstru::run()
{
    auto &messages = platform::messages();
    if (messages.box(u"Opravit struktury datových souborů?"_s + u"\n\n"_s
                         + u"S programem nesmí pracovat žádný jiný uživatel."_s,
                     platform::Box::YesNo | platform::Box::Question,
                     m_msgcap)
        != platform::Answer::Yes) {
        messages.box(
            u"Struktury datových souborů nebyly opraveny."_s, platform::Box::Stop, m_msgcap);
        return Outcome::Declined;
    }
    // Turns the setting into a path Qt can use on any system: "DATA\" becomes "DATA/" and then
    // "DATA".
    QString path = m_dataFolder.trimmed();
    path.replace(u'\\', u'/');
    if (path.endsWith(u'/'))
        path.chop(1);
    // An empty path would resolve to the work folder itself in the lines below, and that would
    // then be taken for the data folder.
    if (path.isEmpty())
        return Outcome::Failed;
    // Paths are shown as the system writes them, in their own case: on this system another
    // case names another file.
    const QString shown = QDir::toNativeSeparators(path);
    const QDir work(m_workFolder);
    // A relative setting is resolved against the work folder, not the current directory of the
    // process; an absolute one stays as it is.
    const QString data = QDir::cleanPath(work.absoluteFilePath(path));
    if (!QFileInfo(data).isDir()) {
        stop(u"Nenašel jsem složku s daty '"_s + shown + u"' !"_s);
        return Outcome::Failed;
    }
    const QString live
        = QDir(data).filePath(QString::fromLatin1(platform::DataSession::ContainerFile));
    const QString liveShown = QDir::toNativeSeparators(live);
    if (!QFileInfo(live).isFile()) {
        stop(u"Nenašel jsem soubor původní databáze '"_s + shown + QDir::separator()
             + QString::fromLatin1(platform::DataSession::ContainerFile) + u"' !"_s);
        return Outcome::Failed;
    }

    // Nobody else may work on the folder while its container is rebuilt and replaced.
    QStringList tables;
    for (const platform::TableDef *table : platform::SchemaRegistry::all())
        tables << table->name;
    const auto tell = [this](const QString &text) { stop(text); };
    // The hold is a local of run(), so it covers everything to the end, including the question to
    // the user, the replacement and the version stamp. Releasing it earlier would let another
    // session write rows that the replacement then discards.
    const auto hold = vx::MaintenanceHold::take(data, tables, u"oprstru"_s, tell);
    if (!hold)
        return Outcome::Failed;
    // A damaged database cannot be carried over: it is the one to be restored from a backup.
    messages.wait(u"Kontroluji soubor "_s + liveShown);
    if (auto sound = platform::DatabaseFile::check(live); !sound) {
        if (platform::DatabaseFile::isDamage(sound.error())) {
            vx::DataDamage::report(
                live, sound.error(), u"oprstru"_s, vx::DataDamage::Restore::FromBasicMenu, tell);
        } else {
            // The check failed for a reason other than damage, so the technical text goes to the
            // log and the user gets a plain message that the database could not be opened.
            vx::MaintenanceHold::log(sound.error().text, u"oprstru"_s);
            stop(u"Nepodařilo se otevřít původní databázi '"_s + liveShown + u"' !"_s);
        }
        return Outcome::Failed;
    }

    const QString backupName = backupFolderName(m_workFolder, today);
    if (backupName.isEmpty()) {
        stop(u"Nelze vytvořit složku pro zálohu dat '"_s + u"Z"_s + today.toString(u"yyMMdd"_s)
             + u"9' !"_s);
        return Outcome::Failed;
    }
    const QString backup = work.absoluteFilePath(backupName);
    if (!QDir().mkpath(backup) || !QFileInfo(backup).isDir()) {
        stop(u"Nenašel jsem složku pro zálohu dat '"_s + backupName + u"' !"_s);
        return Outcome::Failed;
    }
    // The folder name is fixed, so a previous run may have left its container here; the loop below
    // clears it.
    const QString newFolder = work.absoluteFilePath(u"os_new"_s);
    QDir().mkpath(newFolder);

    // Only what this repair itself makes is removed from the work folder.
    const QString fresh
        = QDir(newFolder).filePath(QString::fromLatin1(platform::DataSession::ContainerFile));
    const QString freshShown = QDir::toNativeSeparators(fresh);
    // The side files go too: SQLite pairs a journal or WAL with a database by name, and a stale
    // one could be applied to the new container.
    for (const QString &suffix : {u""_s, u"-journal"_s, u"-wal"_s, u"-shm"_s}) {
        if (QFileInfo::exists(fresh + suffix)) {
            messages.wait(u"Vymazávám soubor "_s + fresh + suffix);
            QFile::remove(fresh + suffix);
        }
    }
    // The backup copy of every file of the data folder; databases as consistent snapshots.
    for (const QFileInfo &file : QDir(data).entryInfoList(QDir::Files | QDir::Hidden)) {
        // The lock file belongs to the running sessions, not to the data. The -wal and -shm files
        // are left out because the snapshot already contains the committed rows they hold.
        if (sameName(file.fileName(), QString::fromLatin1(platform::DataSession::LockFileName))
            || file.fileName().endsWith(u"-wal"_s) || file.fileName().endsWith(u"-shm"_s))
            continue;
        const QString target = QDir(backup).filePath(file.fileName());
        messages.wait(u"Kopíruji soubor "_s + file.filePath() + u" do souboru "_s + target);
        // A plain copy of a database could miss commits still sitting in its WAL, hence the
        // snapshot. QFile::copy does not overwrite, which fits here because the backup folder was
        // newly made under an unused name.
        const bool copied = file.fileName().endsWith(u".sqlite"_s, Qt::CaseInsensitive)
                                ? platform::DatabaseFile::snapshot(file.filePath(), target).ok()
                                : QFile::copy(file.filePath(), target);
        // One file that cannot be copied ends the repair. The incomplete backup folder stays, so
        // the next run on that day takes the next digit.
        if (!copied) {
            stop(u"Nepodařilo se otevřít tabulku databáze '"_s + file.filePath() + u"' !"_s);
            return Outcome::Failed;
        }
    }
    const QString old
        = QDir(backup).filePath(QString::fromLatin1(platform::DataSession::ContainerFile));

    if (!DTavro::create(newFolder, [&](const QString &text) { messages.wait(text); })) {
        stop(u"Nepodařilo se otevřít novou databázi '"_s + freshShown + u"' !"_s);
        return Outcome::Failed;
    }
    auto opened = platform::DataSession::open(newFolder);
    if (!opened) {
        stop(u"Nepodařilo se otevřít novou databázi '"_s + freshShown + u"' !"_s);
        return Outcome::Failed;
    }
    platform::DataSession &session = *opened.value();
    platform::Connection &db = session.connection();
    if (!db.attach(old, u"old"_s, false)) {
        stop(u"Nepodařilo se otevřít původní databázi '"_s + liveShown + u"' !"_s);
        return Outcome::Failed;
    }
    const QStringList oldTables = tablesOf(db, u"old"_s);
    const QStringList newTables = tablesOf(db, u"main"_s);
    // Keyed by the upper-case table name, because the case may differ between the two containers.
    // A stored seq of 41 is kept as 42, the next id to be given out.
    std::map<QString, std::int64_t> counters; // DBC_INCP: next value per table, 0 for none
    {
        // SQLite creates sqlite_sequence only when some table uses AUTOINCREMENT, so a query that
        // cannot be prepared simply leaves the map empty.
        platform::Query seq = db.prepare(u"SELECT name, seq FROM old.sqlite_sequence"_s);
        if (seq.isValid() && seq.exec()) {
            while (seq.next().value())
                counters[seq.value(0).toString().toUpper()] = seq.value(1).toLongLong() + 1;
        }
    }

    // Ends before the session does.
    std::optional<platform::Transaction> carry(std::in_place, session);
    if (!carry->isActive()) {
        stop(u"Nepodařilo se otevřít novou databázi '"_s + freshShown + u"' !"_s);
        return Outcome::Failed;
    }
    // Undoes everything carried so far before the message box waits for the user, and returns the
    // outcome so that callers can write `return fail(...)`.
    const auto fail = [&](const QString &text) {
        carry->rollback();
        stop(text);
        return Outcome::Failed;
    };
    for (const QString &oldTable : oldTables) {
        QString target;
        // Takes the name as the new definition spells it; target stays empty when the definition
        // has no such table.
        for (const QString &name : newTables) {
            if (sameName(name, oldTable))
                target = name;
        }
        const QString tablePath = QDir(newFolder).filePath(oldTable);
        messages.wait(u"Nahrávám data do "_s + tablePath);
        if (target.isEmpty()) {
            // A table the definition does not know: carried over as it stands.
            const QString sql = [&] {
                platform::Query query = db.prepare(
                    u"SELECT sql FROM old.sqlite_master WHERE type = 'table' AND name = ?"_s);
                return query.exec({oldTable}) && query.next().value() ? query.value(0).toString()
                                                                      : QString();
            }();
            // The old file's own text: it runs only as the one CREATE TABLE it claims to be.
            const auto created = platform::SchemaStatement::run(
                db, sql, platform::SchemaStatement::Kind::Table, oldTable);
            // Invalid means that the stored definition itself was refused, so its reason is shown;
            // other errors get the general message below.
            if (!created && created.error().code == platform::ErrorCode::Invalid)
                return fail(u"Tabulku '"_s + oldTable + u"' z původní databáze nelze převzít: "_s
                            + created.error().text);
            // SELECT * is enough here: the table has just been created from the old table's own
            // definition, so the columns match in number and order.
            if (!created
                || !db.exec(u"INSERT INTO main."_s + quoted(oldTable) + u" SELECT * FROM old."_s
                            + quoted(oldTable)))
                return fail(u"Nepodařilo se otevřít tabulku nové databáze '"_s + tablePath
                            + u"' !"_s);
            // Its indexes, and its counter where that is ahead of its largest key.
            QStringList indexes;
            {
                // Indexes that SQLite makes for PRIMARY KEY and UNIQUE have no sql text; they came
                // into being with the CREATE TABLE.
                platform::Query query
                    = db.prepare(u"SELECT sql FROM old.sqlite_master WHERE type = 'index' AND "
                                 "tbl_name = ? AND sql IS NOT NULL"_s);
                if (query.exec({oldTable})) {
                    while (query.next().value())
                        indexes << query.value(0).toString();
                }
            }
            // The texts were collected first, so the query on the old schema is finished before
            // indexes are created.
            for (const QString &index : indexes) {
                const auto made = platform::SchemaStatement::run(
                    db, index, platform::SchemaStatement::Kind::Index, oldTable);
                if (!made && made.error().code == platform::ErrorCode::Invalid)
                    return fail(u"Index tabulky '"_s + oldTable
                                + u"' z původní databáze nelze převzít: "_s + made.error().text);
                if (!made)
                    return fail(u"Nepodařilo se otevřít tabulku nové databáze '"_s + tablePath
                                + u"' !"_s);
            }
            if (const auto found = counters.find(oldTable.toUpper()); found != counters.end()) {
                const std::int64_t carried = scalar(
                    db, u"SELECT seq FROM main.sqlite_sequence WHERE name = ?"_s, {oldTable});
                // Keeps ids of deleted last rows from being given out again. With 47 as the
                // largest copied id and 50 as the old seq (51 in the map), 50 is written. A
                // missing row gives -1 and the old seq wins.
                const std::int64_t seq = std::max(carried, found->second - 1);
                (void)db.exec(u"DELETE FROM main.sqlite_sequence WHERE name = ?"_s, {oldTable});
                if (!db.exec(u"INSERT INTO main.sqlite_sequence(name, seq) VALUES(?, ?)"_s,
                             {oldTable, qint64(seq)}))
                    return fail(u"Nepodařilo se otevřít tabulku nové databáze '"_s + tablePath
                                + u"' !"_s);
            }
            continue;
        }
        const QList<Column> oldColumns = columnsOf(db, u"old"_s, oldTable);
        QList<Column> newColumns = columnsOf(db, u"main"_s, target);
        if (sameName(target, u"UZIVATEL"_s)) {
            // Other programs keep their own columns in the users table: they stay.
            for (const Column &column : oldColumns) {
                bool known = false;
                for (const Column &ours : newColumns)
                    known = known || sameName(ours.name, column.name);
                // The column is added with its name and type alone; a default or other constraint
                // of the old column is not taken over.
                if (!known) {
                    // The stored type is the old file's text: quoted, so that it stays a name.
                    if (!db.exec(
                            u"ALTER TABLE main."_s + quoted(target) + u" ADD COLUMN "_s
                            + quoted(column.name)
                            + (column.type.isEmpty() ? QString() : u' ' + quoted(column.type))))
                        return fail(u"Nepodařilo se otevřít tabulku nové databáze '"_s + tablePath
                                    + u"' !"_s);
                    // Without this the added column would be missing from the common list below
                    // and would stay empty.
                    newColumns.append(column);
                }
            }
        }
        // Columns present on both sides, in the new table's order. For new (id, nazev, cena) and
        // old (ID, cena, stare) the list is "id","cena": nazev gets its default, and the values of
        // stare remain only in the backup.
        QStringList common;
        for (const Column &column : newColumns) {
            for (const Column &theirs : oldColumns) {
                if (sameName(theirs.name, column.name))
                    common << quoted(column.name);
            }
        }
        // With no common column nothing is inserted, and the row count below then refuses the
        // table if the old one had rows.
        if (!common.isEmpty()
            && !db.exec(u"INSERT INTO main."_s + quoted(target) + u" ("_s + common.join(u',')
                        + u") SELECT "_s + common.join(u',') + u" FROM old."_s + quoted(oldTable)))
            return fail(u"Nepodařilo se otevřít tabulku nové databáze '"_s + tablePath + u"' !"_s);
        const platform::TableDef *def = platform::findTable(target);
        // m is the next id by the carried rows, o the next by the old counter. If the largest id
        // is 120 and the old seq 125, m is 121 and o 126; next becomes 126, and 125 is stored
        // because SQLite adds one itself. An empty table without a counter gets 0, so its first id
        // is 1.
        if (def && def->hasId) {
            std::int64_t m
                = scalar(db, u"SELECT COALESCE(MAX(id), 0) + 1 FROM main."_s + quoted(target));
            if (m < 1)
                m = 1;
            const auto found = counters.find(oldTable.toUpper());
            const std::int64_t o = found == counters.end() ? 0 : found->second;
            // A difference is only shown, old counter first; it does not stop the repair.
            if (m != o)
                messages.wait(tablePath + QString::number(o).rightJustified(10)
                              + QString::number(m).rightJustified(10));
            const std::int64_t next = std::max(o, m);
            (void)db.exec(u"DELETE FROM main.sqlite_sequence WHERE name = ?"_s, {target});
            // sqlite_sequence has no unique key on name, so the previous row is deleted first; a
            // second row for the table would otherwise remain beside this one.
            if (!db.exec(u"INSERT INTO main.sqlite_sequence(name, seq) VALUES(?, ?)"_s,
                         {target, qint64(next - 1)}))
                return fail(u"Nepodařilo se otevřít tabulku nové databáze '"_s + tablePath
                            + u"' !"_s);
        }
        // Carried over whole or not at all.
        if (scalar(db, u"SELECT count(*) FROM main."_s + quoted(target))
            != scalar(db, u"SELECT count(*) FROM old."_s + quoted(oldTable)))
            return fail(u"Nepodařilo se otevřít tabulku nové databáze '"_s + tablePath + u"' !"_s);
    }
    if (!carry->commit())
        return fail(u"Nepodařilo se otevřít novou databázi '"_s + freshShown + u"' !"_s);
    // SQLite refuses to detach a database inside a transaction, and the transaction object must be
    // gone before the session it works on is closed.
    carry.reset();
    (void)db.detach(u"old"_s);
    // Closes the new container before it serves as the source of the replacement.
    opened.value().reset();
    messages.clearWait();

    // The backup and the new container are both complete by now. Any answer but Yes leaves them
    // where they are and the live file unreplaced.
    if (messages.box(u"Přejete si vymazat složku ostrých dat"_s + u'\n'
                         + u"a nahrát nově vytvořenou databázi ?"_s,
                     platform::Box::YesNo | platform::Box::Warning,
                     u"OPRAVA STRUKTUR"_s)
        != platform::Answer::Yes) {
        messages.box(
            u"Struktury datových souborů nebyly opraveny."_s, platform::Box::Stop, m_msgcap);
        return Outcome::Kept;
    }
    if (auto r = platform::DatabaseFile::replaceContents(live, fresh); !r) {
        stop(u"Nepodařilo se otevřít původní databázi '"_s + liveShown + u"' !"_s);
        return Outcome::Failed;
    }
    // Has to follow the replacement, because the NAST rows were carried over with the ver_stru of
    // the old container. The UPDATE has no WHERE and so sets the number in every row of NAST.
    if (auto stamp = platform::Connection::open(live, false); stamp) {
        (void)stamp.value()->exec(u"UPDATE NAST SET ver_stru = ?"_s, {verze_struktur()});
    }
    messages.box(u"Oprava struktur byla provedena."_s, platform::Box::Information, m_msgcap);
    return Outcome::Replaced;
}

} // namespace model
