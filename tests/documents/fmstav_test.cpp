// The stock status: its rows, prices, filter and total, the code column, the refresh, the way
// to the card and the rights.
#include "support/stockfixture.h"

#include <documents/fmkarta.h>
#include <documents/fmstav.h>
#include <platform/cursor.h>
#include <shell/listgrid.h>
#include <shell/tlbhlavni.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/vxcombobox.h>

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace documentstest {
namespace {

QString cell(shell::ListGrid *grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

// Texts are trimmed, so this can't tell a padded code from a plain one;
// CodeColumnFollowsTheCodeClass, where leading spaces matter, reads the model directly.
QStringList rowTexts(shell::ListGrid *grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        texts << cell(grid, row, c).trimmed();
    return texts;
}

class FmStavTest : public StockFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion leaves just the function it stands in. Without this wrapper a failed
        // base SetUp() would be followed by inserts through a session that may not exist.
        ASSERT_NO_FATAL_FAILURE(StockFixture::SetUp());
        addWarehouse(1, u"HL"_s, u"Hlavní sklad"_s);
        addWarehouse(2, u"ČS"_s, u"Čerpací stanice"_s);
        addItem(1, u"0001"_s, u"Šroub"_s);
        addItem(2, u"0002"_s, u"Matice"_s);
        addItem(3, u"0003"_s, u"Podložka"_s);
    }

    documents::FMSTAV *openStav() { return qobject_cast<documents::FMSTAV *>(open(u"FMSTAV"_s)); }
};

TEST_F(FmStavTest, RowsShowThePriceRoundedHalfAwayFromZero)
{
    struct Case
    {
        // Quantity and amount are in units of 10^-4: 30000 is 3.00 and 100000 is 10.00, which
        // gives a price of 3.333.
        qint64 idAsk, idCenik, mnozst, castka;
        QStringList shown; // sklad, kód, název, JM, množství, cena, částka
    };
    const Case cases[] = {
        {1,
         1,
         30000,
         100000,
         {u"Hlavní sklad"_s, u"0001"_s, u"Šroub"_s, u"ks"_s, u"3,00"_s, u"3,333"_s, u"10,00"_s}},
        // the whole stock issued: listed with nothing
        {1,
         2,
         0,
         0,
         {u"Hlavní sklad"_s, u"0002"_s, u"Matice"_s, u"ks"_s, u"0,00"_s, u"0,000"_s, u"0,00"_s}},
        // 0.0010 for 2 units is 0.0005 a unit: a half, rounded up
        {2,
         1,
         20000,
         10,
         {u"Čerpací stanice"_s, u"0001"_s, u"Šroub"_s, u"ks"_s, u"2,00"_s, u"0,001"_s, u"0,00"_s}},
        // a negative value rounds away from zero too
        {2,
         3,
         30000,
         -100000,
         {u"Čerpací stanice"_s,
          u"0003"_s,
          u"Podložka"_s,
          u"ks"_s,
          u"3,00"_s,
          u"-3,333"_s,
          u"-10,00"_s}},
        // a warehouse that is gone
        {9,
         3,
         10000,
         50000,
         {u"??? ID: 9"_s, u"0003"_s, u"Podložka"_s, u"ks"_s, u"1,00"_s, u"5,000"_s, u"5,00"_s}},
    };
    for (const Case &c : cases)
        addBalance(c.idAsk, c.idCenik, c.mnozst, c.castka);
    // The row count below would be six if this balance were listed. The missing warehouse 9 is
    // treated differently: its balance stays, under a substitute name.
    addBalance(1, 77, 10000, 10000); // an item that is gone is not listed
    documents::FMSTAV *form = openStav();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Stav ve skladu"_s);
    ASSERT_EQ(form->grid->model()->rowCount(), int(std::size(cases)));
    // Ordered by warehouse name in Czech order, then by the item's key.
    const int order[] = {4, 2, 3, 0, 1}; // "???" before the letters
    for (int r = 0; r < int(std::size(cases)); ++r)
        EXPECT_EQ(rowTexts(form->grid, r), cases[order[r]].shown) << "row " << r;
    QStringList headers;
    for (int c = 0; c < 7; ++c)
        headers << form->grid->model()
                       ->headerData(c, Qt::Horizontal)
                       .toString()
                       .remove(QRegularExpression(u"^[^\\p{L}]+"_s));
    EXPECT_EQ(headers,
              (QStringList{u"Sklad"_s,
                           u"Kód pol."_s,
                           u"Název položky"_s,
                           u"JM"_s,
                           u"Množství"_s,
                           u"Cena / JM"_s,
                           u"Částka"_s}));
}

TEST_F(FmStavTest, FilterShowsOneWarehouseAndItsTotal)
{
    addBalance(1, 1, 10000, 123456);
    addBalance(1, 2, 20000, 200000);
    addBalance(2, 1, 10000, 5);
    documents::FMSTAV *form = openStav();
    ASSERT_NE(form, nullptr);
    struct Case
    {
        qint64 idAsk;
        int rows;
        qint64 total;
        qint64 shown; // the box shows three places
    };
    // One form takes the filters in turn, so each must replace the one before. The total is exact
    // while the box rounds to 0.001: 123456 + 200000 = 323456 shows as 323460, and 5 becomes 10,
    // the half going up. Filter 0 means all warehouses; 5 matches none and must give an empty grid
    // and a zero total.
    for (const Case &c : {Case{1, 2, 323456, 323460},
                          Case{2, 1, 5, 10},
                          Case{0, 3, 323461, 323460},
                          Case{5, 0, 0, 0}}) {
        form->nast_filtr(c.idAsk);
        EXPECT_EQ(form->grid->model()->rowCount(), c.rows) << c.idAsk;
        EXPECT_EQ(form->castka().units(), c.total) << c.idAsk;
        // No case expects -1, so a box without a readable number fails even where the total is 0.
        EXPECT_EQ(form->txtCelkem->number(4).value_or(-1), c.shown) << c.idAsk;
    }
    // The drop-down lists every warehouse by name after "VŠE".
    QStringList names;
    for (int i = 0; i < form->cmbSklad->count(); ++i)
        names << form->cmbSklad->itemText(i);
    EXPECT_EQ(names, (QStringList{u"VŠE"_s, u"Čerpací stanice"_s, u"Hlavní sklad"_s}));
}

TEST_F(FmStavTest, CodeColumnFollowsTheCodeClass)
{
    addItem(4, u"  42"_s, u"Hřebík"_s);
    addBalance(1, 4, 10000, 10000);
    // The same code under both settings: class 1 keeps its leading spaces and aligns left, class 2
    // drops them and aligns right.
    for (int codeClass : {1, 2}) {
        exec(u"UPDATE NAST SET ckod_trid = ?"_s, {codeClass});
        documents::FMSTAV *form = openStav();
        ASSERT_NE(form, nullptr);
        const QModelIndex index = form->grid->model()->index(0, 1);
        // The role may combine horizontal and vertical flags, so the checks below test a single
        // bit instead of comparing the whole value.
        const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        if (codeClass == 2) {
            EXPECT_EQ(index.data().toString(), u"42"_s);
            EXPECT_TRUE(alignment & Qt::AlignRight);
        } else {
            EXPECT_EQ(index.data().toString(), u"  42"_s);
            EXPECT_TRUE(alignment & Qt::AlignLeft);
        }
        // Released so that the next pass opens a new form instead of meeting this one.
        form->releaseForm();
    }
}

TEST_F(FmStavTest, RefreshShowsNewBalancesUnderTheChosenWarehouseAndOrder)
{
    addBalance(1, 1, 10000, 10000);
    addBalance(2, 1, 10000, 20000);
    documents::FMSTAV *form = openStav();
    ASSERT_NE(form, nullptr);
    // By name Matice precedes Šroub, by key 0001 precedes 0002, so the rows after the refresh show
    // whether this order was kept.
    form->grid->reorder(u"cen_naz"_s, 2);
    form->nast_filtr(1);
    addBalance(1, 2, 30000, 30000);                // posted meanwhile
    EXPECT_EQ(form->grid->model()->rowCount(), 1); // a snapshot
    form->cmdObnov->click();
    EXPECT_EQ(form->idAsk(), 1);
    ASSERT_EQ(form->grid->model()->rowCount(), 2);
    EXPECT_EQ(cell(form->grid, 0, 2), u"Matice"_s);
    EXPECT_EQ(cell(form->grid, 1, 2), u"Šroub"_s);
    // 10000 + 30000 from warehouse 1; the 20000 of warehouse 2 stays out under the filter.
    EXPECT_EQ(form->castka().units(), 40000);
    EXPECT_EQ(form->grid->vx_order(), u"cen_naz"_s);
}

TEST_F(FmStavTest, CardOfTheSameItemIsBroughtForwardFromAnyWarehouse)
{
    addBalance(1, 1, 10000, 10000);
    addBalance(2, 1, 10000, 10000);
    documents::FMSTAV *form = openStav();
    ASSERT_NE(form, nullptr);
    form->cmdKarta->click();
    ASSERT_EQ(m_manager->count(), 2);
    auto *card = qobject_cast<documents::FMKARTA *>(m_manager->formAt(2));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->windowTitle(), u"Skladová karta položky č. 0001(1)"_s);
    EXPECT_EQ(card->idAsk(), 2); // the first row: "Čerpací stanice"
    m_manager->showForm(1);
    // Moves to the same item's balance in warehouse 1. The cursor is moved directly, so the grid
    // has to be told to follow before the button is clicked.
    form->session().cursor(u"xSTAV"_s)->next();
    form->grid->followCursor();
    form->cmdKarta->click();
    EXPECT_EQ(m_manager->count(), 2);
    // The open card is reused and keeps warehouse 2, although the request came from a row of
    // warehouse 1.
    EXPECT_EQ(card->idAsk(), 2);
}

TEST_F(FmStavTest, TheToolbarButtonOpensOneStockStatus)
{
    shell::FrmReg *registry = m_registry.get();
    // Connects the toolbar to the registry for this test. An empty caption is passed as an invalid
    // QVariant, the same as the default of the fixture's open().
    m_manager->tool()->setOpener(
        [registry](const QString &name, const QString &caption, qint64 id, int direction) {
            registry->open(name, caption.isEmpty() ? QVariant() : QVariant(caption), id, direction);
        });
    QToolButton *stavy = m_manager->tool()->button(u"cmb_stav"_s);
    ASSERT_NE(stavy, nullptr);
    stavy->click();
    stavy->click();
    ASSERT_EQ(m_manager->count(), 1);
    EXPECT_NE(qobject_cast<documents::FMSTAV *>(m_manager->formAt(1)), nullptr);
    EXPECT_TRUE(m_messages.boxTexts().isEmpty());
}

TEST_F(FmStavTest, RightsOpenTheScreenAndThePrintButton)
{
    // Right 15 at level 1 still lets the screen open but disables printing; level 2 enables it.
    // Rights not set here answer 2.
    m_rights[15] = 1;
    documents::FMSTAV *form = openStav();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->cmdTisk->isEnabled());
    form->releaseForm();
    m_rights[15] = 2;
    form = openStav();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->cmdTisk->isEnabled());
    form->releaseForm();
    // Right 13 governs the screen itself: at level 1 the registry returns nothing, a box tells the
    // user and no form is left behind.
    m_rights[13] = 1;
    EXPECT_EQ(openStav(), nullptr);
    EXPECT_EQ(m_messages.boxTexts().value(0), u"Nemáte právo přístupu."_s);
    EXPECT_EQ(m_manager->count(), 0);
}

} // namespace
} // namespace documentstest
