// Transaction: the one guard of every multi-row change of a data session.
#pragma once

#include "result.h"

#include <memory>

namespace platform {

class DataSession;

/// RAII unit of work. The outermost guard of a session runs BEGIN IMMEDIATE (waiting at most the
/// busy timeout for other writers); a guard made while another is open is nested: it opens a
/// SAVEPOINT and joins the outer unit. commit() of a nested guard releases its savepoint; only
/// the outermost commit() writes (COMMIT) and, after it, the session emits committed(tables).
/// A guard that ends without commit() rolls back: a nested one to its savepoint, and it dooms
/// the whole outer unit, whose commit() then fails and rolls everything back. The destructor
/// never throws. When the session rolls back everything (DataSession::rollbackAll), guards still
/// alive become inert and their commit() fails. A guard may outlive its session: the session's
/// end rolls its units back, and the guard holds only a weak handle to it, so it becomes inert
/// too (commit() fails, rollback() and the destructor do nothing). Move-only.
/// A Read guard opens the outermost unit with a deferred BEGIN instead: its statements share
/// one snapshot of the shared tables without keeping other writers out (TEMP tables may be
/// written); nested, it is an ordinary savepoint.
class Transaction
{
public:
    enum class Kind { Write, Read };
    explicit Transaction(DataSession &session, Kind kind = Kind::Write);
    Transaction(Transaction &&other) noexcept;
    Transaction &operator=(Transaction &&) = delete;
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();

    /// False when BEGIN or SAVEPOINT failed (then commit() returns that error).
    bool isActive() const { return m_active; }
    bool isNested() const { return m_depth > 1; }
    /// Commits (outermost) or releases the savepoint (nested). Fails when the unit is doomed,
    /// was ended by rollbackAll, or COMMIT fails; in every failure the unit is rolled back.
    Result<void> commit();
    /// Rolls back now (as the destructor would). Idempotent.
    void rollback();

private:
    std::weak_ptr<DataSession> m_session; // expires when the session ends
    int m_depth = 0;                      // 1 for the outermost guard
    unsigned m_generation = 0;            // the session's unit this guard belongs to
    bool m_active = false;
    Error m_beginError;
};

} // namespace platform
