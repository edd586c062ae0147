// The grid model: pages of rows by key, fetching on demand, resets on requery, formatting.
#include "support/enginefixture.h"

#include <platform/currency.h>
#include <platform/cursor.h>
#include <platform/cursormodel.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/transaction.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

class CursorModelTest : public enginetest::EngineFixture
{
protected:
    static constexpr int Rows = 2 * CursorModel::PageSize + 50;

    void SetUp() override
    {
        EngineFixture::SetUp();
        m_goods = openGoods(*m_session);
        ASSERT_TRUE(m_goods);
        Transaction tx(*m_session);
        for (int i = 0; i < Rows; ++i) {
            Record row = m_goods->blank();
            // codes in reverse entry order, so that the tag's order differs from rowid order
            row.setText(u"kod"_s, u"K%1"_s.arg(Rows - i, 4, 10, QChar(u'0')));
            row.setText(u"nazev"_s, u"zboží %1"_s.arg(i));
            row.setCurrency(u"cena"_s, Currency::fromUnits(i * 12'345));
            row.setLogical(u"aktivni"_s, i % 2 == 0);
            row.setDate(u"datum"_s, Date::fromYmd(2024, 1, 1 + i % 28));
            ASSERT_TRUE(m_goods->insert(row));
        }
        ASSERT_TRUE(tx.commit());
        ASSERT_TRUE(m_goods->setOrder(u"KOD"_s));
    }
    Cursor *m_goods = nullptr;
};

TEST_F(CursorModelTest, FetchesPagesInTheCursorsOrderUnderTheModelTester)
{
    CursorModel model(*m_goods);
    EXPECT_EQ(model.rowCount(), CursorModel::PageSize);
    EXPECT_EQ(model.columnCount(), int(testsupport::goodsTable().fields.size()));
    EXPECT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 2 * CursorModel::PageSize);
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), Rows);
    EXPECT_FALSE(model.canFetchMore({}));

    // The tester fetches everything itself and checks the model's invariants on the way.
    CursorModel tested(*m_goods);
    QAbstractItemModelTester tester(&tested, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(tested.rowCount(), Rows);
    tested.requery();

    // Every row once, in the tag's order across the page borders.
    for (int row = 1; row < model.rowCount(); ++row)
        ASSERT_LT(model.record(row - 1).text(u"kod"_s), model.record(row).text(u"kod"_s));
    EXPECT_EQ(model.record(0).text(u"kod"_s), u"K0001"_s);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), u"kod"_s);
}

TEST_F(CursorModelTest, RequeryResetsAndShowsNewRows)
{
    CursorModel model(*m_goods, {u"kod"_s, u"cena"_s});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    testsupport::addGoods(*m_goods, u"K0000"_s, u"nové"_s);
    EXPECT_NE(model.record(0).text(u"kod"_s), u"K0000"_s);
    model.requery();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), CursorModel::PageSize);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), u"K0000"_s);

    ASSERT_TRUE(m_goods->setFilter(u"aktivni = ?"_s, {1}));
    model.requery();
    EXPECT_EQ(model.rowCount(), CursorModel::PageSize);
    const std::int64_t lastActive = 1; // the first row entered was active and has the largest code
    const int row = model.fetchUntil(lastActive);
    ASSERT_GE(row, 0);
    EXPECT_EQ(model.rowCount(), Rows / 2);
    EXPECT_EQ(model.record(row).rowid(), lastActive);
    EXPECT_EQ(model.fetchUntil(2), -1); // filtered out
}

TEST_F(CursorModelTest, AFarRecordComesWithTheRowsAroundItAndTheRestFollowsBothWays)
{
    // K0400 (record 51) stands 400th in code order: beyond the first page.
    CursorModel model(*m_goods, {}, nullptr, 51);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 101); // a quarter page before it, the 50 rows after it
    EXPECT_EQ(model.record(50).rowid(), 51);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.fetchedRows(), 101);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    EXPECT_EQ(model.fetchPrevious(), CursorModel::PageSize);
    EXPECT_EQ(model.rowOf(51), 250);
    EXPECT_EQ(model.fetchPrevious(), 149);
    EXPECT_FALSE(model.canFetchPrevious());
    EXPECT_EQ(model.fetchPrevious(), 0);
    EXPECT_EQ(inserted.count(), 2);
    ASSERT_EQ(model.rowCount(), Rows);
    for (int row = 1; row < model.rowCount(); ++row)
        ASSERT_LT(model.record(row - 1).text(u"kod"_s), model.record(row).text(u"kod"_s));
    EXPECT_EQ(model.record(0).text(u"kod"_s), u"K0001"_s);

    // A record near the start opens on the first page, as without one.
    CursorModel near(*m_goods, {}, nullptr, Rows - 150);
    EXPECT_EQ(near.rowCount(), CursorModel::PageSize);
    EXPECT_FALSE(near.canFetchPrevious());
}

TEST_F(CursorModelTest, FetchUntilTakesANearPageOrAWindowAroundAFarRecordWithTiesInOrder)
{
    ASSERT_TRUE(m_goods->setOrder(u"DRUH"_s)); // every kind is 0: ties go by record number
    CursorModel model(*m_goods);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    struct Case
    {
        std::int64_t rowid;
        int row;       // where it is shown
        bool windowed; // by a reset to a window around it
    };
    const Case cases[] = {
        {400, 399, false}, // a page after the fetched rows
        {450, 449, false},
        {0, 0, false},     // a requery: the first page again
        {450, 50, true},   // far: the rows around it
        {300, 100, false}, // a page before them
        {2, 1, false},
    };
    for (const Case &c : cases) {
        if (c.rowid == 0) {
            model.requery();
            reset.clear();
            inserted.clear();
            continue;
        }
        const int row = model.fetchUntil(c.rowid);
        EXPECT_EQ(row, c.row) << c.rowid;
        EXPECT_EQ(model.record(row).rowid(), c.rowid);
        EXPECT_EQ(reset.count(), c.windowed ? 1 : 0) << c.rowid;
        reset.clear();
        inserted.clear();
        for (int r = 1; r < model.rowCount(); ++r)
            ASSERT_EQ(model.record(r).rowid(), model.record(r - 1).rowid() + 1) << c.rowid;
    }
    EXPECT_EQ(model.fetchUntil(Rows + 1), -1); // no such record
}

TEST_F(CursorModelTest, RowsAddedAtTheEndComeInWithoutAReset)
{
    CursorModel model(*m_goods);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    while (model.canFetchMore({}))
        model.fetchMore({});
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    EXPECT_EQ(model.fetchNew(), 0); // nothing new
    const std::int64_t added = testsupport::addGoods(*m_goods, u"K9999"_s, u"nové"_s);
    EXPECT_EQ(model.fetchNew(), 1);
    EXPECT_EQ(model.rowOf(added), Rows);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(CursorModelTest, FormatsThroughTheValueTypes)
{
    CursorModel model(*m_goods, {u"cena"_s, u"aktivni"_s, u"datum"_s, u"nazev"_s});
    const int row = model.fetchUntil(101); // i = 100
    ASSERT_GE(row, 0);
    EXPECT_EQ(model.data(model.index(row, 0)).toString(), u"123,45"_s);
    EXPECT_EQ(model.data(model.index(row, 0), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model.data(model.index(row, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model.data(model.index(row, 2)).toString(), u"17.01.2024"_s);
    EXPECT_EQ(model.data(model.index(row, 3)).toString(), u"zboží 100"_s);
}

} // namespace
