// Waiting for locks: a session opens and writes once another connection lets go or while others
// commit, and is refused cleanly when the lock is really held.
#include "support/enginefixture.h"

#include <platform/busywait.h>
#include <platform/datasession.h>
#include <platform/transaction.h>

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

enum class Hold {
    WholeFile, // exclusive locking mode: not even a reader gets in
    WriteLock, // a long unit of work
    Commits    // short units of work of several connections, with no pause between them
};

/// A connection of its own thread that takes the lock `hold` on `file` before the constructor
/// returns and keeps it for `holdMs` or, with -1, until release().
class HoldingConnection
{
public:
    HoldingConnection(const QString &file, Hold hold, int holdMs)
        : m_thread([this, path = file.toUtf8(), hold, holdMs] { run(path, hold, holdMs); })
    {
        m_held.get_future().wait();
    }
    ~HoldingConnection()
    {
        release();
        m_thread.join();
    }
    void release()
    {
        if (!m_releasing.exchange(true))
            m_release.set_value();
    }
    bool ok() const { return m_ok; }

private:
    void run(const QByteArray &path, Hold hold, int holdMs)
    {
        sqlite3 *db = nullptr;
        const auto exec = [&db](const char *sql) {
            return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        };
        m_ok = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
        sqlite3_busy_timeout(db, 10'000); // the committers take turns
        if (m_ok && hold == Hold::WholeFile)
            m_ok = exec("PRAGMA locking_mode=EXCLUSIVE")
                   && exec("SELECT count(*) FROM sqlite_master");
        if (m_ok && hold == Hold::WriteLock)
            m_ok = exec("BEGIN IMMEDIATE");
        m_held.set_value();
        auto released = m_release.get_future();
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(holdMs);
        const auto over = [&] {
            return released.wait_for(std::chrono::seconds(0)) == std::future_status::ready
                   || (holdMs >= 0 && std::chrono::steady_clock::now() >= until);
        };
        if (hold == Hold::Commits) {
            for (int n = 1; m_ok && !over(); ++n) {
                const QByteArray sql = "PRAGMA user_version=" + QByteArray::number(n);
                m_ok = exec("BEGIN IMMEDIATE") && exec(sql.constData()) && exec("COMMIT");
            }
        } else if (holdMs < 0) {
            released.wait();
        } else {
            released.wait_until(until);
        }
        sqlite3_close_v2(db);
    }

    std::promise<void> m_held;
    std::promise<void> m_release;
    std::atomic<bool> m_releasing = false;
    std::atomic<bool> m_ok = false;
    std::thread m_thread;
};

struct LockCase
{
    const char *name;
    Hold hold;
    bool opening; // the session opens; otherwise an open session writes a row
    int holdMs;   // -1: until the session has given up
    bool succeeds;
    friend void PrintTo(const LockCase &c, std::ostream *os) { *os << c.name; }
};

class BusyWaitTest : public enginetest::EngineFixture,
                     public ::testing::WithParamInterface<LockCase>
{
protected:
    QString container() const
    {
        return QDir(m_folder).filePath(QString::fromLatin1(DataSession::ContainerFile));
    }
    static Result<void> write(DataSession &session)
    {
        Transaction tx(session);
        if (!tx.isActive())
            return tx.commit();
        if (auto r = session.exec(u"INSERT INTO ZBOZI (kod, nazev) VALUES (?, ?)"_s,
                                  {u"B%1"_s.arg(++m_rows), u"B"_s});
            !r)
            return r.error();
        return tx.commit();
    }
    Result<void> act()
    {
        if (!GetParam().opening)
            return write(*m_session);
        auto opened = DataSession::open(m_folder);
        if (!opened)
            return opened.error();
        return {};
    }
    static inline int m_rows = 0;
};

// Short holds are far below the patience, long ones far above it, so that a loaded machine
// changes no outcome.
constexpr int Brief = BusyWait::PatienceMs / 4;
constexpr int PastPatience = BusyWait::PatienceMs * 3 / 2;

TEST_P(BusyWaitTest, WaitsWhileTheHolderLetsGoOrCommitsAndIsRefusedOtherwise)
{
    const LockCase &c = GetParam();
    if (c.hold == Hold::WholeFile)
        m_session.reset(); // an open connection keeps the file from being held whole
    std::vector<std::unique_ptr<HoldingConnection>> holders;
    for (int i = 0; i < (c.hold == Hold::Commits ? 3 : 1); ++i) {
        holders.push_back(std::make_unique<HoldingConnection>(container(), c.hold, c.holdMs));
        ASSERT_TRUE(holders.back()->ok());
    }
    QElapsedTimer waited;
    waited.start();
    const Result<void> done = act();
    const qint64 elapsed = waited.elapsed();
    for (auto &holder : holders)
        holder->release();
    if (c.succeeds) {
        EXPECT_TRUE(done) << done.error().text.toStdString();
    } else {
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error().code, ErrorCode::Locked) << done.error().text.toStdString();
        EXPECT_GE(elapsed, BusyWait::PatienceMs - 10); // it waited, and did not fail at once
    }
    for (const auto &holder : holders)
        EXPECT_TRUE(holder->ok());
    holders.clear();

    // Whatever was refused left the folder as it was: it opens and takes writes.
    if (!m_session) {
        auto again = DataSession::open(m_folder);
        ASSERT_TRUE(again) << again.error().text.toStdString();
        m_session = std::move(again).value();
    }
    EXPECT_TRUE(write(*m_session));
}

INSTANTIATE_TEST_SUITE_P(
    Locks,
    BusyWaitTest,
    ::testing::Values(
        LockCase{"OpenWhileTheFileIsHeldBriefly", Hold::WholeFile, true, Brief, true},
        LockCase{"OpenWhileTheFileStaysHeld", Hold::WholeFile, true, -1, false},
        LockCase{"WriteWhileAUnitHoldsTheLockBriefly", Hold::WriteLock, false, Brief, true},
        LockCase{"WriteWhileAUnitStaysOpen", Hold::WriteLock, false, -1, false},
        LockCase{
            "WriteWhileOthersCommitPastThePatience", Hold::Commits, false, PastPatience, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
