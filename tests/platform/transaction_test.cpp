// Units of work: nesting joins the outer unit, an inner rollback dooms it, rollbackAll ends all,
// and a guard left behind by its session does nothing.
#include "support/enginefixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/query.h>
#include <platform/transaction.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

class TransactionTest : public enginetest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_goods = openGoods(*m_session);
        ASSERT_TRUE(m_goods);
    }
    std::int64_t stored() const { return m_goods->count(); }
    // A unit that writes one row and commits or not, as a posting step would.
    Result<void> innerUnit(const QString &kod, bool succeed)
    {
        Transaction tx(*m_session);
        testsupport::addGoods(*m_goods, kod, kod);
        if (!succeed)
            return makeError(ErrorCode::Invalid, u"refused"_s);
        return tx.commit();
    }
    Cursor *m_goods = nullptr;
};

TEST_F(TransactionTest, NestedUnitJoinsTheOuterOne)
{
    {
        Transaction outer(*m_session);
        ASSERT_TRUE(outer.isActive());
        ASSERT_TRUE(innerUnit(u"A"_s, true));
        Transaction inner = m_session->begin();
        EXPECT_TRUE(inner.isNested());
        ASSERT_TRUE(inner.commit());
        EXPECT_TRUE(m_session->inTransaction());
        // outer ends without commit: the inner unit's row goes with it
    }
    EXPECT_FALSE(m_session->inTransaction());
    EXPECT_EQ(stored(), 0);

    {
        Transaction outer(*m_session);
        ASSERT_TRUE(innerUnit(u"B"_s, true));
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(stored(), 1);
}

TEST_F(TransactionTest, InnerFailureRollsBackTheOuterOne)
{
    Transaction outer(*m_session);
    testsupport::addGoods(*m_goods, u"A"_s, u"a"_s);
    ASSERT_TRUE(innerUnit(u"B"_s, true));
    EXPECT_FALSE(innerUnit(u"C"_s, false));
    // A later inner unit cannot bring the doomed unit back.
    EXPECT_FALSE(innerUnit(u"D"_s, true));
    auto committed = outer.commit();
    ASSERT_FALSE(committed);
    EXPECT_FALSE(m_session->inTransaction());
    EXPECT_EQ(stored(), 0);
    // The session is usable afterwards.
    Transaction next(*m_session);
    testsupport::addGoods(*m_goods, u"E"_s, u"e"_s);
    ASSERT_TRUE(next.commit());
    EXPECT_EQ(stored(), 1);
}

TEST_F(TransactionTest, RollbackAllEndsEveryUnitAndLeavesTheGuardsInert)
{
    auto outer = std::make_unique<Transaction>(*m_session);
    auto inner = std::make_unique<Transaction>(*m_session);
    testsupport::addGoods(*m_goods, u"A"_s, u"a"_s);
    m_session->rollbackAll();
    EXPECT_FALSE(m_session->inTransaction());
    EXPECT_EQ(stored(), 0);
    EXPECT_FALSE(inner->commit());
    // A new unit works while the old guards still live; their end must not touch it.
    Transaction fresh(*m_session);
    testsupport::addGoods(*m_goods, u"B"_s, u"b"_s);
    inner.reset();
    outer.reset();
    EXPECT_TRUE(m_session->inTransaction());
    ASSERT_TRUE(fresh.commit());
    EXPECT_EQ(stored(), 1);
}

TEST_F(TransactionTest, GuardsThatOutliveTheirSessionAreInert)
{
    auto other = openSession();
    Cursor *goods = openGoods(*other);
    auto outer = std::make_unique<Transaction>(*other);
    auto inner = std::make_unique<Transaction>(*other);
    testsupport::addGoods(*goods, u"A"_s, u"a"_s);
    other.reset(); // the session ends under its open guards
    auto committed = inner->commit();
    ASSERT_FALSE(committed);
    EXPECT_EQ(committed.error().code, ErrorCode::Failed);
    EXPECT_FALSE(outer->commit());
    outer->rollback();
    inner.reset();
    outer.reset();
    EXPECT_EQ(stored(), 0);
    // The file takes a writer again: nothing of the ended session holds it.
    Transaction next(*m_session);
    testsupport::addGoods(*m_goods, u"B"_s, u"b"_s);
    ASSERT_TRUE(next.commit());
    EXPECT_EQ(stored(), 1);
}

TEST_F(TransactionTest, SecondWriterWaitsBoundedAndFailsAsLocked)
{
    auto other = openSession();
    Transaction mine(*m_session);
    ASSERT_TRUE(mine.isActive());
    Transaction theirs(*other);
    EXPECT_FALSE(theirs.isActive());
    auto result = theirs.commit();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, ErrorCode::Locked);
    ASSERT_TRUE(mine.commit());
    Transaction later(*other);
    EXPECT_TRUE(later.isActive());
}

} // namespace

// A read unit sees one snapshot however others commit meanwhile, keeps no writer out, and
// may fill TEMP tables of its own.
TEST_F(TransactionTest, ReadUnitSeesOneSnapshotAndKeepsNoWriterOut)
{
    testsupport::addGoods(*m_goods, u"A"_s, u"A"_s);
    auto other = openSession();
    ASSERT_TRUE(other);
    Cursor *theirs = openGoods(*other);
    ASSERT_TRUE(theirs);
    auto count = [this] {
        Query q = m_session->query(u"SELECT count(*) FROM ZBOZI"_s);
        EXPECT_TRUE(q.exec().ok());
        (void)q.next();
        const qint64 n = q.value(0).toLongLong();
        q.finish();
        return n;
    };
    {
        Transaction read = m_session->beginRead();
        ASSERT_TRUE(read.isActive());
        EXPECT_EQ(count(), 1);
        {
            Transaction write(*other);
            ASSERT_TRUE(write.isActive());
            testsupport::addGoods(*theirs, u"B"_s, u"B"_s);
            ASSERT_TRUE(write.commit());
        }
        EXPECT_EQ(count(), 1);
        ASSERT_TRUE(m_session->createTempFromQuery(u"KOPIE"_s, u"SELECT kod FROM ZBOZI"_s).ok());
        EXPECT_EQ(m_session->cursor(u"KOPIE"_s)->count(), 1);
        ASSERT_TRUE(read.commit());
    }
    EXPECT_EQ(count(), 2);
}
