// Opening the document list over 100,000 documents through the registry, against the bare
// SQLite query that fetches the list's first page of the same rows with their names.
#include "benchfolder.h"
#include "benchpair.h"

#include <documents/fmdoklady.h>
#include <model/dtavro.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/datasession.h>
#include <platform/scriptedmessages.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/mainwindow.h>
#include <vx_class/core/globals.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Documents = 100000;
constexpr int Page = 200; // the rows a grid page fetches

// A data folder with 100,000 document headers of every kind, made once.
QString preparedData()
{
    static QTemporaryDir dir;
    // Even rows get direction 1 and odd rows 2: row 2 has kind 1 + 2 % 6 = 3, row 3 has kind 11 +
    // 3 % 9 = 14. The integer division spreads the rows over twelve months, from 201001 for row 1
    // to 201012 for row 100000. Days stay within 1 to 28, valid in every month. Partner ids run
    // from 100 to 1099, all present in AFM, and the two warehouse ids of a row always differ.
    static const bool made = bench::makeDataFolder(
        dir.path(),
        {u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
         "INSERT INTO ASK (id, zkratka, nazev) SELECT i, 'S' || i, 'Sklad číslo ' || i FROM n"_s,
         u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
         "INSERT INTO STR (id, stred, zkratka, nazev) SELECT i, i, 'S' || i, 'Středisko ' || i "
         "FROM n"_s,
         u"WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
         "INSERT INTO AFM (id, kod, nazev1) SELECT i, i, 'Obchodní partner s.r.o. ' || i FROM n"_s,
         u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
         "INSERT INTO POHYB (druh, smer, obdobi, cislo, datum, id_ask, id_askp, id_str, id_afm, "
         "castka) SELECT CASE WHEN i % 2 = 0 THEN 1 + i % 6 ELSE 11 + i % 9 END, "
         "CASE WHEN i % 2 = 0 THEN 1 ELSE 2 END, 201001 + (i - 1) * 12 / 100000, i, "
         "printf('2010-%02d-%02d', 1 + (i - 1) * 12 / 100000, 1 + i % 28), 1 + i % 20, "
         "1 + (i + 1) % 20, 1 + i % 20, 100 + i % 1000, i * 1000 FROM n"_s,
         // The open period is the last one, as in a working year.
         u"UPDATE NAST SET obdobi = 201012"_s});
    return made ? dir.path() : QString();
}

using bench::millisecondsSince;
using bench::Run;

// The first page of the same rows in the list's order, with the names the list shows.
double bareFirstPage(const QString &folder)
{
    // Opened read-only and before the clock starts; the connection is closed after the time is
    // taken, so only preparing and running the query is measured.
    sqlite3 *db = nullptr;
    const QByteArray path = QDir(folder).filePath(u"DTAVRO.sqlite"_s).toUtf8();
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt *page = nullptr;
    // The second name depends on the kind: 1 and 11 take the partner from AFM, 2 and 12 the other
    // warehouse from ASK, and the rest the centre from STR. A row of kind 14 therefore shows a STR
    // name. Names lose trailing spaces and are cut to 20 or 30 characters.
    sqlite3_prepare_v2(
        db,
        "SELECT p.*, (SELECT substr(rtrim(nazev), 1, 20) FROM ASK WHERE id = p.id_ask), "
        "CASE WHEN p.druh IN (1, 11) THEN (SELECT substr(rtrim(nazev1), 1, 30) FROM AFM WHERE "
        "id = p.id_afm) WHEN p.druh IN (2, 12) THEN (SELECT substr(rtrim(nazev), 1, 30) FROM ASK "
        "WHERE id = p.id_askp) ELSE (SELECT substr(rtrim(nazev), 1, 30) FROM STR WHERE id = "
        "p.id_str) END FROM POHYB p ORDER BY p.id LIMIT ?",
        -1,
        &page,
        nullptr);
    sqlite3_bind_int(page, 1, Page);
    sqlite3_int64 sum = 0;
    while (sqlite3_step(page) == SQLITE_ROW) {
        // Reading the length of each column makes SQLite work out every value, the looked-up names
        // included.
        for (int column = 0; column < sqlite3_column_count(page); ++column)
            sum += sqlite3_column_bytes(page, column);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(page);
    const double ms = millisecondsSince(start);
    sqlite3_close(db);
    return ms;
}

void printDoklady()
{
    // Without a second argument the median run is picked by our time.
    bench::printRuns("doklady-100k");
}

void openDoklady100k(benchmark::State &state)
{
    // The data is made before the loop, so filling the 100,000 rows does not count in any
    // iteration.
    const QString folder = preparedData();
    if (folder.isEmpty()) {
        state.SkipWithError("no data");
        return;
    }
    bench::ScreenDesk desk(folder);
    platform::ScriptedMessages &messages = desk.messages;
    shell::MainWindow &main = desk.main;
    shell::FrmReg &registry = desk.registry;
    documents::FmDoklady::registerIn(registry);
    main.show();
    // Showing the main window queues events of its own; they are handled here, ahead of the first
    // measurement.
    QApplication::processEvents();
    for (auto _ : state) {
        Run run;
        // The bare query runs just before the opening in each iteration, so a run's ratio compares
        // two times taken side by side.
        run.bare = bareFirstPage(folder);
        const auto start = std::chrono::steady_clock::now();
        vx::FrmParent *list = registry.open(u"FMDOKLADY"_s);
        QApplication::processEvents(); // the first paint
        run.ours = millisecondsSince(start);
        if (!list) {
            state.SkipWithError("the list did not open");
            break;
        }
        // Reached only when the list did open, so the median is not drawn from failed attempts.
        bench::runs("doklady-100k").push_back(run);
        // Closing the list and handling the events that follow stay outside Google Benchmark's
        // time; the noted run ended before the pause.
        state.PauseTiming();
        list->releaseForm();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // No box is expected while the list opens, so any that was shown makes the benchmark fail with
    // its text.
    if (!messages.shown().isEmpty())
        state.SkipWithError(messages.boxTexts().join(u'\n').toStdString().c_str());
}

} // namespace

BENCHMARK(openDoklady100k)->Iterations(5)->Unit(benchmark::kMillisecond);
[[maybe_unused]] static const int dokladySummary = bench::registerSummary(printDoklady);
