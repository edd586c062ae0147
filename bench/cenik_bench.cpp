// Opening the price list over 100,000 items through the registry against the bare SQLite
// query of its first page, and the rebuild of 100,000 item keys against one bare UPDATE pass
// over the same rows.
#include "benchfolder.h"
#include "benchpair.h"

#include <catalogs/catalogscreens.h>
#include <model/itemkey.h>
#include <platform/datasession.h>
#include <vx_class/forms/frmparent.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Page = 200; // the rows a grid page fetches

// 100,000 items, their keys built for the mode of the settings.
QString preparedData()
{
    // Both benchmarks share this folder: the statics build it on the first call, later calls only
    // return its path, and it is deleted when the program ends. An empty path tells the caller
    // that some step failed.
    static QTemporaryDir dir;
    // Every tenth item gets a letter code, the others their plain number: item 7 is '7', item 10
    // is 'A10'. Item 100000 is 'A10' too, as 100000 % 9999 = 10, so keys can repeat. Names count
    // down, from 100000 for item 1 to 1 for the last.
    static const bool made = bench::makeDataFolder(
        dir.path(),
        {u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
         "INSERT INTO CENIK (id, kod, klic, nazev, nazev2, jm) SELECT i, "
         "CASE WHEN i % 10 = 0 THEN 'A' || (i % 9999) ELSE CAST(i AS TEXT) END, "
         "CASE WHEN i % 10 = 0 THEN 'A' || (i % 9999) ELSE CAST(i AS TEXT) END, "
         "'Položka číslo ' || (100001 - i), 'doplněk ' || i, 'ks' FROM n"_s,
         u"UPDATE NAST SET ckod_trid = 1, ckod_tridp = 1"_s});
    return made ? dir.path() : QString();
}

using bench::millisecondsSince;
using bench::Run;

using bench::openBare;

// The screen opens a connection of its own (its data session), so the bare query does too.
double bareFirstPage(const QString &folder)
{
    // The clock starts before the connection is opened and is read after it is closed, so both are
    // part of the bare time.
    const auto start = std::chrono::steady_clock::now();
    sqlite3 *db = openBare(folder);
    sqlite3_stmt *page = nullptr;
    // The id settles the order of items with equal keys, so the page is the same on each run.
    sqlite3_prepare_v2(db, "SELECT * FROM CENIK ORDER BY klic, id LIMIT ?", -1, &page, nullptr);
    sqlite3_bind_int(page, 1, Page);
    sqlite3_int64 sum = 0;
    // Asking for the byte length of each value makes SQLite produce it, and the sum keeps the loop
    // from being optimised away.
    while (sqlite3_step(page) == SQLITE_ROW)
        for (int column = 0; column < sqlite3_column_count(page); ++column)
            sum += sqlite3_column_bytes(page, column);
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(page);
    sqlite3_close(db);
    return millisecondsSince(start);
}

void openCenik100k(benchmark::State &state)
{
    const QString folder = preparedData();
    if (folder.isEmpty()) {
        state.SkipWithError("no data");
        return;
    }
    bench::ScreenDesk desk(folder);
    catalogs::registerCatalogScreens(desk.registry);
    desk.main.show();
    // The main window's own first events are worked off here, so they do not fall into the first
    // measured opening.
    QApplication::processEvents();
    for (auto _ : state) {
        Run run;
        run.bare = bareFirstPage(folder);
        const auto start = std::chrono::steady_clock::now();
        vx::FrmParent *list = desk.registry.open(u"FMCENIK"_s);
        QApplication::processEvents(); // the first paint
        run.ours = millisecondsSince(start);
        if (!list) {
            state.SkipWithError("the price list did not open");
            break;
        }
        // Noted only after the null check, so a failed opening leaves no run behind for the
        // summary.
        bench::runs("cenik-100k").push_back(run);
        // The run's own time is already taken; the pause keeps closing the screen out of Google
        // Benchmark's figure as well.
        state.PauseTiming();
        list->releaseForm();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // A single message box during the run is enough to turn the whole benchmark into an error that
    // carries the texts.
    if (!desk.messages.shown().isEmpty())
        state.SkipWithError(desk.messages.boxTexts().join(u'\n').toStdString().c_str());
}

// Every key rewritten: ours switches the mode each time, the bare pass writes another text.
void rebuildKlic100k(benchmark::State &state)
{
    const QString folder = preparedData();
    if (folder.isEmpty()) {
        state.SkipWithError("no data");
        return;
    }
    auto opened = platform::DataSession::open(folder);
    if (!opened) {
        state.SkipWithError("no session");
        return;
    }
    platform::DataSession &session = *opened.value();
    // Starts at the mode that preparedData wrote. It flips before each rebuild, giving 2, 1, 2, 1,
    // 2, 1 over the six iterations, so the folder ends in mode 1 again.
    int mode = 1;
    for (auto _ : state) {
        Run run;
        // The bare connection is opened before its clock starts and closed before the rebuild
        // begins, so it holds no lock on the file while our side writes.
        sqlite3 *db = openBare(folder);
        const auto bareStart = std::chrono::steady_clock::now();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     mode == 1 ? "UPDATE CENIK SET klic = 'X' || kod"
                               : "UPDATE CENIK SET klic = kod",
                     nullptr,
                     nullptr,
                     nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        run.bare = millisecondsSince(bareStart);
        sqlite3_close(db);

        mode = mode == 1 ? 2 : 1;
        (void)session.exec(u"UPDATE NAST SET ckod_trid = ?"_s, {mode});
        const auto start = std::chrono::steady_clock::now();
        const auto rebuilt = model::ItemKey::rebuild(session);
        run.ours = millisecondsSince(start);
        // A failed call and a result that counts as false both stop the loop, so an iteration in
        // which nothing was rebuilt is not noted as a fast one.
        if (!rebuilt || !rebuilt.value()) {
            state.SkipWithError("the keys were not rebuilt");
            break;
        }
        bench::runs("klic-rebuild-100k").push_back(run);
    }
}

void printCenik()
{
    bench::printRuns("cenik-100k");
    std::vector<Run> &runs = bench::runs("klic-rebuild-100k");
    if (runs.empty())
        return;
    std::vector<double> ratios;
    for (const Run &run : runs)
        ratios.push_back(run.ours / run.bare);
    std::sort(ratios.begin(), ratios.end());
    // Only the ratio is printed. With six runs the index is 6 / 2 = 3, the fourth smallest, so an
    // even count gives the upper of the two middle values.
    std::printf("klic-rebuild-100k ratio=%.2f\n", ratios[ratios.size() / 2]);
}

} // namespace

BENCHMARK(openCenik100k)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(rebuildKlic100k)->Iterations(6)->Unit(benchmark::kMillisecond);
[[maybe_unused]] static const int cenikSummary = bench::registerSummary(printCenik);
