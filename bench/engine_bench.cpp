// The table engine's write path against bare SQLite doing the same statements.
#include "benchpair.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/tabledef.h>
#include <platform/transaction.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// The key lookups take i % PrefilledRows, so every key they ask for exists however many iterations
// run.
constexpr int PrefilledRows = 10'000;

const TableDef &benchTable()
{
    // Static because the schema registry is given its address. The field order matters: Ours::row
    // fills fields by position, from 1 for kod to 6 for datum, and leaves id at 0 as the blank
    // record has it.
    static const TableDef table{u"BENCH"_s,
                                {{u"id"_s, 'I', 10, 0},
                                 {u"kod"_s, 'C', 15, 0},
                                 {u"nazev"_s, 'C', 40, 0},
                                 {u"cena"_s, 'Y', 15, 4},
                                 {u"mnozstvi"_s, 'N', 12, 3},
                                 {u"aktivni"_s, 'L', 1, 0},
                                 {u"datum"_s, 'D', 8, 0}},
                                {{u"KOD"_s, {u"kod"_s}, true, {}}},
                                true,
                                false,
                                {}};
    return table;
}

QString code(int i)
{
    // Pads to eight digits, so code(42) is K00000042 and text order equals number order for as
    // long as the number fits in them.
    return u"K%1"_s.arg(i, 8, 10, QChar(u'0'));
}

// Our side: a data folder with BENCH created and filled, a cursor in KOD order.
struct Ours
{
    // Declared before the session so that it is destroyed after it: the database is closed before
    // its folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<DataSession> session;
    Cursor *cursor = nullptr;

    // The order counts: the table definition is registered before the session opens, and the table
    // is created before a cursor is opened on it. KOD order is set only after the rows are in.
    explicit Ours(int rows)
    {
        SchemaRegistry::add(&benchTable());
        SessionOptions options;
        options.createContainer = true;
        session = DataSession::open(dir.path(), options).value();
        (void)session->createTable(benchTable());
        cursor = session->use(u"BENCH"_s, u"BENCH"_s, OpenMode::Shared).value();
        // One transaction holds the whole fill, so the prefilled rows cost one commit instead of
        // one each.
        Transaction tx(*session);
        for (int i = 0; i < rows; ++i)
            (void)cursor->insert(row(i));
        (void)tx.commit();
        (void)cursor->setOrder(u"KOD"_s);
    }
    Record row(int i) const
    {
        Record r = cursor->blank();
        r.setText(1, code(i));
        r.setText(2, u"Zboží číslo %1"_s.arg(i));
        // The price has four decimals and is given as a whole number of its smallest units: row 2
        // gets 24690, which is 2.4690. The quantity below has three decimals, so 2000 there is
        // 2.000.
        r.setRaw(3, QVariant::fromValue<qint64>(i * 1'2345));
        r.setRaw(4, QVariant::fromValue<qint64>(i * 1'000));
        r.setLogical(5, i % 2 == 0);
        r.setRaw(6, u"2024-01-15"_s);
        return r;
    }
};

// The bare side: the same file layout, settings and statements through the C API.
struct Bare
{
    QTemporaryDir dir;
    sqlite3 *db = nullptr;

    // The rows are inserted with one prepared statement inside one transaction, and the unique
    // index on kod exists before the first of them, so its upkeep is part of every insert.
    explicit Bare(int rows)
    {
        sqlite3_open(QDir(dir.path()).filePath(u"bare.sqlite"_s).toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF;"
                     "CREATE TABLE BENCH (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                     " kod TEXT NOT NULL DEFAULT '', nazev TEXT NOT NULL DEFAULT '',"
                     " cena INTEGER NOT NULL DEFAULT 0, mnozstvi INTEGER NOT NULL DEFAULT 0,"
                     " aktivni INTEGER NOT NULL DEFAULT 0, datum TEXT NOT NULL DEFAULT '');"
                     "CREATE UNIQUE INDEX BENCH_KOD ON BENCH (kod);",
                     nullptr,
                     nullptr,
                     nullptr);
        sqlite3_busy_timeout(db, 900);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = prepare(InsertSql);
        for (int i = 0; i < rows; ++i)
            insertRow(insert, i);
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // sqlite3_close refuses to close while prepared statements remain, so each user of this struct
    // must finalize its own first. The folder goes after this body has run.
    ~Bare() { sqlite3_close(db); }

    static constexpr const char *InsertSql
        = "INSERT INTO BENCH (id, kod, nazev, cena, mnozstvi, aktivni, datum)"
          " VALUES (?, ?, ?, ?, ?, ?, ?)";
    // Since id is the INTEGER PRIMARY KEY, it is the rowid under another name. Selecting rowid
    // first puts id at column 1, so columns 1 to 7 line up with the parameters of UpdateSql.
    static constexpr const char *SeekSql
        = "SELECT rowid, id, kod, nazev, cena, mnozstvi, aktivni, datum FROM BENCH"
          " WHERE kod = ? ORDER BY kod, rowid LIMIT 1";
    // Parameters 1 to 7 are the columns in table order, and 8 is the rowid of the row to write.
    static constexpr const char *UpdateSql
        = "UPDATE BENCH SET id = ?, kod = ?, nazev = ?, cena = ?, mnozstvi = ?, aktivni = ?,"
          " datum = ? WHERE rowid = ?";

    sqlite3_stmt *prepare(const char *sql) const
    {
        sqlite3_stmt *stmt = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and reused many times.
        // The caller owns it and must finalize it.
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        return stmt;
    }
    void insertRow(sqlite3_stmt *stmt, int i) const
    {
        const QByteArray kod = code(i).toUtf8();
        const QByteArray nazev = u"Zboží číslo %1"_s.arg(i).toUtf8();
        // A null id lets SQLite assign the next number.
        sqlite3_bind_null(stmt, 1);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the local byte array may go away; the
        // date literal below lives for the whole program and needs no copy.
        sqlite3_bind_text(stmt, 2, kod.constData(), int(kod.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, nazev.constData(), int(nazev.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 4, i * 1'2345);
        sqlite3_bind_int64(stmt, 5, i * 1'000);
        sqlite3_bind_int64(stmt, 6, i % 2 == 0);
        sqlite3_bind_text(stmt, 7, "2024-01-15", 10, SQLITE_STATIC);
        sqlite3_step(stmt);
        // Without the reset the statement could not take new bindings for the next row.
        sqlite3_reset(stmt);
    }
    // A row as a hand-written loader keeps it: every column, texts as QString.
    struct Row
    {
        std::int64_t rowid = 0, id = 0, cena = 0, mnozstvi = 0, aktivni = 0;
        QString kod, nazev, datum;
    };
    static QString textAt(sqlite3_stmt *stmt, int column)
    {
        // Copies the text into a QString, so it stays valid after the statement is stepped or
        // reset.
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    }
    // Fills the row only when the key exists; on a miss it keeps its earlier content and false is
    // returned. The values are copied out before the reset, which also ends the statement's read.
    bool seek(sqlite3_stmt *stmt, const QByteArray &kod, Row *row) const
    {
        sqlite3_bind_text(stmt, 1, kod.constData(), int(kod.size()), SQLITE_TRANSIENT);
        const bool found = sqlite3_step(stmt) == SQLITE_ROW;
        if (found) {
            row->rowid = sqlite3_column_int64(stmt, 0);
            row->id = sqlite3_column_int64(stmt, 1);
            row->kod = textAt(stmt, 2);
            row->nazev = textAt(stmt, 3);
            row->cena = sqlite3_column_int64(stmt, 4);
            row->mnozstvi = sqlite3_column_int64(stmt, 5);
            row->aktivni = sqlite3_column_int64(stmt, 6);
            row->datum = textAt(stmt, 7);
        }
        sqlite3_reset(stmt);
        return found;
    }
};

// Inserts inside one open unit of work, so that the fsync of COMMIT does not hide the layer.
void oursInsert(benchmark::State &state)
{
    Ours ours(0);
    Transaction tx(*ours.session);
    int i = 0;
    for (auto _ : state) {
        // Building the record is timed together with the insert, just as the bare side builds its
        // texts inside insertRow.
        auto id = ours.cursor->insert(ours.row(i++));
        benchmark::DoNotOptimize(id);
    }
    (void)tx.commit();
}

void bareInsert(benchmark::State &state)
{
    Bare bare(0);
    sqlite3_exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = bare.prepare(Bare::InsertSql);
    int i = 0;
    for (auto _ : state) {
        // The counter keeps rising, so every key is new and the unique index accepts it.
        bare.insertRow(insert, i++);
        benchmark::DoNotOptimize(sqlite3_last_insert_rowid(bare.db));
    }
    sqlite3_finalize(insert);
    sqlite3_exec(bare.db, "COMMIT", nullptr, nullptr, nullptr);
}

void oursSelectByKey(benchmark::State &state)
{
    Ours ours(PrefilledRows);
    int i = 0;
    for (auto _ : state) {
        // After 10,000 iterations the keys start over: i = 10000 asks for K00000000 again. Reading
        // the name as well makes the row's content part of the measured work.
        auto found = ours.cursor->seek({code(i++ % PrefilledRows)});
        benchmark::DoNotOptimize(ours.cursor->row().text(2));
        benchmark::DoNotOptimize(found);
    }
}

void bareSelectByKey(benchmark::State &state)
{
    Bare bare(PrefilledRows);
    sqlite3_stmt *seek = bare.prepare(Bare::SeekSql);
    int i = 0;
    // One row is reused by all iterations, so its strings are overwritten rather than a new row
    // being made each time.
    Bare::Row row;
    for (auto _ : state) {
        const bool found = bare.seek(seek, code(i++ % PrefilledRows).toUtf8(), &row);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(row.nazev);
    }
    sqlite3_finalize(seek);
}

// Seek the row by its key, change two fields, write it back by record number.
void oursUpdateByKey(benchmark::State &state)
{
    Ours ours(PrefilledRows);
    Transaction tx(*ours.session);
    int i = 0;
    for (auto _ : state) {
        (void)ours.cursor->seek({code(i % PrefilledRows)});
        // Changes are made on a copy of the found record and then written back. The key is left
        // alone, so a later round over the same keys still finds each row.
        Record row = ours.cursor->row();
        row.setText(2, u"Změněno %1"_s.arg(i));
        row.setRaw(3, QVariant::fromValue<qint64>(i));
        auto done = ours.cursor->update(row);
        benchmark::DoNotOptimize(done);
        ++i;
    }
    (void)tx.commit();
}

void bareUpdateByKey(benchmark::State &state)
{
    Bare bare(PrefilledRows);
    sqlite3_exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *seek = bare.prepare(Bare::SeekSql);
    sqlite3_stmt *update = bare.prepare(Bare::UpdateSql);
    int i = 0;
    for (auto _ : state) {
        const QByteArray kod = code(i % PrefilledRows).toUtf8();
        sqlite3_bind_text(seek, 1, kod.constData(), int(kod.size()), SQLITE_TRANSIENT);
        // Everything needed from the found row is bound to the update before seek is reset, since
        // its column values are gone after that.
        if (sqlite3_step(seek) == SQLITE_ROW) {
            // every column is written back, as the layer does
            for (int c = 1; c <= 7; ++c)
                sqlite3_bind_value(update, c, sqlite3_column_value(seek, c));
            const QByteArray nazev = u"Změněno %1"_s.arg(i).toUtf8();
            // Replaces the old name just bound to parameter 3; the next line does the same for the
            // price in parameter 4.
            sqlite3_bind_text(update, 3, nazev.constData(), int(nazev.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(update, 4, i);
            sqlite3_bind_int64(update, 8, sqlite3_column_int64(seek, 0));
            // Ends the read before the update runs, so no open select stands on the table being
            // written.
            sqlite3_reset(seek);
            sqlite3_step(update);
            sqlite3_reset(update);
        } else {
            // A key that is not found still needs the reset, or the next bind on this statement
            // would fail.
            sqlite3_reset(seek);
        }
        benchmark::DoNotOptimize(sqlite3_changes(bare.db));
        ++i;
    }
    // Both statements are finalized here because the destructor of bare closes the connection.
    sqlite3_finalize(seek);
    sqlite3_finalize(update);
    sqlite3_exec(bare.db, "COMMIT", nullptr, nullptr, nullptr);
}

} // namespace

TAVRO_BENCH_PAIR(insert, oursInsert, bareInsert);
TAVRO_BENCH_PAIR(select_by_key, oursSelectByKey, bareSelectByKey);
TAVRO_BENCH_PAIR(update_by_key, oursUpdateByKey, bareUpdateByKey);
