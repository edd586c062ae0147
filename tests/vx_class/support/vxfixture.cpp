// A working folder with a data folder, a service object on it and scripted messages.
#include "vxfixture.h"

#include "common/goods.h"

#include <vx_class/core/errorlog.h>
#include <vx_class/core/globals.h>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

// SetUp calls this for each test, so the registry is handed the same definitions again and again.
void registerTestTables()
{
    platform::SchemaRegistry::add(&testsupport::goodsTable());
    platform::SchemaRegistry::add(&testsupport::warehousesTable());
    platform::SchemaRegistry::add(&testsupport::partnersTable());
}

void VxFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"DATA"_s));
    registerTestTables();
    // The globals outlive a test, so they start from defaults here and are reset once more in
    // TearDown.
    vx::globals() = vx::Globals{};
    vx::globals().workFolder = m_dir.path();
    // A relative name, unlike dataFolder(); fixtures whose tests need the absolute path set it
    // again after this.
    vx::globals().setDataFolder(u"DATA"_s);
    // Installed before the service object and removed after it, so messages raised while that
    // object is built or destroyed are scripted too.
    m_scope = std::make_unique<platform::MessagesScope>(m_messages);
    m_vx = std::make_unique<vx::VxProc>();
    ASSERT_EQ(vx::VxProc::instance(), m_vx.get());
    m_vx->clock = [] { return moment(); };
    // Counts the request instead of ending the test process.
    m_vx->endProgram = [this] { ++m_ended; };
    const QString data = dataFolder();
    const QString work = workFolder();
    // The folders are captured by value, so the opener does not depend on the fixture. DATA starts
    // out empty, hence createContainer.
    m_vx->sessions().setOpener([data, work] {
        platform::SessionOptions options;
        options.createContainer = true;
        options.searchPath = {work};
        return platform::DataSession::open(data, options);
    });
}

void VxFixture::TearDown()
{
    m_vx.reset();
    m_scope.reset();
    vx::globals() = vx::Globals{};
}

QDateTime VxFixture::moment()
{
    return QDateTime(QDate(2026, 12, 26), QTime(8, 5, 3));
}

QString VxFixture::dataFolder() const
{
    return QDir(m_dir.path()).filePath(u"DATA"_s);
}

platform::DataSession &VxFixture::newSession(int *number)
{
    auto created = m_vx->sessions().create();
    EXPECT_TRUE(created.ok()) << (created.ok() ? "" : created.error().text.toStdString());
    if (number)
        *number = created.value();
    return *m_vx->sessions().find(created.value());
}

QByteArray VxFixture::logBytes() const
{
    QFile file(m_vx->log().path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
