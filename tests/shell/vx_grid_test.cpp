/*
 * Tests the grid view over the item table CENIK: sorting by header, saving and restoring the
 * layout, the INI file behind it, and export. The ListGrid fixture creates a new data folder with
 * five items for each test, and grid() opens a cursor and builds a three-column view on it. The
 * layout goes from save() into an INI file named by the user number, from which a later grid of
 * the same user takes it back. The parameterised classes reuse the fixture and run one test body
 * over many layout texts or file types.
 */
#include <model/dtavro.h>
#include <model/schema.h>
#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/scriptedmessages.h>
#include <shell/vx_grid.h>
#include <vx_class/globals.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ListGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model::registerSchema();
        ASSERT_TRUE(m_work.isValid());
        QDir(m_work.path()).mkpath(u"DATA"_s);
        ASSERT_TRUE(model::DTavro::create(data()).ok());
        auto session = platform::DataSession::open(data());
        ASSERT_TRUE(session.ok());
        m_session = std::move(session).value();
        const QStringList names = {u"Šroub"_s, u"Matice"_s, u"Čep"_s, u"Podložka"_s, u"Hřebík"_s};
        // The codes fall as the rows are added: Šroub 50, Matice 40, Čep 30, Podložka 20, Hřebík
        // 10. The stored order thus differs from both the ascending code order and the name order,
        // and a sort that did nothing would be noticed.
        for (int i = 0; i < names.size(); ++i)
            ASSERT_TRUE(m_session
                            ->exec(u"INSERT INTO CENIK(kod, nazev, eu) VALUES(?, ?, ?)"_s,
                                   {QString::number(50 - i * 10), names[i], qint64(12345)})
                            .ok());
        m_saved = vx::globals();
        vx::globals().workFolder = m_work.path();
        // The data folder is given relative to the work folder and with a backslash, so the work
        // folder is set first. The layout test expects the INI file in data(), so both must lead
        // to the same place.
        vx::globals().setDataFolder(u"DATA\\"_s);
        vx::globals().uz_cislo = 1;
    }
    void TearDown() override { vx::globals() = m_saved; }

    QString data() const { return QDir(m_work.path()).filePath(u"DATA"_s); }

    // The caller owns the view, but the cursor belongs to the session and stays open under its
    // alias. A test that builds a second grid on the same alias closes the alias first. The price
    // column gets no sort tag.
    std::unique_ptr<shell::vx_grid> grid(const QString &alias = u"CENIK"_s)
    {
        auto cursor = m_session->use(alias, u"CENIK"_s, platform::OpenMode::Shared);
        EXPECT_TRUE(cursor.ok());
        auto view = std::make_unique<shell::vx_grid>();
        view->resize(500, 300);
        std::vector<vx::GridColumn> columns(3);
        columns[0].header = u"Kód"_s;
        columns[0].field = u"kod"_s;
        columns[1].header = u"Název"_s;
        columns[1].field = u"nazev"_s;
        columns[2].header = u"Cena/JM"_s;
        columns[2].field = u"eu"_s;
        view->setSource(cursor.value(), columns, u"FMCENIK"_s);
        view->setSortTag(0, u"kod"_s);
        view->setSortTag(1, u"nazev"_s);
        return view;
    }
    QStringList column(shell::vx_grid &view, int column)
    {
        QStringList values;
        for (int row = 0; row < view.model()->rowCount(); ++row)
            values << view.model()->index(row, column).data().toString().trimmed();
        return values;
    }

    // Members are destroyed in reverse order, so the session is closed before the folder with its
    // database is removed, and the message scope ends before the messages it refers to. Keep this
    // order when adding members.
    QTemporaryDir m_work;
    vx::Globals m_saved;
    std::unique_ptr<platform::DataSession> m_session;
    platform::ScriptedMessages m_messages;
    platform::MessagesScope m_scope{m_messages};
};

// Sorting by a new tag starts ascending, and repeating the current tag turns the direction. The
// four calls therefore give kod up, kod down, nazev up and nazev down. The caption shows < for
// ascending and > for descending.
TEST_F(ListGrid, HeaderClicksSortAndMarkAndKeepTheCurrentRecord)
{
    auto view = grid();
    view->setCurrentIndex(view->model()->index(2, 0)); // Čep, code 30
    view->reorder(u"kod"_s, 0);
    EXPECT_EQ(column(*view, 0), (QStringList{u"10"_s, u"20"_s, u"30"_s, u"40"_s, u"50"_s}));
    EXPECT_EQ(view->caption(0), u"< Kód"_s);
    EXPECT_EQ(view->listHeader()->marked(), 0);
    EXPECT_EQ(view->model()->index(view->currentIndex().row(), 1).data().toString(), u"Čep"_s);

    view->reorder(u"kod"_s, 0);
    EXPECT_EQ(column(*view, 0), (QStringList{u"50"_s, u"40"_s, u"30"_s, u"20"_s, u"10"_s}));
    EXPECT_EQ(view->caption(0), u"> Kód"_s);

    // Another header: ascending, in Czech order, and the first header plain again.
    view->reorder(u"nazev"_s, 1);
    // Plain code point order would put Čep and Šroub last, after Podložka, since Č and Š lie
    // beyond the ASCII letters.
    EXPECT_EQ(column(*view, 1),
              (QStringList{u"Čep"_s, u"Hřebík"_s, u"Matice"_s, u"Podložka"_s, u"Šroub"_s}));
    EXPECT_EQ(view->caption(0), u"Kód"_s);
    EXPECT_EQ(view->caption(1), u"< Název"_s);
    EXPECT_FALSE(view->vx_order_desc);
    // Two headers naming one tag count as the same tag: the direction turns.
    view->reorder(u"nazev"_s, 0);
    EXPECT_TRUE(view->vx_order_desc);
    EXPECT_EQ(view->caption(0), u"> Kód"_s);
    EXPECT_EQ(view->caption(1), u"Název"_s);
}

TEST_F(ListGrid, OneRecordMovesTheMarkOnly)
{
    // Only the first row, Šroub with code 50, is left. With nothing to sort, the order stays empty
    // while the header still gets its mark.
    ASSERT_TRUE(m_session->exec(u"DELETE FROM CENIK WHERE rowid > 1"_s).ok());
    auto view = grid();
    view->reorder(u"kod"_s, 0);
    EXPECT_TRUE(view->vx_order.isEmpty());
    EXPECT_EQ(view->caption(0), u"< Kód"_s);
}

TEST_F(ListGrid, LayoutIsSavedPerUserAndRestored)
{
    {
        auto view = grid();
        // moveSection takes visual positions counted from 0, while the saved text counts from 1.
        // Kód therefore ends as ColumnOrder 2 and Název as 1.
        view->listHeader()->moveSection(1, 0); // Název first
        view->setColumnWidth(0, 75);
        view->setColumnWidth(1, 120);
        view->setColumnHidden(2, true);
        const QString text = view->save();
        // Only the start and the end of the text are compared, because the test sets no width for
        // the third column and its value depends on the view.
        EXPECT_TRUE(text.startsWith(u"this.Column1.ColumnOrder;2#this.Column1.Width;75#"
                                    "this.Column1.Visible;.T.#this.Column2.ColumnOrder;1#"
                                    "this.Column2.Width;120#this.Column2.Visible;.T.#"_s))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(u"this.Column3.Visible;.F.#"_s));
        // The alias is freed so that the next grid() can open CENIK under it again.
        m_session->close(u"CENIK"_s);
    }
    EXPECT_TRUE(QFile::exists(QDir(data()).filePath(u"1.INI"_s)));
    {
        auto view = grid();
        EXPECT_EQ(view->listHeader()->visualIndex(1), 0);
        EXPECT_EQ(view->columnWidth(0), 75);
        EXPECT_TRUE(view->isColumnHidden(2));
        m_session->close(u"CENIK"_s);
    }
    // The user number selects the INI file. Only 1.INI has been written, so user 2 finds no saved
    // layout.
    vx::globals().uz_cislo = 2; // another user sees the designed layout
    auto view = grid();
    EXPECT_EQ(view->listHeader()->visualIndex(1), 1);
    EXPECT_FALSE(view->isColumnHidden(2));
}

// One layout text and the state expected after it. Visual positions count from 0, and a negative
// width means that the designed width must be unchanged.
struct LayoutCase
{
    const char *name;
    const char *text;
    int visualOfFirst;
    int widthOfFirst;
    bool secondHidden;
};

class ListGridLayout : public ListGrid, public ::testing::WithParamInterface<LayoutCase>
{};

TEST_P(ListGridLayout, AppliesOnlyTheThreeKnownPropertiesOfExistingColumns)
{
    auto view = grid();
    // The designed width is read before the layout is applied, since afterwards there would be
    // nothing to compare with.
    const int designedWidth = view->columnWidth(0);
    view->applyLayout(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(view->listHeader()->visualIndex(0), GetParam().visualOfFirst);
    EXPECT_EQ(view->columnWidth(0),
              GetParam().widthOfFirst < 0 ? designedWidth : GetParam().widthOfFirst);
    EXPECT_EQ(view->isColumnHidden(1), GetParam().secondHidden);
}

// ColumnOrder 3 becomes visual position 2, even with blanks around it and an empty piece after it.
// In a grid of three columns, position 7 and width 0 are ignored, as is column 9. A last pair
// without a closing # still counts. The text =quit() is not a number, so it leaves the width alone
// and is not run.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ListGridLayout,
    ::testing::Values(
        LayoutCase{
            "letters_of_any_case", "THIS.column1.width;90#this.Column2.VISIBLE;.f.#", 0, 90, true},
        LayoutCase{"column_beyond_the_grid",
                   "this.Column9.Width;90#this.Column9.Visible;.F.#",
                   0,
                   -1,
                   false},
        LayoutCase{
            "other_property", "this.Column1.ForeColor;255#this.Column1.Width;80", 0, 80, false},
        LayoutCase{
            "position_outside", "this.Column1.ColumnOrder;7#this.Column1.Width;0#", 0, -1, false},
        LayoutCase{"moved_last", " this.Column1.ColumnOrder;3 ##", 2, -1, false},
        LayoutCase{"code_is_only_data", "this.Column1.Width;=quit()#DO x;1#", 0, -1, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ListGridIni, ValueIsReplacedAndTheRestOfTheFileKept)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(u"1.INI"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Section FMCENIK has no Vx_grid1 yet, so the first call below adds a key, while the second
    // replaces the value a in FMAFM. Both use a letter case other than the file's, for the section
    // in one and for the key in the other.
    file.write("[FMAFM]\r\nVx_grid1=a#\r\n\r\n[FMCENIK]\r\nJiny=b\r\n");
    // Closing flushes the text to disk before setIniValue opens the same path.
    file.close();
    ASSERT_TRUE(shell::vx_grid::setIniValue(path, u"fmcenik"_s, u"Vx_grid1"_s, u"c#"_s));
    ASSERT_TRUE(shell::vx_grid::setIniValue(path, u"FMAFM"_s, u"vx_grid1"_s, u"d#"_s));
    EXPECT_EQ(shell::vx_grid::iniValue(path, u"FMCENIK"_s, u"Vx_grid1"_s), u"c#"_s);
    EXPECT_EQ(shell::vx_grid::iniValue(path, u"FMCENIK"_s, u"Jiny"_s), u"b"_s);
    EXPECT_EQ(shell::vx_grid::iniValue(path, u"FMAFM"_s, u"Vx_grid1"_s), u"d#"_s);
    // A section that is not in the file reads as empty; QString compares null and empty as equal,
    // so this does not tell them apart.
    EXPECT_EQ(shell::vx_grid::iniValue(path, u"FMSTR"_s, u"Vx_grid1"_s), QString());
}

class ListGridExport : public ListGrid, public ::testing::WithParamInterface<const char *>
{};

TEST_P(ListGridExport, WritesTheShownColumnsAndReadsBack)
{
    auto view = grid();
    view->setColumnHidden(1, true); // the names are hidden: they must not appear
    // The extension is used just as the parameter spells it, so the mix of HTM and html also
    // checks that the file type is recognised in either letter case.
    const QString path
        = QDir(m_work.path()).filePath(u"EXPORT."_s + QString::fromLatin1(GetParam()));
    ASSERT_TRUE(view->exportTo(path));
    EXPECT_EQ(m_messages.boxTexts().last(), u"Export byl uložen do souboru:"_s + path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString ext = QString::fromLatin1(GetParam()).toLower();
    if (ext == u"xls"_s) {
        // These bytes open the compound file container of the binary XLS format, so text merely
        // saved under that extension would fail here.
        ASSERT_TRUE(bytes.startsWith("\xD0\xCF\x11\xE0"));
        // Debian's own interpreter, which has python3-xlrd (an independent reader).
        const QString python = u"/usr/bin/python3"_s;
        QProcess reader;
        reader.start(python,
                     {u"-c"_s,
                      u"import sys, xlrd\n"
                      "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                      "print(s.nrows, s.ncols, s.cell_value(1, 0))"_s,
                      path});
        // The wait also returns false when the interpreter cannot be started, so a missing one
        // fails the test at this line.
        ASSERT_TRUE(reader.waitForFinished(30000));
        ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        // Six rows are the header and five items, and two columns are the three less the hidden
        // one. Cell (1, 0) is the first item's code; it prints as 50 and not 50.0, so it was
        // written as text.
        EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(), u"6 2 50"_s);
        return;
    }
    const QString text = QString::fromUtf8(bytes);
    // 50 and 10 are the codes of the first and the last row, so the export has to reach the end of
    // the table.
    EXPECT_TRUE(text.contains(u"50"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"10"_s));
    EXPECT_FALSE(text.contains(u"Šroub"_s)) << "a hidden column was exported";
}

// The parameter itself serves as the test name, so a new entry must be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Formats,
                         ListGridExport,
                         ::testing::Values("XLS", "CSV", "HTM", "html", "XML", "TXT"),
                         [](const auto &info) { return std::string(info.param); });

TEST_F(ListGrid, UnknownExportTypeWritesNothing)
{
    auto view = grid();
    const QString path = QDir(m_work.path()).filePath(u"EXPORT.DAT"_s);
    EXPECT_FALSE(view->exportTo(path));
    // The type must be refused before the file is opened for writing, or an empty EXPORT.DAT would
    // be left behind.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(m_messages.boxTexts().last(), u"Neznámý typ souboru."_s);
}

} // namespace
