// Writes an export table as a workbook of the old spreadsheet format: BIFF5 records in a
// compound document, texts in code page 1250 (marked in the file).
#pragma once

#include <platform/result.h>

#include <QByteArray>

namespace vx {

struct ExportTable;

class XlsWriter
{
public:
    /// The workbook bytes: one sheet named after the table's title (or "EXPORT"), a first row
    /// of field names, then one row per table row. Numbers are number cells, dates number cells
    /// with a date format, logical values the texts "ANO"/"NE". Fails with ErrorCode::Invalid
    /// when the table has more rows or columns than the format holds (16383 data rows, 256
    /// columns).
    static platform::Result<QByteArray> build(const ExportTable &table);

    /// Text in code page 1250; a character the code page lacks becomes "?".
    static QByteArray toCp1250(const QString &text);
};

} // namespace vx
