// The RAII unit of work of a data session.
#include "transaction.h"

#include "datasession.h"

namespace platform {

Transaction::Transaction(DataSession &session)
    : m_session(&session)
{
    auto begun = session.beginUnit(m_depth, m_generation);
    m_active = begun.ok();
    if (!begun)
        m_beginError = begun.error();
}

Transaction::Transaction(Transaction &&other) noexcept
    : m_session(std::exchange(other.m_session, nullptr))
    , m_depth(other.m_depth)
    , m_generation(other.m_generation)
    , m_active(std::exchange(other.m_active, false))
    , m_beginError(std::move(other.m_beginError))
{}

Transaction::~Transaction()
{
    rollback();
}

Result<void> Transaction::commit()
{
    if (!m_session)
        return makeError(ErrorCode::Failed, QStringLiteral("Transakce nemá seanci."));
    if (!m_active)
        return m_beginError.text.isEmpty()
                   ? makeError(ErrorCode::Failed, QStringLiteral("Transakce už byla ukončena."))
                   : m_beginError;
    m_active = false;
    return m_session->commitUnit(m_depth, m_generation);
}

void Transaction::rollback()
{
    if (!m_session || !m_active)
        return;
    m_active = false;
    m_session->rollbackUnit(m_depth, m_generation);
}

} // namespace platform
