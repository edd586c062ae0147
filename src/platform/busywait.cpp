// The busy handler and checkpoints of a connection: short retries while others make progress.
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
// SQLite's own threshold for checkpoints: about 4 MB of log with its page size.
static constexpr int CheckpointFrames = 1000;
// How long a checkpoint may keep the writers waiting for readers of older data.
static constexpr qint64 CheckpointWaitMs = 20;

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
    sqlite3_wal_hook(db, &BusyWait::walHook, this);
}

int BusyWait::callback(void *self, int count)
{
    return static_cast<BusyWait *>(self)->retry(count) ? 1 : 0;
}

bool BusyWait::retry(int count)
{
    if (m_checkpointing) {
        if (m_waiting.elapsed() >= CheckpointWaitMs)
            return false;
    } else if (count == 0 || !m_lastCall.isValid() || m_lastCall.elapsed() > NewWaitAfterMs) {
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
    if (!m_checkpointing
        && (m_sinceProgress.elapsed() >= PatienceMs || m_waiting.elapsed() >= LongestWaitMs))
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

int BusyWait::walHook(void *self, sqlite3 *db, const char *schema, int frames)
{
    if (frames < CheckpointFrames)
        return SQLITE_OK;
    auto *wait = static_cast<BusyWait *>(self);
    // A passive checkpoint, SQLite's own, never catches up while others commit during it, so
    // the log would only grow and every commit would checkpoint. This one keeps the writers
    // out while it copies the log, and lets the next writer start the log anew. When readers
    // of older data keep it from finishing, it copies what it can, and the next one waits
    // until the log has grown again or was started anew by someone else.
    const bool restart = wait->m_restartFailedAt == 0 || frames < wait->m_restartFailedAt
                         || frames >= wait->m_restartFailedAt + CheckpointFrames;
    wait->m_checkpointing = restart;
    wait->m_waiting.start();
    const int rc
        = sqlite3_wal_checkpoint_v2(db,
                                    schema,
                                    restart ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE,
                                    nullptr,
                                    nullptr);
    wait->m_checkpointing = false;
    if (restart)
        wait->m_restartFailedAt = rc == SQLITE_OK ? 0 : frames;
    // The commit stands whatever the checkpoint did.
    return SQLITE_OK;
}

} // namespace platform
