/*
 * Tests how the contents of a list grid become files: first the HTML writer on a hand-built table,
 * then exports started from a real grid. The grid tests share three stored rows and five columns.
 * exportTo answers the file question in place of a user, runs the export and returns the path, and
 * the check functions then read that file back from disk. The extension decides the format, so one
 * test body serves the formats that succeed and another the exports that end without a file. Notes
 * and boxes collect in m_messages, which set-up empties last.
 */
#include "common/xlsreader.h"
#include "support/gridfixture.h"

#include <shell/listgrid.h>
#include <vx_class/export/exporttable.h>

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using gridtest::GridFixture;
using shell::ListGrid;
using vx::ExportCell;

namespace {

TEST(ListGridHtmlPage, WritesTheLinesWithEscapedTexts)
{
    vx::ExportTable table;
    table.title = u"Ceník <zkušební> & spol."_s;
    table.columns = {{u"Název"_s, 'C', 0},
                     {u"mnoz"_s, 'N', 3},
                     {u"cena"_s, 'Y', 4},
                     {u"datum"_s, 'D', 0},
                     {u"ok"_s, 'L', 0},
                     {u"zmena"_s, 'T', 0}};
    // Numbers are whole units of the last decimal: 12'500 with 3 decimals is 12.500 and 123'456
    // with 4 is 12.3456. The page shows them as 13 and 12,346, so here the N column loses its
    // decimals and the Y column keeps three.
    table.rows.push_back({ExportCell::ofText(u"  <b>Rohlík & \"spol.\"</b> "_s),
                          ExportCell::ofNumber(12'500, 3),
                          ExportCell::ofNumber(123'456, 4),
                          ExportCell::ofDate(QDate(2024, 2, 29)),
                          ExportCell::ofLogical(true),
                          ExportCell::ofDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4)))});
    // The rounding of negatives: -12.499 shows as -12, while -5 with 4 decimals is -0.0005 and
    // shows as -0,001, so a half goes away from zero. The empty date must still give its cell, or
    // the row would be one cell short.
    table.rows.push_back({ExportCell::ofText({}),
                          ExportCell::ofNumber(-12'499, 3),
                          ExportCell::ofNumber(-5, 4),
                          ExportCell(),
                          ExportCell::ofLogical(false),
                          ExportCell()});
    const QString expected
        = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
          "<html>\r\n<head>\r\n<title>Ceník &lt;zkušební&gt; &amp; spol.</title>\r\n</head>\r\n "
          "\r\n"
          "<body>\r\n<h1>Ceník &lt;zkušební&gt; &amp; spol.</h1>\r\n<table border=\"1\">\r\n \r\n"
          "<tr>\r\n"
          "<td>NÁZEV</td> <td>MNOZ</td> <td>CENA</td> <td>DATUM</td> <td>OK</td> <td>ZMENA</td> "
          "\r\n"
          "</tr>\r\n \r\n"
          "<tr>\r\n"
          "<td>&lt;b&gt;Rohlík &amp; &quot;spol.&quot;&lt;/b&gt;</td> <td align=\"right\">13</td> "
          "<td align=\"right\">12,346</td> <td>29.02.2024</td> <td>ANO</td> <td>\?\?\?</td> \r\n"
          "</tr>\r\n \r\n"
          "<tr>\r\n"
          "<td></td> <td align=\"right\">-12</td> <td align=\"right\">-0,001</td> <td></td> "
          "<td>NE</td> <td>\?\?\?</td> \r\n"
          "</tr>\r\n \r\n"
          "</table>\r\n</body>\r\n</html>\r\n"_s;
    const QByteArray page = vx::GridExport::html(table, ListGrid::exportOptions());
    // The byte-order mark takes three bytes in UTF-8, so the page text starts at byte 3.
    EXPECT_TRUE(page.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(page.mid(3)), expected);
}

TEST(ListGridHtmlPage, AFileThatCannotBeCreatedGivesFalse)
{
    // An empty table is enough, since the folder is missing and the failure must come back as the
    // return value.
    vx::ExportTable table;
    EXPECT_FALSE(ListGrid::exp_htm(table, u"/nonexistent-folder/x.htm"_s));
}

// ---- the export through the grid

class ListGridExporting : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        // The stored order B, C, A differs from the order by code, so an export that followed the
        // sorted view would fail the checks. Prices are raw ten-thousandths: 15'000 is 1.5000 and
        // -22'500 is -2.2500. The middle row brings markup characters, a zero price and no date.
        add(u"B"_s, u"Banán \"žlutý\""_s, 15'000, u"2024-02-01"_s);
        add(u"C"_s, u"<Čaj & co>"_s, 0, QString());
        add(u"A"_s, u"Áčko"_s, -22'500, u"2023-12-31"_s);
        std::vector<ListGrid::Column> columns(5);
        columns[0] = {u"kod"_s, u"Kód položky"_s, 60, u"KOD"_s};
        columns[1] = {u"nazev"_s, u"Název"_s, 120, u"NAZEV"_s};
        columns[2] = {u"cena"_s, u"Cena/JM"_s, 60};
        columns[3] = {u"aktivni"_s, u"Aktivní"_s, 40};
        columns[4] = {u"datum"_s, u"Datum"_s, 70};
        ListGrid *grid = openGrid(columns);
        // Moving a section changes its visual place only; the logical numbers stay, so column 3
        // hidden next is still aktivni. The export should show nazev, kod, cena, datum.
        grid->horizontalHeader()->moveSection(1, 0); // Název first
        grid->setColumnHidden(3, true);
        clickHeader(0); // sorted by code: the export still takes the stored order
        // Must stay last, so that waits() and the box checks see only what the export itself
        // reports.
        m_messages.clear();
    }

    void add(const QString &kod, const QString &nazev, qint64 cena, const QString &datum)
    {
        platform::Record row = m_cursor->blank();
        row.setText(u"kod"_s, kod);
        row.setText(u"nazev"_s, nazev);
        row.setRaw(u"cena"_s, cena);
        row.setRaw(u"datum"_s, datum);
        // A failed insert marks the test as failed but leaves only this helper; SetUp goes on with
        // the next row.
        ASSERT_TRUE(m_cursor->insert(row).ok());
    }

    // Exports to `name` in the test folder (empty: the user cancels); returns the path.
    QString exportTo(const QString &name)
    {
        const QString path = name.isEmpty() ? QString() : m_dir.filePath(name);
        // The path is captured by value because the grid keeps the function after this call has
        // returned.
        m_grid->askExportFile = [path](QWidget *) { return path; };
        m_grid->exportData();
        return path;
    }

    QStringList waits() const
    {
        return m_messages.texts(platform::ScriptedMessages::Kind::Wait);
    }
};

// The text of a UTF-8 file that begins with a byte-order mark (the mark left out).
QString fileText(const QString &path)
{
    QFile file(path);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. If the
    // file does not open, the bytes are empty and the check of the mark fails as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    return QString::fromUtf8(bytes.mid(3));
}

struct FormatCase
{
    // Becomes the end of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char *name;
    // The extension selects the format; the cases mix capitals and small letters to show that case
    // does not matter.
    const char *file;
    std::function<void(const QString &path)> check;
};

class ListGridExportedFormats : public ListGridExporting,
                                public ::testing::WithParamInterface<FormatCase>
{};

// Shown columns in display order, named from their captions; rows in stored order.
TEST_P(ListGridExportedFormats, WritesAFileThatReadsBack)
{
    const QString path = exportTo(QString::fromUtf8(GetParam().file));
    EXPECT_EQ(waits(), (QStringList{u"Připravuji data"_s, u"Exportuji data"_s}));
    // Guards last() below, which needs at least one message.
    ASSERT_FALSE(m_messages.shown().isEmpty());
    EXPECT_EQ(m_messages.last().text, u"Export byl uložen do souboru:"_s + path);
    EXPECT_EQ(m_messages.last().type, platform::Box::Information);
    ASSERT_TRUE(QFileInfo::exists(path));
    GetParam().check(path);
}

void checkCsv(const QString &path)
{
    // In the captions a blank becomes an underscore and the slash disappears: "Cena/JM" gives
    // CenaJM. Texts are quoted with inner quotes doubled, numbers use a decimal point, and the
    // missing date leaves nothing after the last comma.
    EXPECT_EQ(fileText(path),
              u"Název,Kód_položky,CenaJM,Datum\r\n"
              "\"Banán \"\"žlutý\"\"\",\"B\",1.5000,01.02.2024\r\n"
              "\"<Čaj & co>\",\"C\",0.0000,\r\n"
              "\"Áčko\",\"A\",-2.2500,31.12.2023\r\n"_s);
}

void checkTxt(const QString &path)
{
    // The same values as in the CSV file, but separated by tabs and without a line of captions.
    EXPECT_EQ(fileText(path),
              u"\"Banán \"\"žlutý\"\"\"\t\"B\"\t1.5000\t01.02.2024\r\n"
              "\"<Čaj & co>\"\t\"C\"\t0.0000\t\r\n"
              "\"Áčko\"\t\"A\"\t-2.2500\t31.12.2023\r\n"_s);
}

void checkHtml(const QString &path)
{
    const QString text = fileText(path);
    EXPECT_TRUE(text.contains(u"<title>Ceník &lt;zkušební&gt; &amp; spol.</title>\r\n"_s));
    EXPECT_TRUE(text.contains(
        u"<tr>\r\n<td>NÁZEV</td> <td>KÓD_POLOŽKY</td> <td>CENAJM</td> <td>DATUM</td> \r\n"_s));
    EXPECT_TRUE(text.contains(u"<td>&lt;Čaj &amp; co&gt;</td> <td>C</td> "
                              "<td align=\"right\">0,000</td> <td></td> \r\n"_s));
    // B is stored before A, so this position check fails if the rows come out sorted by code.
    EXPECT_LT(text.indexOf(u"<td>B</td>"_s), text.indexOf(u"<td>A</td>"_s));
    EXPECT_FALSE(text.contains(u"<Čaj"_s));
}

void checkXml(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QList<QStringList> rows;
    QStringList names;
    // Counts open elements: 1 is the root, 2 a row, 3 a field.
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 2)
                rows.append(QStringList());
            if (depth == 3) {
                // The field names are taken from the first row only; later rows add just their
                // values.
                if (rows.size() == 1)
                    names << xml.name().toString();
                rows.last() << xml.readElementText();
                // readElementText has already consumed the field's end tag, so the branch for end
                // elements never sees it and the depth is lowered here. Otherwise the next field
                // would count as depth 4 and be missed.
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    // The loop also ends on a parse error, so this must come before the rows are trusted.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(names, (QStringList{u"Název"_s, u"Kód_položky"_s, u"CenaJM"_s, u"Datum"_s}));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{u"Banán \"žlutý\""_s, u"B"_s, u"1.5000"_s, u"01.02.2024"_s}));
    EXPECT_EQ(rows[1][0], u"<Čaj & co>"_s);
    EXPECT_EQ(rows[2][1], u"A"_s);
    // The reader has consumed the file, hence the return to its start for the raw ending.
    file.seek(0);
    EXPECT_TRUE(file.readAll().endsWith("\r\n"));
}

void checkXls(const QString &path)
{
    QJsonObject result;
    // A fatal failure inside the helper would only leave the helper; this stops the check as well.
    ASSERT_NO_FATAL_FAILURE(testsupport::readXls(path, result));
    EXPECT_EQ(result.value(u"version"_s).toInt(), 50);
    const QJsonArray rows = result.value(u"rows"_s).toArray();
    // One row of captions and three of data; the indexes below rely on it.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].toArray(),
              (QJsonArray{u"Název"_s, u"Kód_položky"_s, u"CenaJM"_s, u"Datum"_s}));
    EXPECT_EQ(rows[1].toArray().at(0).toString(), u"Banán \"žlutý\""_s);
    EXPECT_DOUBLE_EQ(rows[1].toArray().at(2).toDouble(), 1.5);
    // A date reads back as an array of year, month and day, so 2024-02-01 is 2024, 2, 1.
    EXPECT_EQ(rows[1].toArray().at(3).toArray(), (QJsonArray{2024, 2, 1}));
    EXPECT_EQ(rows[2].toArray().at(1).toString(), u"C"_s);
    EXPECT_DOUBLE_EQ(rows[3].toArray().at(2).toDouble(), -2.25);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         ListGridExportedFormats,
                         ::testing::Values(FormatCase{"csv", "out.csv", checkCsv},
                                           FormatCase{"txt", "OUT.TXT", checkTxt},
                                           FormatCase{"htm", "out.htm", checkHtml},
                                           FormatCase{"html", "out.HTML", checkHtml},
                                           FormatCase{"xml", "out.xml", checkXml},
                                           FormatCase{"xls", "out.xls", checkXls}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ListGridExporting, AnExistingFileIsReplaced)
{
    QFile old(m_dir.filePath(u"out.csv"_s));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents that are longer than the export would ever be ......\n");
    old.close();
    // The whole text is compared, so any old contents left in the file would fail.
    checkCsv(exportTo(u"out.csv"_s));
}

struct RefusedExport
{
    const char *name;
    const char *file; // empty: cancelled
    bool noRows;      // a filter hides every row
    const char *wait; // the last note
    const char *box;  // the last box, empty for none
    // Compared only when a box is expected; the cases without one leave it 0.
    int boxType;
};

class ListGridRefusedExporting : public ListGridExporting,
                                 public ::testing::WithParamInterface<RefusedExport>
{};

TEST_P(ListGridRefusedExporting, TellsWhyAndWritesNoFile)
{
    const RefusedExport &c = GetParam();
    if (c.noRows) {
        // The stored codes are B, C and A, so this filter matches nothing; requery makes the grid
        // take it over.
        ASSERT_TRUE(m_cursor->setFilter(u"kod = ?"_s, {u"Z"_s}).ok());
        m_grid->requery();
    }
    const QString path = exportTo(QString::fromUtf8(c.file));
    ASSERT_FALSE(waits().isEmpty());
    EXPECT_EQ(waits().last(), QString::fromUtf8(c.wait));
    QStringList boxes = m_messages.boxTexts();
    // Tests the first character: an empty text means that no box may appear at all. Otherwise only
    // the beginning is compared, so a case can leave out details that follow, as "Soubor" does.
    if (*c.box) {
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes.last().startsWith(QString::fromUtf8(c.box)))
            << boxes.last().toStdString();
        EXPECT_EQ(m_messages.last().type, c.boxType);
    } else {
        EXPECT_TRUE(boxes.isEmpty());
    }
    for (const QString &text : boxes)
        EXPECT_FALSE(text.startsWith(u"Export byl uložen"_s));
    // A cancelled export has no path, so there is no file to look for.
    if (!path.isEmpty()) {
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// The first two cases end with a note alone. The others get as far as the exporting note and then
// show a box; the folder "missing" does not exist, so nothing can be created in it.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ListGridRefusedExporting,
    ::testing::Values(
        RefusedExport{"cancelled", "", false, "Export nebyl proveden", "", 0},
        RefusedExport{"no_rows", "out.csv", true, "Žádná data nebyla exportována", "", 0},
        RefusedExport{
            "unknown_type", "out.DAT", false, "Exportuji data", "Neznámý typ souboru.", 16},
        // A file that cannot be written is told (the error handler), never reported as saved.
        RefusedExport{"unwritable_csv", "missing/out.csv", false, "Exportuji data", "Soubor", 16},
        RefusedExport{"unwritable_htm", "missing/out.htm", false, "Exportuji data", "Soubor", 16}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
