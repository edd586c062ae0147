/*
 * Checks how a price list item is found and shown: the lookup window HlCenik, the block CntCenik
 * that uses it, and the stock display VStav. The block's hledej takes the text typed in one field
 * and either finds the item directly or builds a lookup, which keeps its offered rows in the
 * cursor CENIK1. A single offered row is taken without a window; several wait for a choice. The
 * resulting id fills the block's fields, and zero clears them. Most block tests replace the window
 * with a callback, the last one drives the real dialog.
 */
#include "support/blockfixture.h"

#include <model/stav.h>
#include <platform/cursor.h>
#include <shell/cntcenik.h>
#include <shell/hlcenik.h>
#include <shell/listgrid.h>
#include <shell/searchbutton.h>
#include <shell/vstav.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/maskbox.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using blocktest::BlockFixture;
using platform::ScriptedMessages;
using shell::CntCenik;
using shell::HlCenik;

namespace {

// ---- which items the lookup offers

struct OfferCase
{
    const char *name;
    const char *field;
    const char *value;
    // 1 in the receipt cases, 2 in the issue cases.
    int smer;
    // The warehouse id; 0 stands for none.
    int idAsk;
    std::vector<qint64> ids; // in the order of the sort key
    const char *heading;
};

// GoogleTest finds this overload through the namespace of OfferCase, so it has to stay beside the
// type. Failures then print the case's name instead of its bytes.
void PrintTo(const OfferCase &c, std::ostream *out)
{
    *out << c.name;
}

class ItemLookupOffers : public BlockFixture, public ::testing::WithParamInterface<OfferCase>
{};

// Builds the lookup without showing it and compares the heading, the offered rows and the early
// result.
TEST_P(ItemLookupOffers, MatchesTypedTextAsDataInCzechCapitals)
{
    const OfferCase &c = GetParam();
    HlCenik lookup(session(),
                   QString::fromUtf8(c.field),
                   QString::fromUtf8(c.value),
                   c.smer,
                   c.idAsk);
    EXPECT_EQ(lookup.sklad()->text(), QString::fromUtf8(c.heading));
    platform::Cursor *offered = session().cursor(u"CENIK1"_s);
    // The cursor has to exist even when no row qualifies, as the cases with an empty list show.
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(ids(*offered), c.ids);
    // A window is made for two rows or more. With {6} there is none and the answer is 6 at once;
    // with an empty list there is none either and the answer is 0; with {2, 1} the answer stays 0
    // until somebody chooses.
    EXPECT_EQ(lookup.created(), c.ids.size() > 1);
    EXPECT_EQ(lookup.xid_cenik(), c.ids.size() == 1 ? c.ids.front() : 0);
}

// Read in pairs, the cases show the rules. Code 10 in an issue gives four items without a
// warehouse but just 2 and 1 in warehouse 1. Code 001 finds nothing although 1001 contains it,
// since a code is compared from its start. A name is trimmed and found anywhere, so šroub also
// finds item 6. Percent, underscore and quotes are plain characters: taken as a wildcard, % would
// offer more than item 5.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ItemLookupOffers,
    ::testing::Values(
        // A receipt offers active stock items only; an issue only those with a balance row.
        OfferCase{"ReceiptByCode", "KOD", "10", 1, 1, {2, 1, 5, 7}, "Skladové položky v ceníku"},
        OfferCase{"IssueInWarehouse", "KOD", "10", 2, 1, {2, 1}, "Hlavní/1"},
        OfferCase{"IssueWithoutWarehouse", "KOD", "10", 2, 0, {2, 1, 5, 7}, "Položky v ceníku"},
        OfferCase{"IssueOffersNonStock", "KOD", "", 2, 0, {2, 1, 4, 5, 6, 7}, "Položky v ceníku"},
        OfferCase{"ReceiptLeavesNonStockOut", "NAZEV", "čep", 1, 0, {}, "Skladové položky v ceníku"},
        OfferCase{"UnknownWarehouse", "KOD", "10", 2, 9, {}, "ID skladu:     9"},
        OfferCase{"CodeIsItsBeginning", "KOD", "001", 2, 0, {}, "Položky v ceníku"},
        OfferCase{"NameInCzechCapitals", "NAZEV", " šroub ", 2, 0, {2, 1, 6}, "Položky v ceníku"},
        OfferCase{"NameWithApostrophe", "NAZEV", "'", 2, 0, {6}, "Položky v ceníku"},
        OfferCase{"NameWithPercent", "NAZEV", "%", 2, 0, {5}, "Položky v ceníku"},
        OfferCase{"SupplementWithUnderscore", "NAZEV2", "_", 2, 0, {5}, "Položky v ceníku"},
        OfferCase{"SupplementWithQuote", "NAZEV2", "\"", 2, 0, {}, "Položky v ceníku"},
        OfferCase{"SupplementOnly", "NAZEV2", "POZINK", 2, 0, {1}, "Položky v ceníku"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BlockFixture, ItemLookupShowsStockPriceAndFreeQuantityByDirection)
{
    // Reads what the grid displays rather than the stored number, so the decimals and the comma
    // are part of each check. Padding is trimmed.
    const auto cell = [](const HlCenik &lookup, int row, int column) {
        return lookup.grid()->model()->index(row, column).data().toString().trimmed();
    };
    {
        // Issue from warehouse 1: value / quantity, or the purchase price without stock.
        HlCenik lookup(session(), u"KOD"_s, u"100"_s, 2, 1);
        ASSERT_TRUE(lookup.created());
        EXPECT_EQ(cell(lookup, 0, 0), u"1002"_s);
        // Item 1002 has no stock, so there is no quantity to divide by and the purchase price
        // stands in.
        EXPECT_EQ(cell(lookup, 0, 4), u"1,500"_s);
        EXPECT_EQ(cell(lookup, 0, 5), u"0,00"_s);
        // Here 10,00 pieces are in stock, and 2,500 is their value divided by that quantity, which
        // puts the value at about 25.
        EXPECT_EQ(cell(lookup, 1, 4), u"2,500"_s);
        EXPECT_EQ(cell(lookup, 1, 5), u"10,00"_s);
        EXPECT_EQ(cell(lookup, 1, 3), u"3,00"_s);
        EXPECT_EQ(lookup.grid()->model()->headerData(4, Qt::Horizontal).toString(),
                  u"Skl.cena (nákup)"_s);
    }
    {
        // Receipt into warehouse 2: the purchase price and that warehouse's quantity.
        m_db.exec(u"UPDATE NAST SET pocdes = 4"_s);
        // With pocdes at 4, column 3 shows four decimals, while the purchase price in column 4
        // keeps three. The quantities belong to warehouse 2: 4,00 in row 2 and nothing in row 1.
        HlCenik lookup(session(), u"KOD"_s, u"10"_s, 1, 2);
        ASSERT_TRUE(lookup.created());
        EXPECT_EQ(cell(lookup, 2, 0), u"1010"_s);
        EXPECT_EQ(cell(lookup, 2, 3), u"0,2000"_s);
        EXPECT_EQ(cell(lookup, 2, 4), u"0,100"_s);
        EXPECT_EQ(cell(lookup, 2, 5), u"4,00"_s);
        EXPECT_EQ(cell(lookup, 1, 5), u"0,00"_s);
    }
}

// Covers the window itself: its texts, sorting by a header click, and both ways of closing it by
// key.
TEST_F(BlockFixture, ItemLookupChoosesByEnterAndCancelsByEsc)
{
    {
        HlCenik lookup(session(), u"KOD"_s, u"10"_s, 1, 1);
        ASSERT_TRUE(lookup.created());
        EXPECT_EQ(lookup.windowTitle(), u"Vyhledání položky v ceníku"_s);
        EXPECT_TRUE(lookup.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(lookup.chooseButton()->toolTip(), u"Výběr aktuální položky do dokladu"_s);
        EXPECT_EQ(lookup.cancelButton()->toolTip(), u"Konec bez výběru"_s);
        lookup.show();
        EXPECT_EQ(lookup.focusWidget(), lookup.grid());
        // The name header sorts in Czech order; a price header does not sort.
        QHeaderView *header = lookup.grid()->horizontalHeader();
        // The section's position is taken in the viewport, and 5 pixels more put the click inside
        // the header cell, clear of its edge. Column 3 is a price, so the order below stays
        // unchanged.
        QTest::mouseClick(header->viewport(),
                          Qt::LeftButton,
                          {},
                          QPoint(header->sectionViewportPosition(3) + 5, 5));
        EXPECT_EQ(ids(*lookup.grid()->source()), (std::vector<qint64>{2, 1, 5, 7}));
        QTest::mouseClick(header->viewport(),
                          Qt::LeftButton,
                          {},
                          QPoint(header->sectionViewportPosition(1) + 5, 5));
        EXPECT_EQ(ids(*lookup.grid()->source()), (std::vector<qint64>{7, 5, 1, 2}));
        // After sorting by name the order is 7, 5, 1, 2, so row 2 is item 1. A choice made by the
        // row's old place would give item 5.
        lookup.grid()->setCurrentIndex(lookup.grid()->model()->index(2, 1));
        QTest::keyClick(lookup.grid(), Qt::Key_Return);
        EXPECT_EQ(lookup.result(), 1);
        EXPECT_EQ(lookup.xid_cenik(), 1);
        // The qualified call asks QDialog itself for its closing code, apart from the lookup's
        // result() above.
        EXPECT_EQ(lookup.QDialog::result(), QDialog::Accepted);
    }
    EXPECT_EQ(session().cursor(u"CENIK1"_s), nullptr); // the offered rows go with the lookup
    HlCenik lookup(session(), u"KOD"_s, u"10"_s, 1, 1);
    lookup.show();
    QTest::keyClick(lookup.grid(), Qt::Key_Escape);
    // Esc must give no item, even though the grid has rows to choose from.
    EXPECT_EQ(lookup.xid_cenik(), 0);
    EXPECT_EQ(lookup.QDialog::result(), QDialog::Rejected);
}

// ---- the block's search

struct SearchCase
{
    const char *name;
    // The next two mean the same as in OfferCase.
    int smer;
    int idAsk;
    const char *field;
    const char *typed;
    qint64 pick; // the lookup's answer when it is shown; -1: it must not be shown
    // The item the block must end with; 0 means that it was cleared.
    qint64 idCenik;
    const char *nazev;
    bool nesklad;
    // Message boxes and waiting messages are expected separately, because a retired code brings up
    // a waiting message and the search still goes on.
    QStringList boxes;
    QStringList waits;
};

void PrintTo(const SearchCase &c, std::ostream *out)
{
    *out << c.name;
}

class ItemBlockSearch : public BlockFixture, public ::testing::WithParamInterface<SearchCase>
{};

// Runs one search through the block and checks everything it leaves behind: the item, the fields,
// the messages and the focus.
TEST_P(ItemBlockSearch, ShowsTheItemOrClearsWithAMessage)
{
    const SearchCase &c = GetParam();
    auto *block = new CntCenik(session());
    // An ASSERT inside place() leaves place() alone, so this wrapper is what stops the test.
    ASSERT_NO_FATAL_FAILURE(place(block));
    block->smer = c.smer;
    block->id_ask = c.idAsk;
    block->nacti(6); // something shown before, replaced or cleared by the search
    int recalculated = 0;
    // Attached after nacti(6), so the count covers the search alone.
    block->prepocet = [&] { ++recalculated; };
    int shown = 0;
    // Stands in for the modal window, which would block the test. The returned id is taken as the
    // user's choice, 0 as a cancelled one.
    block->showLookup = [&](HlCenik &) {
        ++shown;
        return c.pick;
    };
    const QString field = QString::fromUtf8(c.field);
    // The casts give the three branches of the conditional one common type.
    QLineEdit *box = field == u"KOD"_s     ? static_cast<QLineEdit *>(block->kod())
                     : field == u"NAZEV"_s ? static_cast<QLineEdit *>(block->nazev())
                                           : static_cast<QLineEdit *>(block->nazev2());
    box->setText(QString::fromUtf8(c.typed));
    block->hledej(field);

    // A negative pick means that the window must not come up, whether the item was found directly,
    // was the sole one offered, or none qualified.
    EXPECT_EQ(shown, c.pick < 0 ? 0 : 1);
    // The owner has to recalculate once per search, also when the search ends by clearing the
    // item.
    EXPECT_EQ(recalculated, 1);
    EXPECT_EQ(block->id_cenik, c.idCenik);
    EXPECT_EQ(block->nazev()->text(), QString::fromUtf8(c.nazev));
    if (c.idCenik == 0) {
        EXPECT_TRUE(block->kod()->text().isEmpty());
    }
    EXPECT_EQ(block->chk_nesklad()->isChecked(), c.nesklad);
    // isVisibleTo() asks whether the box would show together with its block, so the result does
    // not depend on the window being visible.
    EXPECT_EQ(block->chk_nesklad()->isVisibleTo(block), c.nesklad);
    EXPECT_EQ(messages().boxTexts(), c.boxes);
    QStringList waits;
    for (const ScriptedMessages::Shown &shown : messages().shown())
        if (shown.kind == ScriptedMessages::Kind::Wait)
            waits << shown.text;
    EXPECT_EQ(waits, c.waits);
    if (c.idCenik == 0) {
        EXPECT_EQ(messages().last().type, platform::Box::Stop);
        EXPECT_TRUE(block->nazev()->text().isEmpty());
        EXPECT_TRUE(block->jm()->text().isEmpty());
        // After a failed search the focus has to be in the searched field, ready for another try.
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
}

// Shared by two outcomes: a cancelled lookup gives the same text as a search that found nothing.
const QStringList noItem{u"Žádná položka nevyhovuje zadání"_s};

// In the receipt, code 1001 is taken straight away. Code 1003 belongs to a retired item, so the
// search reports that and goes on to item 7, the one row left to offer. In the issue, 100 fits
// several items and opens the lookup, where picking 2 gives Šroubek M4 and picking 0 clears the
// block.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ItemBlockSearch,
    ::testing::Values(
        SearchCase{"ReceiptFullCodeAtOnce", 1, 1, "KOD", "1001", -1, 1, "Šroub M6", false, {}, {}},
        SearchCase{"ReceiptRetiredCodeGoesOn",
                   1, 1, "KOD", "1003", -1, 7, "Hřebík", false, {}, {u"Položka je vyřazena"_s}},
        SearchCase{"IssueCodeOpensLookup", 2, 1, "KOD", "100", 2, 2, "Šroubek M4", false, {}, {}},
        SearchCase{"CancelledLookupClears", 2, 1, "KOD", "100", 0, 0, "", false, noItem, {}},
        SearchCase{"NothingQualifies", 1, 1, "NAZEV", "xyz", -1, 0, "", false, noItem, {}},
        SearchCase{"NonStockInIssue", 2, 0, "NAZEV", "čep", -1, 4, "Čep", true, {}, {}},
        SearchCase{"NameWithApostrophe", 1, 1, "NAZEV", "o'b", -1, 6, "O'Brien šroub", false, {}, {}},
        SearchCase{"SupplementInCapitals", 1, 1, "NAZEV2", "NEREZ", -1, 2, "Šroubek M4", false, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// nacti shows an item by its id without the limits of the search: neither a retired nor a
// non-stock item is refused, and no message appears for an unknown one.
TEST_F(BlockFixture, ItemBlockShowsAnItemByIdWithoutSearch)
{
    auto *block = new CntCenik(session());
    ASSERT_NO_FATAL_FAILURE(place(block));
    block->nacti(4);
    EXPECT_EQ(block->id_cenik, 4);
    EXPECT_EQ(block->nazev()->text(), u"Čep"_s);
    EXPECT_EQ(block->nazev2()->text(), u"ocel"_s);
    EXPECT_EQ(block->jm()->text(), u"ks"_s);
    EXPECT_TRUE(block->chk_nesklad()->isChecked());
    block->nacti(3); // retired: shown all the same
    EXPECT_EQ(block->nazev()->text(), u"Matice 'M6'"_s);
    EXPECT_FALSE(block->chk_nesklad()->isVisibleTo(block));
    // An unknown id is kept in id_cenik and shown in the name, so the broken reference stays
    // visible instead of turning into no item.
    block->nacti(99);
    EXPECT_EQ(block->id_cenik, 99);
    EXPECT_EQ(block->nazev()->text(), u"ID: 99 ???"_s);
    EXPECT_TRUE(block->kod()->text().isEmpty());
    // Zero is the empty state and not an unknown id, so the name is blank rather than a line with
    // question marks.
    block->nacti(0);
    EXPECT_EQ(block->id_cenik, 0);
    EXPECT_TRUE(block->nazev()->text().isEmpty());
    EXPECT_TRUE(messages().shown().isEmpty());
}

// Follows the focus through the block. The route depends on what was typed and how the field was
// left, so the steps build on each other and their order matters.
TEST_F(BlockFixture, ItemBlockMovesTheFocusByItsKeys)
{
    auto *block = new CntCenik(session());
    ASSERT_NO_FATAL_FAILURE(place(block));
    // The searches below call this hook, so it gets an empty body.
    block->prepocet = [] {};
    EXPECT_EQ(block->kod()->toolTip(), u"Kód položky"_s);
    EXPECT_EQ(block->cmb_kod()->toolTip(), u"Vyhledat podle počáteční části kódu "_s);
    EXPECT_FALSE(block->cmb_kod()->isEnabled()); // an empty field has nothing to search
    EXPECT_EQ(block->nazev()->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(block->jm()->focusPolicy(), Qt::NoFocus);

    block->kod()->setFocus();
    QTest::keyClick(block->kod(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), block->nazev()); // empty code: on to the name

    block->kod()->setFocus();
    QTest::keyClicks(block->kod(), u"10"_s);
    EXPECT_TRUE(block->cmb_kod()->isEnabled());
    QTest::keyClick(block->kod(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), block->cmb_kod()); // a part: to its search button
    // Going to the search button is not yet a search; no item may be set by it.
    EXPECT_EQ(block->id_cenik, 0);

    // Leaving a full code searches at once and the focus stays where it went.
    block->kod()->clear();
    block->kod()->setFocus();
    QTest::keyClicks(block->kod(), u"1001"_s);
    // Leaves by mouse focus, not by Tab. The search runs while the focus is changing and must not
    // pull it back into the block.
    m_next->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(block->id_cenik, 1);
    EXPECT_EQ(QApplication::focusWidget(), m_next);

    // Leaving a name with a value goes to its search; a found name moves on as Tab does.
    block->nazev()->setFocus(Qt::MouseFocusReason);
    block->nazev()->setText(u"čep"_s);
    // Item 4 is a non-stock item, which is offered in an issue but not in a receipt.
    block->smer = 2;
    m_next->setFocus(Qt::MouseFocusReason);
    // Unlike a full code, a name is not searched on leaving: the focus is diverted from m_next to
    // the search button.
    EXPECT_EQ(QApplication::focusWidget(), block->cmb_nazev1());
    QTest::mouseClick(block->cmb_nazev1(), Qt::LeftButton);
    EXPECT_EQ(block->id_cenik, 4);
    EXPECT_EQ(QApplication::focusWidget(), m_next);

    // The name still has text, which would otherwise keep its button enabled, so the switch has to
    // win over the field's content.
    block->setSearchEnabled(false); // a read-only view
    EXPECT_FALSE(block->cmb_nazev1()->isEnabled());
    EXPECT_TRUE(messages().boxTexts().isEmpty());
}

// The balance is loaded once and shown by a new display in each pass. Changing pocdes_nak alters
// the decimals of the price, 2,500 or 2,5000, while the quantity remains 10,00.
TEST_F(BlockFixture, StockDisplayShowsTheScreensBalance)
{
    // Declared outside the loop, so it outlives the displays that are given its address.
    model::Stav stav(session());
    stav.nacti(1, 1);
    for (int decimals : {3, 4}) {
        m_db.exec(u"UPDATE NAST SET pocdes_nak = ?"_s, {decimals});
        shell::VStav display(session());
        display.setStav(&stav);
        display.refresh();
        EXPECT_EQ(display.mnozst()->text().trimmed(), u"10,00"_s);
        EXPECT_EQ(display.cena()->text().trimmed(), decimals == 3 ? u"2,500"_s : u"2,5000"_s);
        EXPECT_EQ(display.cena()->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(display.cena()->isReadOnly());
    }
}

} // namespace

namespace {

// The counterpart of the replaced window above: showLookup is left alone, so hledej opens the real
// modal lookup and does not return until it closes. What happens inside it therefore has to be
// arranged beforehand by timers.
TEST_F(BlockFixture, ItemBlockTakesTheRowChosenInTheShownLookup)
{
    auto *block = new CntCenik(session());
    ASSERT_NO_FATAL_FAILURE(place(block));
    block->smer = 2;
    block->id_ask = 1;
    block->prepocet = [] {};
    // Tells a choice made in the window from an item that was found without one.
    bool chosen = false;
    // Local timers, so that nothing of this test fires in a later one.
    QTimer choose;
    choose.setSingleShot(true);
    QObject::connect(&choose, &QTimer::timeout, [&] {
        auto *lookup = qobject_cast<HlCenik *>(QApplication::activeModalWidget());
        if (!lookup)
            return;
        // Row 1 is the second of the two items offered for code 100, item 1.
        lookup->grid()->setCurrentIndex(lookup->grid()->model()->index(1, 0));
        QTest::keyClick(lookup->grid(), Qt::Key_Return);
        chosen = true;
    });
    // Zero delay still waits for an event loop, and the next one to run is that of the lookup
    // opened by hledej.
    choose.start(0);
    // Bounded: a lookup still open after a few seconds is closed and the test fails.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    // Also started before the search, because nothing after hledej would run while the window
    // stays open.
    limit.start(5000);
    block->kod()->setText(u"100"_s);
    block->hledej(u"KOD"_s);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(block->id_cenik, 1);
    EXPECT_EQ(block->nazev()->text(), u"Šroub M6"_s);
}

} // namespace
