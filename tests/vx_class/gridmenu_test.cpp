// The framework grid's header: its menu, the sum, the chooser, the exports and added columns.
#include "support/tablefixture.h"

#include <platform/cursor.h>
#include <vx_class/forms/frmchild.h>
#include <vx_class/grid/gridmodel.h>
#include <vx_class/grid/vxgrid.h>
#include <vx_class/grid/vxheader.h>

#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using vx::GridColumn;

namespace {

GridColumn column(const QString &header, const QString &field)
{
    GridColumn made;
    made.header = header;
    made.field = field;
    return made;
}

// The entries of the popup menu that opens next, by text: enabled or not; then `choose` is
// picked (none: the menu is closed without a choice).
struct MenuSeen
{
    // value() gives false for a text that is not in the map, so an entry expected to be enabled is
    // also proved to be in the menu.
    QMap<QString, bool> enabled;
    bool shown = false;
};

void answerMenu(MenuSeen &seen, const QString &choose)
{
    // Call this before the click that opens the menu: the open menu holds up the test, and the
    // timer fires inside its event loop. The lambda keeps a reference to seen, so where no menu is
    // expected the test must process events while seen still exists.
    QTimer::singleShot(0, [&seen, choose] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // No popup leaves seen untouched, and nothing resets it to false, so a check for an absent
        // menu needs a fresh object.
        if (!menu)
            return;
        seen.shown = true;
        QAction *pick = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            seen.enabled.insert(action->text(), action->isEnabled());
            if (action->text() == choose)
                pick = action;
        }
        if (pick) {
            // The entry is picked by keyboard as a user would, so the choice passes through the
            // menu's own handling and the menu closes with it.
            menu->setActiveAction(pick);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
}

class GridMenu : public vxtest::TableFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because it supplies the session and the goods cursor used
        // below.
        TableFixture::SetUp();
        // Amounts are in thousandths: 1000, 2500 and 0 stand for 1.000, 2.500 and 0.000, together
        // 3.500, which the sum tests rely on.
        m_ids = addGoods(
            {{u"K1"_s, u"chléb"_s, 1000}, {u"K2"_s, u"cibule"_s, 2500}, {u"K3"_s, u"čaj"_s, 0}});
        m_screen = std::make_unique<vx::FrmChild>(m_manager);
        auto *layout = new QVBoxLayout(m_screen.get());
        // The screen is the parent and owns the grid, so m_grid is a plain pointer that is valid
        // until the screen is reset.
        m_grid = new vx::VxGrid(u"grdPolozky"_s, m_screen.get());
        m_grid->setSession(m_session.get());
        layout->addWidget(m_grid);
        GridColumn kod = column(u"Kód"_s, u"kod"_s);
        // The blue caption enables the sort entries of the menu, and the bold one lets a left
        // click sort. The other two columns have neither and serve as the counterexample.
        kod.headerColor = QColor(0, 0, 255);
        kod.headerBold = true;
        GridColumn nazev = column(u"Název položky"_s, u"nazev"_s);
        GridColumn mnozstvi = column(u"Množství"_s, u"mnozstvi"_s);
        m_grid->setSource(m_goods, {kod, nazev, mnozstvi});
        m_screen->resize(400, 300);
        // The header must be laid out before sections have positions that a simulated click can
        // hit.
        m_screen->show();
    }
    void TearDown() override
    {
        // The screen goes before the base fixture is torn down, because its grid still refers to
        // the session and the cursor.
        m_screen.reset();
        TableFixture::TearDown();
    }
    void rightClickHeader(int column)
    {
        QHeaderView *header = m_grid->horizontalHeader();
        // The column is a logical number, so the point is right even after sections have been
        // moved. The click goes to the viewport, the widget that receives a header's mouse events.
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::RightButton, {}, at);
    }
    QString read(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    vxtest::NullManager m_manager{m_dir.path()};
    std::unique_ptr<vx::FrmChild> m_screen;
    vx::VxGrid *m_grid = nullptr;
    std::vector<std::int64_t> m_ids;
};

TEST_F(GridMenu, OnlyAWiredHeaderOpensTheMenu)
{
    MenuSeen seen;
    answerMenu(seen, QString());
    rightClickHeader(1);
    // Lets the waiting timer run now, while seen is alive and before another answer is queued;
    // otherwise it could close the next menu.
    QCoreApplication::processEvents();
    EXPECT_FALSE(seen.shown);

    // Wiring puts in a header with its own name and font size, and from then on the right click
    // opens the menu.
    m_grid->wireVxHeader(true);
    EXPECT_EQ(m_grid->horizontalHeader()->objectName(), u"vx_header1"_s);
    EXPECT_EQ(m_grid->horizontalHeader()->font().pointSize(), 8);
    answerMenu(seen, QString());
    rightClickHeader(1);
    EXPECT_TRUE(seen.shown);

    // Switched off, or in developer mode: no menu.
    m_grid->xx_ZAKAZ_SLOUPCU = true;
    MenuSeen off;
    answerMenu(off, QString());
    rightClickHeader(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(off.shown);
}

struct EntryCase
{
    const char *name;
    int column;
    bool sorting;
    bool summing;
};

class GridMenuEntries : public GridMenu, public ::testing::WithParamInterface<EntryCase>
{};

TEST_P(GridMenuEntries, AreEnabledByTheCaptionColourAndTheFieldType)
{
    const EntryCase &c = GetParam();
    m_grid->wireVxHeader(true);
    MenuSeen seen;
    answerMenu(seen, QString());
    rightClickHeader(c.column);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.enabled.value(u"Setřídit sestupně"_s), c.sorting);
    EXPECT_EQ(seen.enabled.value(u"Setřídit vzestupně"_s), c.sorting);
    EXPECT_EQ(seen.enabled.value(u"Vysčítat"_s), c.summing);
    EXPECT_TRUE(seen.enabled.value(u"Skrýt sloupec"_s));
    EXPECT_TRUE(seen.enabled.value(u"Zobrazení sloupců"_s));
    EXPECT_TRUE(seen.enabled.value(u"Exportovat"_s));
    // The right click also makes the clicked column current.
    EXPECT_EQ(m_grid->currentIndex().column(), c.column);
}

// Sorting follows the caption colour and summing the field type, independently of each other: the
// blue text column can be sorted but not summed, the number column the other way round.
INSTANTIATE_TEST_SUITE_P(Cases,
                         GridMenuEntries,
                         ::testing::Values(EntryCase{"blue_text_column", 0, true, false},
                                           EntryCase{"plain_text_column", 1, false, false},
                                           EntryCase{"number_column", 2, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GridMenu, MenuEntriesSortHideAndSum)
{
    m_grid->wireVxHeader(true);
    MenuSeen seen;
    answerMenu(seen, u"Setřídit sestupně"_s);
    rightClickHeader(0);
    EXPECT_EQ(m_grid->sortedColumn(), 0);
    // Descending order brings K3 to the top, so K1, the row the grid stood on, moves from row 0 to
    // row 2.
    EXPECT_EQ(m_grid->model()->data(m_grid->model()->index(0, 0)).toString(), u"K3"_s);
    EXPECT_EQ(m_grid->currentIndex().row(), 2); // the new header keeps the grid on its row

    answerMenu(seen, u"Skrýt sloupec"_s);
    rightClickHeader(1);
    EXPECT_TRUE(m_grid->isColumnHidden(1));

    // The exact sum is 3.500, which is rounded to 4 when no decimals are allowed.
    answerMenu(seen, u"Vysčítat"_s);
    rightClickHeader(2);
    // Without a mask the sum takes twelve nines: no decimals.
    EXPECT_EQ(m_messages.last().text, u"Součet sloupce s názvem Množství je 4"_s);
    EXPECT_EQ(m_messages.last().title, u"Upozornění ... "_s);
}

TEST_F(GridMenu, SumFollowsTheColumnsMask)
{
    GridColumn mnozstvi = column(u" Množství "_s, u"mnozstvi"_s);
    // Three places after the point give the sum three decimals, shown with a comma as 3,500. The
    // blanks around the caption must not appear in the message.
    mnozstvi.mask = u"9 999.999"_s;
    m_grid->setSource(m_goods, {column(u"Kód"_s, u"kod"_s), mnozstvi});
    m_grid->sumColumn(1);
    EXPECT_EQ(m_messages.last().text, u"Součet sloupce s názvem Množství je 3,500"_s);
}

TEST_F(GridMenu, BoldCaptionClickSortsAndTurnsTheOrderRound)
{
    m_grid->wireVxHeader(true);
    QHeaderView *header = m_grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(m_grid->sortedColumn(), 0);
    EXPECT_EQ(m_grid->model()->data(m_grid->model()->index(0, 0)).toString(), u"K1"_s);
    // A second click on the column that is already sorted reverses it, so K3 replaces K1 in the
    // first row.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(m_grid->model()->data(m_grid->model()->index(0, 0)).toString(), u"K3"_s);
    // A caption not in bold does not sort.
    const QPoint plain(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, plain);
    EXPECT_EQ(m_grid->sortedColumn(), 0);
}

TEST_F(GridMenu, ChooserWithEveryTickRemovedKeepsTheFirstColumn)
{
    // Moving changes the visual order only; the column keeps its logical number 2. The column kept
    // at the end is thus the leftmost one on screen, not number 0.
    m_grid->horizontalHeader()->moveSection(2, 0); // množství first
    // Queued before chooseColumns() because the modal dialog blocks that call; the lambda does the
    // user's part from inside the dialog's event loop.
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), u"Zobrazení sloupců"_s);
        auto *grid = dialog->findChild<vx::VxGrid *>(u"Grid1"_s);
        ASSERT_NE(grid, nullptr);
        platform::Cursor *rows = grid->source();
        // The ticks are rows of a cursor behind the dialog's grid, so each is cleared by editing
        // and saving its row.
        for (bool on = rows->first(); on; on = rows->next()) {
            rows->edit();
            rows->buffer().setLogical(u"ZAPNUTO"_s, false);
            ASSERT_TRUE(rows->save());
        }
        dialog->close();
    });
    m_grid->chooseColumns();
    EXPECT_FALSE(m_grid->isColumnHidden(2));
    EXPECT_TRUE(m_grid->isColumnHidden(0));
    EXPECT_TRUE(m_grid->isColumnHidden(1));
}

TEST_F(GridMenu, NoRowsOnlyWarns)
{
    // A filter that matches no goods empties the grid without touching the table; requery() makes
    // the grid notice it.
    ASSERT_TRUE(m_goods->setFilter(u"kod = ?"_s, {u"ŽÁDNÝ"_s}));
    m_grid->requery();
    m_grid->wireVxHeader(true);
    MenuSeen seen;
    answerMenu(seen, QString());
    // The handler is called directly, so the warning does not depend on where a click lands.
    m_grid->prave_tl_header(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(seen.shown);
    EXPECT_EQ(m_messages.last().text,
              u"Tabulka musí obsahovat data, pak bude možné s těmito daty pracovat."_s);
    EXPECT_EQ(m_messages.last().type, platform::Box::Warning);
}

TEST_F(GridMenu, HeaderExportNamesFieldsFromCaptionsAndRefusesOtherTypes)
{
    QTemporaryDir out;
    // Hidden columns are left out of the export, so the names line has two fields. Three goods and
    // that line make the four lines expected below.
    m_grid->setColumnHidden(2, true);
    const QString csv = out.filePath(u"zbozi.csv"_s);
    ASSERT_TRUE(m_grid->exportHeaderTo(csv));
    const QStringList lines = read(csv).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    // Only the listed letters lose their accents: "ó" stays.
    EXPECT_EQ(lines.at(0).trimmed(), u"Kód,Nazev_polozky"_s);
    EXPECT_TRUE(lines.at(0).contains(u"Nazev_polozky"_s));
    EXPECT_FALSE(lines.at(0).contains(u"Mnozstvi"_s));
    EXPECT_EQ(m_messages.last().text, u"Export byl uložen do souboru "_s + csv + u" ."_s);

    const QString html = out.filePath(u"zbozi.htm"_s);
    // The header export takes fewer types than GridExport::write(): "htm" is a known format there
    // but is refused here, before a file is created.
    EXPECT_FALSE(m_grid->exportHeaderTo(html));
    EXPECT_FALSE(QFile::exists(html));
    EXPECT_EQ(m_messages.last().text, u"Neznámý typ souboru."_s);
}

TEST_F(GridMenu, SubstituteTakesAnotherFieldUnderTheColumnsCaption)
{
    // The key counts columns from 1, so 3 is the amount column at index 2. It keeps its name
    // "mnozstvi" while its cells come from "nazev", which gives "cibule" in the second row.
    m_grid->nahrada = {{3, u"nazev"_s}};
    vx::ExportTable table = m_grid->exportTable(u"Zboží"_s);
    ASSERT_EQ(table.columns.size(), 3u);
    EXPECT_EQ(table.columns[2].name, u"mnozstvi"_s);
    EXPECT_EQ(table.rows[1][2].text, u"cibule"_s);

    // A row without text skips its column; so does a source that names no field.
    m_grid->nahrada = {{3, QVariant()}, {1, u"neni_takove"_s}};
    table = m_grid->exportTable(u"Zboží"_s);
    ASSERT_EQ(table.columns.size(), 1u);
    EXPECT_EQ(table.columns[0].name, u"nazev_polozky"_s);
}

TEST_F(GridMenu, AddedColumnsTakeMasksFromTheStructureAndTheCursorsFields)
{
    vx::VxGrid grid(u"grdDotaz"_s);
    grid.setSession(m_session.get());
    // The caption source is shared by all grids, so it is set before the columns are added and
    // cleared straight after, to keep it from reaching other tests.
    vx::VxGrid::captionOf() = [](const QString &, const QString &field) {
        return field == u"mnozstvi"_s ? u" Množství "_s : field;
    };
    grid.pridej_sloupec(u"mnozstvi"_s, u"ZBOZI"_s);
    grid.pridej_sloupec(u"kod"_s, u"ZBOZI"_s);
    // A field the table does not have is still added, but gets no mask, since there is no
    // structure to take one from.
    grid.pridej_sloupec(u"neni"_s, u"ZBOZI"_s);
    vx::VxGrid::captionOf() = {};
    grid.bindAdded(m_goods);
    ASSERT_NE(grid.gridModel(), nullptr);
    const auto &columns = grid.gridModel()->columns();
    ASSERT_EQ(columns.size(), 3u);
    // The caption is trimmed. The masks follow the field's structure: an amount with three
    // decimals gives 999999.999 and a text gives one X for each character.
    EXPECT_EQ(columns[0].header, u"Množství"_s);
    EXPECT_EQ(columns[0].mask, u"999999.999"_s);
    EXPECT_EQ(columns[0].cell, GridColumn::Cell::SearchBox);
    EXPECT_EQ(columns[1].mask, u"XXXXXXXXXX"_s);
    EXPECT_TRUE(columns[2].mask.isEmpty());
    // Bound in the cursor's field order.
    EXPECT_EQ(columns[0].field, u"id"_s);
    EXPECT_EQ(columns[1].field, u"kod"_s);
    grid.bindAdded(nullptr);
}

} // namespace
