/*
 * Covers the grid export from captions to finished files. One sample table is written in each
 * format and read back: text formats are compared as strings, XML goes through a stream reader,
 * and XLS through a Python reader that shares no code with the writer. Other cases check how field
 * names are derived and made unique, how the format follows from the file name, and that refused
 * or failed writes leave neither a partial file nor a changed old one. The last case tests the
 * compound file container by itself with a stream large enough to need its extension tables.
 */
#include "common/filesizelimit.h"
#include "common/xlsreader.h"

#include <vx_class/export/compoundfile.h>
#include <vx_class/export/exporttable.h>
#include <vx_class/export/gridexport.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vx::ExportCell;
using vx::GridExport;

namespace {

// Texts that break naive writers: markup, separators, quotes, line ends, Czech letters.
vx::ExportTable sampleTable()
{
    vx::ExportTable table;
    table.title = u"Ceník <položek> & spol."_s;
    // Each column has a name, a type letter and a number of decimals; the cells of a row follow
    // this order.
    table.columns = {{u"kod"_s, 'C', 0},
                     {u"nazev"_s, 'C', 0},
                     {u"mnozstvi"_s, 'N', 3},
                     {u"cena"_s, 'Y', 0},
                     {u"datum"_s, 'D', 0},
                     {u"aktivni"_s, 'L', 0}};
    table.rows.push_back({ExportCell::ofText(u"A<1>"_s),
                          ExportCell::ofText(u"Žluťoučký kůň, \"úpěl\""_s),
                          ExportCell::ofNumber(2500, 3),
                          ExportCell::ofNumber(123456, 4),
                          ExportCell::ofDate(QDate(2024, 2, 29)),
                          ExportCell::ofLogical(true)});
    table.rows.push_back({ExportCell::ofText(u"B&2"_s),
                          ExportCell::ofText(u"řádek\ndva\tTab"_s),
                          ExportCell::ofNumber(-1, 3),
                          ExportCell::ofNumber(-5000, 4),
                          ExportCell::ofDate(QDate()),
                          ExportCell::ofLogical(false)});
    return table;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value; an
    // unreadable file yields empty bytes and the caller's comparison fails as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

} // namespace

struct HeadCase
{
    const char *name;
    GridExport::Naming naming;
    const char *caption;
    const char *expected;
};

class UpravHead : public ::testing::TestWithParam<HeadCase>
{};

TEST_P(UpravHead, MakesFieldNamesFromCaptions)
{
    // uprav_head() treats one caption at a time. It can return an empty name or, under Framework,
    // one that begins with a zero; fieldNames() settles both.
    EXPECT_EQ(GridExport::uprav_head(QString::fromUtf8(GetParam().caption), GetParam().naming),
              QString::fromUtf8(GetParam().expected));
}

constexpr auto Framework = GridExport::Naming::Framework;
constexpr auto ListGrid = GridExport::Naming::ListGrid;
constexpr auto HeaderMenu = GridExport::Naming::HeaderMenu;

// The three namings differ in what they do with the same signs. "Cena/JM" becomes "cena_jm" under
// Framework, which lowers the case and turns the slash into an underscore, and "CenaJM" under
// ListGrid, which drops it. HeaderMenu keeps the case, turns a slash into an underscore and drops
// points, so "Č. účtu" gives "C_uctu".
INSTANTIATE_TEST_SUITE_P(
    Cases,
    UpravHead,
    ::testing::Values(HeadCase{"accents_and_blank", Framework, "Kód položky", "kod_polozky"},
                      HeadCase{"slash", Framework, "Cena/JM", "cena_jm"},
                      HeadCase{"leading_number", Framework, "1. čtvrtletí", "_1__ctvrtleti"},
                      HeadCase{"leading_zero", Framework, "0 zbytek", "0_zbytek"},
                      HeadCase{"trimmed", Framework, "  Ďábel Ňůž  ", "dabel_nuz"},
                      HeadCase{"empty", Framework, "   ", ""},
                      HeadCase{"list_czech_letters_stay", ListGrid, "Kód položky", "Kód_položky"},
                      HeadCase{"list_punctuation_dropped", ListGrid, "Cena/JM", "CenaJM"},
                      HeadCase{"list_leading_number", ListGrid, "1. čtvrtletí", "_1_čtvrtletí"},
                      // Read as a number "0." is zero, yet no name may begin with a digit.
                      HeadCase{"list_leading_zero", ListGrid, "0. týden", "_0_týden"},
                      HeadCase{"list_trimmed_first", ListGrid, "  Název  ", "Název"},
                      HeadCase{"list_letters_outside_the_code_page", ListGrid, "Łódź", "ódź"},
                      HeadCase{"list_markup", ListGrid, "<b>&amp;</b>", "bampb"},
                      HeadCase{"list_empty", ListGrid, "", ""},
                      // Only the listed letters lose their accents: "ó" stays.
                      HeadCase{
                          "menu_blanks_and_accents", HeaderMenu, "Název položky", "Nazev_polozky"},
                      HeadCase{"menu_points_dropped", HeaderMenu, "Č. účtu", "C_uctu"},
                      HeadCase{"menu_slash", HeaderMenu, "Cena/MJ", "Cena_MJ"},
                      HeadCase{"menu_other_letters_stay", HeaderMenu, "Kód", "Kód"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GridExportNames, AreUniqueAndNeverStartWithADigit)
{
    // The second "cena" gets the suffix _2 and the third _3, an empty caption becomes "x", and "0
    // ks" gets an underscore in front although uprav_head() alone leaves a leading zero.
    const QStringList names = GridExport::fieldNames(
        {u"Cena"_s, u"cena"_s, u""_s, u"0 ks"_s, u"Cena"_s}, GridExport::Naming::Framework);
    EXPECT_EQ(names, (QStringList{u"cena"_s, u"cena_2"_s, u"x"_s, u"_0_ks"_s, u"cena_3"_s}));
    // Field names ignore letter case, so names that keep it are told apart regardless.
    EXPECT_EQ(GridExport::fieldNames({u"Cena"_s, u"cena"_s, u"1 ks"_s, u"."_s},
                                     GridExport::Naming::HeaderMenu),
              (QStringList{u"Cena"_s, u"cena_2"_s, u"_1_ks"_s, u"x"_s}));
}

TEST(GridExportFormat, IsChosenByTheEndOfTheName)
{
    // Letter case in the extension does not matter, "htm" and "html" are the same format, and an
    // extension that is not known gives Unknown.
    EXPECT_EQ(GridExport::formatFor(u"a.xls"_s), GridExport::Format::Xls);
    EXPECT_EQ(GridExport::formatFor(u"A.HTML"_s), GridExport::Format::Html);
    EXPECT_EQ(GridExport::formatFor(u"a.htm"_s), GridExport::Format::Html);
    EXPECT_EQ(GridExport::formatFor(u"a.Csv"_s), GridExport::Format::Csv);
    EXPECT_EQ(GridExport::formatFor(u"a.doc"_s), GridExport::Format::Unknown);
}

TEST(GridExportFiles, CsvQuotesTextsAndKeepsTheDiacritics)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.csv"_s);
    ASSERT_TRUE(GridExport::write(sampleTable(), path).ok());
    const QByteArray bytes = readAll(path);
    // The UTF-8 mark tells spreadsheet programs how to read the accents; it takes three bytes,
    // which are cut off before the text is compared.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    // Records end with CR LF, while the line break inside a text is a lone LF. Splitting on the
    // pair therefore keeps "řádek\ndva" in one record.
    const QStringList lines = text.split(u"\r\n"_s);
    EXPECT_EQ(lines.at(0), u"kod,nazev,mnozstvi,cena,datum,aktivni"_s);
    EXPECT_EQ(lines.at(1),
              u"\"A<1>\",\"Žluťoučký kůň, \"\"úpěl\"\"\",2.500,12.3456,29.02.2024,ANO"_s);
    // Only texts are quoted. The numbers keep the scale of their cells with a decimal point, the
    // null date leaves nothing between its commas, and false is written as NE.
    EXPECT_EQ(lines.at(2), u"\"B&2\",\"řádek\ndva\tTab\",-0.001,-0.5000,,NE"_s);
}

TEST(GridExportFiles, TxtIsTabSeparatedWithoutNames)
{
    QTemporaryDir dir;
    // The capital extension also shows that write() picks the format regardless of case. The first
    // record holds data, as this format has no line of names.
    const QString path = dir.filePath(u"out.TXT"_s);
    ASSERT_TRUE(GridExport::write(sampleTable(), path).ok());
    const QString text = QString::fromUtf8(readAll(path).mid(3));
    EXPECT_TRUE(text.startsWith(u"\"A<1>\"\t\"Žluťoučký kůň, \"\"úpěl\"\"\"\t2.500\t"_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"\"B&2\"\t\"řádek\ndva\tTab\"\t-0.001"_s));
}

TEST(GridExportFiles, HtmlEscapesEveryText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.html"_s);
    ASSERT_TRUE(GridExport::write(sampleTable(), path).ok());
    const QString text = QString::fromUtf8(readAll(path).mid(3));
    EXPECT_TRUE(text.contains(u"<title>Ceník &lt;položek&gt; &amp; spol.</title>"_s));
    EXPECT_TRUE(text.contains(u"<td>A&lt;1&gt;</td>"_s));
    EXPECT_TRUE(text.contains(u"<td>B&amp;2</td>"_s));
    EXPECT_TRUE(text.contains(u"&quot;úpěl&quot;"_s));
    // No raw markup from the data may be left; the title and cells above show the escaped forms.
    EXPECT_FALSE(text.contains(u"<1>"_s));
    // Quantities keep their decimals; currency shows three.
    EXPECT_TRUE(text.contains(u"<td align=\"right\">2,500</td>"_s));
    // 12.3456 is rounded to three decimals, giving 12,346, and -0.5000 becomes -0,500. HTML uses a
    // decimal comma, whereas CSV uses a point.
    EXPECT_TRUE(text.contains(u"<td align=\"right\">12,346</td>"_s));
    EXPECT_TRUE(text.contains(u"<td align=\"right\">-0,500</td>"_s));
    EXPECT_TRUE(text.contains(u"<td>ANO</td>"_s));
}

TEST(GridExportFiles, XmlReadsBackWithItsSchema)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.xml"_s);
    // The schema is asked for explicitly and is written beside the data as "out.XSD".
    ASSERT_TRUE(GridExport::write(sampleTable(), path, {.xmlSchema = true}).ok());
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\""));
    QXmlStreamReader reader(bytes);
    QStringList names;
    QStringList values;
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        // Depth 1 is the root, 2 a row and 3 a field. readElementText() also consumes the field's
        // end tag, so the depth is lowered by hand here; otherwise it would grow with each field
        // and later ones would be missed.
        if (reader.isStartElement() && ++depth == 3) {
            names << reader.name().toString();
            values << reader.readElementText();
            --depth;
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // Two rows of six fields make 12, so the empty date still has an element. Index 7 below is the
    // second field of the second row, 6 + 1.
    ASSERT_EQ(values.size(), 12);
    EXPECT_EQ(
        names.mid(0, 6),
        (QStringList{u"kod"_s, u"nazev"_s, u"mnozstvi"_s, u"cena"_s, u"datum"_s, u"aktivni"_s}));
    EXPECT_EQ(values.at(0), u"A<1>"_s);
    EXPECT_EQ(values.at(1), u"Žluťoučký kůň, \"úpěl\""_s);
    EXPECT_EQ(values.at(7), u"řádek\ndva\tTab"_s);
    const QByteArray schema = readAll(dir.filePath(u"out.XSD"_s));
    EXPECT_FALSE(schema.contains("anyAttribute"));
    EXPECT_TRUE(schema.contains("name=\"nazev\""));
    // Splitting on LF must leave a CR at the end of each piece that is not empty, which proves
    // that no line ends with LF alone.
    for (const QByteArray &line : schema.split('\n')) {
        if (!line.isEmpty()) {
            EXPECT_TRUE(line.endsWith('\r'));
        }
    }
}

TEST(GridExportFiles, XlsReadsBackWithAnIndependentReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.xls"_s);
    ASSERT_TRUE(GridExport::write(sampleTable(), path).ok());
    QJsonObject result;
    // The helper reports through fatal failures, which end only the helper; the wrapper stops the
    // test before it reads an empty result.
    ASSERT_NO_FATAL_FAILURE(testsupport::readXls(path, result));
    EXPECT_EQ(result.value(u"version"_s).toInt(), 50);
    EXPECT_EQ(result.value(u"encoding"_s).toString(), u"cp1250"_s);
    // Characters of the title that sheet names cannot hold are replaced; the rest stays.
    EXPECT_EQ(result.value(u"sheet"_s).toString(), u"Ceník <položek> & spol."_s);
    const QJsonArray rows = result.value(u"rows"_s).toArray();
    // One row of names and two of data, so the sample's first row is at index 1.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).toArray().at(1).toString(), u"nazev"_s);
    const QJsonArray first = rows.at(1).toArray();
    EXPECT_EQ(first.at(0).toString(), u"A<1>"_s);
    EXPECT_EQ(first.at(1).toString(), u"Žluťoučký kůň, \"úpěl\""_s);
    EXPECT_DOUBLE_EQ(first.at(2).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(first.at(3).toDouble(), 12.3456);
    // The date comes back as year, month and day, so it was stored as a real date and not as text;
    // the null one below reads as an empty string.
    EXPECT_EQ(first.at(4).toArray(), (QJsonArray{2024, 2, 29}));
    EXPECT_EQ(first.at(5).toString(), u"ANO"_s);
    const QJsonArray second = rows.at(2).toArray();
    EXPECT_EQ(second.at(1).toString(), u"řádek\ndva\tTab"_s);
    EXPECT_DOUBLE_EQ(second.at(3).toDouble(), -0.5);
    EXPECT_EQ(second.at(4).toString(), u""_s);
}

TEST(GridExportFiles, FullSheetReadsBackAndOneRowMoreIsRefused)
{
    vx::ExportTable table;
    table.columns = {{u"n"_s, 'I', 0}, {u"t"_s, 'C', 0}};
    // A sheet of this format holds 16,384 rows. The names take one, which leaves 16,383 for data,
    // numbered 0 to 16382, so the last sheet row, index 16383, must show the value 16382.
    for (int i = 0; i < 16383; ++i)
        table.rows.push_back({ExportCell::ofNumber(i), ExportCell::ofText(u"řádek %1"_s.arg(i))});
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.xls"_s);
    ASSERT_TRUE(GridExport::write(table, path).ok());
    QProcess python;
    python.start(u"/usr/bin/python3"_s,
                 {u"-c"_s,
                  u"import sys, xlrd; s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); "
                  "print(s.nrows, int(s.cell_value(16383, 0)), s.cell_value(16383, 1))"_s,
                  path});
    // Python runs as a separate process; the wait is limited so that a hanging reader fails the
    // test instead of blocking the run.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
              u"16384 16382 řádek 16382"_s);
    // Now 16,384 data rows and the names make 16,385. The export is refused as a whole, not cut
    // short, and no file appears.
    table.rows.push_back(table.rows.back());
    auto tooLong = GridExport::write(table, dir.filePath(u"bigger.xls"_s));
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.error().code, platform::ErrorCode::Invalid);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"bigger.xls"_s)));
}

TEST(GridExportFiles, UnknownTypeWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.doc"_s);
    auto written = GridExport::write(sampleTable(), path);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().text, u"Neznámý typ souboru."_s);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(GridExportFiles, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.csv"_s);
    {
        // The block closes the file, so "old" is on disk before the export tries to replace it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    platform::Result<void> written;
    {
        // The limit holds only inside this block; the result is declared outside so that it can be
        // examined once normal writing is possible again.
        const testsupport::FileSizeLimit full(16); // the export is longer
        ASSERT_TRUE(full.isSet());
        written = GridExport::write(sampleTable(), path);
    }
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().code, platform::ErrorCode::Storage);
    EXPECT_EQ(readAll(path), QByteArray("old"));
    // The old file is alone in the folder: a failed export has to remove what it had begun to
    // write as well as keep the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"out.csv"_s});
}

TEST(GridExportFiles, TargetThatCannotBeReplacedLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    // A folder already has the target's name, so the content can be written but not put in place.
    // This reaches the cleanup after a failed replacement, not after a failed write.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"out.xls"_s));
    auto written = GridExport::write(sampleTable(), dir.filePath(u"out.xls"_s));
    ASSERT_FALSE(written.ok());
    // Hidden files are listed too, since a temporary file could have a name that begins with a
    // dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(GridExportFiles, MissingFolderIsReported)
{
    QTemporaryDir dir;
    auto written = GridExport::write(sampleTable(), dir.filePath(u"nope/out.xls"_s));
    ASSERT_FALSE(written.ok());
    EXPECT_TRUE(written.error().text.contains(u"nope"_s));
}

TEST(CompoundFileLayout, StreamBeyondTheHeaderTableReadsBack)
{
    // More than 109 FAT sectors: the sector table needs its extension sectors.
    QByteArray data(8 * 1024 * 1024 + 17, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 7 + i / 512) & 0xFF);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.bin"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(vx::CompoundFile::build(u"Book"_s, data));
    }
    const QString expected
        = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
    // Only the hash is passed back, so eight megabytes need not travel through the process output.
    QProcess python;
    python.start(u"/usr/bin/python3"_s,
                 {u"-c"_s,
                  u"import sys, hashlib; from xlrd import compdoc; "
                  "d = compdoc.CompDoc(open(sys.argv[1], 'rb').read(), logfile=sys.stderr); "
                  "print(hashlib.md5(d.get_named_stream('Book')).hexdigest())"_s,
                  path});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), expected);
}
