// Reading back PDF files written by tests, through poppler's command-line tools.
#pragma once

#include <QString>

namespace platform {
struct ReportData;
}

namespace testsupport {

/// The text of `pdf` as pdftotext -layout gives it (pages separated by form feeds);
/// empty when the tool fails.
QString pdfText(const QString &pdf);
/// The page count pdfinfo reports, -1 when it fails.
int pdfPageCount(const QString &pdf);

/// Prints the layout `name` of the folder `layouts` over `data` into `pdf` as the print
/// service would; the failing step's text when it fails, empty on success.
QString printToPdf(const QString &layouts,
                   const QString &name,
                   const platform::ReportData &data,
                   const QString &pdf);

} // namespace testsupport
