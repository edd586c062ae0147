// Rebuilding a container table into its prescribed structure: all rows kept, or nothing changed.
#include <platform/datasession.h>
#include <platform/query.h>
#include <platform/tablerebuild.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::DataSession;
using platform::TableRebuild;

namespace {

// Holds a table whose stored columns differ from the prescribed definition in each way a rebuild
// must handle: text that becomes a number, a number that becomes text, a column to drop (zbytek)
// and one to add (nove).
class Rebuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::SessionOptions options;
        options.createContainer = true;
        auto opened = DataSession::open(m_dir.path(), options);
        ASSERT_TRUE(opened.ok());
        m_session = std::move(opened).value();
        ASSERT_TRUE(m_session
                        ->exec(u"CREATE TABLE STARA (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "cislo TEXT NOT NULL DEFAULT '', cena TEXT NOT NULL DEFAULT '', "
                               "mnozstvi INTEGER NOT NULL DEFAULT 0, zbytek TEXT)"_s)
                        .ok());
        // Row 9 is there only to push the AUTOINCREMENT counter up to 9; it is deleted next, which
        // leaves the counter above the highest id that remains.
        ASSERT_TRUE(m_session
                        ->exec(u"INSERT INTO STARA (id, cislo, cena, mnozstvi, zbytek) VALUES "
                               "(3, ' 12', '10.255', 7, 'x'), (9, 'ab', '', 8, NULL)"_s)
                        .ok());
        ASSERT_TRUE(m_session->exec(u"DELETE FROM STARA WHERE id = 9"_s).ok());
        ASSERT_TRUE(m_session
                        ->exec(u"INSERT INTO STARA (id, cislo, cena, mnozstvi) VALUES "
                               "(5, '4', '1', 1), (6, 'x', '1.005', 2), (7, '', '-2,345', 3)"_s)
                        .ok());
        m_def.name = u"STARA"_s;
        m_def.hasId = true;
        m_def.fields = {{u"id"_s, 'I', 4, 0},
                        {u"cislo"_s, 'N', 5, 0},
                        {u"cena"_s, 'N', 10, 2},
                        {u"mnozstvi"_s, 'C', 10, 0},
                        {u"nove"_s, 'L', 1, 0}};
        // The index is not unique here, the third member being false; the failure test sets it to
        // true.
        m_def.tags = {{u"cislo"_s, {u"cislo"_s}, false, {}}};
    }

    QVariantList row(qint64 id)
    {
        auto query
            = m_session->query(u"SELECT cislo, cena, mnozstvi, nove FROM STARA WHERE id = ?"_s);
        EXPECT_TRUE(query.exec({id}).ok());
        return {query.value(0), query.value(1), query.value(2), query.value(3)};
    }

    QTemporaryDir m_dir;
    std::unique_ptr<DataSession> m_session;
    platform::TableDef m_def;
};

TEST_F(Rebuild, KeepsEveryRowConvertedToTheNewStorage)
{
    EXPECT_FALSE(TableRebuild::matches(TableRebuild::storedColumns(*m_session, u"STARA"_s), m_def));
    ASSERT_TRUE(TableRebuild::rebuild(*m_session, m_def).ok());
    EXPECT_TRUE(TableRebuild::matches(TableRebuild::storedColumns(*m_session, u"STARA"_s), m_def));
    // The text ' 12' loses its blank, and '10.255' with two decimals becomes 1025.5 hundredths,
    // rounded to 1026. The number 7 turns into text, and the new column nove starts at 0.
    EXPECT_EQ(row(3), (QVariantList{qint64(12), qint64(1026), u"7"_s, qint64(0)}));
    EXPECT_EQ(row(5), (QVariantList{qint64(4), qint64(100), u"1"_s, qint64(0)}));
    // Decimal text converts exactly, half away from zero (1.005 is below that in binary).
    EXPECT_EQ(row(6), (QVariantList{qint64(0), qint64(101), u"2"_s, qint64(0)}));
    // Empty text converts to 0, and a decimal comma is read like a point: -2,345 is -234.5
    // hundredths, which rounds away from zero to -235.
    EXPECT_EQ(row(7), (QVariantList{qint64(0), qint64(-235), u"3"_s, qint64(0)}));
    // Ids are never reused: the counter stays above the deleted row 9.
    auto next = m_session->nextId(u"STARA"_s);
    ASSERT_TRUE(next.ok());
    // The highest remaining id is 7, so a counter derived from the rows would give 8 instead of
    // 10.
    EXPECT_EQ(next.value(), 10);
    EXPECT_FALSE(m_session->tableExists(u"xxyyzz1"_s));
}

TEST_F(Rebuild, FailureLeavesTheOldTableAndItsRows)
{
    // Row 5 already has cislo '4', so a second one makes the unique index below impossible to
    // build.
    ASSERT_TRUE(m_session->exec(u"INSERT INTO STARA (id, cislo) VALUES (8, '4')"_s).ok());
    m_def.tags = {{u"cislo"_s, {u"cislo"_s}, true, {}}}; // two rows share cislo 4
    const auto rebuilt = TableRebuild::rebuild(*m_session, m_def);
    ASSERT_FALSE(rebuilt.ok());
    const auto stored = TableRebuild::storedColumns(*m_session, u"STARA"_s);
    // The size check is fatal because the next lines index into the list.
    ASSERT_EQ(stored.size(), 5u);
    // The old structure is recognised by cislo still being text and by zbytek, which the new
    // definition lacks, still being the last column.
    EXPECT_EQ(stored[1].storage, 'C');
    EXPECT_EQ(stored[4].name, u"zbytek"_s);
    auto count = m_session->query(u"SELECT COUNT(*) FROM STARA"_s);
    ASSERT_TRUE(count.exec().ok());
    // The four rows of the fixture, 3, 5, 6 and 7, and the added row 8.
    EXPECT_EQ(count.value(0).toInt(), 5);
}

TEST_F(Rebuild, IndexesOfMissingColumnsAreSkippedAndNamed)
{
    // The table here keeps its old structure, which has cena but no chybi, so one index can be
    // built and the other cannot.
    m_def.tags = {{u"cena"_s, {u"cena"_s}, false, {}}, {u"chybi"_s, {u"chybi"_s}, false, {}}};
    QStringList skipped;
    ASSERT_TRUE(TableRebuild::rebuildIndexes(*m_session, m_def, &skipped).ok());
    EXPECT_EQ(skipped, QStringList{u"chybi"_s});
    // A missing column is skipped, but a missing table is an error.
    EXPECT_FALSE(TableRebuild::rebuildIndexes(*m_session, platform::TableDef{u"NIKDE"_s}).ok());
}

} // namespace
