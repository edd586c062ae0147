// Reads spreadsheets written by the program back with an independent reader.
#pragma once

#include <QJsonObject>
#include <QString>

namespace testsupport {

/// Opens the workbook at `path` with python3's xlrd and gives its first sheet back in `book`:
/// "sheet" (its name), "version" (the BIFF version), "encoding" (the code page) and "rows",
/// each an array of cell values with dates as [year, month, day]. A reader that fails fails
/// the test fatally: call it under ASSERT_NO_FATAL_FAILURE.
void readXls(const QString &path, QJsonObject &book);

} // namespace testsupport
