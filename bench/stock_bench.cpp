// Opening the stock status over 100,000 balances and the stock card of an item with 100,000
// lines, each against the bare SQLite query that fetches the first page of the same rows.
#include "benchfolder.h"
#include "benchpair.h"

#include <documents/documentscreens.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/scriptedmessages.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/mainwindow.h>
#include <vx_class/core/frameworktables.h>
#include <vx_class/core/globals.h>
#include <vx_class/forms/frmparent.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Rows = 100000;
constexpr int PageRows = 200;

void run(sqlite3 *db, const char *sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// 100 warehouses × 1,000 items of balances; item 1 has 100,000 lines in 1,000 documents.
QString folder()
{
    static QTemporaryDir dir;
    static bool filled = false;
    if (!filled) {
        // Set before the work, so a failed fill is reported once and not tried again by the next
        // call.
        filled = true;
        model::registerSchema();
        vx::FrameworkTables::registerAll();
        if (!model::VymazData::prepareFolder(dir.path()).ok())
            std::fprintf(stderr, "no data folder\n");
        sqlite3 *db = bench::openBare(dir.path());
        run(db, "BEGIN");
        // Names run against the ids: warehouse 1 is "Sklad 100" and warehouse 100 is "Sklad 001".
        // Ordering by name therefore differs from the order of the rows in the table.
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
            "INSERT INTO ASK (id, zkratka, nazev) SELECT i, printf('S%03d', i), "
            "printf('Sklad %03d', 101 - i) FROM n");
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "INSERT INTO CENIK (id, kod, klic, nazev, jm) SELECT i, printf('%04d', i), "
            "printf('%04d', i), printf('Položka %04d', 1001 - i), 'ks' FROM n");
        // Each pair of warehouse and item comes up exactly once: i = 1234 gives warehouse 2, item
        // 235, with 34 * 10,000 units of quantity. Every fiftieth balance is zero.
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
            "INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) SELECT i / 1000 + 1, "
            "i % 1000 + 1, (i % 50) * 10000, (i % 50) * 123456 FROM n");
        // Odd documents are receipts and even ones issues. Warehouse i % 100 + 1 gets ten
        // documents; warehouse 2 gets 1, 101 and so on to 901.
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "INSERT INTO POHYB (id, druh, id_ask, cislo, datum, obdobi, smer) SELECT i, "
            "CASE WHEN i % 2 THEN 1 ELSE 11 END, i % 100 + 1, i, "
            "date('2010-01-01', '+' || (i / 3) || ' days'), 201011, "
            "CASE WHEN i % 2 THEN 1 ELSE 2 END FROM n");
        // Document i / 100 + 1 gets 100 lines, all of item 1. The balance before the line is the
        // same constant everywhere, not a running one.
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
            "INSERT INTO POHYBP (id_pohyb, id_cenik, pmnozst, pcastka, mnozst, castka) "
            "SELECT i / 100 + 1, 1, 1000000, 2500000, 10000, 25000 FROM n");
        run(db, "COMMIT");
        sqlite3_close(db);
    }
    return dir.path();
}

double msSince(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

// The first page of the rows as a bare query fetches them.
double bareFirstPage(const char *sql)
{
    // The first call of folder() fills the database, which takes far longer than the query, so it
    // has to come before the clock is started.
    sqlite3 *db = bench::openBare(folder());
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    int rows = 0;
    // The row count is tested first, so no row beyond the page is stepped to. Preparing the
    // statement is inside the measured time.
    while (rows < PageRows && sqlite3_step(stmt) == SQLITE_ROW) {
        // Each column is fetched as text, so the bare side also pays for reading the values and
        // not just for finding the rows.
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        ++rows;
    }
    sqlite3_finalize(stmt);
    const double ms = msSince(start);
    sqlite3_close(db);
    return ms;
}

// The screen through the registry: built, loaded, its snapshot and grid made and painted.
double openScreen(const QString &name, const QVariant &caption, qint64 id, int par1)
{
    platform::ScriptedMessages messages;
    platform::MessagesScope scope(messages);
    vx::globals().uz_cislo = 0; // nobody logged in: no layout file
    shell::MainWindow main;
    shell::FrmAdmin::Hooks hooks;
    hooks.right = [](int) { return 2; };
    auto *manager = new shell::FrmAdmin(main, *main.mdiArea(), folder(), hooks);
    shell::FrmReg registry(*manager);
    documents::registerDocumentScreens(registry);
    main.resize(1000, 700);
    main.show();
    // Lets the empty main window lay itself out and paint before the clock starts, so only the
    // screen's own work is counted.
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    vx::FrmParent *form = registry.open(name, caption, id, par1);
    // Painting is delivered through the event loop; without this call the time would end before
    // the screen was drawn.
    QApplication::processEvents();
    const double ms = msSince(start);
    if (form)
        form->releaseForm();
    else
        std::fprintf(stderr, "%s did not open\n", qPrintable(name));
    // Handles the events left by releasing the form while the main window still exists.
    QApplication::processEvents();
    return ms;
}

void stav100k(benchmark::State &state)
{
    // The sort key begins with the warehouse name from the outer-joined table, so SQLite has to
    // sort all joined rows before it can give the first one, even for one page.
    for (auto _ : state) {
        // Joined and ordered by warehouse name and item key, as the screen opens.
        const double bare = bareFirstPage(
            "SELECT s.id_ask, s.id_cenik, s.mnozst, s.castka, c.kod, c.nazev, c.nazev2, c.jm, "
            "c.klic, a.nazev FROM STAV s JOIN CENIK c ON c.id = s.id_cenik LEFT JOIN ASK a ON "
            "a.id = s.id_ask ORDER BY a.nazev, c.klic");
        const double ours = openScreen(u"FMSTAV"_s, {}, 0, 0);
        // Our time comes first, then the bare one. Both are doubles, so swapped values would
        // compile and turn the ratio round.
        bench::runs("stav-100k").push_back({ours, bare});
    }
}

// The card of item 1 for warehouse `idAsk` (0: every one) against the first page of its lines.
void karta(benchmark::State &state, const char *name, int idAsk)
{
    // Warehouse 0 leaves the condition out; 2 adds "AND d.id_ask = 2". The string is kept in a
    // variable because bareFirstPage gets only a pointer into it.
    const std::string sql
        = std::string("SELECT d.id, d.obdobi, d.cislo, d.datum, d.smer, d.druh, d.id_ask, "
                      "x.id, x.pmnozst, x.pcastka, x.mnozst, x.castka, a.zkratka FROM "
                      "POHYBP x JOIN POHYB d ON d.id = x.id_pohyb LEFT JOIN ASK a ON "
                      "a.id = d.id_ask WHERE x.id_cenik = 1 ")
          + (idAsk ? "AND d.id_ask = " + std::to_string(idAsk) : std::string()) + " ORDER BY x.id";
    for (auto _ : state) {
        const double bare = bareFirstPage(sql.c_str());
        // The caption "0001" is the code that folder() gives to item 1, and the 1 after it is the
        // item's id; both must name the same item as the bare query.
        const double ours = openScreen(u"FMKARTA"_s, u"0001"_s, 1, idAsk);
        bench::runs(name).push_back({ours, bare});
    }
}

void karta100k(benchmark::State &state)
{
    karta(state, "karta-100k", 0);
}

// The card as the stock status opens it: for the warehouse of the row (1,000 of the lines).
void kartaSklad100k(benchmark::State &state)
{
    // Warehouse 2 has ten documents of 100 lines, which makes the 1,000.
    karta(state, "karta-sklad-100k", 2);
}

void printAll()
{
    // The names must match those under which the runs were recorded.
    bench::printRuns("stav-100k");
    bench::printRuns("karta-100k");
    bench::printRuns("karta-sklad-100k");
}

} // namespace

// Each repetition calls the function anew for one pass, which leaves five recorded runs per name.
BENCHMARK(stav100k)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(karta100k)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(kartaSklad100k)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
[[maybe_unused]] static const int stockSummary = bench::registerSummary(printAll);
