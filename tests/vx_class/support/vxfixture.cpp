// A working folder with a data folder, a service object on it and scripted messages.
#include "vxfixture.h"

#include <vx_class/errorlog.h>
#include <vx_class/globals.h>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

void registerTestTables()
{
    static const platform::TableDef nast{u"NAST"_s,
                                         {{u"id"_s, 'I', 0, 0}, {u"obdobi"_s, 'N', 6, 0}},
                                         {},
                                         true,
                                         false,
                                         u"Nastavení"_s};
    static const platform::TableDef cenik{
        u"CENIK"_s, {{u"id"_s, 'I', 0, 0}, {u"kod"_s, 'C', 15, 0}}, {}, true, false, u"Ceník"_s};
    static const platform::TableDef afm{
        u"AFM"_s, {{u"id"_s, 'I', 0, 0}, {u"nazev"_s, 'C', 30, 0}}, {}, true, false, u"Partneři"_s};
    platform::SchemaRegistry::add(&nast);
    platform::SchemaRegistry::add(&cenik);
    platform::SchemaRegistry::add(&afm);
}

void VxFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"DATA"_s));
    registerTestTables();
    vx::globals() = vx::Globals{};
    vx::globals().workFolder = m_dir.path();
    vx::globals().setDataFolder(u"DATA"_s);
    m_scope = std::make_unique<platform::MessagesScope>(m_messages);
    m_vx = std::make_unique<vx::VxProc>();
    ASSERT_EQ(vx::VxProc::instance(), m_vx.get());
    m_vx->clock = [] { return moment(); };
    m_vx->endProgram = [this] { ++m_ended; };
    const QString data = dataFolder();
    const QString work = workFolder();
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
