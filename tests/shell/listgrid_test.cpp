/*
 * Drives a list grid over a table in the way a user would, with header clicks, keys, the wheel,
 * the scroll bar and the column chooser, and checks what the grid shows, where its cursor stands
 * and what reaches the user's layout file. A typical test adds rows first, opens the grid, acts on
 * it, then compares the model, the cursor and the captured messages. Order matters: a stored
 * layout must be in place before the grid gets its source, and closing a grid writes its layout,
 * so tests that reopen one depend on the close before it. Two parameterised suites run tables of
 * refused sort tags and stored layout texts. The last test saves a picture and is skipped unless
 * an environment variable names a folder.
 */
#include "support/gridfixture.h"

#include <shell/inifile.h>
#include <shell/listgrid.h>
#include <shell/listgridmodel.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/export/exporttable.h>
#include <vx_class/grid/fmgrid.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using gridtest::GridFixture;
using shell::ListGrid;
using shell::ListGridModel;

namespace {

// Takes its list by value, so the caller's copy keeps its order. QString's own comparison goes by
// character codes, not by Czech rules, which is enough for plain codes such as A, B, C but not for
// the accented names.
QStringList sorted(QStringList list, bool descending = false)
{
    std::sort(list.begin(), list.end());
    if (descending)
        std::reverse(list.begin(), list.end());
    return list;
}

// Asks the model, not the painted header. If the model gave no brush, the conversion would yield a
// default one, whose colour is black, and so match neither of the greys the tests expect.
QColor headerBackground(const ListGrid &grid, int column)
{
    return grid.model()
        ->headerData(column, Qt::Horizontal, Qt::BackgroundRole)
        .value<QBrush>()
        .color();
}

// A header without a font of its own converts to a default QFont, which is not underlined, so an
// absent font reads as false here.
bool headerUnderlined(const ListGrid &grid, int column)
{
    return grid.model()
        ->headerData(column, Qt::Horizontal, Qt::FontRole)
        .value<QFont>()
        .underline();
}

// ---- sorting

class ListGridSorting : public GridFixture
{
protected:
    // The rows go in as B, C, A so that each sort gives its own result: by code A, B, C; by name
    // C, A, B; by kind (the third argument) C, B, A. A sort that did nothing would leave B, C, A
    // and be noticed.
    void SetUp() override
    {
        GridFixture::SetUp();
        addRow(u"B"_s, u"Cibule"_s, 2);
        addRow(u"C"_s, u"Áčko"_s, 1);
        addRow(u"A"_s, u"Banán"_s, 3);
    }
};

TEST_F(ListGridSorting, HeaderClicksSortUpDownAndMoveTheMark)
{
    ListGrid *grid = openGrid();
    // Taken before the first click, this is the order of insertion. It is the starting point from
    // which the two expected code orders are worked out.
    const QStringList stored = shownCodes();
    EXPECT_EQ(stored, (QStringList{u"B"_s, u"C"_s, u"A"_s}));

    clickHeader(0);
    EXPECT_EQ(shownCodes(), sorted(stored));
    EXPECT_EQ(grid->vx_order(), u"KOD"_s);
    EXPECT_FALSE(grid->vx_order_desc());
    // The mark is part of the caption: "< " in front for ascending, "> " for descending. The model
    // puts it there, so code that needs the plain caption must not take it from a sorted header.
    EXPECT_EQ(grid->headerCaption(0), u"< Kód položky"_s);
    EXPECT_EQ(headerBackground(*grid, 0), QColor(192, 192, 192));
    EXPECT_TRUE(headerUnderlined(*grid, 0));

    clickHeader(0);
    EXPECT_EQ(shownCodes(), sorted(stored, true));
    EXPECT_TRUE(grid->vx_order_desc());
    EXPECT_EQ(grid->headerCaption(0), u"> Kód položky"_s);

    // Another header: ascending by its tag (Czech order: Áčko, Banán, Cibule); the first header
    // goes back to its plain caption and colours.
    clickHeader(1);
    // Character codes alone would put Áčko last, since Á lies beyond the ASCII letters. Its place
    // at the front shows that the tag sorts names by language.
    EXPECT_EQ(shownCodes(), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
    EXPECT_EQ(grid->vx_order(), u"NAZEV"_s);
    EXPECT_FALSE(grid->vx_order_desc());
    EXPECT_EQ(grid->headerCaption(0), u"Kód položky"_s);
    EXPECT_EQ(grid->headerCaption(1), u"< Název"_s);
    EXPECT_EQ(headerBackground(*grid, 0), QColor(212, 208, 200));
    EXPECT_FALSE(headerUnderlined(*grid, 0));
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.boxTexts().join(u'|').toStdString();
}

TEST_F(ListGridSorting, TwoHeadersOfOneTagInvertEachOther)
{
    // The direction belongs to the tag, not to the header. The first click sorts by kind
    // ascending; the click on the neighbour finds the same tag in force and inverts it, so kinds
    // 3, 2, 1 give A, B, C. The mark moves to the header clicked last.
    ListGrid *grid = openGrid();
    clickHeader(2); // Druh
    EXPECT_FALSE(grid->vx_order_desc());
    clickHeader(3); // Druh 2, the same tag: the direction turns
    EXPECT_TRUE(grid->vx_order_desc());
    EXPECT_EQ(shownCodes(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(grid->headerCaption(2), u"Druh"_s);
    EXPECT_EQ(grid->headerCaption(3), u"> Druh 2"_s);
}

// Cursors made by a query have no tags: the column names the fields its tag orders by.
TEST_F(ListGridSorting, ATempCursorSortsByTheFieldsItsColumnNames)
{
    // The query orders by id, so the temporary cursor starts in insertion order B, C, A, and the
    // order found at the end can come only from the clicks.
    auto temp = m_session->createTempFromQuery(
        u"XPOH"_s, u"SELECT kod, nazev FROM ZBOZI ORDER BY id"_s, {}, {});
    ASSERT_TRUE(temp.ok()) << temp.error().text.toStdString();
    std::vector<ListGrid::Column> columns(2);
    // The fourth member is the tag and the list after it holds the fields to order by. With no tag
    // in the cursor to use, that list is what makes the sort possible.
    columns[0] = {u"kod"_s, u"Kód"_s, 60, u"KOD"_s, {u"kod"_s}};
    columns[1] = {u"nazev"_s, u"Název"_s, 90, u"NAZEV"_s, {u"nazev"_s}};
    m_form = std::make_unique<QWidget>();
    m_form->setObjectName(u"FMTEST"_s);
    // The form is the grid's parent and deletes it, so m_grid is a plain pointer that is valid
    // only as long as m_form lives.
    m_grid = new ListGrid(m_form.get());
    m_grid->setObjectName(u"Vx_grid1"_s);
    m_grid->setSource(*m_session, **temp, columns);
    m_form->show();
    // The first click gives Áčko, Banán, Cibule and the second turns it round, so this covers both
    // directions of a sort by fields.
    clickHeader(1);
    clickHeader(1);
    QStringList names;
    for (int row = 0; row < m_grid->model()->rowCount(); ++row)
        names << m_grid->listModel()->record(row).text(u"nazev"_s);
    EXPECT_EQ(names, (QStringList{u"Cibule"_s, u"Banán"_s, u"Áčko"_s}));
    EXPECT_EQ(m_grid->headerCaption(1), u"> Název"_s);
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

TEST_F(ListGridSorting, AHeaderWithoutTagDoesNotSort)
{
    ListGrid *grid = openGrid();
    // A click on a header with no tag is ignored quietly: no order, no mark and no message. That
    // differs from asking reorder for a tag it refuses, which does raise a message.
    clickHeader(4); // Cena/JM has no tag
    EXPECT_TRUE(grid->vx_order().isEmpty());
    EXPECT_EQ(grid->headerCaption(4), u"Cena/JM"_s);
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

struct RefusedSort
{
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold just
    // letters, digits and underscores.
    const char *name;
    const char *tag;      // what the caller asks for
    const char *declared; // the tag the first column declares
};

class ListGridRefusedOrder : public GridFixture, public ::testing::WithParamInterface<RefusedSort>
{};

// Only tags the screen gave its columns are ordered by, and only when the table has them;
// anything else reaches the error handler and changes neither the order nor the mark.
TEST_P(ListGridRefusedOrder, GoesToTheErrorHandlerAndKeepsTheOrder)
{
    // B before A is the wrong way round for a sort by code, so a sort that slipped through would
    // show as A, B.
    addRow(u"B"_s, u"b"_s);
    addRow(u"A"_s, u"a"_s);
    auto columns = gridtest::goodsColumns();
    // The declared tag is replaced before the grid opens, so that the third case can get past the
    // check of declared tags and be refused because the table has no such tag.
    columns[0].tag = QString::fromUtf8(GetParam().declared);
    ListGrid *grid = openGrid(columns);
    grid->reorder(QString::fromUtf8(GetParam().tag), 0);
    EXPECT_EQ(shownCodes(), (QStringList{u"B"_s, u"A"_s}));
    EXPECT_TRUE(m_cursor->order().isEmpty());
    // An assertion that stops the test, because the next line reads the last message and needs at
    // least one to be there.
    ASSERT_FALSE(m_messages.shown().isEmpty());
    EXPECT_EQ(m_messages.last().type, platform::Box::Stop);
    EXPECT_EQ(grid->headerCaption(0), u"Kód položky"_s);
    EXPECT_TRUE(grid->vx_order().isEmpty());
}

// The first two cases ask for something other than the declared KOD, and the second shows that SQL
// text is treated as just another unknown tag. The third asks for exactly what is declared.
INSTANTIATE_TEST_SUITE_P(Cases,
                         ListGridRefusedOrder,
                         ::testing::Values(RefusedSort{"undeclared_tag", "DATUM", "KOD"},
                                           RefusedSort{"sql_text", "kod; DROP TABLE ZBOZI", "KOD"},
                                           RefusedSort{
                                               "declared_but_not_in_table", "CENA", "CENA"}),
                         [](const auto &info) { return std::string(info.param.name); });

// With a single record there is nothing to sort, so neither the grid nor the cursor takes an
// order, yet the caption still gets its mark. Here the mark and vx_order disagree on purpose, so
// one can't be derived from the other.
TEST_F(GridFixture, AListOfOneRecordMovesOnlyTheMark)
{
    addRow(u"A"_s, u"a"_s);
    ListGrid *grid = openGrid();
    clickHeader(1);
    EXPECT_TRUE(grid->vx_order().isEmpty());
    EXPECT_TRUE(m_cursor->order().isEmpty());
    EXPECT_EQ(grid->headerCaption(1), u"< Název"_s);
    clickHeader(0);
    EXPECT_EQ(grid->headerCaption(1), u"Název"_s);
    EXPECT_EQ(grid->headerCaption(0), u"< Kód položky"_s);
}

TEST_F(GridFixture, TheCurrentRecordStaysCurrentOnItsScreenRow)
{
    addRows(400);
    ListGrid *grid = openGrid();
    // Stand on record 150 shown on the fourth screen row.
    grid->verticalScrollBar()->setValue(146);
    // Model rows count from 0 and record numbers from 1, so record 150 is row 149. With row 146 at
    // the top it stands on screen row 149 - 146 + 1 = 4.
    grid->setCurrentIndex(grid->model()->index(149, 1));
    ASSERT_EQ(grid->rowAt(0), 146);
    EXPECT_EQ(m_cursor->recno(), 150); // the cursor follows the grid
    clickHeader(1);                    // by name: the order is reversed
    EXPECT_EQ(grid->vx_recno(), 150);
    EXPECT_EQ(grid->vx_relativerow(), 4);
    const int row = grid->currentIndex().row();
    EXPECT_EQ(grid->listModel()->record(row).rowid(), 150);
    EXPECT_EQ(m_cursor->recno(), 150);
    EXPECT_EQ(row - grid->rowAt(0) + 1, 4);
    // The names run against the record numbers, so among 400 records record n lands on row 400 -
    // n, here 400 - 150 = 250. To keep it on the fourth screen row the grid has to scroll to row
    // 247.
    EXPECT_EQ(row, 250); // N000251 .. counted from the end
}

TEST_F(GridFixture, AVanishedRecordGivesTheFirstRowOfTheNewOrder)
{
    addRows(20);
    ListGrid *grid = openGrid();
    grid->setCurrentIndex(grid->model()->index(9, 0));
    // Row 9 holds the tenth record. Its number is kept now, because the cursor moves on once the
    // record can't be found.
    const std::int64_t gone = m_cursor->recno();
    // Another station deletes it behind the grid's back.
    auto other = platform::DataSession::open(m_dir.path());
    ASSERT_TRUE(other.ok());
    // The deletion goes through a second session on the same folder, so the grid still shows the
    // record and learns that it is gone only when the click makes it read again.
    ASSERT_TRUE((*other)->exec(u"DELETE FROM ZBOZI WHERE id = ?"_s, {qlonglong(gone)}).ok());
    clickHeader(1);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // By name the order is reversed, so the last of the 20 records comes first and the cursor must
    // stand on it.
    EXPECT_EQ(shownCodes().first(), u"000020"_s);
    EXPECT_EQ(m_cursor->recno(), grid->listModel()->record(0).rowid());
}

// ---- layout

TEST_F(GridFixture, TheLayoutTextHasThreeElementsPerColumn)
{
    addRow(u"A"_s, u"a"_s);
    std::vector<ListGrid::Column> two(2);
    two[0] = {u"kod"_s, u"Kód"_s, 75};
    two[1] = {u"nazev"_s, u"Název"_s, 120};
    ListGrid *grid = openGrid(two);
    // moveSection counts display positions while setColumnHidden takes the column's own index. The
    // second column is therefore put first, and then the first column, now in second place, is
    // hidden.
    grid->horizontalHeader()->moveSection(1, 0);
    grid->setColumnHidden(0, true);
    // Elements follow the columns' own numbers, not the display order, which is carried by
    // ColumnOrder alone. The hidden column still reports width 75, although a hidden header
    // section measures 0, so the width has to be remembered apart from the header.
    const QString expected
        = u"this.Column1.ColumnOrder;2#this.Column1.Width;75#this.Column1.Visible;.F.#"
          "this.Column2.ColumnOrder;1#this.Column2.Width;120#this.Column2.Visible;.T.#"_s;
    EXPECT_EQ(grid->layoutText(), expected);
    EXPECT_EQ(grid->save(), expected);
    const QString file = m_dir.filePath(u"1.INI"_s);
    EXPECT_EQ(ListGrid::layoutFile(), file);
    // The section and key are asked for in a different case from the names used elsewhere, so this
    // also shows that the ini lookup ignores case.
    EXPECT_EQ(shell::IniFile(file).value(u"fmtest"_s, u"VX_GRID1"_s), expected);
}

// One stored text and the arrangement it must give. The three vectors are indexed by column
// without a bounds check, so each needs nine entries.
struct LayoutCase
{
    const char *name;
    const char *stored;
    std::vector<int> order;  // display position of Column1..Column9
    std::vector<int> widths; // width of each
    std::vector<bool> shown; // visibility of each
};

class ListGridLayoutFile : public GridFixture, public ::testing::WithParamInterface<LayoutCase>
{};

const std::vector<int> DesignedOrder{1, 2, 3, 4, 5, 6, 7, 8, 9};
const std::vector<int> DesignedWidths{60, 61, 62, 63, 64, 65, 66, 67, 68};
// The round brackets matter: they ask for nine elements of true, where braces would be taken as a
// list of two values.
const std::vector<bool> AllShown(9, true);

TEST_P(ListGridLayoutFile, IsRestoredFromTheUsersFile)
{
    const LayoutCase &c = GetParam();
    addRow(u"A"_s, u"a"_s);
    // Written before the grid opens, because the layout is read while the grid is being set up; a
    // text stored later would not affect this grid.
    ASSERT_TRUE(shell::IniFile(m_dir.filePath(u"1.INI"_s))
                    .setValue(u"FMTEST"_s, u"Vx_grid1"_s, QString::fromUtf8(c.stored))
                    .ok());
    ListGrid *grid = openGrid();
    for (int column = 0; column < 9; ++column) {
        SCOPED_TRACE(column + 1);
        // Columns the text does not name fill the free positions in their designed order. With
        // Column1 at 2 and Column2 at 3, Column3 gets position 1 and the rest stay. Moving one by
        // one would fail: 2,1,3 after the first move, then 1,3,2 after the second, with Column1
        // back in front.
        EXPECT_EQ(grid->columnOrder(column), c.order[std::size_t(column)]);
        EXPECT_EQ(grid->columnWidthOf(column), c.widths[std::size_t(column)]);
        EXPECT_EQ(grid->columnVisible(column), c.shown[std::size_t(column)]);
        // Shown again, a hidden column takes the width it was given.
        grid->setColumnHidden(column, false);
        EXPECT_EQ(grid->horizontalHeader()->sectionSize(column), c.widths[std::size_t(column)]);
    }
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

// Elements are separated by # and each is judged alone, so a bad one doesn't spoil its neighbours.
// Case and surrounding blanks don't matter, as " .f. " shows. Refused are a column beyond the
// nine, an unknown property, an element with no value or no "this." prefix, widths of 0 or less,
// and positions outside 1 to 9. Numbers are read up to the first character that doesn't fit:
// "80px" gives 80 and "3.0" gives 3. Column1 at position 3 then pushes Column2 and Column3 to 1
// and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ListGridLayoutFile,
    ::testing::Values(
        LayoutCase{"empty_value", "", DesignedOrder, DesignedWidths, AllShown},
        LayoutCase{"widths_and_visibility",
                   "this.Column2.Width;150#THIS.COLUMN3.VISIBLE; .f. #this.column4.Visible;.T.#",
                   DesignedOrder,
                   {60, 150, 62, 63, 64, 65, 66, 67, 68},
                   {true, true, false, true, true, true, true, true, true}},
        LayoutCase{"hidden_column_keeps_its_width",
                   "this.Column1.Visible;.F.#this.Column1.Width;99#",
                   DesignedOrder,
                   {99, 61, 62, 63, 64, 65, 66, 67, 68},
                   {false, true, true, true, true, true, true, true, true}},
        // Moves that would undo each other one by one: the final arrangement counts.
        LayoutCase{"order_named_columns_stand_where_stored",
                   "this.Column1.ColumnOrder;2#this.Column2.ColumnOrder;3#",
                   {2, 3, 1, 4, 5, 6, 7, 8, 9},
                   DesignedWidths,
                   AllShown},
        LayoutCase{
            "order_reversed",
            "this.Column1.ColumnOrder;9#this.Column2.ColumnOrder;8#this.Column3.ColumnOrder;7#"
            "this.Column4.ColumnOrder;6#this.Column5.ColumnOrder;5#this.Column6.ColumnOrder;4#"
            "this.Column7.ColumnOrder;3#this.Column8.ColumnOrder;2#this.Column9.ColumnOrder;1#",
            {9, 8, 7, 6, 5, 4, 3, 2, 1},
            DesignedWidths,
            AllShown},
        LayoutCase{"elements_not_accepted_are_skipped",
                   "this.Column12.Width;10#this.Column2.FontSize;40#this.Column2.Width#"
                   "Column2.Width;10#this.Column2.Width;0#this.Column3.Width;-5#"
                   "this.Column4.ColumnOrder;0#this.Column4.ColumnOrder;10#"
                   "this.Column1.ControlSource;DELETE()#;#####",
                   DesignedOrder,
                   DesignedWidths,
                   AllShown},
        LayoutCase{"numbers_read_from_their_start",
                   "this.Column2.Width; 80px#this.Column1.ColumnOrder;3.0#",
                   {3, 1, 2, 4, 5, 6, 7, 8, 9},
                   {60, 80, 62, 63, 64, 65, 66, 67, 68},
                   AllShown}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GridFixture, ALayoutComesBackForTheSameUserOnly)
{
    addRow(u"A"_s, u"a"_s);
    ListGrid *grid = openGrid();
    grid->horizontalHeader()->moveSection(grid->horizontalHeader()->visualIndex(4), 0);
    grid->horizontalHeader()->resizeSection(1, 140);
    grid->setColumnHidden(2, true);
    // Kept as text because closing does away with the grid; the next one is a new object that
    // knows the arrangement only from the file.
    const QString arranged = grid->layoutText();
    closeGrid(); // saving on the way out

    grid = openGrid();
    EXPECT_EQ(grid->layoutText(), arranged);
    // columnOrder counts from 1 while moveSection counts from 0, so the column moved to position 0
    // reports 1.
    EXPECT_EQ(grid->columnOrder(4), 1);
    EXPECT_FALSE(grid->columnVisible(2));
    closeGrid();

    // Another user number means another layout file, so the same form and grid names find nothing
    // stored and the design holds: fifth place, width 61, visible.
    vx::globals().uz_cislo = 2;
    grid = openGrid();
    EXPECT_EQ(grid->columnOrder(4), 5);
    EXPECT_EQ(grid->columnWidthOf(1), 61);
    EXPECT_TRUE(grid->columnVisible(2));
}

// On a screen in an MDI area the section is the screen's name, not the main window's.
TEST_F(GridFixture, TheSectionIsTheNameOfTheScreenInItsSubWindow)
{
    addRow(u"A"_s, u"a"_s);
    QMainWindow main;
    main.setObjectName(u"FMPODKLAD"_s);
    // The main window owns the area, and addSubWindow puts the screen and its grid under it, so
    // these plain pointers need no delete. Inside an MDI area the grid's window() is the main
    // window, so the section name has to come from the screen instead.
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto *screen = new QWidget;
    screen->setObjectName(u"FMCENIK"_s);
    auto *grid = new ListGrid(screen);
    grid->setObjectName(u"Vx_grid1"_s);
    area->addSubWindow(screen);
    main.show();
    // The source is set once the screen is in its sub-window, so the name is looked up with the
    // final chain of parents.
    grid->setSource(*m_session, *m_cursor, gridtest::goodsColumns());
    EXPECT_FALSE(grid->save().isEmpty());
    const shell::IniFile ini(ListGrid::layoutFile());
    EXPECT_TRUE(ini.value(u"FMCENIK"_s, u"Vx_grid1"_s).has_value());
    EXPECT_FALSE(ini.value(u"FMPODKLAD"_s, u"Vx_grid1"_s).has_value());
}

TEST_F(GridFixture, AMissingOrDamagedFileLeavesTheDesignAndIsMendedBySaving)
{
    addRow(u"A"_s, u"a"_s);
    ListGrid *grid = openGrid(); // no file at all
    EXPECT_EQ(grid->columnWidthOf(0), 60);
    closeGrid();
    // Closing wrote the file although nothing was rearranged. It has to go, or it would stand
    // beside the lower-case file created next.
    ASSERT_TRUE(QFile::remove(m_dir.filePath(u"1.INI"_s))); // written on closing

    const QString file = m_dir.filePath(u"1.ini"_s); // found whatever its case
    {
        // The inner block closes the file, and so flushes it, before the grid looks for it.
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // A zero byte and a section header with no closing bracket come first, then a sound
        // section, then a proper FMTEST section whose width is not a number. Neither trace of
        // FMTEST may change the designed width of 60.
        static const char bytes[] = "\x00\xff[FMTEST\r\nVx_grid1\r\n=this.Column1.Width;5#\r\n"
                                    "[OTHER]\r\nk=v\r\n[FMTEST]\r\n"
                                    "Vx_grid1=this.Column1.Width;\xfe\xfe#\r\n";
        // The length is the array's size less its closing zero. Measuring it as a C string would
        // give 0, since the first byte is itself zero.
        damaged.write(bytes, sizeof bytes - 1);
    }
    EXPECT_EQ(ListGrid::layoutFile(), file);
    grid = openGrid();
    EXPECT_EQ(grid->columnWidthOf(0), 60);
    EXPECT_TRUE(m_messages.shown().isEmpty());
    grid->horizontalHeader()->resizeSection(0, 77);
    closeGrid();

    grid = openGrid();
    // The new width was saved into the damaged file and read back from it, so saving must leave a
    // section that can be found again.
    EXPECT_EQ(grid->columnWidthOf(0), 77);
    EXPECT_EQ(shell::IniFile(file).value(u"OTHER"_s, u"k"_s), u"v"_s); // nothing else lost
}

TEST_F(GridFixture, DeveloperModeAndTheGridsOwnSwitchReadAndWriteNoLayout)
{
    addRow(u"A"_s, u"a"_s);
    const QString file = m_dir.filePath(u"1.INI"_s);
    ASSERT_TRUE(shell::IniFile(file)
                    .setValue(u"FMTEST"_s, u"Vx_grid1"_s, u"this.Column1.Width;99#"_s)
                    .ok());
    {
        vx::VxProc vx;
        // The grid is opened, used and closed inside this block while the flag is set, so reading,
        // the chooser and the save on closing are all covered.
        vx.xx_vyvoj_pr = true;
        ListGrid *grid = openGrid();
        EXPECT_EQ(grid->columnWidthOf(0), 60);
        bool asked = false;
        // The assignment both notes the call and returns true, so if the chooser did open, it
        // would count as confirmed.
        grid->chooseColumns = [&](platform::DataSession &, QWidget *) { return asked = true; };
        grid->prave_tl();
        EXPECT_FALSE(asked);
        EXPECT_TRUE(grid->save().isEmpty());
        closeGrid();
    }
    EXPECT_EQ(shell::IniFile(file).value(u"FMTEST"_s, u"Vx_grid1"_s), u"this.Column1.Width;99#"_s);

    m_form = std::make_unique<QWidget>();
    m_form->setObjectName(u"FMTEST"_s);
    auto *grid = new ListGrid(m_form.get());
    grid->setObjectName(u"Vx_grid1"_s);
    // Must be set before setSource, which is where the stored layout would be applied; that is why
    // this grid is put together here and not by openGrid.
    grid->xx_ZAKAZ_SLOUPCU = true;
    grid->setSource(*m_session, *m_cursor, gridtest::goodsColumns());
    EXPECT_EQ(grid->columnWidthOf(0), 60);
    // A change that would be written on closing if the switch were ignored. The file must still
    // hold 99 afterwards.
    grid->horizontalHeader()->resizeSection(0, 11);
    closeGrid();
    EXPECT_EQ(shell::IniFile(file).value(u"FMTEST"_s, u"Vx_grid1"_s), u"this.Column1.Width;99#"_s);
}

// ---- column chooser

struct ChooserRow
{
    bool on;
    QString caption;
    // Counted from 1, as in the layout text, while the grid's own column indexes count from 0.
    int column;
};

// Reads the chooser's rows in their stored order. The VX_GRID cursor is open just while the
// chooser runs, so this must be called from the chooseColumns callback; at other times it returns
// an empty list. It leaves the cursor past its last row, so a later walk has to begin with
// first().
std::vector<ChooserRow> chooserRows(platform::DataSession &session)
{
    std::vector<ChooserRow> rows;
    platform::Cursor *chooser = session.cursor(u"VX_GRID"_s);
    if (!chooser)
        return rows;
    for (bool on = chooser->first(); on; on = chooser->next())
        rows.push_back({chooser->row().logical(u"ZAPNUTO"_s),
                        chooser->row().text(u"POPIS"_s),
                        int(chooser->row().integer(u"SLOUPEC"_s))});
    return rows;
}

TEST_F(GridFixture, TheChooserListsDisplayOrderWithoutMarksAndKeepsOneColumn)
{
    addRow(u"B"_s, u"b"_s);
    addRow(u"A"_s, u"a"_s);
    ListGrid *grid = openGrid();
    // Column9 goes to the front, which makes the display order 9, 1, 2 and so on up to 8. Column2
    // is then the chooser's third row and Column6 its seventh, which are the rows checked below.
    grid->horizontalHeader()->moveSection(grid->horizontalHeader()->visualIndex(8), 0);
    grid->setColumnHidden(5, true);
    clickHeader(1);
    std::vector<ChooserRow> seen;
    // Takes the place of the dialog: it gets the session, edits the ticks in VX_GRID and returns
    // true for a confirmed choice. The rows are copied to seen first, since the cursor is gone
    // once the chooser ends.
    grid->chooseColumns = [&](platform::DataSession &session, QWidget *) {
        seen = chooserRows(session);
        platform::Cursor *chooser = session.cursor(u"VX_GRID"_s);
        for (bool on = chooser->first(); on; on = chooser->next()) {
            platform::Record row = chooser->row();
            row.setLogical(u"ZAPNUTO"_s, false);
            EXPECT_TRUE(chooser->update(row).ok());
        }
        return true;
    };
    // Selects the table beforehand so that the check of the current alias below can tell whether
    // the chooser gave the work area back.
    m_session->select(u"ZBOZI"_s);
    // A right click on any header.
    QHeaderView *header = grid->horizontalHeader();
    // Five pixels into the section and half way down, to be clear of its edges. The event goes to
    // the header's viewport, which is where a scroll area gets its mouse events, and sendEvent
    // returns after it was handled, so seen is already filled.
    const QPoint at(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &rightClick);
    // Stops the test on a wrong count, because the lines below index into seen directly.
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(seen[0].column, 9);
    EXPECT_EQ(seen[0].caption, u"Změna"_s);
    EXPECT_EQ(seen[2].caption, u"Název"_s); // without the sort mark
    EXPECT_FALSE(seen[6].on);               // Column6, hidden
    EXPECT_EQ(seen[6].column, 6);
    // Nothing ticked: the column shown first stays.
    for (int column = 0; column < 9; ++column)
        EXPECT_EQ(grid->columnVisible(column), column == 8) << column;
    EXPECT_EQ(m_session->currentAlias().toUpper(), u"ZBOZI"_s);
    EXPECT_EQ(grid->columnOrder(8), 1); // positions do not change
    // Sorting right after works as usual.
    grid->reorder(u"KOD"_s, 0);
    EXPECT_EQ(shownCodes(), (QStringList{u"A"_s, u"B"_s}));
}

TEST_F(GridFixture, AChooserClosedWithoutConfirmingChangesNothing)
{
    addRow(u"A"_s, u"a"_s);
    ListGrid *grid = openGrid();
    const QString before = grid->layoutText();
    // The ticks really are changed in VX_GRID, but the callback returns false. The grid must go by
    // that result and not by the state the rows were left in.
    grid->chooseColumns = [](platform::DataSession &session, QWidget *) {
        platform::Cursor *chooser = session.cursor(u"VX_GRID"_s);
        for (bool on = chooser->first(); on; on = chooser->next()) {
            platform::Record row = chooser->row();
            row.setLogical(u"ZAPNUTO"_s, false);
            (void)chooser->update(row);
        }
        return false;
    };
    grid->prave_tl();
    EXPECT_EQ(grid->layoutText(), before);
}

TEST_F(GridFixture, TheFrameworksChooserTicksEveryColumnOnItsSecondButton)
{
    addRow(u"A"_s, u"a"_s);
    ListGrid *grid = openGrid();
    grid->setColumnHidden(3, true);
    grid->setColumnHidden(7, true);
    bool opened = false;
    // With no callback set, prave_tl opens the real modal dialog and blocks until it closes. A
    // zero timer queued beforehand fires inside the dialog's own event loop and does the clicking.
    // If no such dialog is active, opened stays false and the check below fails.
    QTimer::singleShot(0, grid, [&] {
        auto *dialog = qobject_cast<vx::FmGrid *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        opened = dialog->windowTitle() == u"Nastavení mřížky"_s;
        QTest::mouseClick(dialog->tickAllButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    });
    grid->prave_tl();
    EXPECT_TRUE(opened);
    for (int column = 0; column < 9; ++column)
        EXPECT_TRUE(grid->columnVisible(column)) << column;
    // The chooser's temporary cursor must not outlive the dialog, or it would stay behind as an
    // open table in the session.
    EXPECT_FALSE(m_session->isOpen(u"VX_GRID"_s));
}

// ---- large tables

TEST_F(GridFixture, AHundredThousandRowsAreFetchedOnlyAsShown)
{
    addRows(100'000);
    ListGrid *grid = openGrid();
    ListGridModel &model = *grid->listModel();
    const int page = platform::CursorModel::PageSize;
    QApplication::processEvents();
    // fetchedRows adds up all rows read since opening and does not fall when a sort starts the
    // model afresh. That is why the figures below go from one page to two and then three.
    EXPECT_EQ(model.fetchedRows(), page); // one page opens the grid

    // Scrolling to the end of what is fetched reads the next page, not the table.
    grid->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(model.fetchedRows(), 2 * page);

    // A sort that keeps the current record near the top reads its first page again.
    grid->scrollToTop();
    // Record 1 is made current because a sort keeps the current record in view; by code it is
    // again the first row, so one page is enough. A record further down would need other rows
    // read.
    grid->setCurrentIndex(model.index(0, 0));
    clickHeader(0);
    QApplication::processEvents();
    EXPECT_EQ(model.fetchedRows(), 3 * page);
    EXPECT_EQ(shownCodes().first(), u"000001"_s);
    EXPECT_EQ(m_cursor->recno(), 1);

    // The same under the model tester, which asks for a page on every change it checks.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // In Fatal mode the tester aborts the program at the first broken model rule, so these steps
    // check row insertions and resets merely by running.
    grid->scrollToBottom();
    grid->scrollToTop();
    grid->setCurrentIndex(model.index(6, 0)); // record 7: the first of kind 0
    clickHeader(2);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    grid->scrollToBottom();
    grid->requery();
    QApplication::processEvents();
    // An upper limit and not an exact count, because the tester itself asks for pages. Twenty
    // pages is still far from reading the whole table.
    EXPECT_LE(model.fetchedRows(), 20 * page);
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

TEST_F(GridFixture, AFarRecordShowsAmongItsNeighboursAndTheRowsBeforeComeAsTheGridGoesUp)
{
    addRows(2000);
    ListGrid *grid = openGrid();
    ListGridModel &model = *grid->listModel();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The cursor is moved without the grid, and requery then loads rows around it. From here on a
    // model row is not the record number less one, so records are compared by rowid.
    ASSERT_TRUE(m_cursor->goTo(1800));
    grid->requery();
    QApplication::processEvents();
    EXPECT_EQ(model.record(grid->currentIndex().row()).rowid(), 1800);
    // At most one page is held, although the current record is the 1800th: the rows before it are
    // not read just to reach it.
    EXPECT_LT(model.rowCount(), platform::CursorModel::PageSize + 1);
    EXPECT_TRUE(model.canFetchPrevious());

    // Up from the first row fetched goes to the record before it.
    grid->setFocus();
    const std::int64_t first = model.record(0).rowid();
    grid->setCurrentIndex(model.index(0, 0));
    QTest::keyClick(grid, Qt::Key_Up);
    // The first row held has no row above it in the model, so the key has to fetch earlier rows
    // before it can move. In this unsorted table the record before has the number one lower.
    EXPECT_EQ(m_cursor->recno(), first - 1);
    EXPECT_EQ(model.record(grid->currentIndex().row()).rowid(), first - 1);

    // Scrolled to the top, the grid keeps showing the rows it showed and can go on up.
    const std::int64_t top = model.record(0).rowid();
    grid->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    // Rows put in front shift the numbers of those already held, so the grid must scroll by as
    // much to keep the same record at the top. The next check shows that earlier rows did arrive.
    EXPECT_EQ(model.record(grid->rowAt(0)).rowid(), top);
    EXPECT_LT(model.record(0).rowid(), top);

    // So does the wheel turned up at the top.
    {
        // With the bar's signals blocked, reaching 0 doesn't load earlier rows as it did in the
        // step above. What is fetched next is then due to the wheel alone.
        const QSignalBlocker quiet(grid->verticalScrollBar());
        grid->verticalScrollBar()->setValue(0);
    }
    const std::int64_t before = model.record(0).rowid();
    // An angle of 120 is one notch of a common wheel, and positive means up.
    QWheelEvent up(QPointF(20, 20),
                   grid->viewport()->mapToGlobal(QPointF(20, 20)),
                   QPoint(),
                   QPoint(0, 120),
                   Qt::NoButton,
                   Qt::NoModifier,
                   Qt::NoScrollPhase,
                   false);
    QApplication::sendEvent(grid->viewport(), &up);
    EXPECT_LT(model.record(0).rowid(), before);
    const std::int64_t shown = model.record(grid->rowAt(0)).rowid(); // a wheel step up
    EXPECT_LT(shown, before);
    // One notch moves by a few rows. Without this limit a jump to the start of the newly fetched
    // rows would pass as well.
    EXPECT_GT(shown, before - 10);

    // Ctrl+Home goes to the very first record.
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(m_cursor->recno(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_FALSE(model.canFetchPrevious());
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

// ---- cells

TEST_F(GridFixture, ReadOnlyColumnsAndRowColoursPaintTheirCells)
{
    addRow(u"A"_s, u"a"_s, 0);
    addRow(u"B"_s, u"b"_s, 12);
    auto columns = gridtest::goodsColumns();
    columns[2].readOnly = true;
    ListGrid *grid = openGrid(columns);
    // Kinds 0 and 12 lie on either side of the limit of 10, so the two rows get different colours
    // and a mixed-up row would show.
    grid->setRowBackground([](const platform::Record &row) {
        return row.integer(u"druh"_s) < 10 ? QColor(232, 255, 232) : QColor(255, 232, 232);
    });
    const auto background = [&](int row, int column) {
        return grid->model()->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(background(0, 2), QColor(223, 223, 223)); // read-only, whatever the row
    EXPECT_EQ(background(1, 2), QColor(223, 223, 223));
    EXPECT_EQ(background(0, 1), QColor(232, 255, 232));
    EXPECT_EQ(background(1, 1), QColor(255, 232, 232));
    EXPECT_EQ(grid->rowHeight(0), ListGrid::RowHeight);
}

TEST_F(GridFixture, EnterOrADoubleClickOnAChoosingCellChooses)
{
    addRow(u"A"_s, u"a"_s);
    addRow(u"B"_s, u"b"_s);
    auto columns = gridtest::goodsColumns();
    columns[0].cell = vx::GridColumn::Cell::SearchBoxV;
    ListGrid *grid = openGrid(columns);
    int chosen = 0;
    QObject::connect(grid, &ListGrid::chosen, grid, [&] { ++chosen; });
    grid->setFocus();
    // Row 1 in an ordinary column: Enter there must not choose. The same key on the same row in
    // column 0, whose cell is of the choosing kind, must.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(chosen, 0); // a plain cell
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(m_cursor->row().text(u"kod"_s), u"B"_s); // the chosen row is the cursor's
    // The double click lands on row 0 while row 1 is current, so the cursor has to move as part of
    // the click. visualRect is in viewport coordinates, which is why the click goes to the
    // viewport.
    const QRect cell = grid->visualRect(grid->model()->index(0, 0));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(m_cursor->row().text(u"kod"_s), u"A"_s);
}

TEST_F(GridFixture, AfterTheFormsTablesCloseTheGridReadsNothingMore)
{
    addRows(500);
    ListGrid *grid = openGrid();
    ListGridModel &model = *grid->listModel();
    const int fetched = model.fetchedRows();
    m_session->close(u"ZBOZI"_s); // what a form's release does before its widgets go
    // The fixture's pointer is dropped with the table so that nothing later uses a closed cursor.
    m_cursor = nullptr;
    EXPECT_EQ(grid->source(), nullptr);
    // Scrolling, moving, sorting, requerying and following the cursor would each normally touch
    // the table. With the source gone they must do nothing and raise no message.
    grid->scrollToBottom();
    grid->setCurrentIndex(model.index(10, 0));
    clickHeader(0);
    grid->requery();
    grid->followCursor();
    QApplication::processEvents();
    EXPECT_EQ(model.fetchedRows(), fetched);
    EXPECT_EQ(model.rowCount(), fetched); // what was shown stays shown
    // An export needs the table and comes out empty, whereas saving the layout depends just on the
    // header and the names, so it still works.
    EXPECT_TRUE(grid->exportTable(u"x"_s).rows.empty());
    EXPECT_FALSE(grid->save().isEmpty()); // the layout still goes to the user's file
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

// ---- fitting

TEST_F(GridFixture, FitsItsParentWithItsMargins)
{
    addRow(u"A"_s, u"a"_s);
    ListGrid *grid = openGrid();
    grid->move(10, 20);
    m_form->resize(500, 300);
    grid->frm_resize();
    // The grid keeps its top left corner and stretches to 6 pixels from the parent's right and
    // bottom edges, here 484 by 274.
    EXPECT_EQ(grid->size(), QSize(500 - 10 - 6, 300 - 20 - 6));
    // A bottom margin of 58 would leave 100 - 20 - 58 = 22 pixels in the small form, so the height
    // stops at 34. The width has its own margin and is still 60 - 10 - 6 = 44.
    grid->ods_dole = 58;
    m_form->resize(60, 100);
    grid->frm_resize();
    EXPECT_EQ(grid->size(), QSize(44, 34)); // 100 - 20 = 80 is not above 34 + 58
}

} // namespace

namespace {

// A picture of the grid for people to look at: run with TAVRO_SCREENSHOTS set to a folder
// under a real display server (xvfb-run -a ... --gtest_filter=ListGridScreenshot*).
class ListGridScreenshot : public GridFixture
{};

TEST_F(ListGridScreenshot, OfAListOverAFixtureTable)
{
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOTS");
    // An unset variable and an empty one count alike, so ordinary runs skip the test and write no
    // picture.
    if (folder.isEmpty())
        GTEST_SKIP() << "TAVRO_SCREENSHOTS not set";
    // Accented first letters make the Czech order visible in the picture, and the name with angle
    // brackets and an ampersand shows whether cells are painted as plain text or as markup.
    const char *names[] = {"Rohlík tukový",
                           "Chléb kmínový",
                           "Čaj zelený",
                           "Šunka výběrová",
                           "Žervé <bylinkové> & spol.",
                           "Ábel sýr",
                           "Cukr krupice"};
    // One counter sets the fields apart from the name: codes run 1000, 1007 up to 1042, kinds
    // repeat 0, 1, 2, and the flag is on for even numbers, so neighbouring rows differ in the
    // picture.
    int kind = 0;
    for (const char *name : names) {
        platform::Record row = m_cursor->blank();
        row.setText(u"kod"_s, u"%1"_s.arg(1000 + kind * 7));
        row.setText(u"nazev"_s, QString::fromUtf8(name));
        row.setInteger(u"druh"_s, kind % 3);
        row.setRaw(u"cena"_s, qlonglong(125'000 + kind * 33'300));
        row.setRaw(u"mnozstvi"_s, qlonglong(kind * 2'500));
        row.setRaw(u"datum"_s, u"2026-12-%1"_s.arg(10 + kind));
        row.setLogical(u"aktivni"_s, kind % 2 == 0);
        ASSERT_TRUE(m_cursor->insert(row).ok());
        ++kind;
    }
    auto columns = gridtest::goodsColumns();
    columns[2].readOnly = true;
    ListGrid *grid = openGrid(columns);
    grid->setRowBackground([](const platform::Record &row) {
        return row.integer(u"druh"_s) == 0 ? QColor(232, 255, 232) : QColor(255, 232, 232);
    });
    m_form->resize(640, 220);
    grid->frm_resize();
    clickHeader(1);
    QApplication::processEvents();
    // grab renders the form with its children even where other windows cover it. save returns
    // false if the folder can't be written, which fails the test instead of passing without a
    // picture.
    EXPECT_TRUE(m_form->grab().save(folder + u"/listgrid.png"_s));
}

} // namespace
