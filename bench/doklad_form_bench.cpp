// Entering and saving a twenty-line receipt through the entry form (without the print dialog),
// against posting the same document through Doklad::uloz in the same run.
#include "benchfolder.h"
#include "benchpair.h"

#include <documents/fmdoklad.h>
#include <model/doklad.h>
#include <model/dtavro.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/currency.h>
#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/scriptedmessages.h>
#include <shell/cntcenik.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/mainwindow.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/core/globals.h>

#include <QApplication>
#include <QMdiArea>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Both sides enter this many lines; it must not exceed the 20 items that preparedData creates,
// since line i uses item i.
constexpr int Lines = 20;

QString preparedData()
{
    static QTemporaryDir dir;
    // Item i has id i and code 1000 + i, so id 7 on the bare side and code 1007 typed into the
    // form mean the same item.
    static const bool made = bench::makeDataFolder(
        dir.path(),
        {u"INSERT INTO ASK (id, zkratka, nazev) VALUES (1, 'H', 'Hlavní sklad')"_s,
         u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
         "INSERT INTO CENIK (id, kod, nazev, jm, nesklad) SELECT i, 1000 + i, "
         "'Položka ' || i, 'ks', 0 FROM n"_s});
    return made ? dir.path() : QString();
}

using bench::millisecondsSince;
using bench::Run;

platform::Currency units(int whole)
{
    return platform::Currency::fromWhole(whole);
}

// The same twenty lines straight into DOKLADP and posted.
double barePosting(model::Doklad &doklad)
{
    const auto start = std::chrono::steady_clock::now();
    doklad.novy(1);
    platform::Cursor *lines = doklad.lines();
    for (int i = 1; i <= Lines; ++i) {
        platform::Record line = lines->blank();
        line.setInteger(u"id_cenik"_s, i);
        line.setCurrency(u"mnozst"_s, units(i));
        line.setCurrency(u"cena"_s, units(2));
        line.setCurrency(u"castka"_s, units(2 * i));
        (void)lines->insert(line);
    }
    const bool posted = doklad.uloz();
    benchmark::DoNotOptimize(posted);
    return millisecondsSince(start);
}

double formEntry(documents::FmDoklad &form)
{
    // Each line goes the way a user's entry would: find the item by its code, set the price, then
    // the quantity, and confirm. Setting a control from code is followed by an explicit valid call
    // for that field. The final ulozit saves all the lines as one document.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= Lines; ++i) {
        form.cenik()->kod()->setText(QString::number(1000 + i));
        form.cenik()->hledej(u"KOD"_s);
        form.cena()->setNumber(units(2).units(), 4);
        form.valid(u"CENA"_s);
        form.mnozst()->setNumber(units(i).units(), 4);
        form.valid(u"MNOZST"_s);
        form.potvrdit();
    }
    const bool saved = form.ulozit();
    benchmark::DoNotOptimize(saved);
    return millisecondsSince(start);
}

void printDokladForm()
{
    // The median is taken by ratio here, so the printed time belongs to the run whose ratio is the
    // middle one, not to the run with the middle time.
    bench::printRuns("doklad-form-20", bench::MedianBy::Ratio);
}

void dokladForm20(benchmark::State &state)
{
    const QString folder = preparedData();
    if (folder.isEmpty()) {
        state.SkipWithError("no data");
        return;
    }
    bench::ScreenDesk desk(folder);
    platform::ScriptedMessages &messages = desk.messages;
    shell::MainWindow &main = desk.main;
    shell::FrmReg &registry = desk.registry;
    documents::FmDoklad::registerIn(registry);
    main.show();
    QApplication::processEvents();
    // The form is opened once, outside the loop; each iteration enters and saves another document
    // in it, so opening it is not measured.
    auto *form = qobject_cast<documents::FmDoklad *>(registry.open(u"FMDOKLAD"_s, {}, 0, 1));
    // The bare side works through a session of its own on the same folder, apart from the form.
    auto bareSession = platform::DataSession::open(folder);
    if (!form || !bareSession) {
        state.SkipWithError("the form did not open");
        return;
    }
    // These tables are opened in the bare session before the Doklad is created on it.
    for (const char16_t *table : {u"NAST", u"CENIK", u"STAV", u"POHYB", u"POHYBP", u"CRADY"})
        (void)bareSession.value()->use(
            QString::fromUtf16(table), QString::fromUtf16(table), platform::OpenMode::Shared);
    auto doklad = model::Doklad::create(*bareSession.value(), model::DokladContext::fromGlobals());
    // An empty function stands in as the printer, so a print request from the form does nothing
    // and costs next to nothing.
    form->printer = [](const QString &, const platform::ReportData &) {};
    for (auto _ : state) {
        Run run;
        run.bare = barePosting(*doklad);
        // One Yes is supplied per iteration, ahead of the entry, for the question the form asks
        // when saving.
        messages.answer(platform::Answer::Yes);
        run.ours = formEntry(*form);
        bench::runs("doklad-form-20").push_back(run);
    }
    // The save question is expected and must be the only kind of box: seven such questions pass,
    // but with one other box among them eight are shown against seven matches, and the benchmark
    // reports an error with all the texts.
    if (!messages.shown().isEmpty()
        && messages.boxTexts().filter(u"Uložit zadaný doklad ?"_s).size()
               != messages.shown().size())
        state.SkipWithError(messages.boxTexts().join(u'\n').toStdString().c_str());
}

} // namespace

BENCHMARK(dokladForm20)->Iterations(7)->Unit(benchmark::kMillisecond);
[[maybe_unused]] static const int dokladFormSummary = bench::registerSummary(printDokladForm);
