/*
 * Writes small DBF tables into a temporary folder and reads them back through DbfReader. DbfTable
 * builds the content, the fixture saves it and hands over the path, and the tests then ask the
 * opened table for values by record and field, both counted from zero. Numbers come back as
 * integers scaled by the number of decimals asked for, so no floating point appears in the
 * expectations. Damaged files and a memo file are put together byte by byte.
 */
#include "common/dbftable.h"

#include <platform/codepage.h>
#include <platform/dbfreader.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::DbfReader;
using testsupport::DbfTable;

namespace {

class DbfReading : public ::testing::Test
{
protected:
    QString write(const DbfTable &table, const QString &name = u"T.DBF"_s)
    {
        const QString path = m_dir.filePath(name);
        table.save(path);
        return path;
    }
    // Deletes the folder and its files when the fixture goes, so tables of one test are not seen
    // by the next.
    QTemporaryDir m_dir;
};

// Three records cover a filled row, a deleted one and a blank one. Deleted records are still
// counted and can be addressed, so a caller must ask isDeleted() itself.
TEST_F(DbfReading, ReadsEveryKindOfFieldAndTheDeletedMark)
{
    const QString path = write(
        DbfTable({{"kod", 'C', 12}, {"cena", 'N', 10, 2}, {"plati", 'L', 1}, {"datum", 'D', 8}})
            .row({u"Žluťoučký"_s, u"-12.35"_s, u"T"_s, u"20240229"_s})
            .row({u"smazaný"_s, u"1"_s, u"F"_s, u""_s}, true)
            .row({u""_s, u""_s, u"?"_s, u""_s}));
    auto table = DbfReader::open(path);
    ASSERT_TRUE(table.ok()) << table.error().text.toStdString();
    ASSERT_EQ(table->recordCount(), 3);
    ASSERT_EQ(table->fieldIndex(u"Cena"_s), 1);
    EXPECT_EQ(table->fieldIndex(u"chybi"_s), -1);
    // bytes() returns the stored bytes undecoded; the caller has to name the code page.
    EXPECT_EQ(platform::CodePage::decode(table->bytes(0, 0), platform::CodePage::Cp852),
              u"Žluťoučký"_s);
    // With scale 4 the value is multiplied by 10000, so -12.35 becomes -123500.
    EXPECT_EQ(table->number(0, 1, 4).value(), -123500);
    EXPECT_TRUE(table->logical(0, 2).value());
    EXPECT_EQ(table->date(0, 3).value(), QDate(2024, 2, 29));
    EXPECT_FALSE(table->isDeleted(0));
    EXPECT_TRUE(table->isDeleted(1));
    // From here on the blank record is read: padding is stripped, a blank number is 0, the
    // undecided mark ? reads as false and a blank date is null. None of these is an error.
    EXPECT_EQ(table->bytes(2, 0), QByteArray());
    EXPECT_EQ(table->number(2, 1, 4).value(), 0);
    EXPECT_FALSE(table->logical(2, 2).value());
    EXPECT_TRUE(table->date(2, 3).value().isNull());
}

// One stored text and the integer expected from it, which is the number times ten to the power of
// scale.
struct NumberCase
{
    const char *stored;
    int scale;
    qint64 expected; // ignored when `broken`
    bool broken = false;
};

class DbfNumbers : public DbfReading, public ::testing::WithParamInterface<NumberCase>
{};

TEST_P(DbfNumbers, AreExactAndRoundedHalfAwayFromZero)
{
    const NumberCase &c = GetParam();
    // The field is 22 characters wide so that even the twenty-digit case fits.
    const QString path = write(DbfTable({{"n", 'N', 22, 4}}).rawRow({QByteArray(c.stored)}));
    auto table = DbfReader::open(path);
    ASSERT_TRUE(table.ok());
    const auto value = table->number(0, 0, c.scale);
    if (c.broken) {
        ASSERT_FALSE(value.ok());
        // The message counts records from 1 and writes the field name in capitals, although the
        // call uses index 0 and the field was defined as "n".
        EXPECT_TRUE(value.error().text.contains(u"záznam 1, pole N"_s))
            << value.error().text.toStdString();
    } else {
        ASSERT_TRUE(value.ok()) << value.error().text.toStdString();
        EXPECT_EQ(value.value(), c.expected);
    }
}

// At scale 2, 10.1235 gives 1012.35 and rounds to 1012, while 0.125 gives 12.5 and rounds to 13,
// and its negative to -13. Twenty nines exceed the range of qint64 and must be an error, not a
// wrapped number; so must asterisks, a lone minus and trailing letters.
INSTANTIATE_TEST_SUITE_P(Cases,
                         DbfNumbers,
                         ::testing::Values(NumberCase{"   00012", 0, 12},
                                           NumberCase{"  10.1235", 2, 1012},
                                           NumberCase{"  0.125", 2, 13},
                                           NumberCase{" -0.125", 2, -13},
                                           NumberCase{"  3.5", 4, 35000},
                                           NumberCase{"  .5", 0, 1},
                                           NumberCase{"  12a", 0, 0, true},
                                           NumberCase{"*******", 0, 0, true},
                                           NumberCase{"  -", 0, 0, true},
                                           NumberCase{"99999999999999999999", 0, 0, true}));

TEST_F(DbfReading, RefusesWhatIsNoTableOrIsCutShort)
{
    EXPECT_EQ(DbfReader::open(m_dir.filePath(u"NIC.DBF"_s)).error().code,
              platform::ErrorCode::NotFound);
    QFile junk(m_dir.filePath(u"JUNK.DBF"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // These 13 bytes are shorter than the 32-byte header that a DBF file begins with.
    junk.write("not a table");
    junk.close();
    EXPECT_EQ(DbfReader::open(junk.fileName()).error().code, platform::ErrorCode::Invalid);

    QByteArray whole = DbfTable({{"kod", 'C', 10}}).row({u"a"_s}).row({u"b"_s}).bytes();
    QFile cut(m_dir.filePath(u"CUT.DBF"_s));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // A record takes 11 bytes, one for the deletion mark and ten for the field, so losing 8 bytes
    // at the end cuts into the second record while the header still promises two.
    cut.write(whole.left(whole.size() - 8));
    cut.close();
    const auto result = DbfReader::open(cut.fileName());
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.error().text.contains(u"zkrácená"_s)) << result.error().text.toStdString();
}

// The table is memo.dbf and its memo file Memo.fpt, so both lookups have to ignore case.
// findEntry() returns the path as spelled on disk, and an empty string when nothing matches.
TEST_F(DbfReading, FindsEntriesInAnyCaseAndReadsMemosBeside)
{
    const QString path = write(
        DbfTable({{"pozn", 'M', 10}}).rawRow({QByteArray("         1")}).rawRow({QByteArray()}),
        u"memo.dbf"_s);
    QByteArray fpt(64, '\0');
    // Memo numbers are big-endian. The header sets a block size of 32 at offset 6, so block 1,
    // named by the first record, starts at byte 32: type 1 for text, length 5 at byte 36 and the
    // text itself from byte 40.
    qToBigEndian<quint16>(32, fpt.data() + 6);
    qToBigEndian<quint32>(1, fpt.data() + 32);
    qToBigEndian<quint32>(5, fpt.data() + 36);
    fpt.replace(40, 5, "ahoj!");
    QFile memo(m_dir.filePath(u"Memo.fpt"_s));
    ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
    memo.write(fpt);
    memo.close();
    EXPECT_EQ(DbfReader::findEntry(m_dir.path(), u"MEMO.DBF"_s), path);
    EXPECT_TRUE(DbfReader::findEntry(m_dir.path(), u"JINA.DBF"_s).isEmpty());
    auto table = DbfReader::open(path);
    ASSERT_TRUE(table.ok());
    EXPECT_EQ(table->memo(0, 0).value(), QByteArray("ahoj!"));
    // A blank memo field refers to no block and reads as empty, without an error.
    EXPECT_EQ(table->memo(1, 0).value(), QByteArray());
}

} // namespace
