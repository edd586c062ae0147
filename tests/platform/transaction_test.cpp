// Units of work: nesting joins the outer unit, an inner rollback dooms it, rollbackAll ends all,
// and a guard left behind by its session does nothing.
#include "support/enginefixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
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
