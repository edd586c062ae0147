/*
 * Builds a running main window over a temporary data folder for the stock tests. SetUp() prepares
 * the folder, opens the session m_admin on it and then creates the window, manager and registry;
 * the insert helpers and open() need that to have succeeded. Rows go in by SQL through m_admin,
 * past the screens, so a test can change the data behind an open form. Requests for FMDOKLAD end
 * in a recording screen, which appends them to m_opened and refuses to open.
 */
#include "stockfixture.h"

#include <documents/documentscreens.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <vx_class/core/frameworktables.h>
#include <vx_class/forms/frmchild.h>

#include <QTest>

using namespace Qt::StringLiterals;

namespace documentstest {

namespace {

// Stands for the document form: records what it was asked to open and refuses to open.
class RecordingScreen : public vx::FrmChild
{
public:
    // The list belongs to the fixture, so the record remains after the refused screen is gone.
    RecordingScreen(vx::FormManager &manager, QList<Opened> &opened)
        : vx::FrmChild(manager)
        , m_opened(opened)
    {}
    bool init(const vx::FormArgs &args) override
    {
        m_opened.append({u"FMDOKLAD"_s, args.caption, args.id, args.par1});
        return false;
    }

private:
    QList<Opened> &m_opened;
};

} // namespace

void StockFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.path();
    model::registerSchema();
    vx::FrameworkTables::registerAll();
    const auto prepared = model::VymazData::prepareFolder(m_folder);
    ASSERT_TRUE(prepared.ok()) << prepared.error().text.toStdString();
    auto session = platform::DataSession::open(m_folder);
    ASSERT_TRUE(session.ok());
    m_admin = std::move(session).value();

    m_scope = std::make_unique<platform::MessagesScope>(m_messages);
    m_main = std::make_unique<shell::MainWindow>();
    shell::FrmAdmin::Hooks hooks;
    hooks.userNumber = [] { return 1; };
    // Evaluated at each call; a right not in m_rights counts as level 2, so a test enters just the
    // exceptions.
    hooks.right = [this](int number) { return m_rights.value(number, 2); };
    m_manager = new shell::FrmAdmin(*m_main, *m_main->mdiArea(), m_folder, hooks);
    m_registry = std::make_unique<shell::FrmReg>(*m_manager);
    documents::registerDocumentScreens(*m_registry);
    m_registry->registerScreen(u"FMDOKLAD"_s, [this](vx::FormManager &manager) {
        return new RecordingScreen(manager, m_opened);
    });
    m_main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
}

void StockFixture::TearDown()
{
    // The registry was built on the manager, so it goes before the window that the manager serves.
    m_registry.reset();
    m_main.reset();
    m_scope.reset();
    m_admin.reset();
}

void StockFixture::exec(const QString &sql, const QVariantList &values)
{
    const auto done = m_admin->exec(sql, values);
    ASSERT_TRUE(done.ok()) << done.error().text.toStdString() << " in " << sql.toStdString();
}

void StockFixture::addWarehouse(qint64 id, const QString &zkratka, const QString &nazev)
{
    exec(u"INSERT INTO ASK (id, zkratka, nazev) VALUES (?, ?, ?)"_s, {id, zkratka, nazev});
}

// Without klic the code doubles as the key, so such items are listed in the order of their codes.
void StockFixture::addItem(qint64 id, const QString &kod, const QString &nazev, const QString &klic)
{
    exec(u"INSERT INTO CENIK (id, kod, klic, nazev, jm) VALUES (?, ?, ?, ?, 'ks')"_s,
         {id, kod, klic.isEmpty() ? kod : klic, nazev});
}

void StockFixture::addBalance(qint64 idAsk, qint64 idCenik, qint64 mnozst, qint64 castka)
{
    exec(u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES (?, ?, ?, ?)"_s,
         {idAsk, idCenik, mnozst, castka});
}

// Takes the greatest id, which is the row just inserted as long as ids grow and nothing else
// writes in between. An empty table gives NULL, read as 0.
qint64 StockFixture::lastId(const QString &table)
{
    platform::Query last = m_admin->query(u"SELECT max(id) FROM "_s + table);
    EXPECT_TRUE(last.exec().ok());
    (void)last.next();
    const qint64 id = last.value(0).toLongLong();
    last.finish();
    return id;
}

// smer follows from druh (5 gives 1, 13 gives 2), but obdobi is stored as given and isn't compared
// with datum.
qint64 StockFixture::addDocument(
    int druh, qint64 idAsk, qint64 cislo, const QString &datum, int obdobi, qint64 idAskp)
{
    exec(u"INSERT INTO POHYB (druh, id_ask, cislo, datum, obdobi, smer, id_askp) "
         "VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
         {druh, idAsk, cislo, datum, obdobi, druh < 10 ? 1 : 2, idAskp});
    return lastId(u"POHYB"_s);
}

qint64 StockFixture::addLine(
    qint64 idPohyb, qint64 idCenik, qint64 pmnozst, qint64 pcastka, qint64 mnozst, qint64 castka)
{
    exec(u"INSERT INTO POHYBP (id_pohyb, id_cenik, pmnozst, pcastka, mnozst, castka) "
         "VALUES (?, ?, ?, ?, ?, ?)"_s,
         {idPohyb, idCenik, pmnozst, pcastka, mnozst, castka});
    return lastId(u"POHYBP"_s);
}

vx::FrmParent *StockFixture::open(const QString &name, const QVariant &caption, qint64 id, int par1)
{
    return m_registry->open(name, caption, id, par1);
}

} // namespace documentstest
