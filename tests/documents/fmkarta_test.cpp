// The stock card: its lines and balances, the warehouse and kind filters, the current line,
// the way to the document, the card print and its interval dialog.
#include "common/pdftools.h"
#include "support/stockfixture.h"

#include <documents/fmkarta.h>
#include <documents/fmvyb_dat.h>
#include <platform/cursor.h>
#include <platform/reportlibrary.h>
#include <platform/reportpaginator.h>
#include <platform/reportpdfwriter.h>
#include <shell/listgrid.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/controls/vxdatum.h>

#include <QBrush>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace documentstest {
namespace {

// SetUp writes one small history of item 1 that the tests share: five lines in two warehouses.
// Their expected numbers, balances and row counts are worked out from it, so a changed or added
// line alters results in nearly every test here.
class FmKartaTest : public StockFixture
{
protected:
    void SetUp() override
    {
        // The base prepares the database that the inserts below need. Its fatal failure has to be
        // passed on, or the setup would carry on without it.
        ASSERT_NO_FATAL_FAILURE(StockFixture::SetUp());
        addWarehouse(1, u"HL"_s, u"Hlavní sklad"_s);
        addWarehouse(2, u"PRO"_s, u"Prodejna"_s);
        addItem(1, u"0001"_s, u"Šroub"_s);
        exec(u"INSERT INTO STR (id, nazev) VALUES (4, 'Dílna')"_s);
        // receipt 10 for 25 in warehouse 1 (period 2010/10)
        const qint64 d1 = addDocument(1, 1, 1001, u"2010-10-05"_s, 201010);
        // After the ids come the quantity and amount in stock before the movement, then those of
        // the movement itself, in ten-thousandths: 100000 is 10 pieces and 250000 is 25.
        addLine(d1, 1, 0, 0, 100000, 250000);
        // transfer of 4 from warehouse 1 to 2: the issue half and the receipt half
        const qint64 d2 = addDocument(12, 1, 2001, u"2010-11-02"_s, 201011, 2);
        // Warehouse 1 held 10 pieces for 25 and gives away 4 for 10, which leaves 6 for 15. The
        // receiving half below starts from an empty warehouse 2 and ends at 4 for 10.
        addLine(d2, 1, 100000, 250000, 40000, 100000);
        const qint64 d3 = addDocument(2, 2, 1002, u"2010-11-02"_s, 201011, 1);
        addLine(d3, 1, 0, 0, 40000, 100000);
        // consumption of the whole rest of warehouse 1 by a cost centre
        const qint64 d4 = addDocument(13, 1, 2002, u"2010-11-20"_s, 201011);
        // The cost centre is written separately, since the call above does not pass one; it
        // becomes the counterparty of this line.
        exec(u"UPDATE POHYB SET id_str = 4 WHERE id = ?"_s, {d4});
        addLine(d4, 1, 60000, 150000, 60000, 150000);
        // a line with no quantity
        const qint64 d5 = addDocument(4, 2, 1003, u"2010-11-25"_s, 201011);
        // Warehouse 2 keeps its 4 pieces for 10. The line is there for the price, which cannot be
        // found by dividing when the quantity is zero.
        addLine(d5, 1, 40000, 100000, 0, 0);
    }

    // The caption is the same for every item and only the id chooses the card. Warehouse 0 stands
    // for all of them. The result is null when nothing opened or the form is of another class.
    documents::FMKARTA *openCard(qint64 idCenik, int idAsk)
    {
        return qobject_cast<documents::FMKARTA *>(open(u"FMKARTA"_s, u"0001"_s, idCenik, idAsk));
    }

    static QStringList column(documents::FMKARTA *card, const QString &field)
    {
        QStringList values;
        auto *grid = card->grid;
        int c = 0;
        // Columns are found by field name, so the tests do not depend on their order. For an
        // unknown field the search stops at the column count, one past the last column.
        while (c < int(grid->columns().size()) && grid->columns()[std::size_t(c)].field != field)
            ++c;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            values << grid->model()->index(r, c).data().toString().trimmed();
        return values;
    }
};

TEST_F(FmKartaTest, LinesShowTheStoredBalancesOfTheirWarehouse)
{
    documents::FMKARTA *card = openCard(1, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->windowTitle(), u"Skladová karta položky č. 0001(1)"_s);
    EXPECT_EQ(column(card, u"cislo"_s),
              (QStringList{u"1001"_s, u"2001"_s, u"1002"_s, u"2002"_s, u"1003"_s}));
    EXPECT_EQ(column(card, u"ask_naz"_s),
              (QStringList{u"HL"_s, u"HL"_s, u"PRO"_s, u"HL"_s, u"PRO"_s}));
    // Each balance is the stored state of the line's own warehouse with the movement applied, not
    // a running total down the card: 2001 shows 10 - 4 = 6, and 1002 below it 0 + 4 = 4 for the
    // other warehouse.
    EXPECT_EQ(column(card, u"kmnozst"_s),
              (QStringList{u"10,000"_s, u"6,000"_s, u"4,000"_s, u"0,000"_s, u"4,000"_s}));
    EXPECT_EQ(column(card, u"kcastka"_s),
              (QStringList{u"25,000"_s, u"15,000"_s, u"10,000"_s, u"0,000"_s, u"10,000"_s}));
    // Amount divided by quantity: 25 / 10, 10 / 4 and 15 / 6 give 2,500 each. The line without a
    // quantity shows 0,000.
    EXPECT_EQ(column(card, u"cena"_s),
              (QStringList{u"2,500"_s, u"2,500"_s, u"2,500"_s, u"2,500"_s, u"0,000"_s}));
    // The counterparty by kind: the other warehouse of a transfer, the cost centre else.
    EXPECT_EQ(column(card, u"part_naz"_s),
              (QStringList{QString(), u"Prodejna"_s, u"Hlavní sklad"_s, u"Dílna"_s, QString()}));
    EXPECT_EQ(column(card, u"datum"_s).value(0), u"05.10.2010"_s);
    // Receipts green, issues red.
    const auto colour = [&](int row) {
        return card->grid->model()->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(colour(0), QColor(242, 255, 242));
    EXPECT_EQ(colour(1), QColor(255, 242, 242));
}

TEST_F(FmKartaTest, WarehouseAndKindFiltersChooseTheLines)
{
    struct Case
    {
        int idAsk; // of the opening
        int druh;  // the kind filter afterwards, -1 none
        QStringList numbers;
    };
    // A kind filter takes the place of the warehouse chosen at opening. A card opened for
    // warehouse 1 and set to 1001 shows 1002 and 1003 as well, which belong to warehouse 2. Kind 5
    // matches no line and leaves the card empty.
    const Case cases[] = {
        {1, -1, {u"1001"_s, u"2001"_s, u"2002"_s}},
        {2, -1, {u"1002"_s, u"1003"_s}},
        {2, 0, {u"1001"_s, u"2001"_s, u"1002"_s, u"2002"_s, u"1003"_s}}, // "VŠE": every warehouse
        {1, 1001, {u"1001"_s, u"1002"_s, u"1003"_s}},
        {0, 1002, {u"2001"_s, u"2002"_s}},
        {0, 12, {u"2001"_s}},
        {0, 5, {}},
    };
    for (const Case &c : cases) {
        documents::FMKARTA *card = openCard(1, c.idAsk);
        ASSERT_NE(card, nullptr);
        if (c.druh >= 0) {
            ASSERT_TRUE(card->cmbDruh->setValue(c.druh));
            card->nastavDruh(c.druh);
        }
        EXPECT_EQ(column(card, u"cislo"_s), c.numbers) << c.idAsk << " " << c.druh;
        // The next case needs a card opened anew with its own warehouse, so this one is closed
        // first.
        card->releaseForm();
    }
}

TEST_F(FmKartaTest, TheFirstLineOfTheOpenPeriodIsCurrentAndOpensItsDocument)
{
    struct Case
    {
        int obdobi;
        int idAsk;
        QString opened; // the number asked for, empty when nothing opens
        int smer;
    };
    // The same period gives different lines by warehouse: in November the whole card starts at
    // 2001, an issue with direction 2, but the card of warehouse 2 at 1002, a receipt with
    // direction 1.
    const Case cases[] = {
        {201011, 0, u"2001"_s, 2},
        {201011, 2, u"1002"_s, 1},
        {201010, 0, u"1001"_s, 1},
        {201012, 0, QString(), 0}, // no line in the open period
    };
    for (const Case &c : cases) {
        // Changed before the card is opened, because the current line is expected to be settled by
        // the time the button is clicked.
        exec(u"UPDATE NAST SET obdobi = ?"_s, {c.obdobi});
        m_opened.clear();
        documents::FMKARTA *card = openCard(1, c.idAsk);
        ASSERT_NE(card, nullptr);
        card->cmdOtevrit->click();
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(m_opened.isEmpty()) << c.obdobi;
        } else {
            ASSERT_EQ(m_opened.size(), 1) << c.obdobi;
            // m_opened notes what was asked for: the caption carries the number of the document
            // and par1 its direction.
            EXPECT_EQ(m_opened[0].caption, c.opened);
            EXPECT_EQ(m_opened[0].par1, c.smer);
        }
        card->releaseForm();
    }
}

TEST_F(FmKartaTest, CopyPrintsTheCurrentLinesDocumentOrSaysItIsMissing)
{
    struct Case
    {
        int obdobi;
        QString layout;  // printed, empty: nothing
        QString message; // the box shown, empty: none
    };
    // The period steers the print through the current line: October stands on receipt 1001,
    // November on issue 2001. In December there is no current line, so the id is 0 and the message
    // names it.
    const Case cases[] = {
        {201010, u"RPRIJ"_s, QString()},
        {201011, u"RVYDEJ"_s, QString()},
        {201012,
         QString(),
         u"Třída DOKLAD.NACTI: doklad ID = 0 nebyl nalezen v seznamu dokladů."_s},
    };
    for (const Case &c : cases) {
        exec(u"UPDATE NAST SET obdobi = ?"_s, {c.obdobi});
        m_messages.clear();
        documents::FMKARTA *card = openCard(1, 0);
        ASSERT_NE(card, nullptr);
        QString printed;
        // A separate hook from `printer`, which serves the print of the card itself; this one
        // takes the copy of a document.
        card->documentPrinter
            = [&](const QString &layout, const platform::ReportData &) { printed = layout; };
        card->opis();
        EXPECT_EQ(printed, c.layout) << c.obdobi;
        // value(0) gives an empty text when no box was shown, so one comparison covers both the
        // expected message and the expected silence.
        EXPECT_EQ(m_messages.boxTexts().value(0), c.message) << c.obdobi;
        card->releaseForm();
    }
}

TEST_F(FmKartaTest, EnterOpensTheDocumentOnlyFromTheSearchColumns)
{
    documents::FMKARTA *card = openCard(1, 0);
    ASSERT_NE(card, nullptr);
    card->grid->setFocus();
    // Columns 0 and 4 open the document, 5 and 12 do not, which puts the limit between 4 and 5.
    for (int c : {0, 4, 5, 12}) {
        m_opened.clear();
        // Enter acts on the current cell, so the column is set on row 0 before the key is sent.
        card->grid->setCurrentIndex(card->grid->model()->index(0, c));
        QTest::keyClick(card->grid, Qt::Key_Return);
        EXPECT_EQ(m_opened.size(), c < 5 ? 1 : 0) << "column " << c;
    }
}

TEST_F(FmKartaTest, AnItemWithoutMovementsOpensAnEmptyCard)
{
    addItem(2, u"0002"_s, u"Matice"_s);
    documents::FMKARTA *card = openCard(2, 0);
    ASSERT_NE(card, nullptr);
    // The card has to open even without lines, and its button then does nothing, as there is no
    // current line to take a document from.
    EXPECT_EQ(card->grid->model()->rowCount(), 0);
    card->cmdOtevrit->click();
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(FmKartaTest, CardPrintTakesEveryLineOfTheInterval)
{
    struct Case
    {
        const char *from, *to;
        QString dotaz;
        int idAsk;
        int rows; // -1: nothing printed
    };
    // The first interval holds 2001, 1002 and 2002 but not 1003 of 25 November, hence 3 rows,
    // although the card was opened for warehouse 1. "A" confirms the print and "N" gives it up. A
    // count of 0 means that the printer ran without rows, which differs from not running.
    const Case cases[] = {
        {"2010-11-01", "2010-11-20", u"A"_s, 1, 3}, // both warehouses, whatever the card shows
        {"2010-10-05", "2010-10-05", u"A"_s, 0, 1}, // both ends included
        {"2010-12-01", "2010-10-01", u"A"_s, 0, 0}, // first after last: an empty print
        {"2010-10-01", "2010-12-31", u"N"_s, 0, -1},
    };
    for (const Case &c : cases) {
        documents::FMKARTA *card = openCard(1, c.idAsk);
        ASSERT_NE(card, nullptr);
        // Answers in place of the dialog. It first checks the interval offered, the last 90 days
        // up to today, and then overwrites the three references as the dialog would.
        card->askDates = [&](platform::Date &from, platform::Date &to, QString &dotaz) {
            EXPECT_EQ(to, platform::Date::today());
            EXPECT_EQ(from, platform::Date::today().addDays(-90));
            from = platform::Date::fromIso(QString::fromLatin1(c.from)).value();
            to = platform::Date::fromIso(QString::fromLatin1(c.to)).value();
            dotaz = c.dotaz;
        };
        int printed = -1;
        QString layout, name;
        card->printer = [&](const QString &l, const platform::ReportData &data) {
            layout = l;
            name = data.variables.value(u"TX_NAZEV"_s).toText();
            // Counted while the print is running, because the cursor cTISK is closed once
            // tiskKarty() returns.
            printed = int(card->session().cursor(u"cTISK"_s)->count());
        };
        card->tiskKarty();
        EXPECT_EQ(printed, c.rows) << c.from << " " << c.to;
        if (c.rows >= 0) {
            EXPECT_EQ(layout, u"rkarta1"_s);
            EXPECT_EQ(name, u"Šroub"_s);
        }
        // Holds for a cancelled print too: the working cursor must not stay open in the session.
        EXPECT_FALSE(card->session().isOpen(u"cTISK"_s));
        card->releaseForm();
    }
}

TEST_F(FmKartaTest, CardLayoutPrintsTheLinesToPdf)
{
    exec(u"UPDATE FIRMA SET nazev1 = 'Železářství Novák'"_s);
    exec(u"DELETE FROM CENIK WHERE id = 1"_s); // a missing item prints its id
    documents::FMKARTA *card = openCard(1, 0);
    ASSERT_NE(card, nullptr);
    // The interval spans the whole history, which gives the "Počet řádků: 5" looked for below.
    card->askDates = [](platform::Date &from, platform::Date &to, QString &dotaz) {
        from = platform::Date::fromIso(u"2010-10-01"_s).value();
        to = platform::Date::fromIso(u"2010-11-30"_s).value();
        dotaz = u"A"_s;
    };
    // The folder and the PDF in it are removed when the test ends, so a copy to keep has to be
    // made before that.
    QTemporaryDir out;
    const QString pdf = out.filePath(u"karta.pdf"_s);
    card->printer = [&](const QString &name, const platform::ReportData &data) {
        const QString failed = testsupport::printToPdf(
            QStringLiteral(TAVRO_SOURCE_DIR) + u"/layouts"_s, name, data, pdf);
        // This ASSERT leaves just the closure. The test goes on after a failed print, and the text
        // search below fails as well.
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    };
    card->tiskKarty();
    const QString text = testsupport::pdfText(pdf);
    for (const QString &expected : {u"SKLADOVÁ KARTA"_s,
                                    u"Železářství Novák"_s,
                                    u"??? ID: 1"_s,
                                    u"Období: 01.10.2010 - 30.11.2010"_s,
                                    u"Konečné mn."_s,
                                    u"05.10.2010"_s,
                                    u"Prodejna"_s,
                                    u"Dílna"_s,
                                    u"Počet řádků: 5"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    if (qEnvironmentVariableIsSet("TAVRO_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("TAVRO_KEEP_PDF"));
}

TEST_F(FmKartaTest, DateDialogGivesTheDatesOnlyWhenChosen)
{
    platform::DataSession &session = *m_admin;
    for (bool choose : {true, false}) {
        platform::Date from = platform::Date::fromIso(u"2010-01-01"_s).value();
        platform::Date to = platform::Date::fromIso(u"2010-03-31"_s).value();
        QString dotaz = u"N"_s;
        // The dialog keeps references to the three variables and writes them back when a choice is
        // confirmed, so they have to outlive it. It is never executed here; its buttons are
        // clicked directly, without a waiting event loop.
        documents::FMVYB_DAT dialog(session, nullptr, from, to, dotaz);
        EXPECT_EQ(dialog.windowTitle(), u"Vývěr pro tisk"_s);
        EXPECT_EQ(dialog.txtDat1->text(), u"01.01.2010"_s);
        // The field is changed in both rounds, so the cancelled one proves that an edited date is
        // dropped. The second date is left alone and stays 31 March either way.
        dialog.txtDat1->setDate(platform::Date::fromIso(u"2010-05-01"_s).value());
        (choose ? dialog.cmdVybrat : dialog.cmdKonec)->click();
        EXPECT_EQ(dotaz, choose ? u"A"_s : u"N"_s);
        EXPECT_EQ(from.toIso(), choose ? u"2010-05-01"_s : u"2010-01-01"_s);
        EXPECT_EQ(to.toIso(), u"2010-03-31"_s);
    }
    // A day that does not exist keeps the dialog open and the dates as they were.
    platform::Date from = platform::Date::fromIso(u"2010-01-01"_s).value();
    platform::Date to = from;
    QString dotaz = u"N"_s;
    documents::FMVYB_DAT dialog(session, nullptr, from, to, dotaz);
    // 31 February can be typed but is no date. Confirming it shows the message, and neither `to`
    // nor the answer "N" is touched.
    dialog.txtDat2->setText(u"31.02.2010"_s);
    dialog.cmdVybrat->click();
    EXPECT_EQ(m_messages.boxTexts().value(0), u"Chybně zadané datum."_s);
    EXPECT_EQ(dotaz, u"N"_s);
    EXPECT_EQ(to.toIso(), u"2010-01-01"_s);
    // An accepted QDialog would give 1 here.
    EXPECT_EQ(dialog.result(), 0);
}

} // namespace
} // namespace documentstest

namespace documentstest {
namespace {

// Pictures of the stock screens for people to look at: run with TAVRO_SCREENSHOTS set to a
// folder.
TEST_F(FmKartaTest, Screenshots)
{
    // The folder has to exist already, since saving a picture does not create one.
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "TAVRO_SCREENSHOTS not set";
    // The balances are entered by hand to agree with the last lines of the card: nothing left in
    // warehouse 1, and 4 pieces for 10 in warehouse 2.
    addBalance(1, 1, 0, 0);
    addBalance(2, 1, 40000, 100000);
    vx::FrmParent *stav = open(u"FMSTAV"_s);
    ASSERT_NE(stav, nullptr);
    EXPECT_TRUE(stav->grab().save(folder + u"/fmstav.png"_s));
    documents::FMKARTA *card = openCard(1, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->grab().save(folder + u"/fmkarta.png"_s));
}

} // namespace
} // namespace documentstest
