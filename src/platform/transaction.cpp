// The RAII unit of work of a data session.
#include "transaction.h"

#include "datasession.h"

namespace platform {

// A constructor cannot return a failure, so the error is kept for commit() to report. The depth
// and generation identify this unit when it is ended.
Transaction::Transaction(DataSession &session, Kind kind)
    : m_session(session.m_guardHandle)
{
    auto begun = session.beginUnit(m_depth, m_generation, kind == Kind::Read);
    m_active = begun.ok();
    if (!begun)
        m_beginError = begun.error();
}

// The source is left inactive, so its destructor does not roll back the unit that now belongs to
// the new object.
Transaction::Transaction(Transaction &&other) noexcept
    : m_session(std::move(other.m_session))
    , m_depth(other.m_depth)
    , m_generation(other.m_generation)
    , m_active(std::exchange(other.m_active, false))
    , m_beginError(std::move(other.m_beginError))
{}

Transaction::~Transaction()
{
    // Ends the unit on every path that did not commit; after commit() it does nothing.
    rollback();
}

Result<void> Transaction::commit()
{
    // The session is held weakly and may be gone; the lock keeps it alive for the length of the
    // call.
    const std::shared_ptr<DataSession> session = m_session.lock();
    if (!session) {
        m_active = false;
        return makeError(ErrorCode::Failed, QStringLiteral("Datová seance transakce už skončila."));
    }
    // Inactive has two causes: the unit never began, and its stored error is returned, or it has
    // already ended.
    if (!m_active)
        return m_beginError.text.isEmpty()
                   ? makeError(ErrorCode::Failed, QStringLiteral("Transakce už byla ukončena."))
                   : m_beginError;
    // Cleared before the call, so the destructor does not roll back afterwards, even when
    // commitUnit() fails.
    m_active = false;
    return session->commitUnit(m_depth, m_generation);
}

void Transaction::rollback()
{
    const std::shared_ptr<DataSession> session = m_session.lock();
    if (!session || !m_active)
        return;
    m_active = false;
    session->rollbackUnit(m_depth, m_generation);
}

} // namespace platform
