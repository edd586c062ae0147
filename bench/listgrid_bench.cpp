// Opening the application's list grid (ListGrid) over a table of 100,000 rows: the form, the
// grid, its first page and the first paint.
#include "benchpair.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/tabledef.h>
#include <shell/listgrid.h>
#include <vx_class/core/globals.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

const platform::TableDef &benchTable()
{
    // Static because the registry receives its address, which has to stay valid across calls of
    // the benchmark.
    static const platform::TableDef def{u"ZKLIST"_s,
                                        {{u"id"_s, 'I', 4, 0},
                                         {u"kod"_s, 'C', 10, 0},
                                         {u"nazev"_s, 'C', 30, 0},
                                         {u"cena"_s, 'Y', 8, 4},
                                         {u"mnoz"_s, 'N', 10, 3}},
                                        {{u"KOD"_s, {u"kod"_s}}, {u"NAZEV"_s, {u"nazev"_s}}},
                                        true};
    return def;
}

void openListGrid100k(benchmark::State &state)
{
    // Google Benchmark may call this function several times to settle on an iteration count. The
    // static folder and the checks for the registered definition and the existing table let later
    // calls reuse the 100,000 rows.
    static QTemporaryDir dir;
    if (!platform::SchemaRegistry::find(benchTable().name))
        platform::SchemaRegistry::add(&benchTable());
    platform::SessionOptions options;
    options.createContainer = true;
    auto opened = platform::DataSession::open(dir.path(), options);
    if (!opened) {
        state.SkipWithError("no database");
        return;
    }
    platform::DataSession &session = *opened.value();
    if (!session.tableExists(benchTable().name)) {
        // Codes rise while names fall: row 1 is 000001 with name number 100000, and the last row
        // has name number 000001. Name order is therefore the reverse of insertion order, and the
        // first page comes from the rows inserted last.
        if (!session.createTable(benchTable())
            || !session.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 100000) INSERT INTO ZKLIST (kod, nazev, cena, mnoz) "
                             "SELECT printf('%06d', i), printf('Položka %06d', 100001 - i), "
                             "i * 100, i * 10 FROM n"_s)) {
            state.SkipWithError("no table");
            return;
        }
    }
    vx::globals().uz_cislo = 0; // nobody logged in: no layout file
    std::vector<shell::ListGrid::Column> columns(4);
    const char16_t *fields[] = {u"kod", u"nazev", u"cena", u"mnoz"};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        columns[i].field = QString::fromUtf16(fields[i]);
        columns[i].caption = columns[i].field;
        // The first two columns get the tags KOD and NAZEV, which are also the names of the
        // table's indexes; the price and the quantity have no index and an empty tag.
        columns[i].tag = i < 2 ? columns[i].field.toUpper() : QString();
    }
    for (auto _ : state) {
        // The cursor is opened afresh in each iteration, so opening it, sorting by the Czech order
        // and closing it again all count in the time.
        auto cursor = session.use(u"ZKLIST"_s, u"ZKLIST"_s, platform::OpenMode::Shared);
        if (!cursor || !cursor.value()->setOrder(u"NAZEV"_s, platform::Collation::Czech)) {
            state.SkipWithError("no cursor");
            break;
        }
        cursor.value()->first(); // as a screen does after setting its order
        {
            // The form lives in an inner block so that it and its grid are destroyed before the
            // session closes the cursor the grid was given.
            QWidget form;
            form.setObjectName(u"FMBENCH"_s);
            form.resize(800, 600);
            // The form is the parent and deletes the grid with itself.
            auto *grid = new shell::ListGrid(&form);
            grid->setObjectName(u"Vx_grid1"_s);
            grid->setGeometry(0, 0, 800, 600);
            grid->setSource(session, *cursor.value(), columns);
            form.show();
            // Handles the pending show and paint events, so the first paint falls inside the
            // iteration.
            QApplication::processEvents();
            benchmark::DoNotOptimize(grid->model()->rowCount());
        }
        // Closes the alias, so the next iteration can open it again under the same name.
        session.close(u"ZKLIST"_s);
    }
}

} // namespace

TAVRO_BENCH_SINGLE(listgridOpen, "listgrid-100k", openListGrid100k);
