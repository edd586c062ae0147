// A service object on a data folder whose container holds the users table.
#include "usersfixture.h"

#include "common/datafolder.h"

#include <platform/datasession.h>
#include <vx_class/globals.h>

using namespace Qt::StringLiterals;

void registerUsersTable()
{
    static const platform::TableDef users{
        u"UZIVATEL"_s,
        {{u"jm_zrusen"_s, 'L', 1, 0},
         {u"jm_cislo"_s, 'N', 5, 0},
         {u"jm_uziv"_s, 'C', 30, 0},
         {u"jm_heslo"_s, 'C', 10, 0},
         {u"jm_hash"_s, 'C', 32, 0},
         {u"jm_email"_s, 'C', 40, 0},
         {u"jm_tel"_s, 'C', 30, 0},
         {u"admin"_s, 'L', 1, 0},
         {u"tavro"_s, 'M', 4, 0},
         {u"p_tavro"_s, 'M', 4, 0},
         {u"logged"_s, 'L', 1, 0}},
        {{u"jm_uziv"_s, {u"jm_uziv"_s}, false, {}}, {u"jm_cislo"_s, {u"jm_cislo"_s}, false, {}}},
        false,
        false,
        u"Uživatelé"_s};
    platform::SchemaRegistry::add(&users);
}

void UsersFixture::SetUp()
{
    VxFixture::SetUp();
    registerUsersTable();
    // The program runs in its working folder; tests do not, so the paths are absolute.
    vx::globals().setDataFolder(dataFolder());
    m_session = &newSession();
    auto created = m_session->createTable(*platform::findTable(u"UZIVATEL"_s));
    ASSERT_TRUE(created.ok()) << created.error().text.toStdString();
}

std::int64_t UsersFixture::addUser(const UserRow &user)
{
    // Again only when the table is open in this session already.
    auto opened = m_session->use(u"fixture_users"_s, u"UZIVATEL"_s, platform::OpenMode::Shared);
    if (!opened)
        opened = m_session->use(u"fixture_users"_s, u"UZIVATEL"_s, platform::OpenMode::Again);
    EXPECT_TRUE(opened.ok());
    platform::Cursor &users = *opened.value();
    platform::Record record = users.blank();
    record.setInteger(u"jm_cislo"_s, user.number);
    record.setText(u"jm_uziv"_s, user.name);
    record.setText(u"jm_hash"_s, user.hash);
    record.setText(u"jm_heslo"_s, user.clear);
    record.setLogical(u"jm_zrusen"_s, user.retired);
    record.setLogical(u"admin"_s, user.admin);
    record.setText(u"tavro"_s, user.rights);
    record.setText(u"p_tavro"_s, user.parameters);
    auto inserted = users.insert(record);
    EXPECT_TRUE(inserted.ok());
    m_session->close(u"fixture_users"_s);
    return inserted.ok() ? inserted.value() : 0;
}

platform::Record UsersFixture::row(std::int64_t rowid)
{
    auto other = testsupport::openSession(dataFolder());
    if (!other)
        return {};
    auto opened = other->use(u"u"_s, u"UZIVATEL"_s, platform::OpenMode::ReadOnly);
    EXPECT_TRUE(opened.ok());
    if (!opened || !opened.value()->goTo(rowid))
        return {};
    return opened.value()->row();
}

platform::Record UsersFixture::rowOfNumber(int number)
{
    auto other = testsupport::openSession(dataFolder());
    if (!other)
        return {};
    auto opened = other->use(u"u"_s, u"UZIVATEL"_s, platform::OpenMode::ReadOnly);
    EXPECT_TRUE(opened.ok());
    if (!opened)
        return {};
    auto found = opened.value()->locate(u"jm_cislo = ?"_s, {number});
    if (!found || !found.value())
        return {};
    return opened.value()->row();
}
