/*
 * Writes a table of typed cells to a file whose format follows from the ending of its name.
 * exportWithNotes leads the user through it: it collects the table, calls write and reports the
 * outcome. write picks the format with formatFor, has the matching builder make the whole content
 * in memory and saves it. fieldNames prepares column names beforehand: it turns captions into
 * usable, distinct names through uprav_head, and the XML builders rely on such names because they
 * write them unescaped.
 */
#include "gridexport.h"

#include "exporttable.h"
#include "xlswriter.h"

#include <platform/czechformat.h>
#include <platform/messages.h>
#include <platform/savefile.h>
#include <vx_class/core/accentfolding.h>

#include <QFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

const QByteArray Bom = "\xEF\xBB\xBF";
const QString Crlf = u"\r\n"_s;

// units / 10^scale rounded half away from zero to `places`, with a decimal point.
QString pointText(std::int64_t units, int scale, int places)
{
    // The decimal comma becomes a point because numbers go unquoted into comma-separated lines,
    // where 12,50 would read as two values; xsd:decimal wants the point too.
    return platform::CzechFormat::number(units, scale, places, false).replace(u',', u'.');
}

QString plainText(const ExportCell &cell, const ExportColumn &column)
{
    switch (cell.kind) {
    case ExportCell::Kind::Empty:
        return {};
    case ExportCell::Kind::Text:
        return cell.text;
    case ExportCell::Kind::Number:
        return pointText(cell.units, cell.scale, column.type == 'Y' ? 4 : std::max(column.dec, 0));
    case ExportCell::Kind::Date:
        return cell.when.date().toString(u"dd.MM.yyyy"_s);
    case ExportCell::Kind::DateTime:
        return cell.when.toString(u"dd.MM.yyyy HH:mm:ss"_s);
    case ExportCell::Kind::Logical:
        return cell.flag ? u"ANO"_s : u"NE"_s;
    }
    return {};
}

QString quoted(QString text)
{
    // Inner quotes are doubled before the outer ones are added: 5" pipe becomes "5"" pipe".
    text.replace(u"\""_s, u"\"\""_s);
    return u'"' + text + u'"';
}

// Names are quoted only when they hold what would break the line; values of text columns always.
QString delimitedName(const QString &name, QChar separator)
{
    const bool plain = !name.contains(separator) && !name.contains(u'"') && !name.contains(u'\n')
                       && !name.contains(u'\r');
    return plain ? name : quoted(name);
}

QString delimitedValue(const ExportCell &cell, const ExportColumn &column)
{
    // An empty cell of a text column is written as "", while an empty number or date leaves
    // nothing between the separators.
    if (cell.kind == ExportCell::Kind::Text
        || (cell.kind == ExportCell::Kind::Empty && (column.type == 'C' || column.type == 'M')))
        return quoted(cell.text);
    return plainText(cell, column);
}

QByteArray delimited(const ExportTable &table, QChar separator, bool names)
{
    QString out;
    if (names) {
        QStringList line;
        for (const ExportColumn &column : table.columns)
            line << delimitedName(column.name, separator);
        out += line.join(separator) + Crlf;
    }
    for (const auto &row : table.rows) {
        QStringList line;
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            line << delimitedValue(c < row.size() ? row[c] : ExportCell(), table.columns[c]);
        out += line.join(separator) + Crlf;
    }
    return Bom + out.toUtf8();
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// A cell of the HTML page by the column's type.
QString htmlCell(const ExportCell &cell, const ExportColumn &column, const ExportOptions &options)
{
    const auto number = [&cell](int places) {
        return u"<td align=\"right\">"_s
               + platform::CzechFormat::number(cell.units, cell.scale, places, false) + u"</td>"_s;
    };
    // The column type decides here, not the kind of the cell, so an Empty cell in a number column
    // shows as zero and one in an L column as NE.
    switch (column.type) {
    case 'C':
    case 'M':
        return u"<td>"_s + escaped(cell.text.trimmed()) + u"</td>"_s;
    case 'N':
        return number(options.wholeNumbersInHtml ? 0 : std::max(column.dec, 0));
    case 'I':
        return number(0);
    case 'Y':
        return number(3);
    case 'D':
        return u"<td>"_s
               + (cell.kind == ExportCell::Kind::Date ? cell.when.date().toString(u"dd.MM.yyyy"_s)
                                                      : QString())
               + u"</td>"_s;
    case 'L':
        return cell.flag ? u"<td>ANO</td>"_s : u"<td>NE</td>"_s;
    default:
        return u"<td>\?\?\?</td>"_s;
    }
}

QString xmlType(const ExportColumn &column)
{
    switch (column.type) {
    case 'N':
    case 'Y':
        return u"xsd:decimal"_s;
    case 'I':
        return u"xsd:int"_s;
    // Logical values are exported as the words ANO and NE, which xsd:boolean does not accept.
    case 'L':
        return u"xsd:string"_s;
    case 'D':
    case 'T':
        // Dates are written day first, as dd.MM.yyyy, while xsd:date wants yyyy-MM-dd.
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
        if (code < 0x20 && code != 0x09 && code != 0x0A && code != 0x0D)
            continue;
        clean.append(ch);
    }
    return clean.toHtmlEscaped();
}

} // namespace

GridExport::Format GridExport::formatFor(const QString &fileName)
{
    // Blanks around the name and its case do not matter. The whole ending must match: "list.xlsx"
    // ends in neither .XLS nor another known ending and gives Unknown.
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

bool GridExport::exportWithNotes(const QString &fileName,
                                 const std::function<ExportTable()> &collect,
                                 const ExportOptions &options,
                                 const QString &msgcap,
                                 const std::function<void(const QString &)> &failed)
{
    platform::Messages &messages = platform::messages();
    messages.wait(u"Připravuji data"_s);
    const ExportTable table = collect();
    // With no rows nothing is written and an existing file stays as it was; the wait note is left
    // showing the reason.
    if (table.rows.empty()) {
        messages.wait(u"Žádná data nebyla exportována"_s);
        return false;
    }
    messages.wait(u"Exportuji data"_s);
    const auto written = write(table, fileName, options);
    messages.clearWait();
    if (!written) {
        // The caller's handler gets only failures of a known format; an unknown ending, or a call
        // without a handler, brings up the message box.
        if (failed && formatFor(fileName) != Format::Unknown)
            failed(written.error().text);
        else
            messages.box(written.error().text, platform::Box::Stop, msgcap);
        return false;
    }
    messages.box(u"Export byl uložen do souboru:"_s + fileName, platform::Box::Information, msgcap);
    return true;
}

// Applies one of three rules to a single caption. The result can be empty, begin with a digit or
// repeat another name; fieldNames settles those cases.
QString GridExport::uprav_head(const QString &caption, Naming naming)
{
    const auto ascii = [](QChar ch) {
        return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z')
               || (ch >= u'a' && ch <= u'z');
    };
    QString name;
    switch (naming) {
    case Naming::Framework: {
        for (QChar ch : caption.trimmed().toLower()) {
            ch = AccentFolding::fold(ch, AccentFolding::Table::FieldName);
            name += ascii(ch) ? ch : u'_';
        }
        // "Read as a number, not zero": a leading run of digits that is not all zeros.
        int digits = 0;
        while (digits < name.size() && name.at(digits).isDigit())
            ++digits;
        // 2024_plan becomes _2024_plan, while 00_plan stays as it is here and gets its underscore
        // from fieldNames. A run too long for 64 bits converts to 0 and is treated like zeros.
        if (digits > 0 && name.left(digits).toULongLong() != 0)
            name.prepend(u'_');
        break;
    }
    case Naming::ListGrid: {
        // The letters of code page 1250 (codes 138, 140-143, 154, 156-159, 191-214, 216-246 and
        // 248-254).
        static const QString letters
            = u"ŠŚŤŽŹšśťžźżŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢßŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ"_s;
        for (const QChar ch : caption.trimmed()) {
            // Characters other than these letters, digits and the space are dropped, not replaced:
            // "Cena (Kč)" becomes Cena_Kč.
            if (ascii(ch) || letters.contains(ch))
                name += ch;
            else if (ch == u' ')
                name += u'_';
        }
        // A name must not begin with a digit (a field and an XML element could not take it).
        if (!name.isEmpty() && name.at(0).isDigit())
            name.prepend(u'_');
        break;
    }
    case Naming::HeaderMenu:
        for (QChar ch : caption) {
            if (ch == u'.')
                continue;
            ch = AccentFolding::fold(ch, AccentFolding::Table::HeaderMenu);
            // What a field name cannot hold is not passed on to the file's column names.
            name += ch.isLetterOrNumber() ? ch : u'_';
        }
        break;
    }
    return name;
}

QStringList GridExport::fieldNames(const QStringList &captions, Naming naming)
{
    QStringList names;
    for (const QString &caption : captions) {
        QString name = uprav_head(caption, naming);
        // A caption of signs alone, such as "(%)" under ListGrid, leaves no name, and an empty one
        // would give an XML element without a name.
        if (name.isEmpty())
            name = u"x"_s;
        if (name.at(0).isDigit())
            name.prepend(u'_');
        // Names that differ only in case count as equal; the HTML heading, which is in upper case,
        // could not tell them apart. Under ListGrid, the captions Price, price and PRICE become
        // Price, price_2 and PRICE_3: for the third, PRICE_2 is already taken by price_2.
        QString unique = name;
        for (int n = 2; names.contains(unique, Qt::CaseInsensitive); ++n)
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

QByteArray GridExport::html(const ExportTable &table, const ExportOptions &options)
{
    const QString title = escaped(table.title);
    QStringList lines{u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"_s,
                      u"<html>"_s,
                      u"<head>"_s,
                      u"<title>"_s + title + u"</title>"_s,
                      u"</head>"_s,
                      u" "_s,
                      u"<body>"_s,
                      u"<h1>"_s + title + u"</h1>"_s,
                      u"<table border=\"1\">"_s,
                      u" "_s,
                      u"<tr>"_s};
    QString names;
    for (const ExportColumn &column : table.columns)
        names += u"<td>"_s + escaped(column.name.toUpper()) + u"</td> "_s;
    lines << names << u"</tr>"_s << u" "_s;
    for (const auto &row : table.rows) {
        QString cells;
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            cells += htmlCell(c < row.size() ? row[c] : ExportCell(), table.columns[c], options)
                     + u' ';
        lines << u"<tr>"_s << cells << u"</tr>"_s << u" "_s;
    }
    lines << u"</table>"_s << u"</body>"_s << u"</html>"_s;
    // The page names no character set, so the mark in front is what tells a browser that it is
    // UTF-8.
    return Bom + (lines.join(Crlf) + Crlf).toUtf8();
}

// Writes each row as a radek element with one child per column, in column order; a missing cell
// gives an empty child. Values pass through xmlText, but column names go in unescaped, so they
// must already be valid element names, which fieldNames provides by leaving only letters, digits
// and underscores and no leading digit.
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

// Describes what xml writes and must change with it: the same export and radek elements and the
// same columns in the same order, since xsd:sequence fixes the order. minOccurs of 0 admits a
// table without rows.
QByteArray GridExport::xsd(const ExportTable &table)
{
    QStringList lines;
    lines << u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"_s
          << u"<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"_s
          << u"  <xsd:element name=\"export\">"_s << u"    <xsd:complexType>"_s
          << u"      <xsd:sequence>"_s
          << u"        <xsd:element name=\"radek\" minOccurs=\"0\" maxOccurs=\"unbounded\">"_s
          << u"          <xsd:complexType>"_s << u"            <xsd:sequence>"_s;
    for (const ExportColumn &column : table.columns)
        lines << u"              <xsd:element name=\""_s + column.name + u"\" type=\""_s
                     + xmlType(column) + u"\"/>"_s;
    lines << u"            </xsd:sequence>"_s << u"          </xsd:complexType>"_s
          << u"        </xsd:element>"_s << u"      </xsd:sequence>"_s
          << u"    </xsd:complexType>"_s << u"  </xsd:element>"_s << u"</xsd:schema>"_s;
    return (lines.join(Crlf) + Crlf).toUtf8();
}

// Hands back the first error met, from building or from saving. Content is built completely before
// saveFile is called, so a failed workbook build leaves the target untouched.
platform::Result<>
GridExport::write(const ExportTable &table, const QString &fileName, const ExportOptions &options)
{
    switch (formatFor(fileName)) {
    case Format::Unknown:
        return platform::makeError(platform::ErrorCode::Invalid, u"Neznámý typ souboru."_s);
    case Format::Xls: {
        auto book = XlsWriter::build(table);
        if (!book)
            return book.error();
        return platform::saveFile(fileName, *book);
    }
    case Format::Csv:
        return platform::saveFile(fileName, csv(table));
    case Format::Txt:
        return platform::saveFile(fileName, txt(table));
    case Format::Html:
        return platform::saveFile(fileName, html(table, options));
    case Format::Xml: {
        if (!options.xmlSchema)
            return platform::saveFile(fileName, xml(table));
        // Cuts the four characters of .XML: "rows.xml" gets the schema "rows.XSD".
        const QString schemaName = fileName.left(fileName.size() - 4) + u".XSD"_s;
        QFile::remove(schemaName);
        if (auto written = platform::saveFile(schemaName, xsd(table)); !written)
            return written;
        // Saved only after the schema, so a schema that fails leaves an existing data file as it
        // was.
        auto written = platform::saveFile(fileName, xml(table));
        if (!written)
            QFile::remove(schemaName); // no schema without its data
        return written;
    }
    }
    return {};
}

} // namespace vx
