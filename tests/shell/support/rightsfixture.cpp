// A data folder with the program's real users table, a service object and a rights object.
#include "rightsfixture.h"

#include <model/schema.h>
#include <platform/cursor.h>
#include <vx_class/core/globals.h>

#include <QDir>

using namespace Qt::StringLiterals;

// Prepares a work folder with a DATA subfolder, then opens the session through the service object,
// so that m_vx and the tests share it.
void RightsFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    const QString data = QDir(m_dir.path()).filePath(u"DATA"_s);
    ASSERT_TRUE(QDir().mkpath(data));
    model::registerSchema();
    // The globals are replaced by default ones before the folders are set; in the other order the
    // folders would be lost.
    vx::globals() = vx::Globals{};
    vx::globals().workFolder = m_dir.path();
    vx::globals().setDataFolder(data);
    m_scope = std::make_unique<platform::MessagesScope>(m_messages);
    m_vx = std::make_unique<vx::VxProc>();
    // The opener must be in place before create() needs it. It captures the path by value, because
    // m_vx keeps it after this method has returned.
    m_vx->sessions().setOpener([data] {
        platform::SessionOptions options;
        options.createContainer = true;
        return platform::DataSession::open(data, options);
    });
    auto created = m_vx->sessions().create();
    ASSERT_TRUE(created.ok());
    m_session = m_vx->sessions().find(created.value());
    if (!m_session->tableExists(u"UZIVATEL"_s)) {
        ASSERT_TRUE(m_session->createTable(*platform::findTable(u"UZIVATEL"_s)).ok());
    }
    ASSERT_TRUE(m_vx->use(u"UZIVATEL"_s, vx::globals().cAppUziv));
    m_security = std::make_unique<vx::Security>(*m_vx, 500);
    m_security->setApplication(u"tavro"_s);
    vx::Security::setCurrent(m_security.get());
}

void RightsFixture::TearDown()
{
    // The current pointer is cleared before the rights object it points to is destroyed. That
    // object refers to m_vx, so m_vx goes after it.
    vx::Security::setCurrent(nullptr);
    m_security.reset();
    m_vx.reset();
    m_scope.reset();
    vx::globals() = vx::Globals{};
}

std::int64_t RightsFixture::addUser(int number, const QString &name, const QString &rights)
{
    platform::Cursor *users = m_session->cursor(u"UZIVATEL"_s);
    platform::Record row = users->blank();
    row.setInteger(u"jm_cislo"_s, number);
    row.setText(u"jm_uziv"_s, name);
    // The rights go into the field named like the application set in SetUp, tavro.
    row.setText(u"tavro"_s, rights);
    auto inserted = users->insert(row);
    EXPECT_TRUE(inserted.ok());
    // A failed insert marks the test as failed and returns 0.
    return inserted.ok() ? inserted.value() : 0;
}

platform::Record RightsFixture::storedRow(std::int64_t rowid)
{
    // A second session is opened, so the row comes from what is stored and not from the cursor the
    // test works on.
    auto other = platform::DataSession::open(m_session->dataFolder());
    EXPECT_TRUE(other.ok());
    auto users = other.value()->use(u"u"_s, u"UZIVATEL"_s, platform::OpenMode::ReadOnly);
    EXPECT_TRUE(users.ok());
    if (!users || !users.value()->goTo(rowid))
        return {};
    return users.value()->row();
}

void RightsFixture::makeCurrent(std::int64_t rowid)
{
    m_vx->sessions().makeCurrent(1);
    ASSERT_TRUE(m_session->cursor(u"UZIVATEL"_s)->goTo(rowid));
}
