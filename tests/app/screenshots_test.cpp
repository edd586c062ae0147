// Pictures of the document screens for people to look at: run with TAVRO_SCREENSHOTS set to a
// folder (under a real display server, e.g. xvfb-run).
#include "scenario/scenario.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <app/screens.h>

using namespace Qt::StringLiterals;

namespace {

// Reads a scenario file whole. One that cannot be opened gives an empty string, so its steps are
// simply absent from the joined script and the failure shows only when the script runs.
QString scenarioText(const char *name)
{
    QFile file(QStringLiteral(TAVRO_SOURCE_DIR) + u"/tests/app/scenarios/"_s
               + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One script walks from a receipt through an issue, the document list and the stock list to a
// card, so the later pictures show what the earlier steps entered.
TEST(Screenshots, OfTheDocumentScreens)
{
    // Without a target folder the test is skipped, not failed, so ordinary runs write no pictures.
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "TAVRO_SCREENSHOTS not set";
    QTemporaryDir work;
    scenario::Runner runner(work.path());
    runner.registerScreens = app::registerScreens;
    // The arg call binds to the raw text alone: its %1 marks become the picture folder, while the
    // two included files stay as read. Pictures go there and not into the temporary work folder,
    // which is deleted at the end.
    const QString script = scenarioText("login.inc") + scenarioText("receipt.inc") + uR"(
press cmb_prijem
wait FMDOKLAD
set cnt_afm/kod 5
press cnt_afm/cmb_kod
screenshot FMDOKLAD %1/10_prijemka_hlavicka.png
set Pageframe1 Položky dokladu
set cnt_cenik/kod 1001
key cnt_cenik/kod Enter
press cmb_kod
set MNOZST 3
key MNOZST Tab
set CENA 2,6
key CENA Tab
press cmd_potvrdit
set cnt_cenik/kod 1002
key cnt_cenik/kod Enter
press cmb_kod
screenshot FMDOKLAD %1/11_prijemka_polozky.png
press cmdCloseActive
press cmb_vydej
wait FMDOKLAD
set cbx_druh Spotřeba (i výr.)
set cbx_str Výroba
screenshot FMDOKLAD %1/12_vydejka_hlavicka.png
set Pageframe1 Položky dokladu
set cnt_cenik/kod 1001
key cnt_cenik/kod Enter
press cmb_kod
set MNOZST 4
key MNOZST Tab
press cmd_potvrdit
screenshot FMDOKLAD %1/13_vydejka_polozky.png
press cmdCloseActive
press cmb_doklady
wait FMDOKLADY
screenshot FMDOKLADY %1/14_prehled_dokladu.png
press cmdCloseActive
press cmb_stav
wait FMSTAV
screenshot FMSTAV %1/15_stav.png
pick FMSTAV/Vx_grid1 2
press cmdKarta
wait FMKARTA
screenshot FMKARTA %1/16_karta.png
press cmdCloseActive
wait FMSTAV
press cmdCloseActive
konec
expect-ended
)"_s.arg(folder);
    EXPECT_TRUE(runner.run(script)) << runner.failures().join(u'\n').toStdString();
}

} // namespace
