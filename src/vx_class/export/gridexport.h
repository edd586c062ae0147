// Writing an export table to a file of one of the grids' export types, and naming its columns.
#pragma once

#include <platform/result.h>

#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

struct ExportTable;

/// What the screens' exports legitimately do differently.
struct ExportOptions
{
    /// An XML export also writes its schema to the file named by replacing the last four
    /// characters with ".XSD".
    bool xmlSchema = false;
    /// HTML shows the numbers of N columns rounded to whole numbers (the list grid's page)
    /// rather than with their decimals.
    bool wholeNumbersInHtml = false;
};

/// The one export pipeline of the framework grid and the application's list grid. CSV and TXT
/// hold text values in double quotes (inner quotes doubled); CSV, TXT and HTML are UTF-8 with a
/// byte-order mark; every file replaces the old one in one step (platform::saveFile).
class GridExport
{
public:
    enum class Format { Unknown, Xls, Xml, Csv, Txt, Html };

    /// How an export names its columns after their header captions.
    enum class Naming {
        /// The framework grid: trimmed, lower case, the letters of AccentFolding's FieldName
        /// table without accents, every other character that is not an ASCII letter or digit
        /// "_", and "_" in front of a leading non-zero number ("Kód položky" -> "kod_polozky").
        Framework,
        /// The list grid: trimmed; digits, ASCII letters and the letters of code page 1250 stay
        /// with their case, a blank becomes "_", anything else is dropped; "_" in front of a
        /// leading digit ("Kód položky" -> "Kód_položky", "Cena/JM" -> "CenaJM").
        ListGrid,
        /// The framework grid's header menu: a blank becomes "_", the letters of AccentFolding's
        /// HeaderMenu table lose their accents, "." is dropped, and any other character that is
        /// no letter or digit becomes "_" ("Č. účtu" -> "C_uctu").
        HeaderMenu,
    };

    /// The type chosen by the end of the file name, letter case ignored: ".XLS", ".XML",
    /// ".CSV", ".TXT", ".HTM" and ".HTML".
    static Format formatFor(const QString &fileName);

    /// Writes `table` to `fileName`. A failed write leaves the old file or nothing, never a
    /// truncated file; an XML export with its schema writes both or neither. Unknown type:
    /// ErrorCode::Invalid with "Neznámý typ souboru."; a file that cannot be written:
    /// ErrorCode::Storage naming it.
    static platform::Result<>
    write(const ExportTable &table, const QString &fileName, const ExportOptions &options = {});

    /// A grid's export with its notes in the wait window: "Připravuji data" while `collect`
    /// builds the table, "Žádná data nebyla exportována" when it has no row (nothing is
    /// written), "Exportuji data" while the file is written, then the box "Export byl uložen do
    /// souboru:" and the name (icon 64, title `msgcap`). An unknown type shows "Neznámý typ
    /// souboru." (icon 16, title `msgcap`); a failed write goes to `failed`, or to the same box
    /// when none is given. True when the file was written.
    static bool exportWithNotes(const QString &fileName,
                                const std::function<ExportTable()> &collect,
                                const ExportOptions &options,
                                const QString &msgcap,
                                const std::function<void(const QString &)> &failed = {});

    /// The field name that `naming` makes of one header caption; may be empty.
    static QString uprav_head(const QString &caption, Naming naming);

    /// Field names for the captions: uprav_head, "x" for an empty one, "_" in front of a
    /// leading digit (so that XML can take them as elements), made unique, letter case
    /// ignored as field names are, by a suffix "_2", "_3"...
    static QStringList fieldNames(const QStringList &captions, Naming naming);

    /// The bytes of each text format, for tests and callers that write elsewhere.
    static QByteArray csv(const ExportTable &table);
    static QByteArray txt(const ExportTable &table);
    /// The HTML page, each item on its own line ended by CR LF: the title, a table whose first
    /// row holds the field names in capitals, then one row per table row; texts escaped.
    static QByteArray html(const ExportTable &table, const ExportOptions &options = {});
    static QByteArray xml(const ExportTable &table);
    static QByteArray xsd(const ExportTable &table);
};

} // namespace vx
