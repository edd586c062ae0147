// The busy handler of a connection: short retries while others make progress.
#include "busywait.h"

#include <QRandomGenerator>

#include <chrono>
#include <thread>

#include <sqlite3.h>

namespace platform {

// Commits are looked for this often: each look takes a read lock, a network round trip on a
// shared folder, while the lock itself is retried far more often.
static constexpr qint64 CheckEveryMs = 25;
// A call this long after the previous one starts a new wait, though SQLite counts on within
// one statement (a read lock and then the write lock, say).
static constexpr qint64 NewWaitAfterMs = 100;

BusyWait::~BusyWait()
{
    sqlite3_finalize(m_version);
    if (m_observer)
        sqlite3_close_v2(m_observer);
}

void BusyWait::install(sqlite3 *db)
{
    m_db = db;
    sqlite3_busy_handler(db, &BusyWait::callback, this);
}

int BusyWait::callback(void *self, int count)
{
    return static_cast<BusyWait *>(self)->retry(count) ? 1 : 0;
}

bool BusyWait::retry(int count)
{
    if (count == 0 || !m_lastCall.isValid() || m_lastCall.elapsed() > NewWaitAfterMs) {
        m_waiting.start();
        m_sinceProgress.start();
        m_lastVersion = -1;
        m_lastCheckMs = 0;
        noteVersion();
    } else if (m_waiting.elapsed() - m_lastCheckMs >= CheckEveryMs
               || m_sinceProgress.elapsed() >= PatienceMs) {
        // Looked at before giving up too: a waiter that the scheduler kept off the processor
        // must not take that time for a lock held without progress.
        m_lastCheckMs = m_waiting.elapsed();
        noteVersion();
    }
    if (m_sinceProgress.elapsed() >= PatienceMs || m_waiting.elapsed() >= LongestWaitMs)
        return false;
    // Short, uneven steps: SQLite's own handler sleeps up to 100 ms at a time, through many
    // units of work of others, and waiters woken together would meet again.
    std::this_thread::sleep_for(
        std::chrono::microseconds(1000 + QRandomGenerator::global()->bounded(1000)));
    m_lastCall.start();
    return true;
}

void BusyWait::noteVersion()
{
    const long long version = dataVersion();
    if (version < 0)
        return;
    if (m_lastVersion >= 0 && version != m_lastVersion)
        m_sinceProgress.start();
    m_lastVersion = version;
}

long long BusyWait::dataVersion()
{
    // The waiting connection itself must not run statements inside its busy handler.
    if (!m_observer && !m_observerFailed) {
        const char *path = sqlite3_db_filename(m_db, "main");
        m_observerFailed = true;
        if (path && *path
            && sqlite3_open_v2(
                   path, &m_observer, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
                   == SQLITE_OK
            && sqlite3_prepare_v3(m_observer,
                                  "PRAGMA data_version",
                                  -1,
                                  SQLITE_PREPARE_PERSISTENT,
                                  &m_version,
                                  nullptr)
                   == SQLITE_OK)
            m_observerFailed = false;
        if (m_observerFailed && m_observer) {
            sqlite3_close_v2(m_observer);
            m_observer = nullptr;
        }
    }
    if (!m_version)
        return -1;
    long long version = -1;
    if (sqlite3_step(m_version) == SQLITE_ROW)
        version = sqlite3_column_int64(m_version, 0);
    sqlite3_reset(m_version);
    return version;
}

} // namespace platform
