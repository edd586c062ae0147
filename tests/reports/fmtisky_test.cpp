// The report chooser: its filters per report, the request with its change detection, the
// condition line, sorting and the total, printing each report's layout to PDF, the export, and
// the two ways it opens.
#include "common/pdftools.h"
#include "support/reportfixture.h"

#include <documents/fmstav.h>
#include <platform/cursor.h>
#include <platform/reportlibrary.h>
#include <platform/reportpaginator.h>
#include <platform/reportpdfwriter.h>
#include <reports/fmtisky.h>
#include <shell/listgrid.h>
#include <shell/vxpodm.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/controls/vxoptiongroup.h>
#include <vx_class/controls/vxpageframe.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace reportstest {
namespace {

// The order must match the options of optSestava, because choose() turns a position in this list
// into the option's row.
const QStringList Codes{u"CSTAV"_s,
                        u"ZBO"_s,
                        u"SKL_ZBO"_s,
                        u"BILC"_s,
                        u"BILS"_s,
                        u"BILZ"_s,
                        u"BILR"_s,
                        u"BILU"_s,
                        u"INV"_s,
                        u"POH"_s,
                        u"SOUPD"_s,
                        u"VYDS"_s,
                        u"VYDZ"_s};

class FmTiskyTest : public ReportFixture
{
protected:
    reports::FMTISKY *chooser() { return qobject_cast<reports::FMTISKY *>(open(u"FMTISKY"_s)); }
    // Option rows count from 1: POH stands at index 9 here and is row 10. The method runs volby
    // itself after setting the option, so the filters fit the report when it returns.
    static void choose(reports::FMTISKY &t, const QString &code)
    {
        const int row = int(Codes.indexOf(code)) + 1;
        t.optSestava->setValue(row);
        t.volby(row);
    }
    // Switches the period block on before filling both ends of the range.
    static void periods(reports::FMTISKY &t, const QString &from, const QString &to)
    {
        t.obd->check1()->setChecked(true);
        t.obd->box1()->setText(from);
        t.obd->box2()->setText(to);
    }
    QStringList boxes() const { return m_messages.boxTexts(); }
    QStringList waits() const { return m_messages.texts(platform::ScriptedMessages::Kind::Wait); }
    // Reads the chooser's own RESULT cursor; with no such cursor the list is empty, so a
    // comparison fails instead of crashing.
    QStringList shownRows(reports::FMTISKY &t)
    {
        platform::Cursor *cursor = m_admin ? t.session().cursor(u"RESULT"_s) : nullptr;
        return cursor ? cursorRows(*cursor) : QStringList();
    }
};

// Each offer is a row of digits, one per control, with 1 for enabled. For CSTAV, "1001000010"
// leaves the warehouse, the group and datk enabled.
TEST_F(FmTiskyTest, EachReportOffersItsFilters)
{
    // ask, c_zbo, n_zbo, skup, obd, obdk, poht, dat, datk, polozky
    const std::pair<QString, QString> offers[] = {
        {u"CSTAV"_s, u"1001000010"_s},
        {u"ZBO"_s, u"1111000010"_s},
        {u"SKL_ZBO"_s, u"1111000010"_s},
        {u"BILC"_s, u"1110100000"_s},
        {u"BILU"_s, u"1110100000"_s},
        {u"INV"_s, u"1111010000"_s},
        {u"POH"_s, u"1110101100"_s},
        {u"SOUPD"_s, u"1000101100"_s},
        {u"VYDS"_s, u"1001101101"_s},
        {u"VYDZ"_s, u"1001101101"_s},
    };
    reports::FMTISKY *t = chooser();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle(), u"Tiskové sestavy"_s);
    EXPECT_EQ(t->qsestava(), u"CSTAV"_s);
    // The result page stays closed until a request has brought rows.
    EXPECT_FALSE(t->pageFrame->isTabEnabled(1));
    for (const auto &[code, expected] : offers) {
        SCOPED_TRACE(code.toStdString());
        // Both are switched on before each choice, so that a report which does not offer them has
        // something to switch off.
        t->datk->check1()->setChecked(true);
        t->chkPolozky->setChecked(true);
        choose(*t, code);
        // The order here must be that of the digits; the checks below also rely on datk being
        // digit 8 and chkPolozky digit 9, counted from 0.
        const QWidget *controls[] = {t->cmbAsk,
                                     t->cZbo,
                                     t->nZbo,
                                     t->cmbSkup,
                                     t->obd,
                                     t->obdk,
                                     t->cmbPoht,
                                     t->dat,
                                     t->datk,
                                     t->chkPolozky};
        QString enabled;
        for (const QWidget *w : controls)
            enabled += w->isEnabled() ? u'1' : u'0';
        EXPECT_EQ(enabled, expected);
        EXPECT_EQ(t->qsestava(), code);
        // Disabled blocks are switched off; the balances switch their period range on.
        EXPECT_EQ(t->datk->active(), expected[8] == u'1');
        EXPECT_EQ(t->chkPolozky->isChecked(), expected[9] == u'1');
        EXPECT_EQ(t->obd->active(), code.startsWith(u"BIL"_s));
        if (!code.startsWith(u"BIL"_s))
            continue;
        // Going on to the movements keeps the period range on with its periods.
        choose(*t, u"POH"_s);
        // POH offers the period block as well but does not switch it on by itself, so an active
        // block here was carried over from the balance.
        EXPECT_TRUE(t->obd->active());
        EXPECT_TRUE(t->obd->box1()->isEnabled());
    }
}

TEST_F(FmTiskyTest, RequestBuildsOnlyWhenItChanged)
{
    reports::FMTISKY *t = chooser();
    ASSERT_NE(t, nullptr);
    // The first request always builds; an equal one only says so.
    ASSERT_TRUE(t->vyber(false));
    EXPECT_TRUE(t->pageFrame->isTabEnabled(1));
    EXPECT_EQ(t->pageFrame->currentIndex(), 1);
    EXPECT_EQ(shownRows(*t),
              (QStringList{u"HL|Hlavní sklad|2|17,50"_s, u"PRO|Prodejna|2|22,50"_s}));
    // Amounts are whole numbers with four decimals: 17,50 and 22,50 make 40,00, held as 400000.
    EXPECT_EQ(t->suma(), 400000);
    // An equal request still counts as a success; what shows that nothing was rebuilt is the wait
    // message.
    ASSERT_TRUE(t->vyber(false));
    EXPECT_EQ(waits(), QStringList{u"Nedošlo ke změně zadání"_s});
    // "Provést výběr" always builds: a posting made meanwhile shows.
    exec(u"UPDATE STAV SET castka = 200000 WHERE id_ask = 1 AND id_cenik = 1"_s);
    t->cmdVyber->click();
    // The update raised one balance of this warehouse from 10,00 to 20,00, so its sum goes from
    // 17,50 to 27,50.
    EXPECT_EQ(shownRows(*t).first(), u"HL|Hlavní sklad|2|27,50"_s);
    EXPECT_EQ(waits().size(), 1);

    // A request without rows: the message, the result page off; asked again, only the wait.
    t->cmbAsk->setValue(2);
    t->cmbSkup->setValue(1);
    // Removing the balances of warehouse 2, just chosen as the filter, leaves the request without
    // rows. The next vyber still returns true: an empty result is not a failure.
    exec(u"DELETE FROM STAV WHERE id_ask = 2"_s);
    ASSERT_TRUE(t->vyber(false));
    EXPECT_EQ(boxes(), QStringList{u"Žádná data nevyhovují podmínce."_s});
    EXPECT_FALSE(t->pageFrame->isTabEnabled(1));
    EXPECT_EQ(t->pageFrame->currentIndex(), 0);
    bool printed = false;
    // Replacing the printer lets the test see whether tisk got as far as printing, with no real
    // output.
    t->printer = [&](const QString &, const platform::ReportData &) { printed = true; };
    t->tisk();
    // The box count stays at 1 and the wait count rises to 2: the empty request is unchanged, so
    // tisk says that and does not repeat the box.
    EXPECT_EQ(boxes().size(), 1);
    EXPECT_EQ(waits().size(), 2);
    EXPECT_FALSE(printed);

    // POH without a kind is refused before anything else, even over an older result.
    choose(*t, u"POH"_s);
    t->cmbAsk->setValue(0);
    t->tisk();
    EXPECT_EQ(boxes().last(), u"Vyberte pohyb"_s);
    EXPECT_EQ(m_messages.last().type, 64);
    EXPECT_FALSE(printed);
    // With a kind set, tisk is called with no vyber in between, so it has to deal with the changed
    // request itself.
    t->cmbPoht->setValue(1002);
    t->tisk();
    EXPECT_TRUE(printed);
}

TEST_F(FmTiskyTest, WrongPeriodOrDateIsRefusedAndChangesNothing)
{
    struct Case
    {
        QString code;
        // A plain function pointer is enough because the lambdas capture nothing. It picks the
        // block from the live form, which does not exist yet when the table of cases is built.
        shell::VxPodm *(*block)(reports::FMTISKY &);
        QString text;
        QString message;
    };
    // The values fail in different ways: a month 13, a day that February lacks, a blank date and a
    // zero period. The blank date gets a request to enter one, not the message about a wrong date.
    const Case cases[] = {
        {u"BILC"_s,
         [](reports::FMTISKY &t) { return t.obd; },
         u"2010/13"_s,
         u"Nesprávně zadané období: 2010/13"_s},
        {u"POH"_s,
         [](reports::FMTISKY &t) { return t.dat; },
         u"31.02.2010"_s,
         u"Nesprávně zadané datum: 31.02.2010"_s},
        {u"ZBO"_s,
         [](reports::FMTISKY &t) { return t.datk; },
         u"  .  .    "_s,
         u"Zadejte datum."_s},
        {u"INV"_s,
         [](reports::FMTISKY &t) { return t.obdk; },
         u"0000/00"_s,
         u"Nesprávně zadané období: 0000/00"_s},
    };
    reports::FMTISKY *t = chooser();
    ASSERT_NE(t, nullptr);
    // Builds a first result, so that there is something a refused request could spoil.
    ASSERT_TRUE(t->vyber(true));
    const QStringList before = shownRows(*t);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        choose(*t, c.code);
        // POH asks for a kind before anything else; without one its case would stop at that
        // message and never reach the date.
        t->cmbPoht->setValue(1002);
        shell::VxPodm *block = c.block(*t);
        block->check1()->setChecked(true);
        block->box1()->setText(c.text);
        // Clears earlier messages, so that the list below holds just the one this case causes.
        m_messages.clear();
        EXPECT_FALSE(t->vyber(true));
        EXPECT_EQ(boxes(), QStringList{c.message});
        EXPECT_EQ(shownRows(*t), before);
        // Switches the block off again, so that its wrong value plays no part in the next case.
        block->check1()->setChecked(false);
    }
}

TEST_F(FmTiskyTest, ConditionLinesNameWhatTheReportApplies)
{
    struct Case
    {
        QString code;
        // Fills in the filters after the report has been chosen, since choosing a report can
        // switch blocks on or off.
        std::function<void(reports::FMTISKY &)> set;
        QString line;
    };
    const Case cases[] = {
        {u"SOUPD"_s,
         [](reports::FMTISKY &) {},
         u"Podmínka pro vybraná data: Sklad: VŠE & Obd.: VŠE & Dat.: VŠE & Pohyb: VŠE"_s},
        // The balances always apply their periods.
        {u"BILS"_s,
         [](reports::FMTISKY &t) {
             // The block is not checked here, because choosing a balance has already switched it
             // on; the other reports below check theirs first.
             t.obd->box1()->setText(u"2010/11"_s);
             t.obd->box2()->setText(u"2010/11"_s);
             t.cmbAsk->setValue(1);
         },
         u"Podmínka pro vybraná data: Sklad: Hlavní sklad & Kód zb.: VŠE & Náz.zb.: VŠE & "
         "Obd.: 2010/11 - 2010/11"_s},
        // The issue reports name the group and the kind they apply.
        {u"VYDS"_s,
         [](reports::FMTISKY &t) {
             t.cmbSkup->setValue(2);
             t.cmbPoht->setValue(13);
         },
         u"Podmínka pro vybraná data: Sklad: VŠE & Skup.: Zboží & Kód zb.: VŠE & Náz.zb.: VŠE & "
         "Obd.: VŠE & Dat.: VŠE & Pohyb: Spotřeba (i výr.)"_s},
        {u"ZBO"_s,
         [](reports::FMTISKY &t) {
             t.cZbo->check1()->setChecked(true);
             t.cZbo->box1()->setText(u"0001"_s);
             t.cZbo->box2()->setText(u"0002"_s);
             t.datk->check1()->setChecked(true);
             t.datk->box1()->setText(u"15.11.2010"_s);
         },
         u"Podmínka pro vybraná data: Sklad: VŠE & Skup.: VŠE & Kód zb.: 0001 - 0002 & "
         "Náz.zb.: VŠE & K datu: 15.11.2010"_s},
        {u"INV"_s,
         [](reports::FMTISKY &t) {
             t.obdk->check1()->setChecked(true);
             t.obdk->box1()->setText(u"2010/10"_s);
         },
         u"Podmínka pro vybraná data: Sklad: VŠE & Skup.: VŠE & Kód zb.: VŠE & Náz.zb.: VŠE & "
         "Ke konci obd.: 2010/10"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        // Each case gets a new chooser, so filters of one case cannot show in the next line. That
        // works because releaseForm ends the old one below; while a chooser is open, opening it
        // again returns the same form.
        reports::FMTISKY *t = chooser();
        ASSERT_NE(t, nullptr);
        choose(*t, c.code);
        c.set(*t);
        ASSERT_TRUE(t->vyber(true));
        EXPECT_EQ(t->lblPodminka->text(), c.line);
        EXPECT_TRUE(t->releaseForm());
    }
}

TEST_F(FmTiskyTest, SortButtonsOrderTheResultBothWays)
{
    reports::FMTISKY *t = chooser();
    ASSERT_NE(t, nullptr);
    choose(*t, u"SOUPD"_s);
    ASSERT_TRUE(t->vyber(true));
    EXPECT_EQ(t->optTrid->count(), 3);
    EXPECT_EQ(t->suma(), 1800000); // receipts and issues together
    auto numbers = [&] {
        QStringList out;
        // Takes the seventh field of each row, as sections count from 0.
        for (const QString &row : shownRows(*t))
            out << row.section(u'|', 6, 6);
        return out;
    };
    EXPECT_EQ(
        numbers(),
        (QStringList{u"1001"_s, u"2001"_s, u"2002"_s, u"1002"_s, u"2003"_s, u"1003"_s, u"2004"_s}));
    // The second sort orders by this number, and the flag true means descending.
    t->setSort(2, true);
    EXPECT_EQ(
        numbers(),
        (QStringList{u"2004"_s, u"2003"_s, u"2002"_s, u"2001"_s, u"1003"_s, u"1002"_s, u"1001"_s}));
    // Equal keys keep the order they were made in, reversed when descending.
    t->setSort(3, false);
    // The two rows with equal keys stand at positions 3 and 4 of seven, counted from 0.
    EXPECT_EQ(numbers().mid(3, 2), (QStringList{u"2001"_s, u"2004"_s}));
    t->setSort(3, true);
    // Turning seven rows round moves positions 3 and 4 to 3 and 2, so the pair now starts at 2,
    // with 2004 first.
    EXPECT_EQ(numbers().mid(2, 2), (QStringList{u"2004"_s, u"2001"_s}));
    // The grid shows the result with its captions and amounts.
    EXPECT_EQ(t->grid->model()->rowCount(), 7);
    EXPECT_EQ(t->grid->headerCaption(0), u"ID"_s);
}

// One report can print through several layouts: the sort and the item switch pick among them, as
// VYDS does with RVYDS1, RVYDS2, RVYDS1p and RVYDS2p. The kind is 0 where none is chosen.
struct PrintCase
{
    QString code;
    int sort;
    bool polozky;
    int kind;
    QString layout;
    QString expected; // a figure or name of the report
};

TEST_F(FmTiskyTest, EveryLayoutPrintsTheConditionAndTheOrder)
{
    // BILR lists differences only and would have no rows to print on consistent data. Raising the
    // balance from 5,00 to 6,00 gives it the -1,000 expected below.
    exec(u"UPDATE STAV SET mnozst = 60000 WHERE id_ask = 2 AND id_cenik = 3"_s); // for BILR
    const PrintCase cases[] = {
        {u"CSTAV"_s, 1, false, 0, u"Rstav1"_s, u"Hlavní sklad"_s},
        {u"ZBO"_s, 2, false, 0, u"Rstav2"_s, u"Hřebík"_s},
        {u"SKL_ZBO"_s, 2, false, 0, u"Rstav3"_s, u"Sklad: Prodejna"_s},
        {u"SKL_ZBO"_s, 3, false, 0, u"Rstav4"_s, u"0003 Hřebík (kg)"_s},
        {u"BILC"_s, 1, false, 0, u"RBILANC1"_s, u"Konečný stav"_s},
        {u"BILS"_s, 1, false, 0, u"RBILANC1"_s, u"Sklad: Prodejna"_s},
        {u"BILS"_s, 2, false, 0, u"RBILANC3"_s, u"Příjem Nákup od cizích"_s},
        {u"BILZ"_s, 1, false, 0, u"RBILANC2"_s, u"Matice"_s},
        {u"BILR"_s, 1, false, 0, u"RBILANC2"_s, u"-1,000"_s},
        {u"BILU"_s, 2, false, 0, u"RBILANCU"_s, u"Účet: 132100 Zboží"_s},
        {u"INV"_s, 1, false, 0, u"Rinvent1"_s, u"Stav ke dni: "_s},
        {u"POH"_s, 1, false, 1002, u"Rpoh1"_s, u"Pohyb: VÝDAJE"_s},
        {u"SOUPD"_s, 1, false, 0, u"RSOUPD1"_s, u"Pohyb: Pohyb: VŠE"_s},
        {u"VYDS"_s, 1, false, 0, u"RVYDS1"_s, u"Sklad: Prodejna"_s},
        {u"VYDS"_s, 2, false, 0, u"RVYDS2"_s, u"Středisko: DIL Dílna"_s},
        {u"VYDS"_s, 1, true, 0, u"RVYDS1p"_s, u"Doprava"_s},
        {u"VYDS"_s, 2, true, 0, u"RVYDS2p"_s, u"Matice"_s},
        {u"VYDZ"_s, 1, false, 0, u"RVYDZ1"_s, u"bez zakázky"_s},
        {u"VYDZ"_s, 2, false, 0, u"RVYDZ2"_s, u"Zakázka: Z7 Oprava"_s},
        {u"VYDZ"_s, 1, true, 0, u"RVYDZ1p"_s, u"Šroub"_s},
        {u"VYDZ"_s, 2, true, 0, u"RVYDZ2p"_s, u"Doprava"_s},
    };
    QTemporaryDir out;
    // The layouts are loaded from the source tree, so this test covers the layout files themselves
    // as well as the code.
    const platform::ReportLibrary library({QStringLiteral(TAVRO_SOURCE_DIR) + u"/layouts"_s});
    reports::FMTISKY *t = chooser();
    ASSERT_NE(t, nullptr);
    for (const PrintCase &c : cases) {
        SCOPED_TRACE((c.layout + u' ' + c.code).toStdString());
        choose(*t, c.code);
        if (c.code.startsWith(u"BIL"_s))
            periods(*t, u"2010/10"_s, u"2010/12"_s);
        // Set for each case, also to 0, so that the kind chosen for POH does not stay on for the
        // reports after it.
        t->cmbPoht->setValue(c.kind);
        t->chkPolozky->setChecked(c.polozky);
        ASSERT_TRUE(t->vyber(true));
        // Sorting works on the result, so it follows vyber. It also decides the layout: SKL_ZBO
        // prints Rstav3 with sort 2 and Rstav4 with sort 3.
        t->setSort(c.sort, false);
        QString printedLayout;
        // Cases that share a layout, such as BILZ and BILR, write to the same file; each reads its
        // text before the next one starts.
        const QString pdf = out.filePath(c.layout + u".pdf"_s);
        // Stands in for the printer and takes the data through loading, paginating and writing a
        // PDF. A fatal assertion in here leaves only the lambda, and the checks after tisk still
        // run.
        t->printer = [&](const QString &name, const platform::ReportData &data) {
            // Kept before anything can fail, so that the name check below works even when the
            // layout does not load.
            printedLayout = name;
            auto parsed = library.load(name);
            ASSERT_TRUE(parsed.ok()) << parsed.error().text.toStdString();
            auto doc = platform::ReportPaginator::paginate(parsed.value(), data);
            ASSERT_TRUE(doc.ok()) << doc.error().text.toStdString();
            ASSERT_TRUE(platform::ReportPdfWriter::write(doc.value(), pdf).ok());
        };
        t->tisk();
        EXPECT_EQ(printedLayout, c.layout);
        // Line breaks and spacing in text taken from a PDF depend on the page, so runs of white
        // space are reduced to single blanks here and in the expected strings.
        const QString text = testsupport::pdfText(pdf).simplified();
        // Sorts count from 1 and trideni from 0, so sort 2 takes its caption from trideni[1].
        const QString order = u"Třídění: "_s + t->result().trideni[std::size_t(c.sort - 1)].caption
                              + u" vzestupně"_s;
        for (const QString &expected :
             {t->conditions().printed(), order, u"Kovo Brno"_s, c.expected})
            EXPECT_TRUE(text.contains(expected.simplified())) << expected.toStdString() << "\n"
                                                              << text.toStdString();
    }
}

TEST_F(FmTiskyTest, ExportWritesTheShownColumns)
{
    reports::FMTISKY *t = chooser();
    ASSERT_NE(t, nullptr);
    QTemporaryDir out;
    const QString file = out.filePath(u"stav.csv"_s);
    // Answers the question for a file name, so no dialog opens.
    t->grid->askExportFile = [file](QWidget *) { return file; };
    // No request was made before this, so the export has to build the result itself.
    t->exportResult();
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly))
        << m_messages.boxTexts().join(u'\n').toStdString() << waits().join(u'\n').toStdString();
    const QString text = QString::fromLocal8Bit(csv.readAll());
    // The captions name the columns; the export leaves the chooser's result as it was.
    EXPECT_EQ(text.split(u'\n', Qt::SkipEmptyParts).first().trimmed(),
              u"Sklad,Název_skladu,Počet,Částka"_s);
    // Text is quoted and numbers are not; the amount is written with a decimal point and four
    // places, so 22,50 reads 22.5000.
    EXPECT_TRUE(text.contains(u"\"PRO\",\"Prodejna\",2,22.5000"_s)) << text.toStdString();
    EXPECT_EQ(shownRows(*t).size(), 2);
}

TEST_F(FmTiskyTest, StockStatusOpensItsOwnWindowsUnderTheReportsRight)
{
    // Checks that an opener is set before the lines below call it.
    ASSERT_TRUE(documents::FMSTAV::reportChooser());
    // The count is compared afterwards to show that these windows do not enter the manager's list
    // of titles.
    const int before = int(m_manager->titles().size());
    documents::FMSTAV::reportChooser()();
    documents::FMSTAV::reportChooser()();
    int own = 0;
    // The search finds choosers of both sorts, so the window title tells those opened from the
    // stock status apart.
    for (QObject *o : m_main->findChildren<reports::FMTISKY *>())
        own += qobject_cast<reports::FMTISKY *>(o)->windowTitle() == u"Tisky ze skladu"_s;
    EXPECT_EQ(own, 2);
    EXPECT_EQ(int(m_manager->titles().size()), before);
    // The registry brings an open chooser forward instead of a second one.
    reports::FMTISKY *first = chooser();
    EXPECT_EQ(chooser(), first);

    // With this value for the right the opener must refuse, and the message about access must be
    // the only box.
    m_rights[reports::FMTISKY::Right] = 1;
    m_messages.clear();
    documents::FMSTAV::reportChooser()();
    EXPECT_EQ(boxes(), QStringList{u"Nemáte právo přístupu."_s});
}

} // namespace
} // namespace reportstest
