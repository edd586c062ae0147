#include "tablefixture.h"

#include "common/datafolder.h"

#include <platform/tabledef.h>

using namespace Qt::StringLiterals;
using namespace platform;

namespace vxtest {

const TableDef &goodsTable()
{
    static const TableDef table{
        u"ZKZBOZI"_s,
        {{u"id"_s, 'I', 10, 0},
         {u"kod"_s, 'C', 10, 0},
         {u"nazev"_s, 'C', 30, 0},
         {u"cena"_s, 'Y', 15, 4},
         {u"mnozstvi"_s, 'N', 10, 3},
         {u"datum"_s, 'D', 8, 0}},
        {{u"KOD"_s, {u"kod"_s}, true, {}}, {u"NAZEV"_s, {u"nazev"_s}, false, {}}},
        true,
        false,
        u"Zkušební zboží"_s};
    return table;
}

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
        testsupport::createDataFolder(m_dir.path(), {&goodsTable()}, m_session));
    auto goods = m_session->use(u"ZKZBOZI"_s, u"ZKZBOZI"_s, OpenMode::Shared);
    ASSERT_TRUE(goods);
    m_goods = *goods;
    m_scope = std::make_unique<MessagesScope>(m_messages);
}

void TableFixture::TearDown()
{
    m_scope.reset();
    m_session.reset();
}

std::vector<std::int64_t>
TableFixture::addGoods(const std::vector<std::tuple<QString, QString, std::int64_t>> &rows)
{
    std::vector<std::int64_t> ids;
    for (const auto &[kod, nazev, mnozstvi] : rows) {
        Record row = m_goods->blank();
        row.setText(u"kod"_s, kod);
        row.setText(u"nazev"_s, nazev);
        row.setRaw(u"mnozstvi"_s, QVariant::fromValue<qint64>(mnozstvi));
        ids.push_back(testsupport::insertRow(*m_goods, row));
    }
    m_goods->first();
    return ids;
}

} // namespace vxtest
