/*
 * Builds the whole workbook in memory as two runs of records, each record a type, a length and a
 * body in little-endian order. The first run holds what the workbook shares: code page, fonts,
 * date formats, cell styles and the sheet's name. The second holds the sheet with its heading row
 * and cells. Cells refer to styles by position, so the order in which the first run is added fixes
 * the style numbers used in the second. At the end the runs are joined, the sheet's start is
 * patched into the first one, and the compound document is wrapped around the result.
 */
#include "xlswriter.h"

#include "compoundfile.h"
#include "exporttable.h"

#include <platform/codepage.h>

#include <QDate>
#include <QtEndian>

#include <cstring>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

constexpr int MaxRows = 16384; // the rows of a sheet in this version of the format
constexpr int MaxColumns = 256;
// Longer texts are cut to this many characters without an error, headings and cell texts alike.
constexpr int MaxLabel = 255;
// Positions in the list of XF records that build() adds: fifteen style entries take 0 to 14, so
// the three cell entries get 15, 16 and 17. Adding or moving an XF record there means changing
// these numbers too.
constexpr std::uint16_t CellXf = 15;
constexpr std::uint16_t DateXf = 16;
constexpr std::uint16_t DateTimeXf = 17;

// Collects finished records. The length is written in 16 bits, so a body has to stay under 65536
// bytes; the label cut keeps cell texts far below that.
class Records
{
public:
    void add(std::uint16_t type, const QByteArray &body)
    {
        append16(type);
        append16(std::uint16_t(body.size()));
        m_bytes.append(body);
    }
    QByteArray &bytes() { return m_bytes; }
    int size() const { return int(m_bytes.size()); }

private:
    void append16(std::uint16_t value)
    {
        char buffer[2];
        qToLittleEndian(value, buffer);
        m_bytes.append(buffer, 2);
    }
    QByteArray m_bytes;
};

// Assembles the body of one record by chained calls, and the conversion operator lets the chain be
// passed straight to Records::add(). The order of the calls is the order of the bytes in the file.
class Body
{
public:
    Body &u8(int value)
    {
        m_bytes.append(char(value & 0xFF));
        return *this;
    }
    Body &u16(int value)
    {
        char buffer[2];
        qToLittleEndian(std::uint16_t(value), buffer);
        m_bytes.append(buffer, 2);
        return *this;
    }
    Body &u32(std::uint32_t value)
    {
        char buffer[4];
        qToLittleEndian(value, buffer);
        m_bytes.append(buffer, 4);
        return *this;
    }
    Body &f64(double value)
    {
        char buffer[8];
        std::uint64_t bits;
        std::memcpy(&bits, &value, 8);
        qToLittleEndian(bits, buffer);
        m_bytes.append(buffer, 8);
        return *this;
    }
    Body &bytes(const QByteArray &data)
    {
        m_bytes.append(data);
        return *this;
    }
    operator QByteArray() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

QByteArray bof(int substream)
{
    return Body().u16(0x0500).u16(substream).u16(0x096C).u16(0x07C9);
}

QByteArray font()
{
    const QByteArray name = "Arial";
    return Body()
        .u16(200)    // height in twips
        .u16(0)      // options
        .u16(0x7FFF) // automatic colour
        .u16(400)    // normal weight
        .u16(0)      // escapement
        .u8(0)       // underline
        .u8(0)       // family
        .u8(0xEE)    // East European character set
        .u8(0)
        .u8(int(name.size()))
        .bytes(name);
}

// Style entries carry a marker in place of a parent, while cell entries name style 0 as theirs. A
// cell entry with a format of its own must also set the flag below, or the parent's number format
// applies.
QByteArray xf(int fontIndex, int format, bool style)
{
    const int typeProt = style ? 0xFFF5 : 0x0001;
    int align = 0x20; // bottom aligned
    if (!style && format != 0)
        align |= 0x0400; // the number format differs from the parent style
    return Body()
        .u16(fontIndex)
        .u16(format)
        .u16(typeProt)
        .u16(align)
        .u16(0x20C0) // automatic pattern colours
        .u16(0)
        .u16(0)
        .u16(0);
}

QByteArray format(int index, const QByteArray &code)
{
    return Body().u16(index).u8(int(code.size())).bytes(code);
}

// Days since 30.12.1899, the 1900 date system of the format.
double serial(const QDateTime &when)
{
    // Whole days plus the time as a fraction of 86400 seconds, milliseconds dropped: 1 January
    // 2000 at 12:00 gives 36526.5.
    static const QDate base(1899, 12, 30);
    const double days = double(base.daysTo(when.date()));
    const QTime t = when.time();
    return days + double(t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0;
}

double numberValue(const ExportCell &cell)
{
    // The file holds binary doubles; the exact value is converted once, here.
    double scale = 1.0;
    // Builds ten to the power of the scale, so units 12345 with scale 2 become 12345 / 100 =
    // 123.45; a scale of 0 leaves the units as they are.
    for (int i = 0; i < cell.scale; ++i)
        scale *= 10.0;
    return double(cell.units) / scale;
}

QByteArray label(int row, int column, const QString &text)
{
    const QByteArray encoded = XlsWriter::toCp1250(text.left(MaxLabel));
    return Body().u16(row).u16(column).u16(CellXf).u16(int(encoded.size())).bytes(encoded);
}

QByteArray number(int row, int column, int xfIndex, double value)
{
    return Body().u16(row).u16(column).u16(xfIndex).f64(value);
}

} // namespace

QByteArray XlsWriter::toCp1250(const QString &text)
{
    return platform::CodePage::encode(text, platform::CodePage::Cp1250);
}

platform::Result<QByteArray> XlsWriter::build(const ExportTable &table)
{
    const int columns = int(table.columns.size());
    // The heading takes one row of the sheet, hence the + 1: 16383 data rows still fit and 16384
    // are refused before anything is built.
    if (columns > MaxColumns || int(table.rows.size()) + 1 > MaxRows)
        return platform::makeError(
            platform::ErrorCode::Invalid,
            u"Sešit pojme nejvýše %1 řádků a %2 sloupců."_s.arg(MaxRows - 1).arg(MaxColumns));

    Records globals;
    globals.add(0x0809, bof(0x0005));
    globals.add(0x0042, Body().u16(1250)); // code page
    globals.add(
        0x003D,
        Body().u16(0).u16(0).u16(0x3A5C).u16(0x23BE).u16(0x38).u16(0).u16(0).u16(1).u16(0x258));
    for (int i = 0; i < 5; ++i) // index 4 is never used by the format; five make it valid
        globals.add(0x0031, font());
    globals.add(0x041E, format(164, "dd.mm.yyyy"));
    globals.add(0x041E, format(165, "dd.mm.yyyy hh:mm:ss"));
    for (int i = 0; i < 15; ++i)
        globals.add(0x00E0, xf(i == 0 ? 0 : 1, 0, true));
    globals.add(0x00E0, xf(0, 0, false));                   // 15: cells
    globals.add(0x00E0, xf(0, 164, false));                 // 16: dates
    globals.add(0x00E0, xf(0, 165, false));                 // 17: date-times
    globals.add(0x0293, Body().u16(0x8000).u8(0).u8(0xFF)); // the built-in normal style

    QString sheetName = table.title.trimmed();
    if (sheetName.isEmpty())
        sheetName = u"EXPORT"_s;
    // Characters a sheet name may not contain. Each becomes "_", so "Sklad 1/2" turns into "Sklad
    // 1_2"; the name is then cut to 31 characters.
    static const QString forbidden = u"[]:*?/\\"_s;
    for (QChar &ch : sheetName)
        if (forbidden.contains(ch))
            ch = u'_';
    const QByteArray encodedName = toCp1250(sheetName.left(31));
    // Must be taken before the next record is added: the 4 skips that record's type and length,
    // two bytes each, and so points at the u32(0) which starts its body.
    const int boundSheetOffset = globals.size() + 4; // where the sheet's offset field lands
    globals.add(0x0085, Body().u32(0).u8(0).u8(0).u8(int(encodedName.size())).bytes(encodedName));
    globals.add(0x000A, QByteArray());

    Records sheet;
    sheet.add(0x0809, bof(0x0010));
    // The used area, given as first row and one past the last, then the same for columns; the
    // heading row is counted in.
    sheet.add(0x0200, Body().u16(0).u16(int(table.rows.size()) + 1).u16(0).u16(columns).u16(0));
    for (int c = 0; c < columns; ++c)
        sheet.add(0x0204, label(0, c, table.columns[std::size_t(c)].name));
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const int row = int(r) + 1;
        const auto &cells = table.rows[r];
        // A row shorter than the column list leaves its remaining cells out, and cells beyond the
        // last column are ignored. Empty cells and empty texts write no record at all.
        for (int c = 0; c < columns && c < int(cells.size()); ++c) {
            const ExportCell &cell = cells[std::size_t(c)];
            switch (cell.kind) {
            case ExportCell::Kind::Empty:
                break;
            case ExportCell::Kind::Text:
                if (!cell.text.isEmpty())
                    sheet.add(0x0204, label(row, c, cell.text));
                break;
            case ExportCell::Kind::Number:
                sheet.add(0x0203, number(row, c, CellXf, numberValue(cell)));
                break;
            case ExportCell::Kind::Date:
                sheet.add(0x0203, number(row, c, DateXf, serial(cell.when)));
                break;
            case ExportCell::Kind::DateTime:
                sheet.add(0x0203, number(row, c, DateTimeXf, serial(cell.when)));
                break;
            case ExportCell::Kind::Logical:
                sheet.add(0x0204, label(row, c, cell.flag ? u"ANO"_s : u"NE"_s));
                break;
            }
        }
    }
    sheet.add(0x023E, Body().u16(0x06B6).u16(0).u16(0).u32(0)); // window of the sheet
    sheet.add(0x000A, QByteArray());

    QByteArray book = globals.bytes();
    // The sheet's records start right where the shared ones end, so the size before the append is
    // the offset the reader needs. Patching later, or putting anything in front of the shared
    // records, would make it point elsewhere.
    qToLittleEndian(std::uint32_t(book.size()), book.data() + boundSheetOffset);
    book.append(sheet.bytes());
    return CompoundFile::build(u"Book"_s, book);
}

} // namespace vx
