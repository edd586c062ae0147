// Locks that die with their holder: presence, record, header and table locks, in one process
// between sessions and across real processes (a holder killed with SIGKILL included).
#include "common/tableholder.h"
#include "support/enginefixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/lockfile.h>

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// A base offset in the lock file; the steps below use separate offsets from it so that they do not
// disturb one another.
constexpr std::int64_t Byte = 1000;

// The file keeps a list of holds per open LockFile, and an unlock must name the range and kind it
// gives back. What stays locked is whatever the remaining holds still cover.
TEST(LockFileHolds, AreCountedAndAReleaseKeepsWhatOtherHoldsCover)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"x.lock"_s);
    LockFile mine = LockFile::open(path).value();
    // Two opens of one path exclude each other even inside one process, which lets mine and theirs
    // stand for two programs.
    LockFile theirs = LockFile::open(path).value();

    // read then write on one byte: dropping the write falls back to the read
    ASSERT_TRUE(mine.lock(Byte, 1, LockKind::Read, LockWait::NoWait));
    ASSERT_TRUE(mine.lock(Byte, 1, LockKind::Write, LockWait::NoWait));
    EXPECT_FALSE(theirs.lock(Byte, 1, LockKind::Read, LockWait::NoWait));
    mine.unlock(Byte, 1, LockKind::Write);
    EXPECT_TRUE(theirs.lock(Byte, 1, LockKind::Read, LockWait::NoWait));
    EXPECT_FALSE(theirs.lock(Byte, 1, LockKind::Write, LockWait::NoWait));
    theirs.unlock(Byte, 1, LockKind::Read);

    // a read taken under an own write must not weaken it
    ASSERT_TRUE(mine.lock(Byte + 10, 1, LockKind::Write, LockWait::NoWait));
    // The read covers bytes 1005 to 1014 around the own write at 1010. Others may read 1006, but
    // 1010 must stay closed to them.
    ASSERT_TRUE(mine.lock(Byte + 5, 10, LockKind::Read, LockWait::NoWait));
    EXPECT_FALSE(theirs.lock(Byte + 10, 1, LockKind::Read, LockWait::NoWait));
    EXPECT_TRUE(theirs.lock(Byte + 6, 1, LockKind::Read, LockWait::NoWait));
    mine.unlock(Byte + 5, 10, LockKind::Read);
    // Releasing the wide read must not take the write at 1010 with it, while 1007, which only the
    // read covered, is free again.
    EXPECT_FALSE(theirs.lock(Byte + 10, 1, LockKind::Read, LockWait::NoWait));
    EXPECT_TRUE(theirs.lock(Byte + 7, 1, LockKind::Write, LockWait::NoWait));

    // the same range taken twice needs two releases
    ASSERT_TRUE(mine.lock(Byte + 20, 5, LockKind::Write, LockWait::NoWait));
    ASSERT_TRUE(mine.lock(Byte + 20, 5, LockKind::Write, LockWait::NoWait));
    mine.unlock(Byte + 20, 5, LockKind::Write);
    EXPECT_FALSE(theirs.lock(Byte + 22, 1, LockKind::Read, LockWait::NoWait));
    mine.unlock(Byte + 20, 5, LockKind::Write);
    EXPECT_TRUE(theirs.lock(Byte + 22, 1, LockKind::Read, LockWait::NoWait));
}

TEST(LockFileRanges, TablesGetDistinctRangesInsideTheFile)
{
    const QStringList names{u"NAST"_s,
                            u"CENIK"_s,
                            u"STAV"_s,
                            u"STAV_O"_s,
                            u"POHYBP"_s,
                            u"DOKLAD"_s,
                            u"UZIVATEL"_s,
                            u"AFM"_s};
    QSet<std::int64_t> bases;
    for (const QString &name : names) {
        // The base comes from the table name alone, regardless of case, so every program reaches
        // the same bytes without keeping a list.
        const std::int64_t base = LockFile::tableBase(name);
        EXPECT_EQ(base, LockFile::tableBase(name.toLower()));
        EXPECT_EQ(base % LockFile::RangeSize, 0);
        EXPECT_GT(base, 0);
        // Leaves room for a whole range after the base without passing the largest 64-bit offset.
        EXPECT_LE(base, std::numeric_limits<std::int64_t>::max() - LockFile::RangeSize);
        bases.insert(base);
    }
    // The set drops duplicates, so a smaller size means that two of these names share a range.
    EXPECT_EQ(bases.size(), names.size());
}

// Two sessions in one process open the same table: m_session with m_goods, and m_other with
// m_theirs standing for the other station.
class SessionLocks : public enginetest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The two records are added before the second session opens the table, so both sessions
        // start with records 1 and 2 present.
        m_goods = openGoods(*m_session);
        ASSERT_TRUE(m_goods);
        testsupport::addGoods(*m_goods, u"A"_s, u"a"_s);
        testsupport::addGoods(*m_goods, u"B"_s, u"b"_s);
        m_other = openSession();
        m_theirs = openGoods(*m_other);
        ASSERT_TRUE(m_theirs);
    }
    // Not a mere question: a granted lock stays with m_other until it is released, which later
    // steps have to allow for.
    bool theyLockRecord(std::int64_t rowid)
    {
        return bool(m_other->lockRecord(u"ZBOZI"_s, rowid, LockWait::NoWait));
    }
    Cursor *m_goods = nullptr;
    std::unique_ptr<DataSession> m_other;
    Cursor *m_theirs = nullptr;
};

TEST_F(SessionLocks, RecordHeaderAndTableLocksExcludeOtherSessions)
{
    ASSERT_TRUE(m_goods->goTo(1));
    ASSERT_TRUE(m_goods->lockCurrent(LockWait::NoWait));
    EXPECT_FALSE(theyLockRecord(1));
    // This leaves record 2 locked by the other session until unlockAll below.
    EXPECT_TRUE(theyLockRecord(2));
    auto table = m_theirs->lockTable(LockWait::NoWait);
    // The other session is refused the whole table because record 1 is held by the first one.
    ASSERT_FALSE(table);
    EXPECT_EQ(table.error().code, ErrorCode::Locked);
    // The header is locked apart from the records, so the lock on record 1 does not stand in its
    // way.
    EXPECT_TRUE(m_theirs->lockHeader(LockWait::NoWait));
    EXPECT_FALSE(m_goods->lockHeader(LockWait::NoWait));

    m_session->unlockRecord(u"ZBOZI"_s, 1);
    EXPECT_TRUE(theyLockRecord(1));
    // Needed before the table lock: the other session now holds records 1 and 2 and the header,
    // and any of these would refuse it.
    m_other->unlockAll();
    ASSERT_TRUE(m_goods->lockTable(LockWait::NoWait));
    EXPECT_FALSE(theyLockRecord(2));
    // The table lock covers the header as well as the records.
    EXPECT_FALSE(m_theirs->lockHeader(LockWait::NoWait));
    // Closing the table's last alias ends its locks; the other session still holds it open.
    m_session->close(u"ZBOZI"_s);
    EXPECT_TRUE(theyLockRecord(2));
}

TEST_F(SessionLocks, AWaitingLockGivesUpAfterItsRetries)
{
    ASSERT_TRUE(m_session->lockRecord(u"ZBOZI"_s, 1, LockWait::NoWait));
    // The holder never lets go during the call, so Retry has to end by itself with the same Locked
    // code that NoWait gives.
    auto waited = m_other->lockRecord(u"ZBOZI"_s, 1, LockWait::Retry);
    ASSERT_FALSE(waited);
    EXPECT_EQ(waited.error().code, ErrorCode::Locked);
    // The system's own error number must survive the retries.
    EXPECT_NE(waited.error().native, 0);
}

TEST_F(SessionLocks, LocksOfATableThatIsNotOpenAreRefused)
{
    // Record locks are asked for by table name, so a table the session has not opened gives
    // NotFound, distinct from a lock held by someone else.
    auto refused = m_session->lockRecord(u"FREEPOKUS"_s, 1, LockWait::NoWait);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorCode::NotFound);
}

// The other process of the tests across processes (TableHolder::start runs it). Disabled,
// so that the suite does not list it.
TEST(LockHolder, DISABLED_HoldsUntilTold)
{
    testsupport::TableHolder::hold();
}

// How the holder holds, what we try beside it, and how the holder goes.
struct ProcessCase
{
    const char *name;
    const char *holderMode;
    // The record the holder locks; 0 in the cases where the open mode alone makes the conflict.
    int holderRecord;
    enum { OpenExclusive, OpenShared, LockRecord } attempt;
    enum { Kill, Close } end;
    // Google Test finds this function by the argument's type and prints the case name in place of
    // the raw bytes of the struct.
    friend void PrintTo(const ProcessCase &c, std::ostream *os) { *os << c.name; }
};

// EngineFixture already brings the test base class, so the parameter comes from
// WithParamInterface; TestWithParam would add a second one.
class ProcessLocks : public enginetest::EngineFixture,
                     public ::testing::WithParamInterface<ProcessCase>
{
protected:
    // Tries what the case asks for and gives back whatever it obtained, so the same call serves
    // before and after the holder goes.
    Result<void> attempt(DataSession &session, const ProcessCase &c)
    {
        switch (c.attempt) {
        case ProcessCase::OpenExclusive:
        case ProcessCase::OpenShared: {
            auto opened = session.use(u"ZBOZI"_s,
                                      u"ZBOZI"_s,
                                      c.attempt == ProcessCase::OpenExclusive ? OpenMode::Exclusive
                                                                              : OpenMode::Shared);
            if (!opened)
                return opened.error();
            session.close(u"ZBOZI"_s);
            return {};
        }
        case ProcessCase::LockRecord: {
            // The holder shares the table in this case, so opening it should succeed. The result
            // is dropped because a failed open would surface in the lock below as NotFound. The
            // table stays open for the second attempt.
            if (!session.isOpen(u"ZBOZI"_s))
                (void)session.use(u"ZBOZI"_s, u"ZBOZI"_s, OpenMode::Shared);
            auto locked = session.lockRecord(u"ZBOZI"_s, 1, LockWait::NoWait);
            if (locked)
                session.unlockRecord(u"ZBOZI"_s, 1);
            return locked;
        }
        }
        return {};
    }
    testsupport::TableHolder m_holder;
};

// Runs in the order of set up, refusal, end of the holder, and grant. The refusal must be Locked,
// so that another kind of failure does not count as a held lock.
TEST_P(ProcessLocks, RefusedWhileTheHolderLivesGrantedOnceItGoes)
{
    const ProcessCase &c = GetParam();
    Cursor *goods = openGoods(*m_session);
    testsupport::addGoods(*goods, u"A"_s, u"a"_s);
    // Closed before the holder starts, as our own open table would keep an exclusive holder out.
    // The record added above gives the record lock something to hold.
    m_session->close(u"ZBOZI"_s);
    // The name has to match the disabled test above, which is the code the other process runs.
    ASSERT_TRUE(m_holder.start(u"LockHolder.DISABLED_HoldsUntilTold"_s,
                               m_folder,
                               QByteArray(c.holderMode) == "exclusive",
                               c.holderRecord))
        << m_holder.output().toStdString();

    auto refused = attempt(*m_session, c);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorCode::Locked);

    if (c.end == ProcessCase::Kill) {
        // A killed process runs no cleanup of its own, so the grant below shows that nothing stale
        // is left on the folder.
        ASSERT_TRUE(m_holder.kill()); // the kernel alone releases the locks
    } else {
        ASSERT_TRUE(m_holder.close()) << m_holder.output().toStdString();
    }
    auto granted = attempt(*m_session, c);
    EXPECT_TRUE(granted) << granted.error().text.toStdString();
    m_holder.finish();
}

// Exclusive and shared use are set against each other both ways round, then a lock on one record
// between two shared users. One case ends with an orderly close, the others with a kill.
INSTANTIATE_TEST_SUITE_P(Cases,
                         ProcessLocks,
                         ::testing::Values(ProcessCase{"exclusive_beside_shared_holder_killed",
                                                       "shared",
                                                       0,
                                                       ProcessCase::OpenExclusive,
                                                       ProcessCase::Kill},
                                           ProcessCase{"shared_beside_exclusive_holder_killed",
                                                       "exclusive",
                                                       0,
                                                       ProcessCase::OpenShared,
                                                       ProcessCase::Kill},
                                           ProcessCase{"exclusive_beside_shared_holder_closes",
                                                       "shared",
                                                       0,
                                                       ProcessCase::OpenExclusive,
                                                       ProcessCase::Close},
                                           ProcessCase{"record_lock_holder_killed",
                                                       "shared",
                                                       1,
                                                       ProcessCase::LockRecord,
                                                       ProcessCase::Kill}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
