// A data folder with two small tables for the engine's tests.
#include "enginefixture.h"

#include "common/datafolder.h"

using namespace Qt::StringLiterals;
using namespace platform;

namespace enginetest {

const TableDef &goodsTable()
{
    static const TableDef table{
        u"ZBOZI"_s,
        {{u"id"_s, 'I', 10, 0},
         {u"kod"_s, 'C', 10, 0},
         {u"nazev"_s, 'C', 20, 0},
         {u"cena"_s, 'Y', 15, 4},
         {u"mnozstvi"_s, 'N', 10, 3},
         {u"aktivni"_s, 'L', 1, 0},
         {u"datum"_s, 'D', 8, 0},
         {u"cas"_s, 'T', 8, 0},
         {u"poznamka"_s, 'M', 4, 0}},
        {{u"KOD"_s, {u"kod"_s}, true, {}}, {u"NAZEV"_s, {u"nazev"_s}, false, {}}},
        true,
        false,
        u"Zkušební zboží"_s};
    return table;
}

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
    ASSERT_NO_FATAL_FAILURE(
        testsupport::createDataFolder(m_folder, {&goodsTable(), &freeTable()}, m_session));
}

std::unique_ptr<DataSession> EngineFixture::openSession() const
{
    return testsupport::openSession(m_folder);
}

Cursor *EngineFixture::openGoods(DataSession &session, const QString &alias, OpenMode mode) const
{
    auto opened = session.use(alias, u"ZBOZI"_s, mode);
    EXPECT_TRUE(opened) << (opened ? std::string() : opened.error().text.toStdString());
    return opened ? opened.value() : nullptr;
}

std::int64_t EngineFixture::addGoods(Cursor &cursor, const QString &kod, const QString &nazev)
{
    Record row = cursor.blank();
    row.setText(u"kod"_s, kod);
    row.setText(u"nazev"_s, nazev);
    return testsupport::insertRow(cursor, row);
}

} // namespace enginetest
