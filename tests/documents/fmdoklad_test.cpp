/*
 * Drives the entry form for receipts and issues as a user would: choose kind and warehouses, pick
 * an item, type price and quantity, confirm the line, save. The fixture supplies items and
 * balances and small helpers for these steps, and tables of cases run them for each direction and
 * kind. Results are read from three places: the form's boxes, the recorded message boxes and the
 * database. Hooks on the form stand in for the printer, the input box and another workstation, so
 * a save needs no outside help.
 */
#include "support/dokladyfixture.h"

#include <documents/fmdoklad.h>
#include <model/doklad.h>
#include <platform/currency.h>
#include <platform/cursor.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <shell/cntafm.h>
#include <shell/cntcenik.h>
#include <shell/frmadmin.h>
#include <shell/tlbhlavni.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/controls/vxdatum.h>
#include <vx_class/controls/vxpageframe.h>
#include <vx_class/grid/vxgrid.h>

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using documents::FmDoklad;

namespace {

// A balance of 12 pieces is stored as 12 * U = 120000; fractions are written out, so 17.5 is
// 175000.
constexpr qint64 U = 10000; // units of a stored Y value

// Opens the form through the registry over a small stock whose averages are easy to follow: screws
// 25 / 10 = 2.5 in warehouse 1, nuts 8 / 4 = 2 in warehouse 2. Neither item has a balance in the
// other warehouse, which the cases without stock rely on.
class FmDokladTest : public doctest::DokladyFixture
{
protected:
    void SetUp() override
    {
        DokladyFixture::SetUp();
        // A fatal failure in the base SetUp() returns to here without ending this function, and
        // there may be no session to work with.
        if (HasFatalFailure())
            return;
        exec(u"INSERT INTO CENIK (id, kod, nazev, jm, nesklad) VALUES "
             "(10, '1001', 'Šroub', 'ks', 0), (11, '1002', 'Matice', 'ks', 0), "
             "(12, '1003', 'Doprava', 'km', 1)"_s);
        // Warehouse 1: 10 screws worth 25; warehouse 2: 4 nuts worth 8; the non-stock item has
        // an empty balance so that an issue offers it.
        exec(u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES "
             "(1, 10, ?, ?), (2, 11, ?, ?), (1, 12, 0, 0)"_s,
             {10 * U, 25 * U, 4 * U, 8 * U});
        FmDoklad::registerIn(*m_registry);
    }

    FmDoklad *open(int smer)
    {
        // Id 0 asks for a new document. The result is null when the form refuses to open, which
        // the tests of rights rely on.
        return qobject_cast<FmDoklad *>(m_registry->open(u"FMDOKLAD"_s, {}, 0, smer));
    }

    // Setting the text does not search by itself, so the search by code is called as the second
    // step.
    static void pick(FmDoklad &form, const char *kod)
    {
        form.cenik()->kod()->setText(QString::fromUtf8(kod));
        form.cenik()->hledej(u"KOD"_s);
    }

    // Takes Czech notation and fills the box in ten-thousandths. The recalculation is left to a
    // call of valid(), so several boxes can be filled before one of them is left.
    static void type(vx::MaskBox *box, const char *czech)
    {
        box->setNumber(platform::Currency::parse(QString::fromUtf8(czech)).value().units(), 4);
    }

    /// Picks the item, types the price (receipts) and the quantity, leaves it and confirms.
    static void
    enterLine(FmDoklad &form, const char *kod, const char *mnozst, const char *cena = "")
    {
        pick(form, kod);
        // An empty price keeps the one offered from the stock. The price goes in before the
        // quantity, because leaving the quantity box works out the amount from both.
        if (*cena)
            type(form.cena(), cena);
        type(form.mnozst(), mnozst);
        form.valid(u"MNOZST"_s);
        form.potvrdit();
    }

    // The mask pads its text with blanks, which are cut off before comparing.
    static QString shown(vx::MaskBox *box) { return box->text().trimmed(); }

    // Returns -1 when there is no row, so a missing balance cannot pass for an empty one.
    // Quantities and amounts come back in units of U.
    qint64 scalar(const QString &sql)
    {
        platform::Query q = m_admin->query(sql);
        EXPECT_TRUE(q.exec(QVariantList{}).ok());
        auto row = q.next();
        return row.ok() && row.value() ? q.value(0).toLongLong() : -1;
    }

    // The ASSERTs end this helper and not the calling test, which goes on with the failure
    // recorded.
    void setKind(FmDoklad &form, int druh, int idAsk = 1, int idAskp = 0)
    {
        ASSERT_TRUE(form.druhBox()->setValue(druh));
        ASSERT_TRUE(form.askBox()->setValue(idAsk));
        // 0 leaves the second warehouse unchosen; the transfer kinds 2 and 12 need it.
        if (idAskp) {
            ASSERT_TRUE(form.askpBox()->setValue(idAskp));
        }
        // Called last, so that the form is set up for the kind with its warehouses already chosen.
        form.nastavForm(druh);
    }
};

// ---- layout by direction

struct LayoutCase
{
    // Becomes the last part of the test's name through the generator in the instantiation, so it
    // has to be unique and made of letters and digits.
    const char *name;
    int smer;
    const char *title, *datum, *druh, *ask, *askp, *afm;
    // Values behind the first and last entries of the kind box, so a missing or misplaced end of
    // the list is noticed.
    int firstKind, lastKind;
};

// TEST_P needs a class that has both the fixture's set-up and the parameter; the same pairing is
// used for the other case tables below.
class FmDokladLayout : public FmDokladTest, public ::testing::WithParamInterface<LayoutCase>
{};

TEST_P(FmDokladLayout, LabelsKindsAndMasksFollowTheDirection)
{
    const LayoutCase &c = GetParam();
    FmDoklad *form = open(c.smer);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(form->label(u"lbl_datum"_s)->text(), QString::fromUtf8(c.datum));
    EXPECT_EQ(form->label(u"lbl_druh"_s)->text(), QString::fromUtf8(c.druh));
    EXPECT_EQ(form->label(u"lbl_ask"_s)->text(), QString::fromUtf8(c.ask));
    EXPECT_EQ(form->label(u"lbl_askp"_s)->text(), QString::fromUtf8(c.askp));
    EXPECT_EQ(form->label(u"lbl_afm"_s)->text(), QString::fromUtf8(c.afm));
    EXPECT_EQ(form->druhBox()->itemData(0).toInt(), c.firstKind);
    EXPECT_EQ(form->druhBox()->itemData(form->druhBox()->count() - 1).toInt(), c.lastKind);
    // The masks set how many places the boxes show: two for quantity and amount, three for the
    // price. That is why later cases expect "2,500" beside "10,00".
    EXPECT_EQ(form->mnozst()->mask(), u"999 999.99"_s);
    EXPECT_EQ(form->cena()->mask(), u"999 999.999"_s);
    EXPECT_EQ(form->castka()->mask(), u"9 999 999.99"_s);
    EXPECT_EQ(form->pages()->tabText(0), u"Hlavička dokladu"_s);
    EXPECT_EQ(form->pages()->tabText(1), u"Položky dokladu"_s);
    EXPECT_EQ(form->button(u"cmd_ulozit"_s)->text(), u" uložit"_s);
    EXPECT_EQ(form->button(u"cmd_potvrdit"_s)->toolTip(), u"Uloží zadanou položku na doklad"_s);
    // The default kind's counterparty is a partner: only the partner block shows.
    EXPECT_FALSE(form->afm()->isHidden());
    // isHidden() reads the widget's own flag, so the check holds even for a page that is not in
    // front.
    EXPECT_TRUE(form->askpBox()->isHidden());
    EXPECT_TRUE(form->strBox()->isHidden());
    // A new document shows 0, as its number is given at saving.
    EXPECT_EQ(shown(form->cislo()), u"0"_s);
}

// The two warehouse labels change places between the directions: the box of the document's own
// warehouse names the recipient on a receipt and the issuer on an issue.
INSTANTIATE_TEST_SUITE_P(Directions,
                         FmDokladLayout,
                         ::testing::Values(LayoutCase{"Receipt",
                                                      1,
                                                      "Nová příjemka",
                                                      "Datum příjmu:",
                                                      "Druh příjmu:",
                                                      "Sklad - příjemce:",
                                                      "Sklad - výdejce:",
                                                      "Dodavatel:",
                                                      1,
                                                      6},
                                           LayoutCase{"Issue",
                                                      2,
                                                      "Nová výdejka",
                                                      "Datum výdeje:",
                                                      "Druh výdeje:",
                                                      "Sklad - výdejce:",
                                                      "Sklad - příjemce:",
                                                      "Odběratel:",
                                                      11,
                                                      19}),
                         [](const auto &info) { return std::string(info.param.name); });

// Checks which block each kind shows and whose stock counts. A transfer received into warehouse 1
// draws on warehouse 2, so that is the stock to test; the cost centre kind 3 goes back to
// warehouse 1 and hides the second warehouse again.
TEST_F(FmDokladTest, KindShowsItsCounterpartyAndStockWarehouse)
{
    FmDoklad *form = open(1);
    ASSERT_NE(form, nullptr);
    setKind(*form, 2, 1, 2);
    EXPECT_FALSE(form->askpBox()->isHidden());
    EXPECT_TRUE(form->afm()->isHidden());
    EXPECT_EQ(form->skladZasob(), 2);
    setKind(*form, 3, 1);
    EXPECT_FALSE(form->strBox()->isHidden());
    EXPECT_TRUE(form->askpBox()->isHidden());
    EXPECT_EQ(form->skladZasob(), 1);
}

// ---- line arithmetic: kind x box x typed value -> boxes and message

struct ArithCase
{
    const char *name;
    int smer, druh, idAsk, idAskp;
    const char *kod;
    // An empty text means that the box is not touched, so a price offered by the item stays in
    // place.
    const char *mnozst, *cena, *castka; // typed before leaving the box ("" leaves as is)
    // Name of the box being left, as valid() expects it.
    const char *box;
    const char *wantMnozst, *wantCena, *wantCastka;
    const char *message; // "" none
    // Whether the boxes are open for typing afterwards.
    bool cenaEnabled, castkaEnabled;
};

class FmDokladArith : public FmDokladTest, public ::testing::WithParamInterface<ArithCase>
{};

// Fills the boxes without any recalculation and then leaves just one of them, so the result shows
// the rule of that box alone.
TEST_P(FmDokladArith, LeavingABoxRecalculatesTheLine)
{
    const ArithCase &c = GetParam();
    FmDoklad *form = open(c.smer);
    ASSERT_NE(form, nullptr);
    // Comes before the item is picked, because the offered price is taken from the stock of the
    // kind's warehouse.
    setKind(*form, c.druh, c.idAsk, c.idAskp);
    pick(*form, c.kod);
    if (*c.cena)
        type(form->cena(), c.cena);
    if (*c.castka)
        type(form->castka(), c.castka);
    if (*c.mnozst)
        type(form->mnozst(), c.mnozst);
    // Drops what choosing the kind and the item may have shown; the case is about leaving the box.
    m_messages.clear();
    form->valid(QString::fromUtf8(c.box));
    EXPECT_EQ(shown(form->mnozst()), QString::fromUtf8(c.wantMnozst));
    EXPECT_EQ(shown(form->cena()), QString::fromUtf8(c.wantCena));
    EXPECT_EQ(shown(form->castka()), QString::fromUtf8(c.wantCastka));
    // Joined with "|", so an empty expectation also proves that no box appeared.
    EXPECT_EQ(m_messages.boxTexts().join(u'|'), QString::fromUtf8(c.message));
    EXPECT_EQ(form->cena()->isEnabled(), c.cenaEnabled);
    // In the purchase cases the amount stays open just where the price is still 0; once there is a
    // price, the amount follows from it.
    EXPECT_EQ(form->castka()->isEnabled(), c.castkaEnabled);
}

// Worked values: 4 screws at 25 / 10 = 2.5 make 10. 3 x 1.234 = 3.702 shows as 3,70. An amount of
// 10 over 3 pieces gives the price 3,333. Nine nuts are cut to the 4 in warehouse 2, 4 x 2 = 8.
// Twelve screws are cut to 10, worth 25. Nuts issued from warehouse 1 have no balance there and
// fall to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    FmDokladArith,
    ::testing::Values(
        // A purchase takes the average price of the stock as the offered price.
        ArithCase{"PurchaseQuantity",
                  1,
                  1,
                  1,
                  0,
                  "1001",
                  "4",
                  "",
                  "",
                  "MNOZST",
                  "4,00",
                  "2,500",
                  "10,00",
                  "",
                  true,
                  false},
        ArithCase{"PurchaseNegative",
                  1,
                  1,
                  1,
                  0,
                  "1001",
                  "-3",
                  "",
                  "",
                  "MNOZST",
                  "0,00",
                  "2,500",
                  "0,00",
                  "Nelze záporné množství.",
                  true,
                  false},
        // A purchase is never capped by the balance.
        ArithCase{"PurchaseAboveStock",
                  1,
                  1,
                  1,
                  0,
                  "1001",
                  "50",
                  "",
                  "",
                  "MNOZST",
                  "50,00",
                  "2,500",
                  "125,00",
                  "",
                  true,
                  false},
        ArithCase{"PurchasePrice",
                  1,
                  5,
                  1,
                  0,
                  "1001",
                  "3",
                  "1,234",
                  "",
                  "CENA",
                  "3,00",
                  "1,234",
                  "3,70",
                  "",
                  true,
                  false},
        ArithCase{"AmountGivesPrice",
                  1,
                  5,
                  1,
                  0,
                  "1002",
                  "3",
                  "",
                  "10",
                  "CASTKA",
                  "3,00",
                  "3,333",
                  "10,00",
                  "",
                  true,
                  false},
        ArithCase{"AmountWithoutQuantity",
                  1,
                  5,
                  1,
                  0,
                  "1002",
                  "",
                  "",
                  "10",
                  "CASTKA",
                  "0,00",
                  "0,000",
                  "10,00",
                  "",
                  true,
                  true},
        // A transfer's receipt is capped by the issuing warehouse; its price is not typed.
        ArithCase{"TransferInCapped",
                  1,
                  2,
                  1,
                  2,
                  "1002",
                  "9",
                  "",
                  "",
                  "MNOZST",
                  "4,00",
                  "2,000",
                  "8,00",
                  "Upraveno množství na stav na skladě.",
                  false,
                  false},
        ArithCase{"IssueCapped",
                  2,
                  13,
                  1,
                  0,
                  "1001",
                  "12",
                  "",
                  "",
                  "MNOZST",
                  "10,00",
                  "2,500",
                  "25,00",
                  "Upraveno množství na stav na skladě.",
                  false,
                  false},
        ArithCase{"IssueWithinStock",
                  2,
                  11,
                  1,
                  0,
                  "1001",
                  "2",
                  "",
                  "",
                  "MNOZST",
                  "2,00",
                  "2,500",
                  "5,00",
                  "",
                  false,
                  false},
        ArithCase{"IssueWithoutStock",
                  2,
                  13,
                  1,
                  0,
                  "1002",
                  "2",
                  "",
                  "",
                  "MNOZST",
                  "0,00",
                  "0,000",
                  "0,00",
                  "Upraveno množství na stav na skladě.",
                  false,
                  false},
        ArithCase{"IssueNegative",
                  2,
                  12,
                  1,
                  2,
                  "1001",
                  "-1",
                  "",
                  "",
                  "MNOZST",
                  "0,00",
                  "2,500",
                  "0,00",
                  "Nelze záporné množství.",
                  false,
                  false}),
    [](const auto &info) { return std::string(info.param.name); });

// Item 1003 has a zero balance in warehouse 1, so an issue can find it; the refusal therefore
// comes from its non-stock flag and not from a failed search.
TEST_F(FmDokladTest, NonStockItemIsRefusedWhenPicked)
{
    FmDoklad *form = open(2);
    ASSERT_NE(form, nullptr);
    m_messages.clear();
    pick(*form, "1003");
    EXPECT_EQ(m_messages.boxTexts(),
              QStringList{u"Nelze přijímat nebo vydávat neskladové položky."_s});
}

// ---- confirm / add / delete

struct ConfirmCase
{
    const char *name;
    int smer, druh;
    const char *kod; // "" no item
    const char *mnozst, *cena;
    // Lines on the document after the confirm: 0 when it was refused or had nothing to add.
    int wantLines;
    const char *message;
    const char *focus; // the object name that has to get the focus; "" any
};

class FmDokladConfirm : public FmDokladTest, public ::testing::WithParamInterface<ConfirmCase>
{};

// Goes through one confirm with the recalculation done first, then compares the line count, the
// message and, where it matters, the box the user is sent back to.
TEST_P(FmDokladConfirm, ConfirmTakesTheLineOrRefusesIt)
{
    const ConfirmCase &c = GetParam();
    FmDoklad *form = open(c.smer);
    ASSERT_NE(form, nullptr);
    setKind(*form, c.druh);
    // The line boxes are on the second page, and a widget on a hidden page cannot take the focus.
    form->pages()->setCurrentIndex(1);
    if (*c.kod)
        pick(*form, c.kod);
    if (*c.cena)
        type(form->cena(), c.cena);
    type(form->mnozst(), c.mnozst);
    form->valid(u"MNOZST"_s);
    // Leaving the quantity box may have spoken already; from here on the messages belong to the
    // confirm.
    m_messages.clear();
    form->potvrdit();
    EXPECT_EQ(form->lineCount(), c.wantLines);
    EXPECT_EQ(m_messages.boxTexts().join(u'|'), QString::fromUtf8(c.message));
    if (*c.focus) {
        QWidget *focus = QApplication::focusWidget();
        // There is no focus widget at all when no window of the application is active.
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), QString::fromUtf8(c.focus));
    }
}

// The purchase without a price uses the nuts, which have no balance in warehouse 1 and so no price
// to offer. The issue needs no typed price, as the screws bring 2.5 from the stock. The missing
// item is reported even for quantity 0, so it is checked before the quantity.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    FmDokladConfirm,
    ::testing::Values(
        ConfirmCase{"PurchaseLine", 1, 1, "1001", "2", "3", 1, "", ""},
        ConfirmCase{"PurchaseWithoutPrice", 1, 5, "1002", "2", "", 0, "Zadejte cenu.", "CENA"},
        ConfirmCase{"NoItem", 1, 1, "", "2", "3", 0, "Vyberte položku z ceníku.", ""},
        ConfirmCase{"IssueNoItem", 2, 13, "", "0", "", 0, "Vyberte položku z ceníku.", ""},
        // A new line of quantity 0 is not appended.
        ConfirmCase{"IssueZeroQuantity", 2, 13, "1001", "0", "", 0, "", ""},
        ConfirmCase{"IssueLine", 2, 11, "1001", "2", "", 1, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Walks through adding, changing and deleting with the total checked after each step: 3 x 2 + 4 x
// 1.5 = 12, then 5 x 2 + 6 = 16, then 10 once the nuts are gone.
TEST_F(FmDokladTest, LinesAreAddedChangedAndDeletedWithTheTotal)
{
    FmDoklad *form = open(1);
    ASSERT_NE(form, nullptr);
    enterLine(*form, "1001", "3", "2");
    enterLine(*form, "1002", "4", "1,5");
    EXPECT_EQ(form->lineCount(), 2);
    // After a confirm at the end, the form stands on a new empty line that is not counted in
    // lineCount().
    EXPECT_TRUE(form->novyRadek());
    EXPECT_EQ(shown(form->celkem()), u"12,00"_s);
    // Back to the first line: it shows and can be changed in place.
    form->predchozi();
    // The first step back leads from the new line to the nuts, the second to the screws.
    form->predchozi();
    EXPECT_FALSE(form->novyRadek());
    EXPECT_EQ(form->cenik()->id_cenik, 10);
    EXPECT_EQ(shown(form->mnozst()), u"3,00"_s);
    type(form->mnozst(), "5");
    form->valid(u"MNOZST"_s);
    form->potvrdit();
    EXPECT_EQ(form->lineCount(), 2);
    EXPECT_EQ(shown(form->celkem()), u"16,00"_s);
    // Delete the second line (where the confirm moved to).
    EXPECT_EQ(form->cenik()->id_cenik, 11);
    form->vymazat();
    EXPECT_EQ(form->lineCount(), 1);
    // With the last line deleted, the form is back on a new line.
    EXPECT_TRUE(form->novyRadek());
    EXPECT_EQ(shown(form->celkem()), u"10,00"_s);
    // Deleting on a new line does nothing.
    form->vymazat();
    EXPECT_EQ(form->lineCount(), 1);
    // Adding has no use while the form already stands on a new line.
    EXPECT_FALSE(form->button(u"cmd_pridat"_s)->isEnabled());
}

// ---- saving

struct SaveCase
{
    const char *name;
    int smer, druh, idAsk, idAskp;
    const char *kod, *mnozst, *cena; // one line; "" none
    // In Czech order, day first; the period of the tests is 2010/11.
    const char *datum;               // "" the default date
    const char *messages;            // every box shown, "|" between
    // A transfer stores two documents, one for each warehouse.
    int documents;                   // stored in POHYB afterwards
};

class FmDokladSave : public FmDokladTest, public ::testing::WithParamInterface<SaveCase>
{};

// Compares the messages in their order, so a check that moved before or after the question would
// be noticed. Printing has to happen once for a saved document, even when a transfer stores two,
// and not at all for a refused one.
TEST_P(FmDokladSave, ChecksInOrderThenPosts)
{
    const SaveCase &c = GetParam();
    FmDoklad *form = open(c.smer);
    ASSERT_NE(form, nullptr);
    int printed = 0;
    // Replaces the real printing; it captures a local by reference, so ulozit() must not be called
    // after this test has ended.
    form->printer = [&printed](const QString &, const platform::ReportData &) { ++printed; };
    setKind(*form, c.druh, c.idAsk, c.idAskp);
    // Without an item no line is entered and the document stays empty.
    if (*c.kod) {
        enterLine(*form, c.kod, c.mnozst, c.cena);
    }
    if (*c.datum)
        form->datum()->setDate(*platform::Date::parse(QString::fromUtf8(c.datum)));
    m_messages.clear();
    // Prepared for every case; the refused ones end before the question, as their expected
    // messages show.
    m_messages.answer(platform::Answer::Yes);
    const bool saved = form->ulozit();
    EXPECT_EQ(m_messages.boxTexts().join(u'|'), QString::fromUtf8(c.messages));
    EXPECT_EQ(scalar(u"SELECT count(*) FROM POHYB"_s), c.documents);
    EXPECT_EQ(saved, c.documents > 0);
    EXPECT_EQ(printed, saved ? 1 : 0);
    if (saved) {
        // The next document is new and empty, with the kind and warehouse kept.
        EXPECT_EQ(form->doklad()->id(), 0);
        EXPECT_EQ(form->lineCount(), 0);
        EXPECT_EQ(form->druh(), c.druh);
        EXPECT_EQ(form->idAsk(), c.idAsk);
    }
}

// The case with equal warehouses has no lines either, yet the warehouses are what is reported, so
// that check comes before the one for an empty document. The transfers take 3 nuts from warehouse
// 2 or 3 screws from warehouse 1, both within the stock.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    FmDokladSave,
    ::testing::Values(
        SaveCase{"Purchase", 1, 1, 1, 0, "1001", "2", "3", "", "Uložit zadaný doklad ?", 1},
        SaveCase{"DateOutsidePeriod",
                 1,
                 1,
                 1,
                 0,
                 "1001",
                 "2",
                 "3",
                 "01.10.2010",
                 "Datum neleží v aktuálním období 2010/11.",
                 0},
        SaveCase{"SameWarehouses",
                 1,
                 2,
                 1,
                 1,
                 "",
                 "",
                 "",
                 "",
                 "Doklad výdejce a příjemce je stejný !",
                 0},
        SaveCase{
            "NoLines", 2, 13, 1, 0, "", "", "", "", "Na dokladu nejsou zadány žádné položky !", 0},
        SaveCase{"Issue", 2, 13, 1, 0, "1001", "4", "", "", "Uložit zadaný doklad ?", 1},
        SaveCase{"TransferFromReceiptWindow",
                 1,
                 2,
                 1,
                 2,
                 "1002",
                 "3",
                 "",
                 "",
                 "Uložit zadaný doklad ?",
                 2},
        SaveCase{"TransferFromIssueWindow",
                 2,
                 12,
                 1,
                 2,
                 "1001",
                 "3",
                 "",
                 "",
                 "Uložit zadaný doklad ?",
                 2}),
    [](const auto &info) { return std::string(info.param.name); });

// Each line of 6 screws passes by itself against the 10 in stock, but together they need 12. The
// refusal comes after the question, stores nothing and takes the user to the lines page with the
// item in question loaded.
TEST_F(FmDokladTest, StockTestSumsTheLinesOfOneItem)
{
    FmDoklad *form = open(2);
    ASSERT_NE(form, nullptr);
    setKind(*form, 13);
    for (int i = 0; i < 2; ++i) {
        enterLine(*form, "1001", "6");
    }
    ASSERT_EQ(form->lineCount(), 2);
    m_messages.clear();
    m_messages.answer(platform::Answer::Yes);
    EXPECT_FALSE(form->ulozit());
    EXPECT_EQ(m_messages.boxTexts(),
              (QStringList{u"Uložit zadaný doklad ?"_s,
                           u"Materiálu 'Šroub není dostatečné množství na skladě."_s}));
    EXPECT_EQ(scalar(u"SELECT count(*) FROM POHYB"_s), 0);
    EXPECT_EQ(form->pages()->currentIndex(), 1);
    EXPECT_EQ(form->cenik()->id_cenik, 10);
}

// Adds 2 screws at 3 to the balance: 10 + 2 = 12 pieces and 25 + 6 = 31 in value.
TEST_F(FmDokladTest, SavedReceiptMovesTheStockAndPassesThePartner)
{
    FmDoklad *form = open(1);
    ASSERT_NE(form, nullptr);
    form->printer = [](const QString &, const platform::ReportData &) {};
    // Set straight in the header, so the test covers the way from there into the stored document
    // without the partner search.
    form->doklad()->header().setInteger(u"id_afm"_s, 5);
    enterLine(*form, "1001", "2", "3");
    m_messages.answer(platform::Answer::Yes);
    ASSERT_TRUE(form->ulozit());
    EXPECT_EQ(scalar(u"SELECT id_afm FROM POHYB"_s), 5);
    EXPECT_EQ(scalar(u"SELECT mnozst FROM STAV WHERE id_ask = 1 AND id_cenik = 10"_s), 12 * U);
    EXPECT_EQ(scalar(u"SELECT castka FROM STAV WHERE id_ask = 1 AND id_cenik = 10"_s), 31 * U);
    // The next document carries no partner.
    EXPECT_EQ(form->doklad()->header().integer(u"id_afm"_s), 0);
}

// Saves a receipt and opens it a second time by its id. Everything that could change it has to be
// closed, while the values are still shown.
TEST_F(FmDokladTest, ReadOnlyViewShowsTheSavedDocument)
{
    FmDoklad *form = open(1);
    ASSERT_NE(form, nullptr);
    form->printer = [](const QString &, const platform::ReportData &) {};
    enterLine(*form, "1001", "2", "3");
    m_messages.answer(platform::Answer::Yes);
    ASSERT_TRUE(form->ulozit());
    const qint64 id = scalar(u"SELECT id FROM POHYB"_s);
    // A non-zero id opens the stored document instead of a new one; the first form stays open
    // beside it.
    auto *view = qobject_cast<FmDoklad *>(m_registry->open(u"FMDOKLAD"_s, u"1001"_s, id, 1));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->lineCount(), 1);
    EXPECT_EQ(shown(view->cislo()), u"1001"_s);
    EXPECT_FALSE(view->button(u"cmd_ulozit"_s)->isEnabled());
    EXPECT_FALSE(view->button(u"cmd_potvrdit"_s)->isEnabled());
    EXPECT_FALSE(view->druhBox()->isEnabled());
    // The disabled box keeps black text, so the kind is as readable as in an open document.
    EXPECT_EQ(view->druhBox()->palette().color(QPalette::Disabled, QPalette::ButtonText),
              QColor(Qt::black));
    // Read-only rather than disabled, unlike the kind box.
    EXPECT_TRUE(view->mnozst()->isReadOnly());
    EXPECT_EQ(view->druhBox()->currentData().toInt(), 1);
    // " konec" closes a saved document without a question.
    const int windows = m_manager->count();
    m_messages.clear();
    view->konec();
    EXPECT_EQ(m_manager->count(), windows - 1);
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

struct RightCase
{
    const char *name;
    // `denied` is the number of the one right that is refused during the case.
    int smer, denied;
    const char *message; // "" the form opens
};

class FmDokladRights : public FmDokladTest, public ::testing::WithParamInterface<RightCase>
{};

// Refuses one right at a time. The allowed cases refuse the right of the other direction, which
// shows that each direction asks for its own: 11 for receipts, 12 for issues.
TEST_P(FmDokladRights, ANewDocumentOpensOnlyUnderTheRightOfItsDirection)
{
    const RightCase &c = GetParam();
    // Set before opening, since the right is tested while the form opens.
    m_deniedRight = c.denied;
    m_messages.clear();
    FmDoklad *form = open(c.smer);
    EXPECT_EQ(form != nullptr, !*c.message);
    EXPECT_EQ(m_messages.boxTexts().join(u'|'), QString::fromUtf8(c.message));
    if (!form) {
        // A refused form must not stay behind in the window list.
        EXPECT_TRUE(m_manager->titles().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    FmDokladRights,
    ::testing::Values(RightCase{"ReceiptAllowed", 1, 12, ""},
                      RightCase{"ReceiptDenied", 1, 11, "Nemáte oprávnění k zadávání příjemek."},
                      RightCase{"IssueAllowed", 2, 11, ""},
                      RightCase{"IssueDenied", 2, 12, "Nemáte oprávnění k zadávání výdejek."}),
    [](const auto &info) { return std::string(info.param.name); });

// Leaving the boxes with the focus runs the same rules as the calls above.
TEST_F(FmDokladTest, FocusLeavingTheBoxesRecalculatesAndChecksTheDate)
{
    FmDoklad *form = open(2);
    ASSERT_NE(form, nullptr);
    // Focus events reach the widgets of an active window, so the window is activated before any
    // box gets the focus.
    form->activateWindow();
    setKind(*form, 13);
    form->pages()->setCurrentIndex(1);
    pick(*form, "1001");
    form->mnozst()->setFocus();
    // The focus arrives through the event loop, so the check is repeated until it holds. Typing
    // earlier could miss the moment when the box is entered.
    QTRY_VERIFY(form->mnozst()->hasFocus());
    type(form->mnozst(), "15");
    m_messages.clear();
    // Moving to another box is what triggers the rules here; 15 screws are cut to the 10 in stock,
    // worth 25.
    form->cenik()->kod()->setFocus();
    QTRY_VERIFY(!form->mnozst()->hasFocus());
    EXPECT_EQ(shown(form->mnozst()), u"10,00"_s);
    EXPECT_EQ(shown(form->castka()), u"25,00"_s);
    EXPECT_EQ(m_messages.boxTexts(), QStringList{u"Upraveno množství na stav na skladě."_s});

    form->pages()->setCurrentIndex(0);
    form->datum()->setFocus();
    QTRY_VERIFY(form->datum()->hasFocus());
    // One day after the end of period 2010/11.
    form->datum()->setDate(*platform::Date::parse(u"01.12.2010"));
    m_messages.clear();
    form->askBox()->setFocus();
    // Gives the event loop time to bring the focus back to the date, which is checked below.
    QTest::qWait(20);
    EXPECT_EQ(m_messages.boxTexts(), QStringList{u"Datum neleží v aktuálním období 2010/11."_s});
    EXPECT_TRUE(form->datum()->hasFocus());
}

// The toolbar's "příjem" and "výdej" reach the form through the registry, as the program
// wires it, and a document entered there is stored.
TEST_F(FmDokladTest, TheToolbarOpensAReceiptAndAnIssueThatAreSaved)
{
    shell::FrmReg *registry = m_registry.get();
    // The lambda holds a plain pointer, so the registry has to live as long as the toolbar can be
    // used. An empty caption is passed on as a null QVariant, the same value that open() above
    // uses for a new document.
    m_manager->tool()->setOpener(
        [registry](const QString &name, const QString &caption, qint64 id, int direction) {
            registry->open(name, caption.isEmpty() ? QVariant() : QVariant(caption), id, direction);
        });
    m_manager->setToolbarEnabled(true);
    struct Step
    {
        const char *button, *title;
        int druh;
        const char *mnozst, *cena;
        // Builds on the step before: 10 + 5 = 15 after the receipt, 15 - 7 = 8 after the issue.
        qint64 stock; // screws in warehouse 1 afterwards
    };
    const Step steps[] = {{"cmb_prijem", "Nová příjemka", 1, "5", "3", 15 * U},
                          {"cmb_vydej", "Nová výdejka", 13, "7", "", 8 * U}};
    int documents = 0;
    for (const Step &step : steps) {
        QToolButton *button = m_manager->tool()->button(QString::fromUtf8(step.button));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->click();
        // Positions count from 1, so the last one is the form that the click has just opened.
        auto *form = qobject_cast<FmDoklad *>(m_manager->formAt(m_manager->count()));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(step.title));
        form->printer = [](const QString &, const platform::ReportData &) {};
        setKind(*form, step.druh);
        enterLine(*form, "1001", step.mnozst, step.cena);
        m_messages.clear();
        m_messages.answer(platform::Answer::Yes);
        ASSERT_TRUE(form->ulozit()) << m_messages.boxTexts().join(u'|').toStdString();
        // Raised with each step, so every save has to add exactly one document.
        EXPECT_EQ(scalar(u"SELECT count(*) FROM POHYB"_s), ++documents);
        EXPECT_EQ(scalar(u"SELECT mnozst FROM STAV WHERE id_ask = 1 AND id_cenik = 10"_s),
                  step.stock);
    }
    // Saving leaves the form open for the next document, so both windows are still there.
    EXPECT_EQ(m_manager->count(), 2);
}

// Between the stock test and posting another workstation takes every screw: the posting
// would store an empty document under a new number, so it is undone.
TEST_F(FmDokladTest, APostingThatMovedNothingIsRolledBack)
{
    // An issue to a cost centre and a transfer, since the transfer would leave two empty documents
    // behind.
    for (const int druh : {13, 12}) {
        SCOPED_TRACE(druh);
        // Restores the 10 screws that the round before has set to 0.
        exec(u"UPDATE STAV SET mnozst = ?, castka = ? WHERE id_ask = 1 AND id_cenik = 10"_s,
             {10 * U, 25 * U});
        FmDoklad *form = open(2);
        ASSERT_NE(form, nullptr);
        int printed = 0;
        form->printer = [&printed](const QString &, const platform::ReportData &) { ++printed; };
        setKind(*form, druh, 1, 2);
        enterLine(*form, "1001", "4");
        // The sum over all number series shows a number that was used up in any of them.
        const qint64 series = scalar(u"SELECT sum(ncislo) FROM CRADY"_s);
        // Runs after the form's own stock test and before the posting, in place of the other
        // workstation. The 4 screws pass the test and are gone when they are to be moved.
        form->beforePosting = [this] {
            exec(u"UPDATE STAV SET mnozst = 0, castka = 0 WHERE id_ask = 1 AND id_cenik = 10"_s);
        };
        m_messages.clear();
        m_messages.answer(platform::Answer::Yes);
        EXPECT_FALSE(form->ulozit());
        EXPECT_EQ(
            m_messages.boxTexts(),
            (QStringList{u"Uložit zadaný doklad ?"_s,
                         u"Doklad nebyl uložen: na skladě mezitím nezbylo nic z jeho položek."_s}));
        EXPECT_EQ(scalar(u"SELECT count(*) FROM POHYB"_s), 0);
        EXPECT_EQ(scalar(u"SELECT count(*) FROM POHYBP"_s), 0);
        // The number taken for the document is given back by the rollback, so the series has no
        // gap.
        EXPECT_EQ(scalar(u"SELECT sum(ncislo) FROM CRADY"_s), series);
        EXPECT_EQ(printed, 0);
        // The entry stays as typed, ready for another try.
        EXPECT_EQ(form->doklad()->id(), 0);
        EXPECT_EQ(form->druh(), druh);
        EXPECT_EQ(form->lineCount(), 1);
        // Steps back from the new line to the entered one.
        form->predchozi();
        EXPECT_EQ(shown(form->mnozst()), u"4,00"_s);
        // Closes the form with its unsaved entry, so the next round starts with a fresh one.
        form->releaseForm();
    }
}

// Lines that reach the document other than through the item page (the line import) are
// refused at saving, naming the line.
struct BadLineCase
{
    const char *name;
    int idCenik;
    // In ten-thousandths, as it goes straight into the record.
    qint64 mnozst;
    const char *message;
};

class FmDokladBadLine : public FmDokladTest, public ::testing::WithParamInterface<BadLineCase>
{};

TEST_P(FmDokladBadLine, SavingRefusesItNamingTheLine)
{
    const BadLineCase &c = GetParam();
    FmDoklad *form = open(1);
    ASSERT_NE(form, nullptr);
    enterLine(*form, "1001", "2", "3");
    platform::Cursor *lines = form->doklad()->lines();
    platform::Record line = lines->blank();
    line.setInteger(u"id_cenik"_s, c.idCenik);
    line.setCurrency(u"mnozst"_s, platform::Currency::fromUnits(c.mnozst));
    line.setCurrency(u"cena"_s, platform::Currency::fromWhole(1));
    ASSERT_TRUE(lines->insert(line).ok());
    m_messages.clear();
    m_messages.answer(platform::Answer::Yes);
    // Refused as a whole: the good first line is not posted either.
    EXPECT_FALSE(form->ulozit());
    EXPECT_EQ(m_messages.boxTexts().join(u'|'), QString::fromUtf8(c.message));
    EXPECT_EQ(scalar(u"SELECT count(*) FROM POHYB"_s), 0);
    // The one row is the zero balance of item 12 from SetUp(); more would mean that a refused line
    // had created a balance.
    EXPECT_EQ(scalar(u"SELECT count(*) FROM STAV WHERE id_cenik IN (0, 12, 99)"_s), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    FmDokladBadLine,
    ::testing::Values(BadLineCase{"NoItem", 0, 2 * U, "Řádek 2: položka není v ceníku."},
                      BadLineCase{"UnknownItem", 99, 2 * U, "Řádek 2: položka není v ceníku."},
                      BadLineCase{"NonStock",
                                  12,
                                  2 * U,
                                  "Řádek 2: nelze přijímat nebo vydávat neskladové položky."},
                      BadLineCase{"Negative", 11, -2 * U, "Řádek 2: nelze záporné množství."}),
    [](const auto &info) { return std::string(info.param.name); });

struct TransferCase
{
    const char *name;
    int smer, druh, idCenik;
    const char *kod;
    // Giving warehouse with the quantity and value left in it, then receiving warehouse with what
    // it holds afterwards, in units of U.
    qint64 fromAsk, fromLeft, fromValue, toAsk, toQty, toValue;
    // Kind of the half that gets printed: 2 the receipt, 12 the issue.
    qint64 printedDruh;
};

class FmDokladTransfer : public FmDokladTest, public ::testing::WithParamInterface<TransferCase>
{};

// Enters 3 pieces and compares both balances, so nothing may be lost or valued differently on the
// way between the warehouses. The receiving half is stored as kind 2 whichever window was used,
// but the printed half is the one of the window's own direction.
TEST_P(FmDokladTransfer, BothHalvesMoveTheSameAndTheRightHalfPrints)
{
    const TransferCase &c = GetParam();
    FmDoklad *form = open(c.smer);
    ASSERT_NE(form, nullptr);
    QString layout;
    // Keeps the name of the layout, which tells which half was printed.
    form->printer = [&layout](const QString &name, const platform::ReportData &) { layout = name; };
    setKind(*form, c.druh, 1, 2);
    enterLine(*form, c.kod, "3");
    m_messages.answer(platform::Answer::Yes);
    ASSERT_TRUE(form->ulozit()) << m_messages.boxTexts().join(u'|').toStdString();
    const QString balance = u"SELECT %1 FROM STAV WHERE id_ask = %2 AND id_cenik = %3"_s;
    EXPECT_EQ(scalar(balance.arg(u"mnozst"_s).arg(c.fromAsk).arg(c.idCenik)), c.fromLeft);
    EXPECT_EQ(scalar(balance.arg(u"castka"_s).arg(c.fromAsk).arg(c.idCenik)), c.fromValue);
    EXPECT_EQ(scalar(balance.arg(u"mnozst"_s).arg(c.toAsk).arg(c.idCenik)), c.toQty);
    EXPECT_EQ(scalar(balance.arg(u"castka"_s).arg(c.toAsk).arg(c.idCenik)), c.toValue);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM POHYB WHERE druh = 2 AND id_ask = "_s
                     + QString::number(c.toAsk)),
              1);
    EXPECT_EQ(layout, c.printedDruh == 2 ? u"RPRIJ"_s : u"RVYDEJ"_s);
    // The next document keeps the transfer and both warehouses.
    EXPECT_EQ(form->druh(), c.druh);
    EXPECT_EQ(form->idAsk(), 1);
    EXPECT_EQ(form->idAskp(), 2);
}

// Nuts: 4 - 3 = 1 worth 2 stays and 3 worth 6 arrive. Screws: 10 - 3 = 7 worth 17.5 stays and 3
// worth 7.5 arrive.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    FmDokladTransfer,
    ::testing::Values(
        // A receipt window's kind 2 takes from the other warehouse into its own.
        TransferCase{"IntoThisWarehouse", 1, 2, 11, "1002", 2, 1 * U, 2 * U, 1, 3 * U, 6 * U, 2},
        // An issue window's kind 12 gives from its own warehouse to the other.
        TransferCase{
            "FromThisWarehouse", 2, 12, 10, "1001", 1, 7 * U, 175000, 2, 3 * U, 75000, 12}),
    [](const auto &info) { return std::string(info.param.name); });

struct EnablementCase
{
    const char *name;
    int smer;
    // "P" belongs to receipts and "V" to issues.
    const char *importTyp; // the NASTIMP row's typ; "" none
    bool import, prepocet;
};

class FmDokladButtons : public FmDokladTest, public ::testing::WithParamInterface<EnablementCase>
{};

// The import button depends on a stored setting of the document's own direction, the recalculation
// button on the direction alone. A setting of the other direction has to leave the import
// disabled.
TEST_P(FmDokladButtons, ImportNeedsASettingOfTheDirectionAndRecalculationAReceipt)
{
    const EnablementCase &c = GetParam();
    // Inserted before the form opens, as the buttons are read right after opening.
    if (*c.importTyp)
        exec(u"INSERT INTO NASTIMP (id, typ, nazev) VALUES (1, ?, 'Import')"_s,
             {QString::fromUtf8(c.importTyp)});
    FmDoklad *form = open(c.smer);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->button(u"cmd_import"_s)->isEnabled(), c.import);
    EXPECT_EQ(form->button(u"cmd_prepocet"_s)->isEnabled(), c.prepocet);
    EXPECT_EQ(form->button(u"cmd_import"_s)->text(), u" import"_s);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         FmDokladButtons,
                         ::testing::Values(EnablementCase{"ReceiptNone", 1, "", false, true},
                                           EnablementCase{"ReceiptOwn", 1, "P", true, true},
                                           EnablementCase{"ReceiptOther", 1, "V", false, true},
                                           EnablementCase{"IssueOwn", 2, "V", true, false},
                                           EnablementCase{"IssueOther", 2, "P", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Loads a line through the grid's signal and then leaves the unsaved document: No keeps the
// window, Yes closes it without storing anything.
TEST_F(FmDokladTest, KonecAsksOnANewDocumentAndTheGridLoadsALine)
{
    FmDoklad *form = open(1);
    ASSERT_NE(form, nullptr);
    enterLine(*form, "1001", "2", "3");
    enterLine(*form, "1002", "4", "1");
    // A row chosen in the grid is loaded into the line boxes on the lines page.
    form->pages()->setCurrentIndex(0);
    // Emitted by hand in place of a click; row 1 is the first line, the screws.
    emit form->grid()->rowChanged(1, 0);
    EXPECT_EQ(form->cenik()->id_cenik, 10);
    EXPECT_EQ(form->pages()->currentIndex(), 1);
    EXPECT_FALSE(form->novyRadek());

    m_messages.answer(platform::Answer::No);
    form->konec();
    EXPECT_EQ(m_messages.boxTexts(), QStringList{u"Ukončit zadávání dokladu ?"_s});
    EXPECT_EQ(m_manager->count(), 1);
    m_messages.answer(platform::Answer::Yes);
    form->konec();
    EXPECT_EQ(m_manager->count(), 0);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM POHYB"_s), 0);
}

// A partner search that ends without a pick empties the block, and the document lets go of
// the partner it no longer shows.
TEST_F(FmDokladTest, APartnerSearchWithoutAPickClearsTheDocumentsPartner)
{
    FmDoklad *form = open(1);
    ASSERT_NE(form, nullptr);
    form->afm()->kod()->setText(u"5"_s);
    // Searching by code fills the block and passes the partner on to the document's header, which
    // the second search has to undo.
    form->afm()->hledej(u"KOD"_s);
    EXPECT_EQ(form->doklad()->header().integer(u"id_afm"_s), 5);
    form->afm()->nazev1()->setText(u"nikdo takový"_s);
    form->afm()->hledej(u"NAZEV1"_s);
    EXPECT_EQ(form->afm()->id_afm, 0);
    EXPECT_EQ(form->doklad()->header().integer(u"id_afm"_s), 0);
}

// ---- line import and recalculation

/// "kod qty price amount" of every line, and the header total.
QString linesAndTotal(FmDoklad &form)
{
    QStringList rows;
    platform::Cursor *lines = form.doklad()->lines();
    // Moves the document's own line cursor and leaves it at the end, so a test that needs a
    // certain current line has to set it again.
    for (bool more = lines->first(); more && !lines->eof(); more = lines->next()) {
        const platform::Record &r = lines->row();
        // No thousands separators, so 1500 reads "1500,000". A line with an unknown item has no
        // code and starts with a blank.
        rows << r.text(u"kod"_s).trimmed() + u' ' + r.currency(u"mnozst"_s).toText(2, false) + u' '
                    + r.currency(u"cena"_s).toText(3, false) + u' '
                    + r.currency(u"castka"_s).toText(3, false);
    }
    return rows.join(u"; "_s) + u" = "_s
           + form.doklad()->header().currency(u"castka"_s).toText(3, false);
}

// Given by its full path in the source tree, so the tests do not depend on the directory they are
// run from.
const QString ImportProgram
    = QStringLiteral(TAVRO_SOURCE_DIR "/tests/documents/support/import-lines.sh");

// Adds a last purchase price of 12.5 for the screws, which differs from their average of 2.5, so
// the results show which of the two was used.
class FmDokladImport : public FmDokladTest
{
protected:
    void SetUp() override
    {
        FmDokladTest::SetUp();
        if (HasFatalFailure())
            return;
        exec(u"UPDATE CENIK SET nakup = ? WHERE id = 10"_s, {125'000});
    }
    // Stores one row of import settings: the direction, the program to run and the text that tells
    // the test program what to deliver.
    void addImport(qint64 id, const char *typ, const QString &program, const QString &settings)
    {
        exec(
            u"INSERT INTO NASTIMP (id, typ, nazev, soub_app, nastaveni) VALUES (?, ?, 'Import', ?, ?)"_s,
            {id, QString::fromUtf8(typ), program, settings});
    }
};

struct ImportCase
{
    const char *name;
    int smer;
    const char *settings; // what the test program delivers
    const char *lines;    // after the import
    const char *poznamka;
};

class FmDokladImports : public FmDokladImport, public ::testing::WithParamInterface<ImportCase>
{};

// Runs a real program and compares the whole document afterwards. The program's answer replaces
// the lines: the receipt's own line of 3 screws is gone unless the program sends it back, as the
// echo case does.
TEST_P(FmDokladImports, CompletesTheDeliveredLinesFromThePriceListAndTheStock)
{
    const ImportCase &c = GetParam();
    const char *typ = c.smer == 1 ? "P" : "V";
    // The lower id of two rows of the direction is run; the other names no program at all.
    addImport(2, typ, u"/nonexistent/import"_s, {});
    // Stored after the row with the higher id, so taking the first row stored would run the
    // missing program and show a message.
    addImport(1, typ, ImportProgram, QString::fromUtf8(c.settings));
    FmDoklad *form = open(c.smer);
    ASSERT_NE(form, nullptr);
    if (c.smer == 1)
        enterLine(*form, "1001", "3", "2");
    form->importuj();
    EXPECT_EQ(m_messages.boxTexts(), QStringList());
    EXPECT_EQ(linesAndTotal(*form), QString::fromUtf8(c.lines));
    EXPECT_EQ(form->doklad()->header().text(u"poznamka"_s), QString::fromUtf8(c.poznamka));
    // The total box has to follow the header, as the import changes the lines behind the boxes.
    EXPECT_EQ(shown(form->celkem()), form->doklad()->header().currency(u"castka"_s).toText(2));
}

// The receipt adds up to 10 x 12.5 + 2 x 7 = 139, with nothing for the unknown item. In the issue
// the delivered price 5 of the nuts is not kept, because the stock sets the price of an issue.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    FmDokladImports,
    ::testing::Values(
        // Price 0 takes the last purchase price 12.5; price 7 stays; an unknown item stays as
        // delivered and counts for nothing.
        ImportCase{"Receipt",
                   1,
                   "line=10;10;0\nline=11;2;7\nline=99;3;1\npoznamka=z importu",
                   "1001 10,00 12,500 125,000; 1002 2,00 7,000 14,000;  3,00 1,000 0,000 = 139,000",
                   "z importu"},
        // The request hands over the lines entered so far; the program keeps them.
        ImportCase{"ReceiptEcho", 1, "echo", "1001 3,00 2,000 6,000 = 6,000", ""},
        // An issue takes the average price of the warehouse: 25 / 10 for the screws, and 0 for
        // the nuts, which have no balance in warehouse 1.
        ImportCase{"Issue",
                   2,
                   "line=10;4;0\nline=11;1;5",
                   "1001 4,00 2,500 10,000; 1002 1,00 0,000 0,000 = 10,000",
                   ""}),
    [](const auto &info) { return std::string(info.param.name); });

struct ImportRefusalCase
{
    const char *name;
    const char *program; // "" none, "*" the test program
    const char *settings;
    // The beginning of the expected message; what follows it is not compared.
    const char *message;
    bool cancel = false;
};

class FmDokladImportRefusals : public FmDokladImport,
                               public ::testing::WithParamInterface<ImportRefusalCase>
{};

// Every failure has to end in exactly one message and leave the lines and the total as they were,
// including the line entered before the import.
TEST_P(FmDokladImportRefusals, LeaveTheDocumentAsItWas)
{
    const ImportRefusalCase &c = GetParam();
    const QString program
        = QString::fromUtf8(c.program) == u"*"_s ? ImportProgram : QString::fromUtf8(c.program);
    addImport(1, "P", program, QString::fromUtf8(c.settings));
    FmDoklad *form = open(1);
    ASSERT_NE(form, nullptr);
    enterLine(*form, "1001", "3", "2");
    const QString before = linesAndTotal(*form);
    // The hook gets the progress window once it is shown and presses its button, which stops the
    // program that is still running.
    if (c.cancel)
        form->importShown = [](QProgressDialog &wait) {
            for (QPushButton *button : wait.findChildren<QPushButton *>())
                button->click();
        };
    m_messages.clear();
    form->importuj();
    ASSERT_EQ(m_messages.boxTexts().size(), 1);
    EXPECT_TRUE(m_messages.last().text.startsWith(QString::fromUtf8(c.message)))
        << m_messages.last().text.toStdString();
    EXPECT_EQ(linesAndTotal(*form), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    FmDokladImportRefusals,
    ::testing::Values(
        ImportRefusalCase{"NoProgram", "", "", "Nastavte import v nabídce SPRÁVA."},
        ImportRefusalCase{
            "Missing", "/nonexistent/import", "", "Nelze najít soubor /nonexistent/import."},
        ImportRefusalCase{"ExitCode",
                          "*",
                          "exit=3",
                          "Program importu skončil s chybou (kód 3). Doklad zůstal beze změny."},
        ImportRefusalCase{
            "Unreadable", "*", "line=10;tři;0", "Odpověď programu importu nelze přečíst: řádek 2:"},
        ImportRefusalCase{"KindOfTheOtherDirection",
                          "*",
                          "line=10;1;1\ndruh=13",
                          "Odpověď programu importu nelze přečíst: řádek 3: druh dokladu"},
        ImportRefusalCase{
            "Cancelled", "*", "wait", "Import byl přerušen. Doklad zůstal beze změny.", true}),
    [](const auto &info) { return std::string(info.param.name); });

struct RecalculationCase
{
    const char *name;
    // Places to which amounts and prices are rounded.
    int pocdesNak;
    const char *answer;  // nullptr: the box cancelled
    const char *lines;   // after it
    const char *message; // "" none
};

class FmDokladRecalculation : public FmDokladTest,
                              public ::testing::WithParamInterface<RecalculationCase>
{};

// Starts from 4 x 10 + 6 x 10 = 100 and scales the amounts by the typed total over the old one;
// the prices are then worked out again from amount and quantity.
TEST_P(FmDokladRecalculation, ScalesTheAmountsToTheTypedTotal)
{
    const RecalculationCase &c = GetParam();
    // Set before the form is opened, so that the form works with the number of places of the case.
    setSettings(201011, c.pocdesNak);
    FmDoklad *form = open(1);
    ASSERT_NE(form, nullptr);
    enterLine(*form, "1001", "4", "10");
    enterLine(*form, "1002", "6", "10");
    QString asked;
    // Stands in for the input box. It notes the texts it was given and answers with the case's
    // text, or with no value for a cancelled box.
    form->askText = [&](const QString &prompt, const QString &title, const QString &text) {
        asked = prompt + u'|' + title + u'|' + text;
        return c.answer ? std::optional<QString>(QString::fromUtf8(c.answer)) : std::nullopt;
    };
    m_messages.clear();
    form->prepocet();
    // The current total is offered as the default answer.
    EXPECT_EQ(asked, u"Zadej částku příjemky:|Přepočítat ?|100,00"_s);
    EXPECT_EQ(linesAndTotal(*form), QString::fromUtf8(c.lines));
    EXPECT_EQ(m_messages.boxTexts(),
              *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
}

// For 150 the factor is 1.5, so 40 becomes 60 and the price 60 / 4 = 15. For 33,33 the amounts
// 13.332 and 19.998 round to 13.33 and 20.00, which still add up to 33.33, and both prices round
// to 3.33. Zero changes nothing and stays silent like a cancel, while a negative total is refused
// with a message.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    FmDokladRecalculation,
    ::testing::Values(
        RecalculationCase{"ToAHigherTotal",
                          3,
                          "150",
                          "1001 4,00 15,000 60,000; 1002 6,00 15,000 90,000 = 150,000",
                          "Přepočítáno na 150,00."},
        // 1.5 and 1,5 read alike; the amounts are rounded to the stock value places (2 here),
        // and so are the prices.
        RecalculationCase{"DecimalPoint",
                          2,
                          "1.5",
                          "1001 4,00 0,150 0,600; 1002 6,00 0,150 0,900 = 1,500",
                          "Přepočítáno na 1,50."},
        RecalculationCase{"Rounded",
                          2,
                          "10",
                          "1001 4,00 1,000 4,000; 1002 6,00 1,000 6,000 = 10,000",
                          "Přepočítáno na 10,00."},
        RecalculationCase{"Thirds",
                          2,
                          "33,33",
                          "1001 4,00 3,330 13,330; 1002 6,00 3,330 20,000 = 33,330",
                          "Přepočítáno na 33,33."},
        RecalculationCase{"Thousands",
                          3,
                          "1 500",
                          "1001 4,00 150,000 600,000; 1002 6,00 150,000 900,000 = 1500,000",
                          "Přepočítáno na 1500,00."},
        RecalculationCase{"Negative",
                          3,
                          "-10",
                          "1001 4,00 10,000 40,000; 1002 6,00 10,000 60,000 = 100,000",
                          "Částka příjemky musí být kladná."},
        RecalculationCase{
            "Zero", 3, "0", "1001 4,00 10,000 40,000; 1002 6,00 10,000 60,000 = 100,000", ""},
        RecalculationCase{"Cancelled",
                          3,
                          nullptr,
                          "1001 4,00 10,000 40,000; 1002 6,00 10,000 60,000 = 100,000",
                          ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
