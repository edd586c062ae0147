// DbfReader: reads a dBASE-format table (the free tables of the program's old version) whole.
#include "dbfreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <limits>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Shared by open(), which names only the table, and by fieldError(), which puts the record and
// field in front of its text.
Error invalid(const QString &path, const QString &what)
{
    return {ErrorCode::Invalid, u"Tabulka "_s + QDir::toNativeSeparators(path) + u": "_s + what};
}

// NUL bytes count as blanks, and an empty array is blank too because the loop finds nothing
// against it.
bool isBlank(const QByteArray &bytes)
{
    for (const char ch : bytes)
        if (ch != ' ' && ch != '\0')
            return false;
    return true;
}

// "  -12.345" as a count of 10^-scale, halves away from zero; nullopt when it is no number.
std::optional<qint64> parseDecimal(const QByteArray &text, int scale)
{
    // The padding goes first, so a right-aligned number starts at its sign or first digit; a field
    // of spaces only ends here as 0, not as bad text.
    const QByteArray trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    int pos = 0;
    bool negative = false;
    if (trimmed[0] == '-' || trimmed[0] == '+') {
        negative = trimmed[0] == '-';
        ++pos;
    }
    // Each accepted prefix is at most the 64-bit maximum, so one more digit always fits into 128
    // bits and can be tested afterwards instead of wrapping.
    __int128 value = 0;
    int digits = 0;
    int fraction = -1; // digits after the point, -1 before it
    bool roundUp = false;
    for (; pos < trimmed.size(); ++pos) {
        const char ch = trimmed[pos];
        if (ch == '.' && fraction < 0) {
            fraction = 0;
            continue;
        }
        if (ch < '0' || ch > '9')
            return std::nullopt;
        ++digits;
        // Digits beyond the scale are still checked to be digits, but only the first of them
        // decides the rounding. "12.345" at scale 2 keeps 1234, meets the 5 with fraction == 2 and
        // ends as 1235.
        if (fraction >= 0 && fraction >= scale) {
            if (fraction == scale)
                roundUp = ch >= '5';
            ++fraction;
            continue;
        }
        value = value * 10 + (ch - '0');
        if (value > std::numeric_limits<qint64>::max())
            return std::nullopt;
        if (fraction >= 0)
            ++fraction;
    }
    // Catches a lone sign or point, which passes the loop without giving a number.
    if (digits == 0)
        return std::nullopt;
    // Fills up the missing decimals: "12.3" at scale 3 leaves 123 with fraction 1, and two rounds
    // make it 12300. Without a point fraction is still -1, so max() starts at 0 and the whole
    // scale is applied.
    for (int i = std::max(fraction, 0); i < scale; ++i)
        value *= 10;
    // Works on the magnitude, before the sign is put back, which is what makes halves go away from
    // zero on both sides: "-0.5" at scale 0 gives -1.
    if (roundUp)
        ++value;
    // Repeated because the padding and the rounding may have passed the limit after the check in
    // the loop. The limit holds for the magnitude, so the negation below cannot overflow.
    if (value > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return negative ? -qint64(value) : qint64(value);
}

} // namespace

QString DbfReader::findEntry(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    // An exact name is answered without listing the folder. Otherwise the first entry in the
    // listing order that differs only in case wins.
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// The checks here carry the rest of the class: once they pass, every field of every record from 0
// to the count lies inside m_data, and raw() and isDeleted() compute positions without testing
// them again.
Result<DbfReader> DbfReader::open(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return Error{ErrorCode::NotFound,
                     u"Tabulka "_s + QDir::toNativeSeparators(path) + u" neexistuje."_s};
    if (!file.open(QIODevice::ReadOnly))
        return Error{ErrorCode::Storage,
                     u"Tabulku "_s + QDir::toNativeSeparators(path) + u" nelze číst: "_s
                         + file.errorString()};
    DbfReader reader;
    reader.m_path = path;
    reader.m_data = file.readAll();
    const QByteArray &data = reader.m_data;
    // 32 bytes of fixed header and at least one more for the end of the descriptors; this also
    // covers the reads at offsets 4, 8 and 10 below.
    if (data.size() < 33)
        return invalid(path, u"není to tabulka dBASE."_s);
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const quint32 count = qFromLittleEndian<quint32>(bytes + 4);
    reader.m_headerLength = qFromLittleEndian<quint16>(bytes + 8);
    reader.m_recordLength = qFromLittleEndian<quint16>(bytes + 10);
    // The header must end within the file, as the descriptor loop is bounded by m_headerLength
    // alone.
    if (reader.m_headerLength < 33 || reader.m_headerLength > data.size()
        || reader.m_recordLength < 1)
        return invalid(path, u"poškozená hlavička."_s);
    // Byte 0 of a record is the deleted mark, so the first field starts at offset 1.
    int used = 1;
    // Ends at the 0x0D mark or when no whole 32-byte descriptor is left in the header.
    for (int at = 32; at + 32 <= reader.m_headerLength && bytes[at] != 0x0D; at += 32) {
        Field field;
        const QByteArray name(data.constData() + at, 11);
        field.name = QString::fromLatin1(name.left(name.indexOf('\0'))).trimmed().toUpper();
        field.type = char(QChar::toUpper(uint(bytes[at + 11])));
        field.width = bytes[at + 16];
        field.decimals = bytes[at + 17];
        // A width byte of 44 with a decimals byte of 1 means 44 + 256 = 300 characters.
        if (field.type == 'C') // character fields keep the high byte of their width there
            field.width += 256 * field.decimals, field.decimals = 0;
        field.offset = used;
        used += field.width;
        if (field.name.isEmpty() || field.width < 1)
            return invalid(path, u"poškozený popis pole."_s);
        reader.m_fields << field;
    }
    // The fields may leave spare bytes at the end of a record but must not run past it, or the
    // last field would be read out of the next record.
    if (reader.m_fields.isEmpty() || used > reader.m_recordLength)
        return invalid(path, u"poškozený popis polí."_s);
    // Counted in 64 bits, since count times record length can pass 32. Bytes after the last
    // record, such as an end mark, are accepted.
    if (qint64(reader.m_headerLength) + qint64(count) * reader.m_recordLength > data.size())
        return invalid(path, u"tabulka je zkrácená (má mít %1 záznamů)."_s.arg(count));
    reader.m_count = int(count);
    return reader;
}

// With duplicate names the first field wins. Test for -1 before passing the result on: the value
// methods index m_fields with it directly.
int DbfReader::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Deleted records stay in recordCount() and can be read like the others, so a caller that wants
// only live ones has to ask here.
bool DbfReader::isDeleted(int record) const
{
    return m_data[m_headerLength + qint64(record) * m_recordLength] == '*';
}

QByteArray DbfReader::raw(int record, int field) const
{
    // `record` must be in 0..recordCount()-1 and `field` a valid index. The product is taken in 64
    // bits because the position may lie beyond 2 GB.
    const Field &f = m_fields[field];
    return QByteArray(
        m_data.constData() + m_headerLength + qint64(record) * m_recordLength + f.offset, f.width);
}

Error DbfReader::fieldError(int record, int field, const QString &what) const
{
    // Records are counted from 0 in the code but from 1 in the message.
    return invalid(m_path,
                   u"záznam %1, pole %2: %3"_s.arg(record + 1).arg(m_fields[field].name, what));
}

QByteArray DbfReader::bytes(int record, int field) const
{
    // Only the end is trimmed, so leading blanks survive. The bytes come back undecoded; the code
    // page is the caller's matter.
    QByteArray value = raw(record, field);
    qsizetype end = value.size();
    while (end > 0 && (value[end - 1] == ' ' || value[end - 1] == '\0'))
        --end;
    value.truncate(end);
    return value;
}

Result<qint64> DbfReader::number(int record, int field, int scale) const
{
    const Field &f = m_fields[field];
    const QByteArray value = raw(record, field);
    const auto *b = reinterpret_cast<const uchar *>(value.constData());
    switch (f.type) {
    case 'I': {
        // Stored as a binary whole number, so 5 at scale 2 becomes 500.
        qint64 whole = qFromLittleEndian<qint32>(b);
        for (int i = 0; i < scale; ++i)
            whole *= 10;
        return whole;
    }
    case 'Y': { // currency: 10^-4 in eight bytes
        // Already a count at scale 4; a larger scale only appends zeros, so 12345 (1.2345) at
        // scale 6 becomes 1234500.
        __int128 units = qFromLittleEndian<qint64>(b);
        for (int i = 4; i < scale; ++i)
            units *= 10;
        for (int i = scale; i < 4; ++i) {
            const bool up = (units < 0 ? -units : units) % 10 >= 5;
            units = units / 10 + (up ? (units < 0 ? -1 : 1) : 0);
        }
        return qint64(units);
    }
    case 'N':
    case 'F':
        // The point written in the text decides, not the decimals of the descriptor.
        if (const auto parsed = parseDecimal(value, scale))
            return *parsed;
        return fieldError(
            record, field, u"„"_s + QString::fromLatin1(value.trimmed()) + u"“ není číslo."_s);
    default:
        return fieldError(record, field, u"není číselné pole."_s);
    }
}

Result<bool> DbfReader::logical(int record, int field) const
{
    if (m_fields[field].type != 'L')
        return fieldError(record, field, u"není logické pole."_s);
    // open() refuses fields of width 0, so the first byte exists. Going through uchar keeps bytes
    // above 0x7F from turning negative. An unset value reads as false and cannot be told from a
    // stored F.
    switch (QChar::toUpper(uint(uchar(raw(record, field)[0])))) {
    case 'T':
    case 'Y':
        return true;
    case 'F':
    case 'N':
    case ' ':
    case '?':
    case 0:
        return false;
    default:
        return fieldError(record, field, u"neplatná logická hodnota."_s);
    }
}

Result<QDate> DbfReader::date(int record, int field) const
{
    if (m_fields[field].type != 'D')
        return fieldError(record, field, u"není pole data."_s);
    const QByteArray value = raw(record, field);
    // Tested before parsing, because a blank date is a valid result here while text that gives no
    // date is an error.
    if (isBlank(value))
        return QDate();
    // "20240229" is accepted, "20230229" is refused since that day does not exist.
    const QDate parsed = QDate::fromString(QString::fromLatin1(value), u"yyyyMMdd"_s);
    if (!parsed.isValid())
        return fieldError(record, field, u"neplatné datum."_s);
    return parsed;
}

Result<QByteArray> DbfReader::memo(int record, int field) const
{
    const Field &f = m_fields[field];
    if (f.type != 'M')
        return fieldError(record, field, u"není pole poznámky."_s);
    const QByteArray value = raw(record, field);
    // The field holds only a block number: four binary bytes in a field of width 4, otherwise
    // decimal digits as text.
    qint64 block = 0;
    if (f.width == 4) {
        block = qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(value.constData()));
    } else {
        if (isBlank(value))
            return QByteArray();
        bool ok = false;
        block = value.trimmed().toLongLong(&ok);
        if (!ok)
            return fieldError(record, field, u"neplatné číslo bloku poznámky."_s);
    }
    // Returns before the memo file is touched, so a record without a memo needs no such file.
    if (block == 0)
        return QByteArray();
    // Loaded once, at the first memo that has a block. m_memoRead is set even when neither file
    // opens; m_memo then stays empty and the block is reported as missing below. This const method
    // fills members, so threads sharing a reader must take turns.
    if (!m_memoRead) {
        const QFileInfo info(m_path);
        for (const char *ext : {".FPT", ".DBT"}) {
            const QString memoPath
                = findEntry(info.path(), info.completeBaseName() + QLatin1StringView(ext));
            QFile memoFile(memoPath);
            if (!memoPath.isEmpty() && memoFile.open(QIODevice::ReadOnly)) {
                m_memo = memoFile.readAll();
                m_memoFox = qstrcmp(ext, ".FPT") == 0;
                break;
            }
        }
        m_memoRead = true;
    }
    const auto *b = reinterpret_cast<const uchar *>(m_memo.constData());
    if (m_memoFox) {
        // Big-endian, unlike the table itself. With a block size of 64, block 10 starts at 640,
        // its length is at 644 and its text at 648. A file too short for its header gives size 0
        // and so the error below.
        const int size = m_memo.size() >= 8 ? qFromBigEndian<quint16>(b + 6) : 0;
        const qint64 at = block * size;
        if (size < 1 || at + 8 > m_memo.size())
            return fieldError(record, field, u"poznámka chybí v souboru poznámek."_s);
        const qint64 length = qFromBigEndian<quint32>(b + at + 4);
        if (at + 8 + length > m_memo.size())
            return fieldError(record, field, u"poznámka je zkrácená."_s);
        return m_memo.mid(at + 8, length);
    }
    // Here the blocks are a fixed 512 bytes, so block 3 starts at 1536.
    const qint64 at = block * 512;
    if (at >= m_memo.size())
        return fieldError(record, field, u"poznámka chybí v souboru poznámek."_s);
    // No length is stored: the text runs to the first 0x1A, over as many blocks as it takes, or to
    // the end of the file when the mark is absent.
    const qsizetype end = m_memo.indexOf('\x1A', at);
    return m_memo.mid(at, end < 0 ? -1 : end - at);
}

} // namespace platform
