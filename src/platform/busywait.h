// BusyWait: how a connection waits for a database lock that another connection holds.
#pragma once

#include <QElapsedTimer>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// The busy handler and the checkpoints of one connection. The handler retries every one to two
/// milliseconds, so that a waiting writer gets its turn between the short units of work of
/// others instead of sleeping through them, and it keeps waiting while another connection
/// commits to the main file. It gives up after `PatienceMs` in which nobody committed (a lock
/// that is really held: a long unit of work, an exclusive open, a crashed holder's recovery) or
/// after `LongestWaitMs` in all; the statement then fails with SQLITE_BUSY. Commits are seen
/// through a second connection of its own to the main file, opened at the first wait, that
/// reads PRAGMA data_version. Checkpoints of the write-ahead log keep the writers out while they
/// copy, so that they finish and the log starts anew instead of growing.
/// Not copyable or movable: SQLite keeps its address.
class BusyWait
{
public:
    static constexpr int PatienceMs = 900; // stands for three lock retries 300 ms apart
    static constexpr int LongestWaitMs = 30'000;

    BusyWait() = default;
    BusyWait(const BusyWait &) = delete;
    BusyWait &operator=(const BusyWait &) = delete;
    ~BusyWait();

    /// Makes this the busy handler and the checkpointer of `db`; call it before the first
    /// statement on `db`, since even the first read can meet a lock. `db` must be closed before
    /// this object is destroyed.
    void install(sqlite3 *db);

private:
    static int callback(void *self, int count);
    static int walHook(void *self, sqlite3 *db, const char *schema, int frames);
    bool retry(int count);
    /// The observer's data version of the main file; -1 when it cannot be read just now.
    long long dataVersion();
    void noteVersion();

    sqlite3 *m_db = nullptr;
    sqlite3 *m_observer = nullptr;
    sqlite3_stmt *m_version = nullptr;
    bool m_observerFailed = false;
    bool m_checkpointing = false; // a restarting checkpoint waits only briefly
    int m_restartFailedAt = 0;    // log frames when the last restarting checkpoint failed
    long long m_lastVersion = -1;
    qint64 m_lastCheckMs = 0;
    QElapsedTimer m_waiting;       // since the start of the current wait
    QElapsedTimer m_sinceProgress; // since the wait started or another connection last committed
    QElapsedTimer m_lastCall;      // since the handler last let SQLite retry
};

} // namespace platform
