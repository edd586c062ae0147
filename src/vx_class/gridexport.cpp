/*
 * Turns an ExportTable into the bytes of an XLS, CSV, TXT, HTML or XML file and saves them.
 * write() chooses the format by the file name's ending, has the whole content built in memory and
 * passes it to saveBytes(). The text formats walk the columns, not the cells, so a short row is
 * filled up with empty values and surplus cells are left out. Column names become XML element
 * names unescaped, so they must already be valid ones, such as fieldNames() makes from captions.
 */
#include "gridexport.h"

#include "exporttable.h"
#include "xlswriter.h"

#include <platform/savefile.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

// The UTF-8 byte order mark, put before CSV, TXT and HTML; the XML output names its encoding in
// the declaration instead.
const QByteArray Bom = "\xEF\xBB\xBF";
const QString Crlf = u"\r\n"_s;

// The exact decimal text of units / 10^scale, rounded half away from zero to `places`.
QString decimalText(std::int64_t units, int scale, int places, QChar point)
{
    bool negative = units < 0;
    // Work in unsigned magnitude so that the most negative value does not overflow.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(units)
                                            : static_cast<unsigned long long>(units);
    if (scale > places) {
        // Whole-number arithmetic keeps the rounding exact: 12345 with scale 3 and 2 places leaves
        // a rest of 5 from a divisor of 10, so 1234 goes up to 1235 and the result is 12.35. Up to
        // 18 dropped digits fit the 64-bit range.
        unsigned long long divisor = 1;
        for (int i = places; i < scale; ++i)
            divisor *= 10;
        const unsigned long long rest = magnitude % divisor;
        magnitude = magnitude / divisor + (rest * 2 >= divisor ? 1 : 0);
        scale = places;
    }
    QString digits = QString::number(magnitude);
    // Zeros are added to the text and not multiplied in, so a large value cannot overflow: 5 with
    // scale 0 and 2 places becomes 500, then 5.00.
    while (scale < places) {
        digits.append(u'0');
        ++scale;
    }
    if (places > 0) {
        // Keeps at least one digit before the point: 5 with scale 2 and 2 places is padded to 005
        // and becomes 0.05.
        while (digits.size() <= places)
            digits.prepend(u'0');
        digits.insert(digits.size() - places, point);
    }
    // A value rounded to zero loses its sign: -4 with scale 3 and 2 places gives 0.00.
    if (negative && magnitude != 0)
        digits.prepend(u'-');
    return digits;
}

QString plainText(const ExportCell &cell, const ExportColumn &column)
{
    switch (cell.kind) {
    case ExportCell::Kind::Empty:
        return {};
    case ExportCell::Kind::Text:
        return cell.text;
    case ExportCell::Kind::Number:
        // Type 'Y' gets four decimals whatever its dec says; for the other types a negative dec
        // counts as none.
        return decimalText(
            cell.units, cell.scale, column.type == 'Y' ? 4 : std::max(column.dec, 0), u'.');
    case ExportCell::Kind::Date:
        return cell.when.date().toString(u"dd.MM.yyyy"_s);
    case ExportCell::Kind::DateTime:
        return cell.when.toString(u"dd.MM.yyyy HH:mm:ss"_s);
    case ExportCell::Kind::Logical:
        return cell.flag ? u"ANO"_s : u"NE"_s;
    }
    return {};
}

QString quoted(const QString &text, QChar separator)
{
    // The test depends on the separator, so a comma forces quotes in CSV but not in TXT. Inner
    // quotes are doubled: 5" pipe becomes "5"" pipe".
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n')
        && !text.contains(u'\r'))
        return text;
    QString out = text;
    out.replace(u"\""_s, u"\"\""_s);
    return u'"' + out + u'"';
}

QByteArray delimited(const ExportTable &table, QChar separator, bool names)
{
    QString out;
    if (names) {
        QStringList line;
        for (const ExportColumn &column : table.columns)
            line << quoted(column.name, separator);
        out += line.join(separator) + Crlf;
    }
    for (const auto &row : table.rows) {
        QStringList line;
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            line << quoted(c < row.size() ? plainText(row[c], table.columns[c]) : QString(),
                           separator);
        out += line.join(separator) + Crlf;
    }
    return Bom + out.toUtf8();
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString htmlCell(const ExportCell &cell, const ExportColumn &column)
{
    switch (cell.kind) {
    case ExportCell::Kind::Number: {
        // Numbers differ here from plainText(): 'Y' shows three decimals instead of four, 'I'
        // shows none, and the decimal sign is a comma.
        const int places = column.type == 'Y' ? 3 : (column.type == 'I' ? 0 : column.dec);
        return u"<td align=\"right\">"_s + decimalText(cell.units, cell.scale, places, u',')
               + u"</td>"_s;
    }
    case ExportCell::Kind::Text:
        // Blanks around the text are cut here, while plainText() keeps them for the other text
        // formats.
        return u"<td>"_s + escaped(cell.text.trimmed()) + u"</td>"_s;
    case ExportCell::Kind::Empty:
        return u"<td></td>"_s;
    default:
        return u"<td>"_s + escaped(plainText(cell, column)) + u"</td>"_s;
    }
}

QString xmlType(const ExportColumn &column)
{
    // plainText() writes dates as dd.MM.yyyy and logical values as ANO or NE, which xsd:date and
    // xsd:boolean would not accept, so those columns are declared as strings.
    switch (column.type) {
    case 'N':
    case 'Y':
        return u"xsd:decimal"_s;
    case 'I':
        return u"xsd:int"_s;
    case 'L':
        return u"xsd:string"_s;
    case 'D':
    case 'T':
        return u"xsd:string"_s;
    default:
        return u"xsd:string"_s;
    }
}

// An XML 1.0 text may not hold most control characters; they are dropped rather than
// making the document unreadable.
QString xmlText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (QChar ch : text) {
        const char16_t code = ch.unicode();
        // Tab, line feed and carriage return stay, as XML 1.0 allows them.
        if (code < 0x20 && code != 0x09 && code != 0x0A && code != 0x0D)
            continue;
        clean.append(ch);
    }
    return clean.toHtmlEscaped();
}

platform::Result<> saveBytes(const QString &fileName, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was. Each step runs only when the one before it
    // succeeded.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !platform::commitSaveFile(file))
        return platform::makeError(platform::ErrorCode::Storage,
                                   u"Soubor %1 nelze zapsat: %2"_s.arg(
                                       QFileInfo(fileName).absoluteFilePath(), file.errorString()));
    return {};
}

} // namespace

GridExport::Format GridExport::formatFor(const QString &fileName)
{
    // Case does not matter, but the dot does: report.Xml gives Xml, a bare xml gives Unknown.
    const QString upper = fileName.trimmed().toUpper();
    if (upper.endsWith(u".XLS"_s))
        return Format::Xls;
    if (upper.endsWith(u".XML"_s))
        return Format::Xml;
    if (upper.endsWith(u".CSV"_s))
        return Format::Csv;
    if (upper.endsWith(u".TXT"_s))
        return Format::Txt;
    if (upper.endsWith(u".HTM"_s) || upper.endsWith(u".HTML"_s))
        return Format::Html;
    return Format::Unknown;
}

QString GridExport::upravHead(const QString &caption)
{
    // Both strings are read by the same position, so they must stay equally long and in the same
    // order. "Číslo účtu" becomes cislo_uctu.
    static const QString from = u"áčďéěíňóřšťůúýž"_s;
    static const QString to = u"acdeeinorstuuyz"_s;
    QString name = caption.trimmed().toLower();
    for (QChar &ch : name) {
        const int at = from.indexOf(ch);
        if (at >= 0)
            ch = to.at(at);
        else if (!((ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9')))
            ch = u'_';
    }
    // "Read as a number, not zero": a leading run of digits that is not all zeros.
    int digits = 0;
    // "12 měsíců" becomes _12_mesicu, while "0 kusů" stays 0_kusu.
    while (digits < name.size() && name.at(digits).isDigit())
        ++digits;
    if (digits > 0 && name.left(digits).toULongLong() != 0)
        name.prepend(u'_');
    return name;
}

QStringList GridExport::fieldNames(const QStringList &captions)
{
    QStringList names;
    for (const QString &caption : captions) {
        QString name = upravHead(caption);
        if (name.isEmpty())
            name = u"x"_s;
        // Catches what upravHead() lets through, such as 0_kusu, since an XML element name may not
        // start with a digit.
        if (name.at(0).isDigit())
            name.prepend(u'_');
        QString unique = name;
        // The caption "Cena" three times gives cena, cena_2 and cena_3. Each candidate is checked
        // against the names already given, so a suffixed name cannot repeat one of them either.
        for (int n = 2; names.contains(unique); ++n)
            unique = name + u'_' + QString::number(n);
        names << unique;
    }
    return names;
}

QByteArray GridExport::csv(const ExportTable &table)
{
    return delimited(table, u',', true);
}

QByteArray GridExport::txt(const ExportTable &table)
{
    return delimited(table, u'\t', false);
}

QByteArray GridExport::html(const ExportTable &table)
{
    const QString title = escaped(table.title);
    QStringList lines;
    lines << u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"_s << u"<html>"_s
          << u"<head>"_s
          << u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"_s
          << u"<title>"_s + title + u"</title>"_s << u"</head>"_s << u" "_s << u"<body>"_s
          << u"<h1>"_s + title + u"</h1>"_s << u"<table border=\"1\">"_s << u" "_s;
    QString header = u"<tr>"_s;
    for (const ExportColumn &column : table.columns)
        header += u"<td>"_s + escaped(column.name) + u"</td> "_s;
    lines << header + u"</tr>"_s << u" "_s;
    for (const auto &row : table.rows) {
        QString cells;
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            cells += htmlCell(c < row.size() ? row[c] : ExportCell(), table.columns[c]) + u' ';
        lines << u"<tr>"_s << cells << u"</tr>"_s << u" "_s;
    }
    lines << u"</table>"_s << u"</body>"_s << u"</html>"_s;
    // The mark and the charset in the head both announce UTF-8, so the conversion has to agree
    // with them.
    return Bom + (lines.join(Crlf) + Crlf).toUtf8();
}

QByteArray GridExport::xml(const ExportTable &table)
{
    QString out = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"_s + Crlf;
    out += u"<export>"_s + Crlf;
    for (const auto &row : table.rows) {
        out += u"  <radek>"_s + Crlf;
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const ExportColumn &column = table.columns[c];
            const QString value = c < row.size() ? plainText(row[c], column) : QString();
            out += u"    <"_s + column.name + u'>' + xmlText(value) + u"</"_s + column.name + u'>'
                   + Crlf;
        }
        out += u"  </radek>"_s + Crlf;
    }
    out += u"</export>"_s + Crlf;
    return out.toUtf8();
}

QByteArray GridExport::xsd(const ExportTable &table)
{
    QStringList lines;
    lines << u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"_s
          << u"<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"_s
          << u"  <xsd:element name=\"export\">"_s << u"    <xsd:complexType>"_s
          << u"      <xsd:sequence>"_s
          << u"        <xsd:element name=\"radek\" minOccurs=\"0\" maxOccurs=\"unbounded\">"_s
          << u"          <xsd:complexType>"_s << u"            <xsd:sequence>"_s;
    // xsd:sequence fixes the order of the elements, so the columns are declared in the order in
    // which xml() writes them.
    for (const ExportColumn &column : table.columns)
        lines << u"              <xsd:element name=\""_s + column.name + u"\" type=\""_s
                     + xmlType(column) + u"\"/>"_s;
    lines << u"            </xsd:sequence>"_s << u"          </xsd:complexType>"_s
          << u"        </xsd:element>"_s << u"      </xsd:sequence>"_s
          << u"    </xsd:complexType>"_s << u"  </xsd:element>"_s << u"</xsd:schema>"_s;
    return (lines.join(Crlf) + Crlf).toUtf8();
}

platform::Result<>
GridExport::write(const ExportTable &table, const QString &fileName, bool xmlSchema)
{
    switch (formatFor(fileName)) {
    case Format::Unknown:
        return platform::makeError(platform::ErrorCode::Invalid, u"Neznámý typ souboru."_s);
    case Format::Xls: {
        auto book = XlsWriter::build(table);
        if (!book)
            return book.error();
        return saveBytes(fileName, *book);
    }
    case Format::Csv:
        return saveBytes(fileName, csv(table));
    case Format::Txt:
        return saveBytes(fileName, txt(table));
    case Format::Html:
        return saveBytes(fileName, html(table));
    case Format::Xml: {
        if (!xmlSchema)
            return saveBytes(fileName, xml(table));
        // Cuts the four characters of the ending: list.xml gives list.XSD.
        const QString schemaName = fileName.left(fileName.size() - 4) + u".XSD"_s;
        // With the earlier schema gone, a failed schema write cannot leave the old one behind. The
        // data follows only after the new schema is saved.
        QFile::remove(schemaName);
        if (auto written = saveBytes(schemaName, xsd(table)); !written)
            return written;
        auto written = saveBytes(fileName, xml(table));
        if (!written)
            QFile::remove(schemaName); // no schema without its data
        return written;
    }
    }
    return {};
}

} // namespace vx
