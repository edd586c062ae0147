/*
 * Gives tests a temporary data folder with one session and a goods cursor, and gives forms a
 * minimal manager that owns the sessions it opens. SetUp opens the table before it installs the
 * scripted messages, and TearDown removes the messages before it closes the session.
 */
#include "tablefixture.h"

#include "common/datafolder.h"
#include "common/goods.h"

#include <platform/tabledef.h>

using namespace Qt::StringLiterals;
using namespace platform;

namespace vxtest {

Result<DataSession *> NullManager::openSession()
{
    auto opened = DataSession::open(m_folder);
    if (!opened)
        return opened.error();
    m_sessions.push_back(std::move(opened).value());
    return m_sessions.back().get();
}

void NullManager::closeSession(DataSession *session)
{
    std::erase_if(m_sessions, [session](const auto &own) { return own.get() == session; });
}

void TableFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_NO_FATAL_FAILURE(
        testsupport::createDataFolder(m_dir.path(), {&testsupport::goodsTable()}, m_session));
    auto goods = m_session->use(u"ZBOZI"_s, u"ZBOZI"_s, OpenMode::Shared);
    ASSERT_TRUE(goods);
    m_goods = *goods;
    m_scope = std::make_unique<MessagesScope>(m_messages);
}

void TableFixture::TearDown()
{
    m_scope.reset();
    // The session owns the goods cursor, so m_goods must not be used after this.
    m_session.reset();
}

std::vector<std::int64_t>
TableFixture::addGoods(const std::vector<std::tuple<QString, QString, std::int64_t>> &rows)
{
    std::vector<std::int64_t> ids;
    for (const auto &[kod, nazev, mnozstvi] : rows)
        ids.push_back(testsupport::addGoods(*m_goods, kod, nazev, 0, mnozstvi));
    // Leaves the cursor on the first row, so a test starts from a known record.
    m_goods->first();
    return ids;
}

} // namespace vxtest
