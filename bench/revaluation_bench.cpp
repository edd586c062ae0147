// Correcting the first receipt of an item with 10,000 later issues in 12 later periods, against
// the bare reads and updates of the same lines in one transaction.
#include "benchfolder.h"
#include "benchpair.h"

#include <model/doklad.h>
#include <model/oprava.h>
#include <platform/datasession.h>
#include <platform/query.h>
#include <platform/scriptedmessages.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int LaterLines = 10'000;
constexpr int LaterPeriods = 12;
constexpr int FirstPeriod = 202301;
constexpr qint64 U = 10'000;        // units of a stored Y value
constexpr qint64 Received = 20'000; // pieces of the first receipt

// Periods are year * 100 + month, so plain addition would break at the year's end. The month is
// counted from zero on one running scale: 202312 plus 1 gives 24288 months, which turns back into
// 202401.
int periodAfter(int period, int steps)
{
    const int months = (period / 100) * 12 + (period % 100 - 1) + steps;
    return months / 12 * 100 + months % 12 + 1;
}

/// The first receipt (document 1) worth 10 a piece, then issues of one piece, each its own
/// document, spread evenly over the 12 periods after it; opening balances of those periods.
QString preparedData(QTemporaryDir &dir)
{
    // An empty string is the failure result throughout; revaluation10k tests for it before it
    // opens a session.
    if (!bench::makeDataFolder(dir.path(), {}))
        return {};
    sqlite3 *db = nullptr;
    const QByteArray path = QDir(dir.path()).filePath(u"DTAVRO.sqlite"_s).toUtf8();
    if (sqlite3_open(path.constData(), &db) != SQLITE_OK)
        return {};
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // The current period is set to the last one that gets issues: 202301 plus 12 steps is 202401.
    const QString settings = u"UPDATE NAST SET obdobi = %1, pocdes_nak = 3; INSERT INTO ASK (id, "
                             "zkratka, nazev) VALUES (1, 'H', 'Hlavní'); INSERT INTO CENIK (id, "
                             "kod, nazev, jm) VALUES (10, '10', 'Položka', 'ks');"_s.arg(
                                 periodAfter(FirstPeriod, LaterPeriods));
    sqlite3_exec(db, settings.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt *header = nullptr, *line = nullptr, *opening = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO POHYB (id, druh, id_ask, obdobi, cislo, datum, smer, id_str, "
                       "castka) VALUES (?, ?, 1, ?, ?, ?, ?, 1, ?)",
                       -1,
                       &header,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO POHYBP (id, id_pohyb, id_cenik, pozice, pmnozst, pcastka, "
                       "mnozst, castka) VALUES (?, ?, 10, 1, ?, ?, ?, ?)",
                       -1,
                       &line,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO STAV_O (obdobi, id_ask, id_cenik, mnozst, castka) VALUES (?, "
                       "1, 10, ?, ?)",
                       -1,
                       &opening,
                       nullptr);
    // Running balance in stored units (1/10,000), always as it stands before the line being
    // written. Lines, opening balances and the closing balance are all taken from it, so they
    // agree with each other.
    qint64 qty = 0, value = 0;
    int period = FirstPeriod;
    for (int i = 0; i <= LaterLines; ++i) {
        const bool receipt = i == 0;
        // Integer division spreads the issues: issue 1 gives step 1 (202302), issue 834 is the
        // last of that period, issue 835 gives step 2 (202303) and issue 10,000 gives step 12
        // (202401).
        const int linePeriod
            = receipt ? FirstPeriod
                      : periodAfter(FirstPeriod, 1 + (i - 1) * LaterPeriods / LaterLines);
        // An opening balance is written for each period entered, before the line that enters it
        // changes the balance. The loop, rather than a single test, would also fill periods
        // without lines.
        while (period < linePeriod) {
            period = periodAfter(period, 1);
            sqlite3_bind_int(opening, 1, period);
            sqlite3_bind_int64(opening, 2, qty);
            sqlite3_bind_int64(opening, 3, value);
            sqlite3_step(opening);
            sqlite3_reset(opening);
        }
        // The receipt brings 20,000 pieces and the issues take only 10,000, so the stock never
        // falls to zero. bareCorrection divides by the quantity and depends on this.
        const qint64 moved = receipt ? Received * U : U;
        const qint64 amount = receipt ? Received * 10 * U : 10 * U;
        // The month is padded to two digits to give ISO text such as 2023-02-15; day 15 exists in
        // every month.
        const QByteArray date = u"%1-%2-15"_s.arg(linePeriod / 100)
                                    .arg(linePeriod % 100, 2, 10, QChar(u'0'))
                                    .toLatin1();
        // Document and line ids both run from 1: the receipt is 1 and issue i is i + 1. The
        // correction therefore addresses id 1, and the check in revaluation10k finds the last
        // issue at LaterLines + 1.
        sqlite3_bind_int(header, 1, i + 1);
        sqlite3_bind_int(header, 2, receipt ? 1 : 13);
        sqlite3_bind_int(header, 3, linePeriod);
        sqlite3_bind_int(header, 4, i + 1);
        // SQLite has to take its own copy, because the byte array is gone at the end of this pass.
        sqlite3_bind_text(header, 5, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(header, 6, receipt ? 1 : 2);
        sqlite3_bind_int64(header, 7, amount);
        sqlite3_step(header);
        sqlite3_reset(header);
        sqlite3_bind_int(line, 1, i + 1);
        sqlite3_bind_int(line, 2, i + 1);
        // The line first stores the balance before it, then its own quantity and value. These
        // stored balances are what makes a changed receipt reach every later line.
        sqlite3_bind_int64(line, 3, qty);
        sqlite3_bind_int64(line, 4, value);
        sqlite3_bind_int64(line, 5, moved);
        sqlite3_bind_int64(line, 6, amount);
        sqlite3_step(line);
        sqlite3_reset(line);
        qty += receipt ? moved : -moved;
        value += receipt ? amount : -amount;
    }
    // What is left is 10,000 pieces worth 100,000, stored as 100,000,000 and 1,000,000,000 units.
    const QString balance = u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES (1, 10, "
                            "%1, %2)"_s.arg(qty)
                                .arg(value);
    sqlite3_exec(db, balance.toUtf8().constData(), nullptr, nullptr, nullptr);
    // sqlite3_close refuses to close a connection that still has prepared statements, so they go
    // first.
    for (sqlite3_stmt *stmt : {header, line, opening})
        sqlite3_finalize(stmt);
    const bool done = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done ? dir.path() : QString();
}

/// Ours: the correction of the receipt's value to `castka` (whole units), read as the form
/// reads it, then saved; only the save is timed.
double oursCorrection(platform::DataSession &session, qint64 castka, bool &ok)
{
    model::DokladContext context;
    auto doklad = model::Doklad::create(session, context);
    model::Oprava oprava(*doklad);
    // Each step runs only if the one before it succeeded. The update has no WHERE clause because
    // document 1 was prepared with a single line.
    ok = doklad && oprava.nacti(1)
         && session.exec(u"UPDATE DOKLADP SET castka = ?"_s, {castka * U}).ok();
    const auto start = std::chrono::steady_clock::now();
    // After a failed read nothing is saved and the returned time means nothing, so the caller has
    // to look at `ok` before it records the run.
    ok = ok && oprava.uloz();
    return bench::millisecondsSince(start);
}

/// Bare: the same lines read in the same order, re-valued and updated with the document
/// totals, the balance and the opening balances, in one transaction.
double bareCorrection(const QString &folder, qint64 castka)
{
    sqlite3 *db = nullptr;
    const QByteArray path = QDir(folder).filePath(u"DTAVRO.sqlite"_s).toUtf8();
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The journal mode cannot be changed inside a transaction, so it is set before BEGIN. With
    // synchronous=FULL the commit waits for the log to reach the disk, and that wait is part of
    // the measured time.
    sqlite3_exec(
        db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    sqlite3_stmt *read = nullptr, *line = nullptr, *total = nullptr, *opening = nullptr,
                 *balance = nullptr;
    // The running balance is only right if lines come by period and then by id, the order in which
    // they were written. The updates made during this read touch no column of its WHERE or ORDER
    // BY, so they do not disturb the order.
    sqlite3_prepare_v2(db,
                       "SELECT x.id, x.id_pohyb, d.obdobi, d.smer, x.pmnozst, x.pcastka, "
                       "x.mnozst, x.castka FROM POHYBP x JOIN POHYB d ON d.id = x.id_pohyb "
                       "WHERE x.id_cenik = 10 AND d.obdobi >= ? ORDER BY d.obdobi, x.id",
                       -1,
                       &read,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "UPDATE POHYBP SET pmnozst = ?, pcastka = ?, mnozst = ?, castka = ? "
                       "WHERE id = ?",
                       -1,
                       &line,
                       nullptr);
    // Takes the difference, not the new amount, so a document's total stays right whatever its
    // other lines hold.
    sqlite3_prepare_v2(
        db, "UPDATE POHYB SET castka = castka + ? WHERE id = ?", -1, &total, nullptr);
    sqlite3_prepare_v2(db,
                       "UPDATE STAV_O SET mnozst = ?, castka = ? WHERE obdobi = ? AND id_ask = 1 "
                       "AND id_cenik = 10",
                       -1,
                       &opening,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "UPDATE STAV SET mnozst = ?, castka = ? WHERE id_ask = 1 AND id_cenik = 10",
                       -1,
                       &balance,
                       nullptr);
    const auto start = std::chrono::steady_clock::now();
    // Takes the write lock at once instead of at the first update, after reading has begun.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_int(read, 1, FirstPeriod);
    // Starting from zero is right only because the receipt in FirstPeriod is the item's very first
    // line.
    qint64 qty = 0, value = 0;
    int period = FirstPeriod;
    while (sqlite3_step(read) == SQLITE_ROW) {
        const sqlite3_int64 id = sqlite3_column_int64(read, 0);
        const sqlite3_int64 document = sqlite3_column_int64(read, 1);
        const int linePeriod = sqlite3_column_int(read, 2);
        const bool receipt = sqlite3_column_int(read, 3) == 1;
        const sqlite3_int64 moved = sqlite3_column_int64(read, 6);
        const sqlite3_int64 stored = sqlite3_column_int64(read, 7);
        while (period < linePeriod) {
            period = periodAfter(period, 1);
            sqlite3_bind_int64(opening, 1, qty);
            sqlite3_bind_int64(opening, 2, value);
            sqlite3_bind_int(opening, 3, period);
            sqlite3_step(opening);
            sqlite3_reset(opening);
        }
        sqlite3_int64 amount = stored;
        if (id == 1) {
            amount = castka * U;
        } else if (!receipt) {
            // The average price to 3 places (integer units), times the quantity, to 3 places.
            const qint64 price = (value * U / qty + 5) / 10 * 10;
            // An issue that empties the stock takes all the remaining value, so no rounding
            // remainder stays on a zero quantity. Otherwise, adding 5 and cutting to tens rounds
            // to 3 places. With 20,000 pieces worth 300,000 the price is 150,000 units, and one
            // piece costs 150,000 units, that is 15.
            amount = moved == qty ? value : (price * moved / U + 5) / 10 * 10;
        }
        sqlite3_bind_int64(line, 1, qty);
        sqlite3_bind_int64(line, 2, value);
        sqlite3_bind_int64(line, 3, moved);
        sqlite3_bind_int64(line, 4, amount);
        sqlite3_bind_int64(line, 5, id);
        sqlite3_step(line);
        sqlite3_reset(line);
        // For an issue going from 10 to 15 the document total grows by 50,000 units.
        sqlite3_bind_int64(total, 1, amount - stored);
        sqlite3_bind_int64(total, 2, document);
        sqlite3_step(total);
        sqlite3_reset(total);
        qty += receipt ? moved : -moved;
        value += receipt ? amount : -amount;
    }
    sqlite3_reset(read);
    sqlite3_bind_int64(balance, 1, qty);
    sqlite3_bind_int64(balance, 2, value);
    sqlite3_step(balance);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Read after COMMIT, so the disk write counts, but before the statements and the connection
    // are closed.
    const double ms = bench::millisecondsSince(start);
    for (sqlite3_stmt *stmt : {read, line, total, opening, balance})
        sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ms;
}

void printRevaluation()
{
    // A copy, so that sorting leaves the recorded runs in their order. The list is empty when this
    // benchmark was not run, and then nothing is printed.
    std::vector<bench::Run> list = bench::runs("revaluation-10k");
    if (list.empty())
        return;
    std::sort(list.begin(), list.end(), [](const bench::Run &a, const bench::Run &b) {
        return a.ours < b.ours;
    });
    // With seven runs this is index 3, the middle one by our time; the bare time printed beside it
    // comes from the same run.
    const bench::Run &median = list[list.size() / 2];
    std::printf("revaluation-10k ours=%.1f ms bare=%.1f ms ratio=%.2f\n",
                median.ours,
                median.bare,
                median.bare > 0 ? median.ours / median.bare : 0.0);
}

void revaluation10k(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = preparedData(dir);
    if (folder.isEmpty()) {
        state.SkipWithError("no data");
        return;
    }
    // The messages must outlive the scope that refers to them, so they are declared first. Their
    // texts become the error if a round fails.
    platform::ScriptedMessages messages;
    platform::MessagesScope scope(messages);
    auto session = platform::DataSession::open(folder);
    if (!session) {
        state.SkipWithError("no session");
        return;
    }
    for (const QString &table :
         {u"NAST"_s, u"CENIK"_s, u"POHYB"_s, u"POHYBP"_s, u"STAV"_s, u"STAV_O"_s, u"AFM"_s})
        (void)session.value()->use(table, table, platform::OpenMode::Shared);
    // Each round changes the value, so that every later line is rewritten every time.
    int round = 0;
    for (auto _ : state) {
        bench::Run run;
        bool ok = false;
        // `round` goes up twice per pass, so ours always sets 300,000 (odd) and the bare run
        // always sets 200,000 (even). The bare run thus restores the prepared value, and both
        // sides change every line each time.
        const qint64 castka = ++round % 2 ? 300'000 : 200'000;
        run.ours = oursCorrection(*session.value(), castka, ok);
        // The last issue follows the new price (15 or 10 a piece).
        platform::Query last
            = session.value()->query(u"SELECT castka FROM POHYBP WHERE id = ? AND castka = ?"_s);
        ok = ok && last.exec({LaterLines + 1, castka / Received * U}).ok() && last.next().value();
        // Closes the read before the bare connection starts to write to the same database.
        last.finish();
        run.bare = bareCorrection(folder, ++round % 2 ? 300'000 : 200'000);
        if (!ok) {
            state.SkipWithError(messages.boxTexts().join(u'\n').toStdString().c_str());
            break;
        }
        // Reached only by a good round; a failed one has already left the loop.
        bench::runs("revaluation-10k").push_back(run);
    }
}

} // namespace

// The count is fixed, and odd so that there is a true middle run. The library's own time covers
// both corrections together; the separate figures come from the summary.
BENCHMARK(revaluation10k)->Iterations(7)->Unit(benchmark::kMillisecond);
[[maybe_unused]] static const int revaluationSummary = bench::registerSummary(printRevaluation);
