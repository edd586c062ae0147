// The stock reports over 100,000 balances and 1,000,000 lines: the stock at a past date per
// warehouse and item, and the period balance per warehouse, each against the bare SQLite
// aggregate query that computes the same figures in the same run.
#include "benchfolder.h"
#include "benchpair.h"

#include <platform/datasession.h>
#include <reports/reportbuilder.h>
#include <vx_class/core/frameworktables.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// 100 warehouses × 1,000 items of balances, with the opening balances of 2010/01 and 2010/07;
// 10,000 documents of 2010 (receipts and issues by turns) of 100 lines each.
QString folder()
{
    static QTemporaryDir dir;
    static bool filled = false;
    if (!filled) {
        // Set first, so a failed fill is not repeated by every later call.
        filled = true;
        vx::FrameworkTables::registerAll();
        QStringList fill{
            u"UPDATE NAST SET obdobi = 201012"_s,
            u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
            "INSERT INTO ASK (id, zkratka, nazev) SELECT i, printf('S%03d', i), "
            "printf('Sklad %03d', 101 - i) FROM n"_s,
            u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "INSERT INTO CENIK (id, kod, klic, nazev, jm, id_ucto) SELECT i, printf('%04d', i), "
            "printf('%04d', i), printf('Položka %04d', 1001 - i), 'ks', i % 5 FROM n"_s};
        // %1 takes the table with its columns and %2 an optional leading value: "201001, " gives
        // SELECT 201001, i / 1000 + 1 and so on. The spaces in "i % 1000" must stay, because arg()
        // would take a percent sign directly followed by a digit for a place marker.
        const QString balances
            = u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
              "INSERT INTO %1 SELECT %2i / 1000 + 1, i % 1000 + 1, (i % 50) * 10000, "
              "(i % 50) * 123456 FROM n"_s;
        // Both opening balances repeat the figures of STAV; they are not worked out from the
        // movements. Documents spread over the year by i * 364 / 10000 days: the first falls on
        // 2010-01-01, number 5000 on 2010-07-02 and the last on 2010-12-31. The period is taken
        // from the same date, so the two always agree. ANALYZE comes last, as it gathers the
        // planner's statistics from the rows already there.
        fill << balances.arg(u"STAV (id_ask, id_cenik, mnozst, castka)"_s, QString())
             << balances.arg(u"STAV_O (obdobi, id_ask, id_cenik, mnozst, castka)"_s, u"201001, "_s)
             << balances.arg(u"STAV_O (obdobi, id_ask, id_cenik, mnozst, castka)"_s, u"201007, "_s)
             << u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                "INSERT INTO POHYB (id, druh, id_ask, cislo, datum, obdobi, smer) SELECT i, "
                "CASE WHEN i % 2 THEN 1 ELSE 13 END, i % 100 + 1, i, "
                "date('2010-01-01', '+' || (i * 364 / 10000) || ' days'), "
                "CAST(strftime('%Y%m', date('2010-01-01', '+' || (i * 364 / 10000) || ' days')) "
                "AS INTEGER), CASE WHEN i % 2 THEN 1 ELSE 2 END FROM n"_s
             << u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
                "INSERT INTO POHYBP (id_pohyb, id_cenik, mnozst, castka) "
                "SELECT i / 100 + 1, i % 1000 + 1, 10000, 25000 FROM n"_s
             << u"ANALYZE"_s;
        if (!bench::makeDataFolder(dir.path(), fill))
            std::fprintf(stderr, "no data folder\n");
    }
    return dir.path();
}

double secondsSince(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs `sql` with the text `bound` and steps through every row and column.
double bare(const char *sql, const char *bound)
{
    sqlite3 *db = nullptr;
    const QByteArray path = QDir(folder()).filePath(u"DTAVRO.sqlite"_s).toUtf8();
    // Opened read-only, as the queries only read, and before the clock, as is the filling of the
    // folder by its first use.
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    // A query without a parameter passes null. SQLITE_STATIC makes no copy, so the text must live
    // until the statement is finalized; the callers pass a literal.
    if (bound)
        sqlite3_bind_text(stmt, 1, bound, -1, SQLITE_STATIC);
    int rows = 0;
    // Goes through the whole result, not just a first page, because the report is built in full as
    // well.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        ++rows;
    }
    benchmark::DoNotOptimize(rows);
    sqlite3_finalize(stmt);
    const double s = secondsSince(start);
    sqlite3_close(db);
    return s;
}

// The report built into RESULT of a session of its own.
double ours(const reports::ReportRequest &request)
{
    // Opening the session is left out of the time, and a new one for each call means that no
    // earlier RESULT is carried over in it.
    auto session = platform::DataSession::open(folder());
    if (!session) {
        std::fprintf(stderr, "no session\n");
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    auto built = reports::ReportBuilder::build(
        *session.value(), request, u"RESULT"_s, platform::Date::fromYmd(2010, 12, 31));
    const double s = secondsSince(start);
    // A failed build is reported on stderr, but its time is still returned and recorded, so the
    // output has to be read together with the figures.
    if (!built)
        std::fprintf(stderr, "%s\n", qPrintable(built.error().text));
    return s;
}

void stavKDatu(benchmark::State &state)
{
    reports::ReportRequest r;
    r.code = u"SKL_ZBO"_s;
    r.datk = true;
    // The same day is bound to the bare query below as text; the two have to be changed together.
    r.datk1 = platform::Date::fromYmd(2010, 7, 1);
    // Receipts after the day are subtracted and issues added back; lines of the day itself stay
    // in. Item 35 in warehouse 2 has a balance of 340,000 units and 50 later receipts of 10,000,
    // so the result is -160,000. The dates compare rightly as text because they are ISO dates.
    for (auto _ : state) {
        // The balances with every line after the day undone, per warehouse and item.
        const double b = bare(
            "SELECT a.nazev, c.kod, c.nazev, c.jm, g.v * 1000 / g.q, g.q, g.v, c.nazev2, c.klic "
            "FROM (SELECT id_ask, id_cenik, SUM(q) AS q, SUM(v) AS v FROM ("
            "SELECT id_ask, id_cenik, mnozst AS q, castka AS v FROM STAV "
            "WHERE mnozst <> 0 OR castka <> 0 UNION ALL "
            "SELECT p.id_ask, l.id_cenik, CASE WHEN p.smer = 1 THEN -l.mnozst ELSE l.mnozst END, "
            "CASE WHEN p.smer = 1 THEN -l.castka ELSE l.castka END FROM POHYB p "
            "JOIN POHYBP l ON l.id_pohyb = p.id WHERE p.datum > ?) GROUP BY id_ask, id_cenik) g "
            "JOIN CENIK c ON c.id = g.id_cenik JOIN ASK a ON a.id = g.id_ask "
            "WHERE g.q <> 0 OR g.v <> 0",
            "2010-07-01");
        const double o = ours(r);
        bench::runs("report-stav-k-datu").push_back({o, b});
    }
}

void bils(benchmark::State &state)
{
    reports::ReportRequest r;
    r.code = u"BILS"_s;
    // The bare query has these periods written into it, together with 201007, the period after the
    // last one, whose opening balance serves as the closing one. A change here has to be made
    // there too.
    r.obd1 = 201001;
    r.obd2 = 201006;
    // Opening rows get direction 0 and closing rows 9, so the outer grouping keeps them apart from
    // movements with 1 and 2. The inner GROUP BY 1, 3, 4, 2 counts the selected columns:
    // warehouse, item, kind, direction.
    for (auto _ : state) {
        // Opening, movements by kind and closing of the half year per warehouse.
        const double b = bare(
            "SELECT b.id_ask, a.zkratka, a.nazev, b.smer, b.druh, SUM(b.q), SUM(b.v) FROM ("
            "SELECT p.id_ask, p.smer, l.id_cenik, p.druh, SUM(l.mnozst) AS q, SUM(l.castka) AS v "
            "FROM POHYB p JOIN POHYBP l ON l.id_pohyb = p.id "
            "WHERE p.obdobi >= 201001 AND p.obdobi <= 201006 GROUP BY 1, 3, 4, 2 UNION ALL "
            "SELECT id_ask, 0, id_cenik, 0, SUM(mnozst), SUM(castka) FROM STAV_O "
            "WHERE obdobi = 201001 GROUP BY id_ask, id_cenik UNION ALL "
            "SELECT id_ask, 9, id_cenik, 0, SUM(mnozst), SUM(castka) FROM STAV_O "
            "WHERE obdobi = 201007 GROUP BY id_ask, id_cenik) b "
            "JOIN CENIK c ON c.id = b.id_cenik JOIN ASK a ON a.id = b.id_ask "
            "WHERE c.nesklad = 0 GROUP BY b.id_ask, b.smer, b.druh",
            nullptr);
        const double o = ours(r);
        bench::runs("report-bils").push_back({o, b});
    }
}

// NAME ours=X s bare=Y s ratio=X/Y of the run with the median ratio.
void printReport(const std::string &name)
{
    std::vector<bench::Run> all = bench::runs(name);
    if (all.empty())
        return;
    // Sorted by ratio, not by time, so with five runs index 2 is the one with the middle ratio,
    // and both printed times belong to that run.
    std::sort(all.begin(), all.end(), [](const bench::Run &a, const bench::Run &b) {
        return a.ours / a.bare < b.ours / b.bare;
    });
    const bench::Run &median = all[all.size() / 2];
    std::printf("%s ours=%.3f s bare=%.3f s ratio=%.2f\n",
                name.c_str(),
                median.ours,
                median.bare,
                median.ours / median.bare);
}

void printAll()
{
    // These names are the keys used by the two benchmarks; a name without runs prints nothing.
    printReport("report-stav-k-datu");
    printReport("report-bils");
}

} // namespace

// The library's own time for each repetition holds the bare query, the opening of the session and
// the report together. The split figures come only from the summary.
BENCHMARK(stavKDatu)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(bils)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
// The variable exists for its initializer, which registers the summary before main() runs; nothing
// reads its value.
[[maybe_unused]] static const int stockReportsSummary = bench::registerSummary(printAll);
