// Every output shows the same pages: PDF, printer, HTML, RTF and plain text, each with the
// page range and copies, and a failed write leaves no file behind.
#include "common/pdftools.h"
#include "support/reportfixture.h"

#include <platform/reporthtmlwriter.h>
#include <platform/reportpaginator.h>
#include <platform/reportpdfwriter.h>
#include <platform/reportprintjob.h>
#include <platform/reportrtfwriter.h>
#include <platform/reporttextwriter.h>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using testsupport::pdfPageCount;
using testsupport::pdfText;

namespace {

// Lays out the given number of fixture rows. ReportData holds a bare pointer, so the source has to
// live until paginate() returns; the document is used after the source is gone. On failure the
// test is marked as failed and an empty document is returned, because ASSERT macros cannot be used
// in a function that returns a value.
ReportDocument document(int rows)
{
    const auto source = testsupport::reportRows(rows);
    ReportData data;
    data.rows = source.get();
    auto doc = ReportPaginator::paginate(testsupport::reportFixture(), data);
    EXPECT_TRUE(doc.ok());
    return doc.ok() ? doc.value() : ReportDocument();
}

// A file that cannot be opened gives an empty string, which fails the comparison with the expected
// content.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

struct RangeCase
{
    const char *name;
    // First and last are page numbers counted from 1, as a user would enter them.
    int first;
    int last;
    int copies;
    QList<int> pages; // page numbers printed, in order
};

class ReportRange : public ::testing::TestWithParam<RangeCase>
{};

} // namespace

// Reads the finished file back with separate PDF tools, so the Czech letters must survive as text
// and not just as drawn shapes.
TEST(ReportPdfWriter, WritesCzechTextThatReadsBack)
{
    const ReportDocument doc = document(120);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sestava.pdf"_qs);
    ASSERT_TRUE(ReportPdfWriter::write(doc, path).ok());
    EXPECT_EQ(pdfPageCount(path), doc.pageCount());
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(u"Přehled skladů"_qs)) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(u"Žluťoučký kůň 120"_qs));
    EXPECT_TRUE(text.contains(u"Celkem za sestavu"_qs));
    // 120 rows from 1,50 to 120,50: 120 * 121 / 2 = 7260, plus 120 halves = 60, makes 7320.
    EXPECT_TRUE(text.contains(u"7.320,00"_qs)); // 1,50 + 2,50 + ... + 120,50
}

// Sends one document and one range through each of the five outputs and compares the page numbers
// printed in the results, so both the choice of pages and their order are checked.
TEST_P(ReportRange, EveryOutputTakesTheSamePages)
{
    const RangeCase &c = GetParam();
    const ReportDocument doc = document(120);
    // The cases name page 3, so a fixture that shrank below three pages must stop the test here.
    ASSERT_GE(doc.pageCount(), 3);
    const ReportPageRange range(c.first, c.last, c.copies);
    QTemporaryDir dir;

    // Collects the number behind each "Strana ": from "Strana 3 z 3" it cuts the text up to the
    // next blank and gets 3. It depends on the fixture printing this text once per page with a
    // blank after the number.
    const auto pageNumbers = [&](const QString &text) {
        QList<int> found;
        qsizetype at = 0;
        const QString marker = u"Strana "_qs;
        while ((at = text.indexOf(marker, at)) >= 0) {
            at += marker.size();
            found.append(text.mid(at, text.indexOf(u' ', at) - at).toInt());
        }
        return found;
    };

    const QString pdf = dir.filePath(u"a.pdf"_qs);
    ASSERT_TRUE(ReportPdfWriter::write(doc, pdf, range).ok());
    EXPECT_EQ(pageNumbers(pdfText(pdf)), c.pages) << "pdf";

    QPrinter printer(QPrinter::HighResolution);
    // Printing into a PDF file runs the printer path without a real device.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir.filePath(u"p.pdf"_qs);
    printer.setOutputFileName(printed);
    ASSERT_TRUE(ReportPrintJob::print(doc, printer, range).ok());
    EXPECT_EQ(pageNumbers(pdfText(printed)), c.pages) << "printer";

    const auto html = ReportHtmlWriter::render(doc, range);
    ASSERT_TRUE(html.ok());
    EXPECT_EQ(pageNumbers(html.value()), c.pages) << "html";

    const auto text = ReportTextWriter::render(doc, range);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(pageNumbers(text.value()), c.pages) << "text";
    // There is one form feed for each page, the last one included.
    EXPECT_EQ(text.value().count(u'\f'), c.pages.size());

    const auto rtf = ReportRtfWriter::render(doc, range);
    ASSERT_TRUE(rtf.ok());
    // Here the break stands between pages, so there is one fewer than pages.
    EXPECT_EQ(QString::fromLatin1(rtf.value()).count(u"\\page\\par"_qs), c.pages.size() - 1);
    EXPECT_EQ(pageNumbers(QString::fromLatin1(rtf.value())), c.pages) << "rtf";
}

// The range 1 to 9999 is cut to the three existing pages. With first 3 and last 2 the last page is
// raised to the first, so page 3 is printed alone. Two copies of 2 to 3 come out as 2, 3, 2, 3, a
// whole set at a time.
INSTANTIATE_TEST_SUITE_P(Cases,
                         ReportRange,
                         ::testing::Values(RangeCase{"all_pages_default", 1, 9999, 1, {1, 2, 3}},
                                           RangeCase{
                                               "first_after_last_prints_first_alone", 3, 2, 1, {3}},
                                           RangeCase{"middle_page_twice", 2, 2, 2, {2, 2}},
                                           RangeCase{"copies_are_collated", 2, 3, 2, {2, 3, 2, 3}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ReportPageRange, OrdersAndLimitsPages)
{
    // The results are indexes counted from 0, while the range counts from 1: page 5 becomes index
    // 4.
    EXPECT_EQ(ReportPageRange(5, 3).pages(10).value(), QList<int>{4});
    EXPECT_EQ(ReportPageRange(8, 9999).pages(10).value(), (QList<int>{7, 8, 9}));
    EXPECT_EQ(ReportPageRange(0, 0, 0).sequence(2).value(), QList<int>{0}); // clamped to 1
    // A last page beyond the end is cut, but a first page beyond it is an error, since nothing
    // would be left to print.
    const auto beyond = ReportPageRange(5, 3).pages(3);
    ASSERT_FALSE(beyond.ok());
    EXPECT_EQ(beyond.error().text, u"Sestava má stran: 3; strana 5 v ní není."_qs);
}

TEST(ReportHtmlWriter, EscapesEveryText)
{
    // The column names are those the fixture layout reads; the markup is planted in the data.
    ReportMemorySource rows(u"R"_qs, {u"sklad"_qs, u"kod"_qs, u"nazev"_qs, u"castka"_qs});
    rows.addRow({ReportValue::text(u"A"_qs),
                 ReportValue::text(u"<b>"_qs),
                 ReportValue::text(u"<script>alert('x')</script> & \"uvozovky\""_qs),
                 ReportValue::number(1)});
    ReportData data;
    data.rows = &rows;
    const auto doc = ReportPaginator::paginate(testsupport::reportFixture(), data);
    ASSERT_TRUE(doc.ok());
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.htm"_qs);
    ASSERT_TRUE(ReportHtmlWriter::write(doc.value(), path).ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // These three bytes are the UTF-8 byte order mark, which must come before the markup.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString html = QString::fromUtf8(bytes);
    EXPECT_TRUE(html.contains(u"<meta charset=\"utf-8\">"_qs));
    // The raw tags must be gone altogether; the check further down shows that they are present in
    // escaped form, not dropped.
    EXPECT_FALSE(html.contains(u"<script>"_qs));
    EXPECT_FALSE(html.contains(u"<b>"_qs));
    EXPECT_TRUE(html.contains(
        u"&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;uvozovky&quot;"_qs));
    EXPECT_TRUE(html.contains(u"Přehled skladů"_qs));
}

TEST(ReportRtfWriter, WritesCzechLettersAsUnicodeAndBalancedGroups)
{
    const auto rtf = ReportRtfWriter::render(document(3));
    ASSERT_TRUE(rtf.ok());
    const QByteArray &bytes = rtf.value();
    EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi"));
    // The output must stay within 7-bit ASCII, so accented letters have to be written as escapes.
    for (char c : bytes)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
    // "Přehled skladů": ř is U+0159, ů is U+016F.
    EXPECT_TRUE(bytes.contains("P\\u345?ehled sklad\\u367?"));
    int depth = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The character after a backslash is skipped, so an escaped brace in the text does not
        // count as a group.
        if (bytes[i] == '\\') {
            ++i; // an escaped character or the first letter of a control word
            continue;
        }
        depth += bytes[i] == '{' ? 1 : (bytes[i] == '}' ? -1 : 0);
        // A group closed before it was opened would be missed by the final check alone, because a
        // later opening could even out the count.
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
}

TEST(ReportTextWriter, PlacesTextsOnAGridOfLines)
{
    const auto text = ReportTextWriter::render(document(2));
    ASSERT_TRUE(text.ok());
    const QStringList lines = text.value().split(u'\n');
    ASSERT_GT(lines.size(), 5);
    EXPECT_EQ(lines[3], u"    Přehled skladů"_qs); // 10 mm margins: four columns, three lines
    // Guards against a loop that checks nothing because no line starts with the code of a row.
    bool found = false;
    for (const QString &line : lines) {
        if (line.startsWith(u"    K001"_qs)) {
            found = true;
            EXPECT_TRUE(line.contains(u"Žluťoučký kůň 1"_qs));
            // The amount is the last text on the line, right after the layout's own spacing; no
            // line may end in blanks.
            EXPECT_TRUE(line.endsWith(u"1,50"_qs)) << line.toStdString();
        }
        EXPECT_FALSE(line.endsWith(u' '));
    }
    EXPECT_TRUE(found);
}

// Covers two failures: a target that cannot be created, and a range that is refused although the
// target exists.
TEST(ReportOutputs, FailedWriteLeavesNoFileAndKeepsAnOldOne)
{
    const ReportDocument doc = document(3);
    QTemporaryDir dir;
    // The folder neni is never made, so the file cannot be created.
    const QString missing = dir.filePath(u"neni/a.pdf"_qs);
    const auto pdf = ReportPdfWriter::write(doc, missing);
    ASSERT_FALSE(pdf.ok());
    EXPECT_EQ(pdf.error().code, ErrorCode::Storage);
    EXPECT_FALSE(QFile::exists(missing));

    const QString old = dir.filePath(u"stary.htm"_qs);
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("puvodni");
    }
    // Page 9 does not exist in this small document, so each writer must report the range as
    // invalid and leave the existing file as it was.
    const ReportPageRange beyond(9, 9);
    EXPECT_EQ(ReportHtmlWriter::write(doc, old, beyond).error().code, ErrorCode::Invalid);
    EXPECT_EQ(ReportRtfWriter::write(doc, old, beyond).error().code, ErrorCode::Invalid);
    EXPECT_EQ(ReportTextWriter::write(doc, old, beyond).error().code, ErrorCode::Invalid);
    EXPECT_EQ(ReportPdfWriter::write(doc, old, beyond).error().code, ErrorCode::Invalid);
    EXPECT_EQ(readAll(old), u"puvodni"_qs);
    // Lists the whole folder, so a half-written or temporary file left beside the old one would be
    // noticed too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"stary.htm"_qs});
}

// The word-processor export read back by an independent reader: LibreOffice converts it to
// PDF, which must hold the same pages and texts.
TEST(ReportRtfWriter, OpensInAWordProcessorWithTheSamePages)
{
    const ReportDocument doc = document(120);
    QTemporaryDir dir;
    // The content is RTF although the name ends in .doc.
    const QString rtf = dir.filePath(u"sestava.doc"_qs);
    ASSERT_TRUE(ReportRtfWriter::write(doc, rtf).ok());
    QProcess office;
    office.setWorkingDirectory(dir.path());
    office.start(u"soffice"_qs,
                 {u"-env:UserInstallation=file://"_qs + dir.filePath(u"profil"_qs),
                  u"--headless"_qs,
                  u"--convert-to"_qs,
                  u"pdf"_qs,
                  u"--outdir"_qs,
                  dir.filePath(u"pdf"_qs),
                  rtf});
    // Waits up to three minutes. The result is also false when the program could not be started.
    ASSERT_TRUE(office.waitForFinished(180000)) << "soffice (libreoffice-writer-nogui) did not run";
    const QString pdf = dir.filePath(u"pdf/sestava.pdf"_qs);
    // The converter's exit code is not looked at; the existence of the file decides, and its error
    // output is shown if the file is absent.
    ASSERT_TRUE(QFile::exists(pdf)) << office.readAllStandardError().toStdString();
    EXPECT_EQ(pdfPageCount(pdf), doc.pageCount());
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"Přehled skladů"_qs));
    EXPECT_TRUE(text.contains(u"Žluťoučký kůň 120"_qs));
    EXPECT_TRUE(text.contains(u"7.320,00"_qs));
    // Checks both numbers of the page text, the page itself and the total.
    EXPECT_TRUE(text.contains(u"Strana 3 z 3"_qs));
}
