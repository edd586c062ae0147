// Posting documents and closing a period, against the bare SQLite statements doing the same.
#include "benchfolder.h"
#include "benchpair.h"

#include <model/doklad.h>
#include <model/schema.h>
#include <model/uzaverka.h>
#include <model/vymazdata.h>
#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/scriptedmessages.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Lines take the items 1 to 200 in turn. Both sides use the same formula, so they touch the same
// balances; with 20 lines no item comes twice in a document.
constexpr int ItemsInDocuments = 200;

// Creates the database with all its tables and starting rows and returns the open session, or null
// if it cannot be opened. Callers that need only the files reset the result at once.
std::unique_ptr<platform::DataSession> createFolder(const QString &folder)
{
    model::registerSchema();
    platform::SessionOptions options;
    options.createContainer = true;
    auto session = platform::DataSession::open(folder, options);
    if (!session)
        return nullptr;
    // The tables must exist before the starting rows can be written to them.
    for (const platform::TableDef *table : model::containerTables())
        (void)session.value()->createTable(*table);
    (void)model::VymazData::writeStartingRows(*session.value());
    return std::move(session).value();
}

// The bare side commits as durably as our sessions do.
sqlite3 *openBare(const QString &folder)
{
    // The qualified name matters: without it this function would call itself. With WAL and FULL
    // each commit waits until the log is on disk, so the bare side gains nothing from weaker
    // commits.
    sqlite3 *db = bench::openBare(folder);
    sqlite3_exec(
        db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    return db;
}

void run(sqlite3 *db, const char *sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

/// Our posting: one receipt of `lines` lines per iteration, each its own unit of work.
void oursPosting(benchmark::State &state, int lines)
{
    // Declared before the session, so the folder is deleted only after the session has closed its
    // files.
    QTemporaryDir dir;
    platform::ScriptedMessages messages;
    platform::MessagesScope scope(messages);
    auto session = createFolder(dir.path());
    // Opened ahead of the loop, so that opening them is not measured as part of a posting.
    for (const QString &table :
         {u"NAST"_s, u"POHYB"_s, u"POHYBP"_s, u"STAV"_s, u"CRADY"_s, u"CENIK"_s, u"AFM"_s})
        (void)session->use(table, table, platform::OpenMode::Shared);
    // Lets a run try temporary tables in memory. It affects our session only, not the bare side.
    if (qEnvironmentVariableIsSet("TEMPMEM"))
        (void)session->exec(u"PRAGMA temp_store=MEMORY"_s);
    auto doklad = model::Doklad::create(*session, {});
    doklad->novy(1);
    doklad->header().setInteger(u"druh"_s, 5);
    // The lines are made once and posted again in each iteration. Their values are those of the
    // bare side: a whole quantity of 2 is 20'000 in ten-thousandths, and 123'450 units are 12.345.
    for (int i = 0; i < lines; ++i) {
        platform::Record record = doklad->lines()->blank();
        record.setInteger(u"id_cenik"_s, 1 + i % ItemsInDocuments);
        record.setCurrency(u"mnozst"_s, platform::Currency::fromWhole(2));
        record.setCurrency(u"castka"_s, platform::Currency::fromUnits(123'450));
        (void)doklad->lines()->insert(record);
    }
    for (auto _ : state) {
        // The same document object is saved every time. Clearing its id and number lets each
        // iteration start as a new document instead of carrying those of the last one.
        doklad->header().setInteger(u"id"_s, 0);
        doklad->header().setInteger(u"cislo"_s, 0);
        if (!doklad->uloz())
            state.SkipWithError("posting failed");
    }
}

/// The statements such a posting minimally needs: the series, the header, per line a balance
/// read and write and a line insert, in one transaction.
void barePosting(benchmark::State &state, int lines)
{
    QTemporaryDir dir;
    // Our session only creates the tables and starting rows and is closed again at once, so the
    // bare connection works alone on the same schema.
    createFolder(dir.path()).reset();
    sqlite3 *db = openBare(dir.path());
    // Prepared once, outside the measured loop, and reused by every posting.
    sqlite3_stmt *series, *advance, *header, *balance, *update, *insertBalance, *line;
    sqlite3_prepare_v2(db, "SELECT ncislo, icislo FROM CRADY WHERE id = ?", -1, &series, nullptr);
    sqlite3_prepare_v2(db, "UPDATE CRADY SET ncislo = ? WHERE id = ?", -1, &advance, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO POHYB (druh, id_ask, id_crady, id_zakaz, obdobi, cislo, "
                       "datum, smer, id_askp, id_str, id_afm, poznamka, id_meny, kurs, castka, "
                       "dod_dl, dod_fa, id_dodaky, id_storno, storno, export, uzivzal, uzivakt, "
                       "datzal, datakt) VALUES (5, 1, 1, 0, 201011, ?, '2010-11-15', 1, 0, 1, 0, "
                       "'', 1, 10000, ?, '', '', 0, 0, 0, 0, 1, 0, '2010-11-15T10:00:00', '')",
                       -1,
                       &header,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT mnozst, castka FROM STAV WHERE id_ask = 1 AND id_cenik = ?",
                       -1,
                       &balance,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "UPDATE STAV SET mnozst = ?, castka = ? WHERE id_ask = 1 AND id_cenik = ?",
                       -1,
                       &update,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES (1, ?, ?, ?)",
                       -1,
                       &insertBalance,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO POHYBP (id_pohyb, id_cenik, pozice, pmnozst, pcastka, "
                       "mnozst, castka, uzivzal, datzal) VALUES (?, ?, ?, ?, ?, ?, ?, 1, "
                       "'2010-11-15T10:00:00')",
                       -1,
                       &line,
                       nullptr);
    for (auto _ : state) {
        // Takes the write lock before the number is read, so nobody can take the same number
        // before it is advanced. One transaction for each iteration means one durable commit per
        // document, as on our side.
        run(db, "BEGIN IMMEDIATE");
        sqlite3_bind_int(series, 1, 1);
        sqlite3_step(series);
        // Must be read before the reset, after which the column is no longer valid. The document
        // takes the stored number and the series moves on by one: 7 goes into the header and 8 is
        // kept for the next.
        const sqlite3_int64 number = sqlite3_column_int64(series, 0);
        sqlite3_reset(series);
        sqlite3_bind_int64(advance, 1, number + 1);
        sqlite3_bind_int(advance, 2, 1);
        sqlite3_step(advance);
        sqlite3_reset(advance);
        sqlite3_bind_int64(header, 1, number);
        // The total of all lines, known beforehand because they are equal: 20 * 123'450 =
        // 2'469'000.
        sqlite3_bind_int64(header, 2, sqlite3_int64(lines) * 123'450);
        sqlite3_step(header);
        sqlite3_reset(header);
        // Has to be read before the loop, since inserting a balance or a line changes the last row
        // id.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        for (int i = 0; i < lines; ++i) {
            const int item = 1 + i % ItemsInDocuments;
            sqlite3_bind_int(balance, 1, item);
            // An item without a balance counts as zero. That happens the first time an item is
            // posted; later postings find the row and update it.
            const bool found = sqlite3_step(balance) == SQLITE_ROW;
            const sqlite3_int64 qty = found ? sqlite3_column_int64(balance, 0) : 0;
            const sqlite3_int64 value = found ? sqlite3_column_int64(balance, 1) : 0;
            sqlite3_reset(balance);
            // The two statements take the same three values in different places: the update has
            // the item last, the insert has it first. The indexes below choose by `found`, so
            // changing either SQL text means changing them too.
            sqlite3_stmt *write = found ? update : insertBalance;
            // The first posting of an item writes 0 + 20'000, the second 20'000 + 20'000.
            sqlite3_bind_int64(write, found ? 1 : 2, qty + 20'000);
            sqlite3_bind_int64(write, found ? 2 : 3, value + 123'450);
            sqlite3_bind_int(write, found ? 3 : 1, item);
            sqlite3_step(write);
            sqlite3_reset(write);
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int(line, 2, item);
            sqlite3_bind_int(line, 3, i + 1);
            // Each line keeps the quantity and value from before the posting, the ones read above,
            // next to its own movement. Passing the new balance here would count the line twice.
            sqlite3_bind_int64(line, 4, qty);
            sqlite3_bind_int64(line, 5, value);
            sqlite3_bind_int64(line, 6, 20'000);
            sqlite3_bind_int64(line, 7, 123'450);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
        // Inside the loop on purpose, because the waiting for the disk belongs to a posting.
        run(db, "COMMIT");
    }
    for (sqlite3_stmt *stmt : {series, advance, header, balance, update, insertBalance, line})
        sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// The library calls a benchmark with the state alone, so each line count needs a small function of
// its own.
void oursPosting1(benchmark::State &state)
{
    oursPosting(state, 1);
}
void barePosting1(benchmark::State &state)
{
    barePosting(state, 1);
}
void oursPosting20(benchmark::State &state)
{
    oursPosting(state, 20);
}
void barePosting20(benchmark::State &state)
{
    barePosting(state, 20);
}

} // namespace

// Registered by hand: the names carry a dash, which the pair macro cannot take.
[[maybe_unused]] static const int postingOne
    = bench::registerPair("posting-1", oursPosting1, barePosting1);
// Twenty lines against one shows the cost per line apart from the fixed cost of a document and its
// commit.
[[maybe_unused]] static const int postingTwenty
    = bench::registerPair("posting-20", oursPosting20, barePosting20);

namespace {

constexpr int ClosingBalances = 100'000;
// With 20 lines a document this makes 50,000 documents.
constexpr int ClosingLines = 1'000'000;
constexpr int LinesPerDocument = 20;

/// 100,000 balances and 1,000,000 lines of documents dated in the next period but posted in
/// the open one, so that the closing moves them and takes every line back out.
void fillForClosing(const QString &folder)
{
    // Creates the schema and closes our session before the bare connection fills the tables.
    createFolder(folder).reset();
    sqlite3 *db = openBare(folder);
    // One transaction for 1,250,000 rows: items, balances, documents and lines. Committing each
    // would take far longer than the closing itself.
    run(db, "BEGIN");
    sqlite3_stmt *item, *stav, *doc, *line;
    sqlite3_prepare_v2(db, "INSERT INTO CENIK (id, kod) VALUES (?, ?)", -1, &item, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES (1, ?, ?, ?)",
                       -1,
                       &stav,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO POHYB (id, druh, id_ask, obdobi, datum, smer) "
                       "VALUES (?, ?, 1, 201011, '2010-12-03', ?)",
                       -1,
                       &doc,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO POHYBP (id_pohyb, id_cenik, pozice, mnozst, castka) "
                       "VALUES (?, ?, ?, 10000, 25000)",
                       -1,
                       &line,
                       nullptr);
    for (int i = 1; i <= ClosingBalances; ++i) {
        sqlite3_bind_int(item, 1, i);
        sqlite3_bind_int(item, 2, i);
        sqlite3_step(item);
        sqlite3_reset(item);
        sqlite3_bind_int(stav, 1, i);
        // 100 pieces worth 250, in ten-thousandths. Ten issue lines of one piece each take only a
        // tenth of it, so no balance falls below zero.
        sqlite3_bind_int64(stav, 2, 1'000'000);
        sqlite3_bind_int64(stav, 3, 2'500'000);
        sqlite3_step(stav);
        sqlite3_reset(stav);
    }
    for (int d = 1; d <= ClosingLines / LinesPerDocument; ++d) {
        // Odd documents are receipts and even ones issues, half of each. Direction 1 is the one
        // the bare query adds; it subtracts the other.
        const bool receipt = d % 2 == 1;
        sqlite3_bind_int(doc, 1, d);
        sqlite3_bind_int(doc, 2, receipt ? 5 : 13);
        sqlite3_bind_int(doc, 3, receipt ? 1 : 2);
        sqlite3_step(doc);
        sqlite3_reset(doc);
        for (int p = 1; p <= LinesPerDocument; ++p) {
            sqlite3_bind_int(line, 1, d);
            // Runs through the items in blocks of 20 and wraps around: document 1 takes 22 to 41,
            // and document 5001 the same again. Each item gets ten lines, all in one direction,
            // because 5000 is even and keeps odd documents odd.
            sqlite3_bind_int(line, 2, 1 + (d * LinesPerDocument + p) % ClosingBalances);
            sqlite3_bind_int(line, 3, p);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
    }
    for (sqlite3_stmt *stmt : {item, stav, doc, line})
        sqlite3_finalize(stmt);
    run(db, "COMMIT");
    sqlite3_close(db);
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Seconds of both sides from one repetition, kept together so that the printed ratio belongs to a
// single run.
struct ClosingRun
{
    double ours = 0;
    double bare = 0;
};

std::vector<ClosingRun> &closingRuns()
{
    static std::vector<ClosingRun> runs;
    return runs;
}

// The median run by our time, printed once after all benchmarks.
void printClosing()
{
    // Sorted as a copy. The list is empty when a filter left the closing out, and nothing is
    // printed then.
    auto runs = closingRuns();
    if (runs.empty())
        return;
    std::sort(runs.begin(), runs.end(), [](const ClosingRun &a, const ClosingRun &b) {
        return a.ours < b.ours;
    });
    // Index 1 of the three repetitions. The bare time comes from the same run and need not be the
    // median of its own.
    const ClosingRun &m = runs[runs.size() / 2];
    std::printf("closing ours=%.3f s bare=%.3f s ratio=%.3f\n",
                m.ours,
                m.bare,
                m.bare > 0 ? m.ours / m.bare : 0.0);
}

// Each repetition fills a new folder before the loop, because closing changes the data it works
// on. The bare query goes first and only reads, so our closing still finds everything as it was
// filled.
void closing(benchmark::State &state)
{
    QTemporaryDir dir;
    fillForClosing(dir.path());
    double ours = 0, bare = 0;
    for (auto _ : state) {
        {
            sqlite3 *db = openBare(dir.path());
            sqlite3_stmt *sum;
            // Nets the lines for each warehouse and item with their sign, the least reading that
            // taking them back out requires. It writes nothing, so the ratio shows what the
            // closing costs beyond this sum.
            sqlite3_prepare_v2(db,
                               "SELECT d.id_ask, x.id_cenik, SUM(CASE WHEN d.smer = 1 THEN "
                               "x.mnozst ELSE -x.mnozst END), SUM(CASE WHEN d.smer = 1 THEN "
                               "x.castka ELSE -x.castka END) FROM POHYBP x JOIN POHYB d ON "
                               "d.id = x.id_pohyb GROUP BY d.id_ask, x.id_cenik",
                               -1,
                               &sum,
                               nullptr);
            const auto start = std::chrono::steady_clock::now();
            sqlite3_int64 total = 0;
            // SQLite computes rows only as they are stepped through, so all of them must be
            // fetched. The total gives the loop a result, which DoNotOptimize keeps the compiler
            // from dropping.
            while (sqlite3_step(sum) == SQLITE_ROW)
                total += sqlite3_column_int64(sum, 2);
            bare = seconds(start);
            benchmark::DoNotOptimize(total);
            sqlite3_finalize(sum);
            // Closed so that our session has the database to itself.
            sqlite3_close(db);
        }
        platform::ScriptedMessages messages;
        platform::MessagesScope scope(messages);
        // Scripted before the closing starts, as nobody is there to answer a question during a
        // benchmark.
        messages.answer(platform::Answer::Yes);
        auto session = platform::DataSession::open(dir.path());
        // Starts after the session is open, so only the closing itself is timed.
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = model::Uzaverka(*session.value(), 1).uzaverka();
        ours = seconds(start);
        if (outcome != model::Uzaverka::Outcome::Done)
            state.SkipWithError("closing failed");
    }
    // Stands after the loop and keeps the times of the last iteration, which is the only one as
    // long as Iterations(1) is set below.
    closingRuns().push_back({ours, bare});
}

} // namespace

// A second iteration would meet a period already closed in the same folder, so the count must stay
// 1; repetitions start from a new folder.
BENCHMARK(closing)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);
[[maybe_unused]] static const int closingSummary = bench::registerSummary(printClosing);
