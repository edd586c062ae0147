// The accounting postings of one period over 100,000 balances and 1,000,000 lines, against
// the bare SQLite aggregate query that computes the same totals by period, side and account.
#include "benchfolder.h"
#include "benchpair.h"

#include <platform/datasession.h>
#include <reports/uctopostings.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Year and month in one number. The fill below gives document i the period 202600 + (i - 1) / 1000
// + 1, so 202605 belongs to documents 4001 to 5000, and their 100 lines each make the 100,000
// lines measured.
constexpr int Period = 202605;

// 100 warehouses x 1,000 items of balances, items in 10 accounting groups; 10,000 documents of
// all kinds over 10 periods with 100 lines each, so one period holds 100,000 lines.
QString folder()
{
    // Both statics live until the process ends, so the repetitions share one folder and the
    // filling stays outside the measured times. The flag is set before the work, which means a
    // failed fill is reported once and not tried again.
    static QTemporaryDir dir;
    static bool filled = false;
    if (!filled) {
        filled = true;
        // The order matters: ANALYZE comes last so that its statistics cover the inserted rows.
        // The data reaches both branches of the account choice: odd groups carry their own
        // ucet_13, while even ones have 0 and fall back to the one in NAST. The amounts also need
        // rounding: line i = 1 costs 1 * 1235 + 5 = 1240, which becomes (1240 + 50) / 100 * 100 =
        // 1200.
        const QStringList fill{
            u"UPDATE NAST SET ucet_1 = 321000, ucet_2 = 395000, ucet_3 = 611000, ucet_11 = 604000, "
            "ucet_12 = 395000, ucet_13 = 501000, ucet_14 = 502000, ucet_16 = 549000"_s,
            u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
            "INSERT INTO CENIK_U (id, nazev, ucet, ucet_13) SELECT i, printf('Skupina %02d', i), "
            "112000 + i, CASE WHEN i % 2 THEN 501000 + i ELSE 0 END FROM n"_s,
            u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
            "INSERT INTO ASK (id, zkratka, nazev) SELECT i, printf('S%03d', i), "
            "printf('Sklad %03d', i) FROM n"_s,
            u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "INSERT INTO CENIK (id, kod, klic, nazev, jm, id_ucto) SELECT i, printf('%04d', i), "
            "printf('%04d', i), printf('Položka %04d', i), 'ks', i % 10 + 1 FROM n"_s,
            u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
            "INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) SELECT i / 1000 + 1, "
            "i % 1000 + 1, (i % 50) * 10000, (i % 50) * 123456 FROM n"_s,
            u"INSERT INTO STR (id, stred, nazev) VALUES (1, 110, 'Dílna'), (2, 120, 'Sklad')"_s,
            u"INSERT INTO UZAKAZ (id, zkratka, nazev) VALUES (1, 'Z-1', 'A'), (2, 'Z-2', 'B')"_s,
            u"INSERT INTO CRADY (id, prefix) VALUES (91, 'PR'), (92, 'VY')"_s,
            u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000), "
            "k(i, druh) AS (SELECT i, CASE i % 8 WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 3 "
            "WHEN 3 THEN 11 WHEN 4 THEN 12 WHEN 5 THEN 13 WHEN 6 THEN 14 ELSE 16 END FROM n) "
            "INSERT INTO POHYB (id, druh, id_ask, id_crady, id_str, id_zakaz, cislo, datum, "
            "obdobi, smer) SELECT i, druh, i % 100 + 1, CASE WHEN druh < 10 THEN 91 ELSE 92 END, "
            "i % 3, i % 3, i, printf('2026-%02d-%02d', (i - 1) / 1000 + 1, i % 28 + 1), "
            "202600 + (i - 1) / 1000 + 1, CASE WHEN druh < 10 THEN 1 ELSE 2 END FROM k"_s,
            u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
            "INSERT INTO POHYBP (id_pohyb, id_cenik, mnozst, castka) SELECT i / 100 + 1, "
            "(i * 7) % 1000 + 1, 10000, (i % 977) * 1235 + 5 FROM n"_s,
            u"ANALYZE"_s};
        if (!bench::makeDataFolder(dir.path(), fill))
            std::fprintf(stderr, "no data folder\n");
    }
    return dir.path();
}

// The steady clock does not jump when the system time is adjusted, so a difference cannot turn
// negative.
double secondsSince(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The same totals as grouping 1 straight from SQLite: each line's amount to hundredths, the
// stock side on the group's account, the counter side on the group's or the settings' account
// of the kind.
const char BareSql[]
    = "WITH l AS (SELECT d.obdobi, d.druh, u.ucet AS ucet, "
      "COALESCE(NULLIF(CASE d.druh WHEN 1 THEN u.ucet_1 WHEN 2 THEN u.ucet_2 WHEN 3 THEN u.ucet_3 "
      "WHEN 4 THEN u.ucet_4 WHEN 5 THEN u.ucet_5 WHEN 6 THEN u.ucet_6 WHEN 11 THEN u.ucet_11 "
      "WHEN 12 THEN u.ucet_12 WHEN 13 THEN u.ucet_13 WHEN 14 THEN u.ucet_14 WHEN 15 THEN "
      "u.ucet_15 WHEN 16 THEN u.ucet_16 WHEN 17 THEN u.ucet_17 WHEN 18 THEN u.ucet_18 WHEN 19 "
      "THEN u.ucet_19 END, 0), CASE d.druh WHEN 1 THEN s.ucet_1 WHEN 2 THEN s.ucet_2 WHEN 3 THEN "
      "s.ucet_3 WHEN 4 THEN s.ucet_4 WHEN 5 THEN s.ucet_5 WHEN 6 THEN s.ucet_6 WHEN 11 THEN "
      "s.ucet_11 WHEN 12 THEN s.ucet_12 WHEN 13 THEN s.ucet_13 WHEN 14 THEN s.ucet_14 WHEN 15 "
      "THEN s.ucet_15 WHEN 16 THEN s.ucet_16 WHEN 17 THEN s.ucet_17 WHEN 18 THEN s.ucet_18 WHEN "
      "19 THEN s.ucet_19 END, 0) AS proti, "
      "CASE WHEN x.castka >= 0 THEN (x.castka + 50) / 100 * 100 ELSE -((50 - x.castka) / 100 * "
      "100) END AS a FROM POHYB d JOIN POHYBP x ON x.id_pohyb = d.id JOIN CENIK c ON c.id = "
      "x.id_cenik LEFT JOIN CENIK_U u ON u.id = c.id_ucto, (SELECT * FROM NAST LIMIT 1) s "
      "WHERE d.obdobi = ?1) "
      "SELECT obdobi, 0 AS t, COALESCE(ucet, 0) AS k, SUM(CASE WHEN druh < 10 THEN a ELSE 0 END), "
      "SUM(CASE WHEN druh < 10 THEN 0 ELSE a END) FROM l GROUP BY 1, 3 UNION ALL "
      "SELECT obdobi, 1, proti, SUM(CASE WHEN druh < 10 THEN 0 ELSE a END), "
      "SUM(CASE WHEN druh < 10 THEN a ELSE 0 END) FROM l GROUP BY 1, 3 ORDER BY 1, 2, 3";

// Times the plain query and returns its seconds, with a control sum in `total`. The first half of
// the union puts kinds below 10 into the summed column and the second half puts the other kinds
// there, so each joined line enters `total` exactly once.
double bare(const QString &where, std::int64_t &total)
{
    sqlite3 *db = bench::openBare(where);
    // The clock starts after the database is open, so opening is not counted, while preparing,
    // stepping and finalizing are.
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, BareSql, -1, &stmt, nullptr);
    sqlite3_bind_int(stmt, 1, Period);
    total = 0;
    // Column indexes start at 0, so 3 is the first of the two sums, after period, side and
    // account. The rows have to be stepped through inside the timed part because SQLite computes
    // them on demand.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        total += sqlite3_column_int64(stmt, 3);
    sqlite3_finalize(stmt);
    const double seconds = secondsSince(start);
    sqlite3_close(db);
    return seconds;
}

// The counterpart of bare() through the reports library. If the session does not open, `total`
// keeps the caller's 0, and if the build fails it is set to 0; reportUcto() rejects both cases.
double ours(const QString &where, std::int64_t &total)
{
    auto session = platform::DataSession::open(where);
    if (!session)
        return 0;
    const auto start = std::chrono::steady_clock::now();
    reports::UctoPostings::Selection selection;
    // Equal bounds narrow the selection to the one period that the bare query binds as ?1.
    selection.obd1 = selection.obd2 = Period;
    selection.grouping = reports::UctoPostings::PoUctech;
    auto rows = reports::UctoPostings::build(*session.value(), selection);
    // The time is taken before the rows are added up, so the control sum below is not part of the
    // result.
    const double seconds = secondsSince(start);
    total = 0;
    if (rows)
        for (const auto &row : rows.value())
            total += row.md.units();
    return seconds;
}

// Runs both ways over the same folder and keeps the pair of times only when their control sums
// agree, so a fast but wrong answer never enters the summary.
void reportUcto(benchmark::State &state)
{
    const QString where = folder();
    for (auto _ : state) {
        std::int64_t bareTotal = 0;
        std::int64_t ourTotal = 0;
        const double b = bare(where, bareTotal);
        const double o = ours(where, ourTotal);
        // Zero is refused as well, because two failed runs would otherwise agree on 0 and be
        // recorded as a valid measurement.
        if (bareTotal != ourTotal || ourTotal == 0) {
            state.SkipWithError("the totals differ");
            return;
        }
        bench::runs("report-ucto").push_back({o, b});
    }
}

void printUcto()
{
    // A copy, so sorting leaves the recorded runs in their order of execution.
    std::vector<bench::Run> list = bench::runs("report-ucto");
    if (list.empty())
        return;
    // Sorted by ratio and not by time, since the ratio is the figure compared between runs.
    std::sort(list.begin(), list.end(), [](const bench::Run &a, const bench::Run &b) {
        return a.ours / a.bare < b.ours / b.bare;
    });
    // With five runs this is index 2, the third smallest ratio; with an even count it is the upper
    // of the two middle ones. Both times printed come from this single run, so they match the
    // printed ratio.
    const bench::Run &median = list[list.size() / 2];
    std::printf("report-ucto ours=%.3f s bare=%.3f s ratio=%.2f\n",
                median.ours,
                median.bare,
                median.ours / median.bare);
}

} // namespace

// One iteration in each of five repetitions gives at most five recorded pairs, enough for a
// median.
BENCHMARK(reportUcto)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
// The variable exists only for its initializer, which registers the summary during static
// initialization, before main() starts.
[[maybe_unused]] static const int uctoSummary = bench::registerSummary(printUcto);
