// Snapshots copied as they are read: the rows they give at any position, what a change in the
// source does to rows copied and not yet copied, and the orders that need every row.
#include "support/enginefixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/query.h>
#include <platform/transaction.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

class SnapshotTest : public enginetest::EngineFixture
{
protected:
    static constexpr int Rows = 3000;

    void SetUp() override
    {
        EngineFixture::SetUp();
        ASSERT_TRUE(openGoods(*m_session));
        // Every third row has kind 9, which the source leaves out; kinds tie in runs.
        auto filled = m_session->exec(
            u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO ZBOZI (id, kod, nazev, druh) SELECT i, printf('K%04d', i), "
            "printf('zboží %d', i), CASE WHEN i % 3 = 0 THEN 9 ELSE i % 4 END FROM n"_s,
            {Rows});
        ASSERT_TRUE(filled.ok());
        auto made = m_session->createTemp(u"SNAP"_s,
                                          {{u"id"_s, 'I', 4, 0},
                                           {u"kod"_s, 'C', 10, 0},
                                           {u"popis"_s, 'C', 40, 0},
                                           {u"druh"_s, 'N', 2, 0}},
                                          {{u"DRUH"_s, {u"druh"_s}, false, {}}});
        ASSERT_TRUE(made.ok());
        m_snap = made.value();
        ASSERT_TRUE(m_snap
                        ->setSnapshotSource(u"SELECT id, kod, ? || nazev, druh FROM ZBOZI "
                                            "WHERE druh <> ?"_s,
                                            {u"> "_s, 9},
                                            u"id"_s)
                        .ok());
    }

    // The source's ids in the order given, as a plain query reads them now.
    QList<qint64> sourceIds(const QString &order)
    {
        QList<qint64> ids;
        Query q = m_session->query(u"SELECT id FROM ZBOZI WHERE druh <> 9 ORDER BY "_s + order);
        EXPECT_TRUE(q.exec().ok());
        for (auto more = q.next(); more && more.value(); more = q.next())
            ids << q.value(0).toLongLong();
        q.finish();
        return ids;
    }
    qint64 copiedRows()
    {
        Query q = m_session->query(u"SELECT count(*) FROM temp.SNAP"_s);
        EXPECT_TRUE(q.exec().ok());
        const qint64 n = q.value(0).toLongLong();
        q.finish();
        return n;
    }
    static QList<qint64> ids(const QList<Record> &rows)
    {
        QList<qint64> list;
        for (const Record &row : rows)
            list << row.integer(u"id"_s);
        return list;
    }
    // Every row through the cursor's pages, in its order.
    QList<qint64> allPages()
    {
        QList<qint64> list;
        QList<Record> page = m_snap->page(nullptr, 100);
        while (!page.isEmpty()) {
            list << ids(page);
            const Record last = page.last();
            page = m_snap->page(&last, 100);
        }
        return list;
    }

    Cursor *m_snap = nullptr;
};

TEST_F(SnapshotTest, RowsAtTheStartMiddleAndEndAreTheSourcesAndOnlyTheyAreCopied)
{
    const QList<qint64> source = sourceIds(u"id"_s);
    ASSERT_EQ(source.size(), 2000);
    EXPECT_EQ(m_snap->row().integer(u"id"_s), 1); // stands on the first row
    EXPECT_EQ(m_snap->row().text(u"popis"_s), u"> zboží 1"_s);

    struct Case
    {
        const char *where;
        qint64 from; // the row the page is read around
    };
    const Case cases[] = {{"start", 0}, {"middle", 1501}, {"end", source.last()}};
    for (const Case &c : cases) {
        QList<qint64> read;
        if (c.from == 0) {
            read = ids(m_snap->page(nullptr, 20));
        } else {
            const auto at = m_snap->read(c.from);
            ASSERT_TRUE(at) << c.where;
            read = ids(m_snap->pageBefore(*at, 10)) << c.from << ids(m_snap->page(&*at, 10));
        }
        const qsizetype first = c.from == 0 ? 0 : source.indexOf(c.from) - 10;
        EXPECT_EQ(read, source.mid(first, read.size())) << c.where;
    }
    EXPECT_TRUE(m_snap->last());
    EXPECT_EQ(m_snap->row().integer(u"id"_s), 2999);
    EXPECT_TRUE(m_snap->prev());
    EXPECT_EQ(m_snap->row().integer(u"id"_s), 2998);
    EXPECT_FALSE(m_snap->read(3)); // left out by the source
    EXPECT_FALSE(m_snap->isComplete());
    EXPECT_LT(copiedRows(), source.size());

    // Read on in order, it gives every row once.
    EXPECT_EQ(allPages(), source);
}

TEST_F(SnapshotTest, ACopiedRowKeepsItsValuesAndRowsAddedLaterNeverEnter)
{
    // Standing on the first row copied the first rows (ids up to a few hundred).
    auto other = openSession();
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec(u"UPDATE ZBOZI SET nazev = 'nový' WHERE id IN (2, 700)"_s).ok());
    ASSERT_TRUE(other->exec(u"DELETE FROM ZBOZI WHERE id IN (4, 800)"_s).ok());
    ASSERT_TRUE(
        other->exec(u"INSERT INTO ZBOZI (id, kod, nazev, druh) VALUES (3001, 'N', 'nové', 1)"_s)
            .ok());

    struct Case
    {
        qint64 id;
        bool listed;
        QString popis;
    };
    const Case cases[] = {
        {2, true, u"> zboží 2"_s}, // copied before the change: the snapshot's value
        {700, true, u"> nový"_s},  // copied after it
        {4, true, u"> zboží 4"_s}, // copied before its deletion
        {800, false, {}},          // deleted before it was copied
        {3001, false, {}},         // added after the snapshot was made
    };
    for (const Case &c : cases) {
        const auto row = m_snap->read(c.id);
        ASSERT_EQ(bool(row), c.listed) << c.id;
        if (row) {
            EXPECT_EQ(row->text(u"popis"_s), c.popis) << c.id;
        }
    }
    ASSERT_TRUE(m_snap->goTo(2));
    EXPECT_TRUE(m_snap->refresh());
    EXPECT_EQ(m_snap->row().text(u"popis"_s), u"> zboží 2"_s);

    QList<qint64> expected = sourceIds(u"id"_s);
    expected.removeAll(3001);
    expected.insert(expected.indexOf(5), 4);
    EXPECT_EQ(allPages(), expected);
    EXPECT_EQ(m_snap->count(), expected.size());
    EXPECT_TRUE(m_snap->isComplete());
}

TEST_F(SnapshotTest, RowsCopiedInsideARolledBackUnitAreCopiedAgain)
{
    const QList<qint64> source = sourceIds(u"id"_s);
    {
        Transaction unit(*m_session);
        ASSERT_TRUE(unit.isActive());
        ASSERT_TRUE(m_snap->read(2000)); // copies rows around 2000 inside the unit
        unit.rollback();
    }
    EXPECT_TRUE(m_snap->read(2000));
    {
        Transaction unit(*m_session);
        EXPECT_EQ(m_snap->count(), source.size()); // every row, inside the unit
        EXPECT_TRUE(m_snap->isComplete());
        unit.rollback();
    }
    EXPECT_FALSE(m_snap->isComplete());
    EXPECT_EQ(m_snap->count(), source.size());
    EXPECT_TRUE(m_snap->isComplete());
    EXPECT_EQ(allPages(), source);
}

TEST_F(SnapshotTest, AnotherOrderOrAFilterSeesEveryRowWithTiesByRecordNumber)
{
    (void)m_snap->page(nullptr, 5);
    ASSERT_TRUE(m_snap->setOrder(u"DRUH"_s));
    EXPECT_EQ(allPages(), sourceIds(u"druh, id"_s));
    EXPECT_TRUE(m_snap->isComplete());
    ASSERT_TRUE(m_snap->setFilter(u"druh = ?"_s, {2}));
    EXPECT_EQ(m_snap->count(), 500);
    EXPECT_EQ(m_snap->row().integer(u"id"_s), 2);
}

TEST_F(SnapshotTest, AFilterReadsWhatItReachesByTheCopiedValues)
{
    // Standing on the first row copied the first rows (ids up to a few hundred).
    auto other = openSession();
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec(u"UPDATE ZBOZI SET druh = 1 WHERE id IN (2, 2002)"_s).ok());
    ASSERT_TRUE(other->exec(u"UPDATE ZBOZI SET druh = 2 WHERE id = 7"_s).ok());
    ASSERT_TRUE(m_snap->setFilter(u"druh = ?"_s, {2}));

    // Kind 2 by the snapshot: 2 and 7 by their copied kinds (2 and 3), 2002 as it is now.
    QList<qint64> expected;
    for (qint64 id = 1; id <= Rows; ++id)
        if (id % 3 != 0 && id % 4 == 2 && id != 2002)
            expected << id;
    EXPECT_EQ(m_snap->row().integer(u"id"_s), 2);
    EXPECT_EQ(ids(m_snap->page(nullptr, 20)), expected.mid(0, 20));
    EXPECT_FALSE(m_snap->read(7));
    EXPECT_FALSE(m_snap->read(2002));
    ASSERT_TRUE(m_snap->last());
    EXPECT_EQ(m_snap->recno(), expected.last());
    ASSERT_TRUE(m_snap->prev());
    EXPECT_EQ(m_snap->recno(), expected.at(expected.size() - 2));
    auto located = m_snap->locate(u"kod = ?"_s, {u"K1502"_s});
    ASSERT_TRUE(located.ok());
    EXPECT_TRUE(located.value());
    EXPECT_FALSE(m_snap->locate(u"kod = ?"_s, {u"K1501"_s}).value()); // kind 1
    EXPECT_FALSE(m_snap->isComplete());
    EXPECT_LT(copiedRows(), 2000);
    EXPECT_EQ(allPages(), expected);
    EXPECT_LT(copiedRows(), 1000); // under the filter only the rows meeting it

    // Without the filter every row is there: what the filter passed over is copied now.
    ASSERT_TRUE(m_snap->setFilter({}));
    EXPECT_EQ(allPages(), sourceIds(u"id"_s));
}

TEST_F(SnapshotTest, LocateFindsTheFirstRowByTheSnapshotsValues)
{
    // Standing on the first row copied the first rows (ids up to a few hundred).
    auto other = openSession();
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec(u"UPDATE ZBOZI SET nazev = 'nový' WHERE id IN (5, 950)"_s).ok());

    struct Case
    {
        QString popis;
        qint64 found; // 0: none
    };
    const Case cases[] = {
        {u"> zboží 5"_s, 5},       // changed in the source after it was copied
        {u"> nový"_s, 950},        // the copy of 5 keeps its old name; 950 was not copied yet
        {u"> zboží 950"_s, 0},     // changed in the source before it was copied
        {u"> zboží 2611"_s, 2611}, // far on, not copied yet
        {u"> zboží 3"_s, 0},       // left out by the source
    };
    for (const Case &c : cases) {
        auto found = m_snap->locate(u"popis = ?"_s, {c.popis});
        ASSERT_TRUE(found.ok()) << c.popis.toStdString();
        EXPECT_EQ(found.value(), c.found != 0) << c.popis.toStdString();
        EXPECT_EQ(m_snap->recno(), c.found) << c.popis.toStdString();
    }
    EXPECT_FALSE(m_snap->isComplete());
}

} // namespace
