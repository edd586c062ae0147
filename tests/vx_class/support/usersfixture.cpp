// A service object on a data folder whose container holds the users table.
#include "usersfixture.h"

#include "common/datafolder.h"

#include <platform/datasession.h>
#include <vx_class/core/frameworktables.h>
#include <vx_class/core/globals.h>

using namespace Qt::StringLiterals;

void UsersFixture::SetUp()
{
    VxFixture::SetUp();
    // The program runs in its working folder; tests do not, so the paths are absolute.
    vx::globals().setDataFolder(dataFolder());
    // Borrowed from the service object, which the base TearDown destroys; a test must not keep the
    // pointer longer.
    m_session = &newSession();
    auto created = m_session->createTable(vx::FrameworkTables::uzivatel());
    ASSERT_TRUE(created.ok()) << created.error().text.toStdString();
}

// Works under an alias of its own and closes it at the end, so the next call can use the same name
// again. A failed insert is reported to the test and returns 0.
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
    // The clear password and the hash are stored just as given, so a test can build a user who has
    // one without the other.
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

// Reads through a separate session, so the result is what has been stored and not what m_session
// holds in a buffer. A record number that is not found gives an empty Record.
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
    // There are two ways to miss, an error or a successful search that holds false, and both give
    // an empty Record.
    auto found = opened.value()->locate(u"jm_cislo = ?"_s, {number});
    if (!found || !found.value())
        return {};
    return opened.value()->row();
}
