// DbfTable: writes small dBASE-format tables, the old version's data the import reads.
#include "dbftable.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <iconv.h>

namespace testsupport {

DbfTable::DbfTable(QList<Field> fields)
    : m_fields(std::move(fields))
{}

QByteArray DbfTable::cp852(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // CP852 has one byte per character, so the result is never longer than the UTF-8 input and
    // fits this buffer.
    QByteArray out(utf8.size() * 2 + 1, '\0');
    iconv_t cd = iconv_open("CP852", "UTF-8");
    EXPECT_NE(cd, iconv_t(-1));
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *to = out.data();
    size_t outLeft = size_t(out.size());
    EXPECT_NE(iconv(cd, &in, &inLeft, &to, &outLeft), size_t(-1)) << text.toStdString();
    iconv_close(cd);
    // iconv counts outLeft down by the bytes it writes. For Š, two bytes in UTF-8, the buffer has
    // 5 bytes, 4 are left over and 1 is kept.
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

DbfTable &DbfTable::row(const QStringList &values, bool deleted)
{
    QList<QByteArray> raw;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const QString value = i < values.size() ? values[i] : QString();
        const Field &field = m_fields[i];
        if (field.type == 'C') {
            raw << cp852(value);
        } else if (field.type == 'N' || field.type == 'F') {
            const QByteArray number = value.toLatin1();
            // 1.50 in a field of 12 gets 8 blanks before it. A number that is too long gets none
            // and fails the width check in rawRow.
            raw << QByteArray(field.width - number.size(), ' ') + number;
        } else {
            raw << value.toLatin1();
        }
    }
    return rawRow(raw, deleted);
}

DbfTable &DbfTable::rawRow(const QList<QByteArray> &values, bool deleted)
{
    // The first byte of a stored record is its deletion mark: an asterisk when deleted, a blank
    // when live.
    QByteArray record(1, deleted ? '*' : ' ');
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const QByteArray value = i < values.size() ? values[i] : QByteArray();
        const int width = m_fields[i].width;
        EXPECT_LE(value.size(), width) << m_fields[i].name << ": " << value.toStdString();
        // Bringing each value to the exact width keeps the later fields in place even after a
        // failed check above, which does not stop the test.
        record += value.left(width) + QByteArray(width - std::min<int>(width, value.size()), ' ');
    }
    m_records << record;
    return *this;
}

QByteArray DbfTable::bytes() const
{
    // Starts at 1 for the deletion mark: fields of 3 and 30 make records of 34 bytes.
    int recordLength = 1;
    for (const Field &field : m_fields)
        recordLength += field.width;
    // The fixed part, 32 bytes per field and the closing 0x0D: 97 for two fields, which is where
    // the first record starts.
    const int headerLength = 32 + 32 * int(m_fields.size()) + 1;
    QByteArray out(32, '\0');
    out[0] = 0x03;
    out[1] = char(124); // 2024-01-01
    out[2] = 1;
    out[3] = 1;
    qToLittleEndian<quint32>(quint32(m_records.size()), out.data() + 4);
    qToLittleEndian<quint16>(quint16(headerLength), out.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), out.data() + 10);
    int offset = 1;
    for (const Field &field : m_fields) {
        QByteArray descriptor(32, '\0');
        // The name has 11 bytes in the descriptor; at most 10 are used, so a zero byte ends it.
        const QByteArray name = QByteArray(field.name).toUpper().left(10);
        descriptor.replace(0, name.size(), name);
        descriptor[11] = field.type;
        qToLittleEndian<quint32>(quint32(offset), descriptor.data() + 12);
        descriptor[16] = char(field.width);
        descriptor[17] = char(field.decimals);
        out += descriptor;
        offset += field.width;
    }
    out += '\x0D';
    for (const QByteArray &record : m_records)
        out += record;
    out += '\x1A';
    return out;
}

void DbfTable::save(const QString &path) const
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes()), bytes().size());
}

} // namespace testsupport
