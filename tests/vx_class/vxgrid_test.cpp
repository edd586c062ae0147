// The framework grid over a cursor, its record pointer, its cells and the column chooser.
#include "support/tablefixture.h"

#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/forms/frmchild.h>
#include <vx_class/grid/fmgrid.h>
#include <vx_class/grid/gridmodel.h>
#include <vx_class/grid/search.h>
#include <vx_class/grid/vxgrid.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vx::GridColumn;

namespace {

// Counts the calls of vyber, so a test can tell one pick from none or two.
class Screen : public vx::FrmChild
{
public:
    using FrmChild::FrmChild;
    void vyber() override { ++picks; }
    int picks = 0;
};

// Sets the header and field alone; everything else keeps the GridColumn defaults for the caller to
// change.
GridColumn column(const QString &header, const QString &field)
{
    GridColumn made;
    made.header = header;
    made.field = field;
    return made;
}

// Shows a three-column grid over three goods on a real form. m_ids keeps the record numbers in the
// order of insertion, so m_ids[1] is K2, cibule.
class GridTest : public vxtest::TableFixture
{
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        // Quantities are in thousandths, so 2500 is shown as 2,500.
        m_ids = addGoods(
            {{u"K1"_s, u"chléb"_s, 1000}, {u"K2"_s, u"cibule"_s, 2500}, {u"K3"_s, u"čaj"_s, 0}});
        m_screen = std::make_unique<Screen>(m_manager);
        auto *layout = new QVBoxLayout(m_screen.get());
        // The screen is the grid's parent and deletes it, so m_grid is valid only while m_screen
        // lives.
        m_grid = new vx::VxGrid(u"grdPolozky"_s, m_screen.get());
        layout->addWidget(m_grid);
        GridColumn kod = column(u"Kód"_s, u"kod"_s);
        // This cell type calls vyber on Enter; the plain SearchBox of the next column does not.
        kod.cell = GridColumn::Cell::SearchBoxV;
        GridColumn nazev = column(u"Název položky"_s, u"nazev"_s);
        nazev.cell = GridColumn::Cell::SearchBox;
        // An invalid QColor means no colour of its own, so only the K2 row is yellow.
        nazev.backColor = [](const platform::Record &row) {
            return row.text(u"kod"_s) == u"K2"_s ? QColor(Qt::yellow) : QColor();
        };
        GridColumn mnozstvi = column(u"Množství"_s, u"mnozstvi"_s);
        m_grid->setSource(m_goods, {kod, nazev, mnozstvi});
        m_grid->setSearch(&m_search);
        m_screen->resize(400, 300);
        // The tests aim clicks at cell rectangles and send keys to the grid, so it has to be laid
        // out and visible.
        m_screen->show();
    }
    void TearDown() override
    {
        // The grid works on m_goods, so it must go before the base closes the session that owns
        // the cursor.
        m_screen.reset();
        TableFixture::TearDown();
    }
    // m_dir belongs to the base class and is therefore already built when this initialiser reads
    // its path.
    vxtest::NullManager m_manager{m_dir.path()};
    std::unique_ptr<Screen> m_screen;
    vx::VxGrid *m_grid = nullptr;
    vx::Search m_search;
    std::vector<std::int64_t> m_ids;
};

TEST_F(GridTest, RowsFollowTheCursorBothWays)
{
    // Watches the model for the whole test and aborts at the first breach of the item model
    // contract.
    QAbstractItemModelTester tester(m_grid->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(m_grid->model()->rowCount(), 3);
    EXPECT_EQ(m_grid->model()->headerData(1, Qt::Horizontal).toString(), u"Název položky"_s);
    EXPECT_EQ(
        m_grid->model()->data(m_grid->model()->index(1, 1), Qt::BackgroundRole).value<QColor>(),
        QColor(Qt::yellow));
    EXPECT_EQ(m_grid->model()->data(m_grid->model()->index(1, 2)).toString(), u"2,500"_s);

    // The spy starts here, so the single signal expected below comes from the change of row and
    // not from the set-up.
    QSignalSpy moved(m_grid, &vx::VxGrid::rowChanged);
    m_grid->setCurrentIndex(m_grid->model()->index(2, 0));
    EXPECT_EQ(m_goods->recno(), m_ids[2]);
    ASSERT_EQ(moved.size(), 1);
    // The second argument of the signal is the row.
    EXPECT_EQ(moved.at(0).at(1).toInt(), 2);

    // A search moves the cursor; the grid's current row follows.
    m_search.setScript([](const QString &) {
        // Answers in place of the search dialog: search from the top for CIB, which has to find
        // cibule regardless of case.
        return std::pair{vx::Search::Action::FromTop, u"CIB"_s};
    });
    // visualRect is in viewport coordinates, so the event goes to the viewport and not to the grid
    // itself.
    const QPoint at = m_grid->visualRect(m_grid->model()->index(0, 1)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, m_grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(m_grid->viewport(), &click);
    EXPECT_EQ(m_goods->recno(), m_ids[1]);
    EXPECT_EQ(m_grid->currentIndex().row(), 1);
}

TEST_F(GridTest, ColumnSearchGoesToItsAliasAndSeek)
{
    // A second cursor on the same table, so that a search in it can be told from a move of the
    // grid's own cursor.
    auto other = m_session->use(u"ZBOZI2"_s, u"ZBOZI"_s, platform::OpenMode::Again);
    ASSERT_TRUE(other);
    // The seek below looks up values of kod, so the alias must be ordered by that tag.
    ASSERT_TRUE((*other)->setOrder(u"KOD"_s));
    (*other)->first();
    std::vector<GridColumn> columns = {column(u"Kód"_s, u"kod"_s), column(u"Název"_s, u"nazev"_s)};
    for (GridColumn &entry : columns) {
        entry.cell = GridColumn::Cell::SearchBox;
        entry.fieldalias = u"ZBOZI2"_s;
    }
    // Only the first column gets a seek of its own; the second has to be searched by walking
    // through the alias.
    columns[0].fieldseek
        = [](platform::Cursor &cursor, const QString &value, platform::SeekMode mode) {
              ASSERT_TRUE(cursor.seek({value}, mode));
          };
    m_grid->setSource(m_goods, columns);
    const auto rightClick = [this](int column, const QString &typed) {
        m_search.setScript([typed](const QString &) {
            return std::pair{vx::Search::Action::FromTop, typed};
        });
        const QPoint at = m_grid->visualRect(m_grid->model()->index(0, column)).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, m_grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(m_grid->viewport(), &click);
    };
    rightClick(1, u"ČAJ"_s); // walked in the alias
    EXPECT_EQ((*other)->recno(), m_ids[2]);
    // No key equals K15. As text it falls between K1 and K2, and the search stops at the next key,
    // K2.
    rightClick(0, u"K15"_s); // the seek's nearest key
    EXPECT_EQ((*other)->recno(), m_ids[1]);
    EXPECT_EQ(m_goods->recno(), m_ids[0]); // the grid's own cursor stayed
}

// Enter does two things on the first column, one pick and a step to the right. The second Enter
// then lands on a plain search cell and must not pick again.
TEST_F(GridTest, EnterOnAPickCellCallsVyberOnceAndMovesOn)
{
    m_grid->setFocus();
    m_grid->setCurrentIndex(m_grid->model()->index(0, 0));
    QTest::keyClick(m_grid, Qt::Key_Return);
    EXPECT_EQ(m_screen->picks, 1);
    EXPECT_EQ(m_grid->currentIndex().column(), 1);
    QTest::keyClick(m_grid, Qt::Key_Return); // a plain search cell: no pick
    EXPECT_EQ(m_screen->picks, 1);
}

TEST_F(GridTest, ExportTakesTheShownColumnsInTheirShownOrder)
{
    // moveSection takes display positions, which become 2, 0, 1 in column numbers, while
    // setColumnHidden takes the column number, so 1 is still název. That leaves množství and kód.
    m_grid->horizontalHeader()->moveSection(2, 0); // množství, kód, název
    m_grid->setColumnHidden(1, true);              // název hidden
    const vx::ExportTable table = m_grid->exportTable(u"Zboží"_s);
    ASSERT_EQ(table.columns.size(), 2u);
    EXPECT_EQ(table.columns[0].name, u"mnozstvi"_s);
    EXPECT_EQ(table.columns[1].name, u"kod"_s);
    ASSERT_EQ(table.rows.size(), 3u);
    // Numbers are exported as units and scale, not as text: 2500 at three places is 2.5.
    EXPECT_EQ(table.rows[1][0].units, 2500);
    EXPECT_EQ(table.rows[1][0].scale, 3);
    EXPECT_EQ(table.rows[2][1].text, u"K3"_s);
    EXPECT_EQ(m_goods->recno(), m_ids[0]); // the cursor did not move
}

TEST_F(GridTest, ChooserListsDisplayPositionsAndKeepsOneColumnShown)
{
    // The display order becomes columns 2, 0, 1, and column 0 is then hidden.
    m_grid->horizontalHeader()->moveSection(2, 0);
    m_grid->setColumnHidden(0, true);
    auto chooser = m_grid->buildChooser(*m_session);
    ASSERT_TRUE(chooser);
    QStringList rows;
    for (bool on = (*chooser)->first(); on; on = (*chooser)->next())
        rows << u"%1 %2 %3"_s.arg((*chooser)->row().logical(u"ZAPNUTO"_s) ? 1 : 0)
                    .arg((*chooser)->row().text(u"POPIS"_s))
                    .arg((*chooser)->row().integer(u"SLOUPEC"_s));
    // The rows follow the display order, but SLOUPEC holds the column number plus one: množství is
    // column 2 and is listed first with a 3.
    EXPECT_EQ(rows, (QStringList{u"1 Množství 3"_s, u"0 Kód 1"_s, u"1 Název položky 2"_s}));
    // Building the chooser opens another table in this session and must leave the current alias as
    // it was.
    EXPECT_EQ(m_session->currentAlias(), u"ZBOZI"_s);

    // Everything unticked: the first listed column stays shown.
    for (bool on = (*chooser)->first(); on; on = (*chooser)->next()) {
        (*chooser)->edit();
        (*chooser)->buffer().setLogical(u"ZAPNUTO"_s, false);
        ASSERT_TRUE((*chooser)->save());
    }
    m_grid->applyChooser(*m_session);
    // Množství is listed first, so column 2 stays visible although its box is unticked too.
    EXPECT_FALSE(m_grid->isColumnHidden(2));
    EXPECT_TRUE(m_grid->isColumnHidden(0));
    EXPECT_TRUE(m_grid->isColumnHidden(1));
}

TEST_F(GridTest, ChooserDialogConfirmsOnlyWithItsSaveButton)
{
    // One column starts hidden, so ticking all has something to change.
    m_grid->setColumnHidden(1, true);
    ASSERT_TRUE(m_grid->buildChooser(*m_session));
    // Both rounds tick everything; they differ in how the dialog is left, and llVyber must be true
    // only after the save button.
    for (bool save : {false, true}) {
        vx::FmGrid dialog(*m_session);
        EXPECT_EQ(dialog.windowTitle(), u"Nastavení mřížky"_s);
        dialog.show();
        // Tick-all, then the save button or the close box.
        QTest::mouseClick(dialog.tickAllButton(), Qt::LeftButton);
        if (save)
            QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
        else
            dialog.close();
        EXPECT_EQ(dialog.llVyber(), save);
    }
    // The chooser's rows stay in the session under this alias after the dialogs are gone, and
    // applyChooser is handed nothing but that session.
    platform::Cursor *chooser = m_session->cursor(u"VX_GRID"_s);
    int ticked = 0;
    for (bool on = chooser->first(); on; on = chooser->next())
        ticked += chooser->row().logical(u"ZAPNUTO"_s) ? 1 : 0;
    EXPECT_EQ(ticked, 3);
    m_grid->applyChooser(*m_session);
    EXPECT_FALSE(m_grid->isColumnHidden(1));
}

TEST_F(GridTest, ChooserTickBoxesToggleByClickAndSpaceButNotEnter)
{
    ASSERT_TRUE(m_grid->buildChooser(*m_session));
    vx::FmGrid dialog(*m_session);
    dialog.show();
    vx::VxGrid *grid = dialog.grid();
    const QModelIndex first = grid->model()->index(0, 0);
    EXPECT_EQ(grid->model()->data(first, Qt::CheckStateRole).toInt(), Qt::Checked);
    grid->setFocus();
    grid->setCurrentIndex(first);
    QTest::keyClick(grid, Qt::Key_Return);
    // The index is fetched anew, since a QModelIndex should not be kept across changes of the
    // model.
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0), Qt::CheckStateRole).toInt(),
              Qt::Checked);
    EXPECT_TRUE(dialog.isVisible()); // Enter pressed no default button either
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0), Qt::CheckStateRole).toInt(),
              Qt::Unchecked);
    // Toggling must not move the user off the row.
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

} // namespace

namespace {

struct MaskCase
{
    const char *name;
    char type;
    int width;
    int dec;
    const char *mask;
};

class ColumnMask : public ::testing::TestWithParam<MaskCase>
{};

TEST_P(ColumnMask, FollowsTheFieldsType)
{
    const MaskCase &c = GetParam();
    // Compared as std::string, so a failure prints both masks readably.
    EXPECT_EQ(vx::VxGrid::maskFor({u"f"_s, c.type, c.width, c.dec}).toStdString(), c.mask);
}

// A number of width 10 with 2 decimals gives seven nines, a point and two nines, ten characters in
// all; a whole number of width 6 gives five nines. Text gets one X for each character, dates and
// integers get masks that do not follow their width, and a memo has none.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ColumnMask,
    ::testing::Values(MaskCase{"number_with_decimals", 'N', 10, 2, "9999999.99"},
                      MaskCase{"number_whole", 'N', 6, 0, "99999"},
                      MaskCase{"text", 'C', 4, 0, "XXXX"},
                      MaskCase{"date", 'D', 8, 0, "99.99.9999"},
                      MaskCase{"integer", 'I', 4, 0, "999999999999"},
                      MaskCase{"memo", 'M', 4, 0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GridTest, ReorderSortsByTheColumnsTagAndKeepsTheRecord)
{
    // Cibule is the middle name, so it stays in row 1 when the order is reversed; recno shows that
    // the record itself was kept.
    m_grid->setCurrentIndex(m_grid->model()->index(1, 1)); // cibule
    m_grid->reorder(1, false);                             // název descending
    EXPECT_EQ(m_goods->order(), u"NAZEV"_s);
    EXPECT_EQ(m_goods->recno(), m_ids[1]);
    QStringList names;
    for (int row = 0; row < m_grid->model()->rowCount(); ++row)
        names << m_grid->model()->data(m_grid->model()->index(row, 1)).toString();
    // The reverse of chléb, cibule, čaj: ch sorts as c followed by h, not as the separate Czech
    // letter after h, and č comes after c.
    EXPECT_EQ(names, (QStringList{u"čaj"_s, u"cibule"_s, u"chléb"_s}));
    EXPECT_EQ(m_grid->currentIndex().row(), 1);
    EXPECT_EQ(m_grid->model()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
              QColor(192, 192, 192));

    // Without a tag there is nothing to sort by, so the user is told and the earlier order stays.
    m_grid->reorder(2, true); // množství has no tag
    EXPECT_EQ(m_messages.last().text, u"Data nelze přetřídit ... "_s);
    EXPECT_EQ(m_goods->order(), u"NAZEV"_s);
}

} // namespace

namespace {

TEST_F(GridTest, ExportToAFileToldByItsMessages)
{
    QTemporaryDir dir;
    // The extension selects the format; a name with diacritics also checks that the path survives
    // unchanged.
    const QString xml = dir.filePath(u"ceník.xml"_s);
    EXPECT_TRUE(m_grid->exportTo(xml, u"Zboží"_s));
    EXPECT_EQ(m_messages.last().text, u"Export byl uložen do souboru:"_s + xml);
    EXPECT_EQ(m_messages.last().type, platform::Box::Information);
    // An XML export writes its schema beside it, under the same base name with an upper-case
    // extension.
    EXPECT_TRUE(QFile::exists(dir.filePath(u"ceník.XSD"_s)));

    EXPECT_FALSE(m_grid->exportTo(dir.filePath(u"a.doc"_s), u"Zboží"_s));
    EXPECT_EQ(m_messages.last().text, u"Neznámý typ souboru."_s);
    EXPECT_EQ(m_messages.last().type, platform::Box::Stop);

    // A filter that no row meets leaves the grid empty; the export then reports failure and must
    // not leave an empty file behind.
    ASSERT_TRUE(m_goods->setFilter(u"kod = ?"_s, {u"NIC"_s}));
    EXPECT_FALSE(m_grid->exportTo(dir.filePath(u"b.xls"_s), u"Zboží"_s));
    EXPECT_EQ(m_messages.last().text, u"Žádná data nebyla exportována"_s);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"b.xls"_s)));
}

} // namespace
