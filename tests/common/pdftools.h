// Reading back PDF files written by tests, through poppler's command-line tools.
#pragma once

#include <QString>

namespace testsupport {

/// The text of `pdf` as pdftotext -layout gives it (pages separated by form feeds);
/// empty when the tool fails.
QString pdfText(const QString &pdf);
/// The page count pdfinfo reports, -1 when it fails.
int pdfPageCount(const QString &pdf);

} // namespace testsupport
