/*
 * Builds a table in memory, row by row, and gives it out as one run of bytes. The constructor
 * checks and settles the columns and adds up the record length; addRecord() turns each row into
 * fixed-width text and appends it to a single buffer; bytes() sets the header and column
 * descriptors before that buffer and the end mark after it, and save() hands the result to
 * saveFile(). The columns do not change after construction, so header and rows agree, and more
 * rows may be added after a call of bytes() or save().
 */
#include "dbfwriter.h"

#include "codepage.h"
#include "savefile.h"

#include <QtEndian>

#include <cstdint>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

constexpr char Version = 0x03;
constexpr unsigned char CodePageMark = 0xC8; // code page 1250
constexpr char HeaderEnd = 0x0D;
constexpr char FileEnd = 0x1A;

bool validName(const QString &name)
{
    // Ten characters leave at least one NUL in the 11-byte name slot of the descriptor, which is
    // where a reader stops.
    if (name.isEmpty() || name.size() > 10)
        return false;
    // The ASCII test is needed beside isLetterOrNumber(), which also accepts accented letters.
    for (QChar ch : name)
        if (ch.unicode() > 0x7F || !(ch.isLetterOrNumber() || ch == u'_'))
            return false;
    return true;
}

// The number `units` at `scale` decimals as the field's text, or nothing when it does not fit.
std::optional<QByteArray> numberText(std::int64_t units, int scale, const DbfField &field)
{
    std::int64_t value = units;
    for (int s = scale; s < field.decimals; ++s) {
        // Tested before the multiplication, as signed overflow is undefined and could not be
        // detected afterwards.
        if (value > INT64_MAX / 10 || value < INT64_MIN / 10)
            return std::nullopt;
        value *= 10;
    }
    if (scale > field.decimals) {
        std::int64_t step = 1;
        for (int s = field.decimals; s < scale; ++s)
            step *= 10;
        // Division cuts toward zero, so half a step is added to the magnitude first. An amount of
        // 12350 units (1.2350) in a field with 2 decimals has step 100: (12350 + 50) / 100 = 124,
        // written as 1.24.
        const std::int64_t half = step / 2;
        value = value < 0 ? -((-value + half) / step) : (value + half) / step;
    }
    const bool negative = value < 0;
    QByteArray digits = QByteArray::number(negative ? -value : value);
    if (field.decimals > 0) {
        // Puts a zero before the point: 5 with 2 decimals becomes "005" and then "0.05".
        if (digits.size() <= field.decimals)
            digits.prepend(QByteArray(field.decimals + 1 - digits.size(), '0'));
        digits.insert(digits.size() - field.decimals, '.');
    }
    if (negative)
        digits.prepend('-');
    // Sign and point count toward the width, so -12.34 needs 6. Cutting digits off would store a
    // different number, hence the refusal.
    if (digits.size() > field.width)
        return std::nullopt;
    return QByteArray(field.width - digits.size(), ' ') + digits;
}

} // namespace

DbfWriter::DbfWriter(std::vector<DbfField> fields)
    : m_fields(std::move(fields))
{
    for (DbfField &field : m_fields) {
        field.name = field.name.toUpper();
        const bool typeKnown
            = field.type == 'C' || field.type == 'N' || field.type == 'D' || field.type == 'L';
        // Decimals need room for the point and one digit before it: width 5 allows at most 3, as
        // in "0.123". The check sees the values as given, also those replaced just below for dates
        // and logicals.
        if (!validName(field.name) || !typeKnown || field.width < 1 || field.width > 254
            || field.decimals < 0 || (field.decimals > 0 && field.decimals > field.width - 2))
            throw std::invalid_argument("DbfWriter: field " + field.name.toStdString()
                                        + " cannot be stored");
        if (field.type == 'D')
            field.width = 8;
        if (field.type == 'L')
            field.width = 1;
        if (field.type != 'N')
            field.decimals = 0;
        // Added after the fixed widths of D and L are set; the sum must equal the bytes
        // addRecord() writes, and it starts at 1 for the deleted mark.
        m_recordLength += field.width;
    }
}

Result<void> DbfWriter::addRecord(const std::vector<DbfValue> &values)
{
    // Collected apart and appended to m_records only after the last field, so a refusal halfway
    // leaves no partial row behind.
    QByteArray record;
    record.reserve(m_recordLength);
    record.append(' '); // not deleted
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const DbfField &field = m_fields[i];
        // A short list leaves the remaining fields blank; surplus values are not looked at.
        const DbfValue value = i < values.size() ? values[i] : DbfValue();
        const auto refuse = [&field](const QString &why) {
            return Error{ErrorCode::Invalid, u"Pole "_s + field.name + u": "_s + why};
        };
        // Comes before the type switch, so a blank is possible in every type, and an empty logical
        // differs from a stored F.
        if (std::holds_alternative<std::monostate>(value)) {
            record.append(QByteArray(field.width, ' '));
            continue;
        }
        switch (field.type) {
        case 'C': {
            const QString *text = std::get_if<QString>(&value);
            if (!text)
                return refuse(u"čekán text."_s);
            // Cut after encoding, so the width counts stored bytes.
            QByteArray bytes = CodePage::encode(*text, CodePage::Cp1250).left(field.width);
            record.append(bytes + QByteArray(field.width - bytes.size(), ' '));
            break;
        }
        case 'N': {
            std::optional<QByteArray> text;
            // Only the scale differs: a whole number has 0 decimals, a Currency counts 10^-4.
            if (const auto *whole = std::get_if<std::int64_t>(&value))
                text = numberText(*whole, 0, field);
            else if (const auto *amount = std::get_if<Currency>(&value))
                text = numberText(amount->units(), 4, field);
            else
                return refuse(u"čekáno číslo."_s);
            if (!text)
                return refuse(u"číslo se nevejde do šířky "_s + QString::number(field.width)
                              + u"."_s);
            record.append(*text);
            break;
        }
        case 'D': {
            const Date *date = std::get_if<Date>(&value);
            if (!date)
                return refuse(u"čekáno datum."_s);
            // An empty date must still fill its eight bytes, or all later fields and records would
            // shift.
            record.append(date->isEmpty() ? QByteArray(8, ' ')
                                          : date->qdate().toString(u"yyyyMMdd"_s).toLatin1());
            break;
        }
        case 'L': {
            const bool *flag = std::get_if<bool>(&value);
            if (!flag)
                return refuse(u"čekána logická hodnota."_s);
            record.append(*flag ? 'T' : 'F');
            break;
        }
        }
    }
    m_records.append(record);
    ++m_count;
    return {};
}

QByteArray DbfWriter::bytes(const Date &updated) const
{
    QByteArray header(32, '\0');
    header[0] = Version;
    const QDate day = updated.isEmpty() ? QDate::currentDate() : updated.qdate();
    // The year is kept in one byte as years since 1900, so 2024 is stored as 124.
    header[1] = char(day.year() - 1900);
    header[2] = char(day.month());
    header[3] = char(day.day());
    // The same offsets and byte order that DbfReader::open() reads.
    qToLittleEndian(std::uint32_t(m_count), header.data() + 4);
    qToLittleEndian(std::uint16_t(headerLength()), header.data() + 8);
    qToLittleEndian(std::uint16_t(m_recordLength), header.data() + 10);
    header[29] = char(CodePageMark);
    for (const DbfField &field : m_fields) {
        QByteArray descriptor(32, '\0');
        const QByteArray name = field.name.toLatin1();
        // The descriptor starts out zeroed, which supplies the NUL after the name.
        std::copy(name.begin(), name.end(), descriptor.begin());
        descriptor[11] = field.type;
        descriptor[16] = char(field.width);
        descriptor[17] = char(field.decimals);
        header.append(descriptor);
    }
    header.append(HeaderEnd);
    return header + m_records + QByteArray(1, FileEnd);
}

Result<void> DbfWriter::save(const QString &path, const Date &updated) const
{
    return saveFile(path, bytes(updated));
}

} // namespace platform
