// A data folder with the whole container, a main window with the manager and the registry.
#include "dokladyfixture.h"

#include <model/period.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/currency.h>
#include <platform/cursor.h>
#include <shell/listgrid.h>

#include <QAbstractItemModel>
#include <QMdiArea>
#include <QTest>

using namespace Qt::StringLiterals;

namespace doctest {

void DokladyFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.path();
    model::registerSchema();
    platform::SessionOptions options;
    options.createContainer = true;
    auto session = platform::DataSession::open(m_folder, options);
    ASSERT_TRUE(session.ok()) << session.error().text.toStdString();
    m_admin = std::move(session).value();
    // Tables come before the starting rows, and those before setSettings(), whose UPDATE adds no
    // row of its own and needs one in NAST.
    for (const platform::TableDef *table : model::containerTables())
        ASSERT_TRUE(m_admin->createTable(*table).ok()) << table->name.toStdString();
    ASSERT_TRUE(model::VymazData::writeStartingRows(*m_admin).ok());
    exec(u"INSERT INTO ASK (id, zkratka, nazev) VALUES (1, 'H', 'Hlavní sklad'), "
         "(2, 'D', 'Sklad s dlouhým jménem přes dvacet')"_s);
    exec(u"INSERT INTO STR (id, stred, zkratka, nazev) VALUES (1, 10, 'V', 'Výroba')"_s);
    exec(
        u"INSERT INTO AFM (id, kod, nazev1) VALUES (5, 5, 'Dodavatel s opravdu velmi dlouhým názvem firmy')"_s);
    setSettings(201011);

    // Installed before the window and removed after it in TearDown(), so messages raised while the
    // window is built or destroyed reach m_messages too.
    m_scope = std::make_unique<platform::MessagesScope>(m_messages);
    m_main = std::make_unique<shell::MainWindow>();
    shell::FrmAdmin::Hooks hooks;
    hooks.userNumber = [] { return 0; };
    // Evaluated at each call, so a test can change m_right or m_deniedRight after SetUp(). The
    // list's own right is decided first and ignores m_deniedRight.
    hooks.right
        = [this](int number) {
              if (number == documents::FmDoklady::Right)
                  return m_right;
              return number == m_deniedRight ? 1 : 2;
          };
    m_manager = new shell::FrmAdmin(*m_main, *m_main->mdiArea(), m_folder, hooks);
    m_registry = std::make_unique<shell::FrmReg>(*m_manager);
    documents::FmDoklady::registerIn(*m_registry);
    m_main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
}

// Releases in reverse order of construction, since the registry was built on the manager and the
// manager on the window. GoogleTest calls this after a failed SetUp() as well; resetting an empty
// pointer does nothing.
void DokladyFixture::TearDown()
{
    m_registry.reset();
    m_main.reset();
    m_scope.reset();
    m_admin.reset();
}

void DokladyFixture::setSettings(int obdobi, int pocdesNak)
{
    exec(u"UPDATE NAST SET obdobi = ?, pocdes_nak = ?"_s, {obdobi, pocdesNak});
}

qint64 DokladyFixture::addDocument(const Header &header)
{
    auto cursor = m_admin->use(u"POHYB"_s, u"POHYB"_s, platform::OpenMode::Shared);
    EXPECT_TRUE(cursor);
    if (!cursor)
        return 0;
    platform::Record row = (*cursor)->blank();
    row.setInteger(u"druh"_s, header.druh);
    // Kinds below 10 get 1, the rest 2: druh 5 gives 1, druh 13 gives 2.
    row.setInteger(u"smer"_s, header.druh < 10 ? 1 : 2);
    // A given period wins over the date, which lets a test store a document dated outside its
    // period.
    row.setInteger(u"obdobi"_s, header.obdobi ? header.obdobi : model::obdobi(header.datum));
    row.setInteger(u"cislo"_s, header.cislo);
    row.setDate(u"datum"_s, header.datum);
    row.setInteger(u"id_ask"_s, header.idAsk);
    row.setInteger(u"id_askp"_s, header.idAskp);
    row.setInteger(u"id_str"_s, header.idStr);
    row.setInteger(u"id_afm"_s, header.idAfm);
    row.setCurrency(u"castka"_s,
                    platform::Currency::parse(QString::fromUtf8(header.castka)).value());
    auto id = (*cursor)->insert(row);
    EXPECT_TRUE(id);
    m_admin->close(u"POHYB"_s);
    return id ? id.value() : 0;
}

// A failure marks the test as failed but returns from here alone; the caller goes on.
void DokladyFixture::exec(const QString &sql, const QVariantList &values)
{
    auto done = m_admin->exec(sql, values);
    ASSERT_TRUE(done.ok()) << sql.toStdString() << ": " << done.error().text.toStdString();
}

void DokladyFixture::registerDocumentForms()
{
    for (const QString &name : {u"FMDOKLAD"_s, u"FMDOKLAD_O"_s})
        m_registry->registerScreen(name, [name](vx::FormManager &manager) {
            auto *screen = new OpenedScreen(manager);
            screen->setObjectName(name);
            return screen;
        });
}

documents::FmDoklady *DokladyFixture::openList()
{
    return qobject_cast<documents::FmDoklady *>(m_registry->open(u"FMDOKLADY"_s));
}

QList<qint64> DokladyFixture::shownNumbers(documents::FmDoklady &list)
{
    QAbstractItemModel *model = list.grid()->model();
    // The model can load its rows in portions. Without this loop rowCount() would count just the
    // loaded ones and the tail of a long list would be missing.
    while (model->canFetchMore({}))
        model->fetchMore({});
    QList<qint64> numbers;
    // Text that is not a number comes out as 0.
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->index(row, 3).data().toString().trimmed().toLongLong();
    return numbers;
}

} // namespace doctest
