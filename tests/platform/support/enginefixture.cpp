// A data folder with two small tables for the engine's tests.
#include "enginefixture.h"

#include "common/datafolder.h"
#include "common/goods.h"

using namespace Qt::StringLiterals;
using namespace platform;

namespace enginetest {

// The static local is built on the first call and lives until the program ends, so the address
// handed to createDataFolder stays valid from one test to the next.
const TableDef &freeTable()
{
    static const TableDef table{u"FREEPOKUS"_s,
                                {{u"id"_s, 'I', 10, 0}, {u"text"_s, 'C', 30, 0}},
                                {},
                                true,
                                true,
                                u"Volná tabulka"_s};
    return table;
}

void EngineFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.path();
    // A fatal assertion inside a helper returns from that helper alone; the wrapper makes SetUp
    // notice it and stop too.
    ASSERT_NO_FATAL_FAILURE(testsupport::createDataFolder(
        m_folder, {&testsupport::goodsTable(), &freeTable()}, m_session));
}

std::unique_ptr<DataSession> EngineFixture::openSession() const
{
    return testsupport::openSession(m_folder);
}

Cursor *EngineFixture::openGoods(DataSession &session, const QString &alias, OpenMode mode) const
{
    // A failed open is reported without ending the test and comes back as nullptr, so callers
    // check the pointer before using it.
    auto opened = session.use(alias, u"ZBOZI"_s, mode);
    EXPECT_TRUE(opened) << (opened ? std::string() : opened.error().text.toStdString());
    return opened ? opened.value() : nullptr;
}

} // namespace enginetest
