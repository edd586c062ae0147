// Writing an export table to a file of one of the grid's export types.
#pragma once

#include <platform/result.h>

#include <QString>

namespace vx {

struct ExportTable;

class GridExport
{
public:
    enum class Format { Unknown, Xls, Xml, Csv, Txt, Html };

    /// The type chosen by the end of the file name, letter case ignored: ".XLS", ".XML",
    /// ".CSV", ".TXT", ".HTM" and ".HTML".
    static Format formatFor(const QString &fileName);

    /// Writes `table` to `fileName`. Every file goes to a temporary file beside it and is then
    /// renamed over the old one, so a failed write leaves the old file or nothing, never a
    /// truncated file. With `xmlSchema` an XML export also writes its schema to the file named
    /// by replacing the last four characters with ".XSD". Unknown type: ErrorCode::Invalid with
    /// "Neznámý typ souboru."; a file that cannot be written: ErrorCode::Storage naming it.
    static platform::Result<>
    write(const ExportTable &table, const QString &fileName, bool xmlSchema = false);

    /// A field name made from a header caption: trimmed, lower case, Czech letters without
    /// accents, every other character that is not an ASCII letter or digit "_", and "_" in
    /// front when the result begins with a non-zero number ("Kód položky" -> "kod_polozky").
    static QString upravHead(const QString &caption);

    /// Field names for the captions: upravHead, "x" for an empty one, made unique by a suffix
    /// "_2", "_3"... and never starting with a digit (so that XML can take them as elements).
    static QStringList fieldNames(const QStringList &captions);

    /// The bytes of each text format, for tests and callers that write elsewhere.
    static QByteArray csv(const ExportTable &table);
    static QByteArray txt(const ExportTable &table);
    static QByteArray html(const ExportTable &table);
    static QByteArray xml(const ExportTable &table);
    static QByteArray xsd(const ExportTable &table);
};

} // namespace vx
