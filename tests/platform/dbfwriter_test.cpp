// The table file writer: the header and record bytes, number and text forms, refusals, and
// the file as an independent reader sees it.
#include "common/dbfreadback.h"

#include <platform/dbfwriter.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using platform::Currency;
using platform::Date;
using platform::DbfField;
using platform::DbfValue;
using platform::DbfWriter;

// Each case builds a table of one field, adds one record and compares the raw bytes, so a failure
// points at one conversion. Refusals come back as a Result from addRecord and are not thrown.
TEST(DbfWriter, FieldValuesTakeTheirFixedForms)
{
    struct Case
    {
        DbfField field;
        DbfValue value;
        // Because an empty array marks a refusal, a value stored as blanks has to be written out
        // at full width, as the empty DbfValue and the empty Date are.
        QByteArray stored; // empty: refused
    };
    // Currency counts ten-thousandths: 1000050 is 100.005, which rounds to 100.01, and 49 is
    // 0.0049, which rounds to 0.00. Numbers stand at the right of their field and must fit with
    // sign and point, so -99 fills three places while -100 needs four and is refused. Text stands
    // at the left in one byte per character; it is cut when too long, and a character the code
    // page lacks becomes a question mark.
    const Case cases[] = {
        {{u"MD"_s, 'N', 14, 2}, Currency::fromUnits(4500000), "        450.00"},
        {{u"MD"_s, 'N', 14, 2}, Currency::fromUnits(1000050), "        100.01"}, // half up
        {{u"MD"_s, 'N', 14, 2}, Currency::fromUnits(-1000050), "       -100.01"},
        {{u"MD"_s, 'N', 14, 2}, Currency::fromUnits(49), "          0.00"},
        {{u"MD"_s, 'N', 14, 2}, std::int64_t(7), "          7.00"},
        {{u"MD"_s, 'N', 6, 2}, Currency::fromUnits(9999990000), ""}, // 999999.00 is too wide
        {{u"STR"_s, 'N', 3}, std::int64_t(0), "  0"},
        {{u"STR"_s, 'N', 3}, std::int64_t(999), "999"},
        {{u"STR"_s, 'N', 3}, std::int64_t(1000), ""},
        {{u"STR"_s, 'N', 3}, std::int64_t(-99), "-99"},
        {{u"STR"_s, 'N', 3}, std::int64_t(-100), ""},
        {{u"STR"_s, 'N', 3}, u"12"_s, ""}, // not a number
        {{u"STR"_s, 'N', 3}, DbfValue(), "   "},
        {{u"POZN"_s, 'C', 12}, u"Zaúčtování"_s, "Za\xfa\xe8tov\xe1n\xed  "},
        {{u"POZN"_s, 'C', 4}, u"Škody celkem"_s, "\x8akod"}, // cut at the width
        {{u"POZN"_s, 'C', 4}, u"€ž"_s, "\x80\x9e  "},
        {{u"POZN"_s, 'C', 4}, u"日"_s, "?   "},
        {{u"POZN"_s, 'C', 4}, std::int64_t(1), ""},
        {{u"DATUM"_s, 'D', 8}, Date(), "        "},
        {{u"DATUM"_s, 'D', 8}, Date::fromYmd(2026, 2, 5), "20260205"},
        {{u"EXPORT"_s, 'L', 1}, false, "F"},
        {{u"EXPORT"_s, 'L', 1}, true, "T"},
    };
    for (const Case &c : cases) {
        DbfWriter table({c.field});
        const auto added = table.addRecord({c.value});
        // Taken before the outcome is known, since a refused record must leave a valid empty table
        // behind.
        const QByteArray bytes = table.bytes(Date::fromYmd(2026, 1, 1));
        if (c.stored.isEmpty()) {
            EXPECT_FALSE(added.ok()) << c.field.name.toStdString();
            EXPECT_EQ(added.error().code, platform::ErrorCode::Invalid);
            EXPECT_EQ(table.recordCount(), 0);
            // Header, one field descriptor, the byte closing the descriptors and the end mark: no
            // part of the refused record was written.
            EXPECT_EQ(bytes.size(), 32 + 32 + 1 + 1);
            continue;
        }
        ASSERT_TRUE(added.ok()) << added.error().text.toStdString();
        // The record starts at 32 + 32 + 1 = 65. Its first byte is a flag, blank for a record that
        // is not deleted, and the field follows.
        EXPECT_EQ(bytes.mid(65, 1 + c.field.width), ' ' + c.stored)
            << c.field.name.toStdString() << " " << c.stored.toStdString();
    }
}

TEST(DbfWriter, HeaderDescribesTheFieldsAndTheFileEndsWithItsMark)
{
    // The lower-case name is deliberate: the descriptor below expects it in capitals. A record
    // takes 1 + 6 + 10 + 14 = 31 bytes, flag included.
    DbfWriter table({{u"obdobi"_s, 'N', 6}, {u"ZAK"_s, 'C', 10}, {u"DAL"_s, 'N', 14, 2}});
    ASSERT_TRUE(
        table.addRecord({std::int64_t(202602), u"Z-01"_s, Currency::fromUnits(150000)}).ok());
    ASSERT_TRUE(table.addRecord({std::int64_t(202603)}).ok()); // missing values are blank
    const QByteArray bytes = table.bytes(Date::fromYmd(2026, 12, 31));
    const int headerLength = 32 + 3 * 32 + 1;
    ASSERT_EQ(bytes.size(), headerLength + 2 * 31 + 1);
    // The lengths are passed because a plain literal would end at its first zero byte. The year is
    // stored as 2026 - 1900 = 126 (0x7e), and counts have their low byte first, so the header
    // length 129 is 81 00. The pieces add up to 4 + 4 + 4 + 17 + 3 = 32.
    const QByteArray expectedStart = QByteArray("\x03\x7e\x0c\x1f", 4)   // version, 126-12-31
                                     + QByteArray("\x02\x00\x00\x00", 4) // records
                                     + QByteArray("\x81\x00\x1f\x00", 4) // 129, 31
                                     + QByteArray(17, '\0') + QByteArray("\xc8\x00\x00", 3);
    EXPECT_EQ(bytes.left(32).toHex(), expectedStart.toHex());
    // The name fills 11 bytes padded with zeros, the type is at offset 11, the width at 16 and the
    // decimals at 17.
    const QByteArray descriptor = QByteArray("OBDOBI", 6) + QByteArray(5, '\0') + 'N'
                                  + QByteArray(4, '\0') + '\x06' + '\0' + QByteArray(14, '\0');
    EXPECT_EQ(bytes.mid(32, 32).toHex(), descriptor.toHex());
    EXPECT_EQ(bytes.mid(64 + 11, 1), "C");
    // The third descriptor starts at 32 + 2 * 32 = 96; 0x0e is the width 14.
    EXPECT_EQ(bytes.mid(96 + 16, 2), QByteArray("\x0e\x02", 2));
    EXPECT_EQ(bytes.at(headerLength - 1), '\x0d');
    EXPECT_EQ(bytes.mid(headerLength, 31),
              " 202602"
              "Z-01      "
              "         15.00");
    // The two fields without a value are filled to their full width, 10 + 14 = 24 blanks, so
    // records keep one length.
    EXPECT_EQ(bytes.mid(headerLength + 31, 31), " 202603" + QByteArray(24, ' '));
    EXPECT_EQ(bytes.back(), '\x1a');
}

TEST(DbfWriter, FieldListsTheFormatCannotHoldAreRefused)
{
    // The name slot has 11 bytes with a closing zero, so ten characters are the most it takes. The
    // last entry fails because two decimals need at least four places, as in 0.00.
    const DbfField refused[] = {
        {u"ELEVENCHARS"_s, 'C', 5},
        {u"ÚČET"_s, 'N', 8},
        {QString(), 'C', 5},
        {u"MEMO"_s, 'M', 10},
        {u"WIDE"_s, 'C', 255},
        {u"DEC"_s, 'N', 3, 2},
    };
    // A bad field list throws from the constructor, unlike a bad value, which addRecord reports in
    // its Result.
    for (const DbfField &field : refused)
        EXPECT_THROW(DbfWriter({field}), std::invalid_argument) << field.name.toStdString();
}

TEST(DbfWriter, SavedTableReadsBackInAnIndependentReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.dbf"_s);
    {
        // The inner block closes this file before save writes to the same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x')); // a longer old file is replaced, not overwritten
    }
    DbfWriter table({{u"UCET"_s, 'N', 8},
                     {u"DATUM"_s, 'D', 8},
                     {u"MD"_s, 'N', 14, 2},
                     {u"POZN"_s, 'C', 30},
                     {u"EXPORT"_s, 'L', 1}});
    ASSERT_TRUE(table
                    .addRecord({std::int64_t(501100),
                                Date(),
                                Currency::fromUnits(198500),
                                u"SKL.2026/02 spotřeba celkem"_s,
                                false})
                    .ok());
    ASSERT_TRUE(table.save(path).ok());
    // A record is 1 + 8 + 8 + 14 + 30 + 1 = 62 bytes, so the file has 256; any remnant of the 5000
    // old bytes would show here.
    EXPECT_EQ(QFile(path).size(), 32 + 5 * 32 + 1 + 62 + 1);
    QJsonObject read;
    // A fatal failure inside a helper only leaves the helper, so the wrapper is what stops this
    // test before it looks into an unfilled object.
    ASSERT_NO_FATAL_FAILURE(testsupport::readDbf(path, read));
    EXPECT_EQ(read[u"encoding"_s].toString(), u"cp1250"_s);
    EXPECT_EQ(read[u"version"_s].toInt(), 3);
    const QJsonArray fields = read[u"fields"_s].toArray();
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[2].toObject()[u"name"_s].toString(), u"MD"_s);
    EXPECT_EQ(fields[2].toObject()[u"decimals"_s].toInt(), 2);
    const QJsonArray record = read[u"records"_s].toArray().at(0).toArray();
    EXPECT_EQ(record[0].toInt(), 501100);
    EXPECT_TRUE(record[1].isNull());
    EXPECT_DOUBLE_EQ(record[2].toDouble(), 19.85);
    EXPECT_EQ(record[3].toString(), u"SKL.2026/02 spotřeba celkem"_s);
    // The default is true, so a missing or non-boolean value fails too instead of passing for
    // false.
    EXPECT_EQ(record[4].toBool(true), false);

    // Nowhere to write: the error says so.
    const auto failed = table.save(dir.filePath(u"missing/t.dbf"_s));
    EXPECT_FALSE(failed.ok());
}

} // namespace
