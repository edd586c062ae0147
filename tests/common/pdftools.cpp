/*
 * Two jobs share this code: reading facts back out of a finished PDF with poppler's tools, and
 * producing such a PDF from a layout and data. The reading side goes through one process runner
 * that turns a failure into an empty string. The producing side chains loading, paginating and
 * writing, stopping at the step that fails.
 */
#include "pdftools.h"

#include <platform/reportlibrary.h>
#include <platform/reportpaginator.h>
#include <platform/reportpdfwriter.h>

#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace testsupport {

static QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    // waitForFinished() is also false when the program could not be started, so a missing tool
    // ends here as well.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString &pdf)
{
    return run(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
}

int pdfPageCount(const QString &pdf)
{
    const QString info = run(u"pdfinfo"_s, {pdf});
    // A failed run leaves `info` empty, so nothing matches and -1 comes back; "Pages:   3" gives
    // 3.
    const auto match = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString printToPdf(const QString &layouts,
                   const QString &name,
                   const platform::ReportData &data,
                   const QString &pdf)
{
    const platform::ReportLibrary library({layouts});
    auto parsed = library.load(name);
    if (!parsed)
        return parsed.error().text;
    auto doc = platform::ReportPaginator::paginate(parsed.value(), data);
    if (!doc)
        return doc.error().text;
    if (auto written = platform::ReportPdfWriter::write(doc.value(), pdf); !written)
        return written.error().text;
    return {};
}

} // namespace testsupport
