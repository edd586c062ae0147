/*
 * Builds a fresh container in a temporary folder, adds the starting rows and puts a main window, a
 * form manager and the settings screens on top. The SQL helpers go straight to the session, past
 * the screens, to prepare rows and to check what was stored. The print helper loads a layout,
 * paginates it and renders it as text.
 */
#include "settingsfixture.h"

#include <catalogs/settingsscreens.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/query.h>
#include <platform/reportlibrary.h>
#include <platform/reportpaginator.h>
#include <platform/reporttextwriter.h>

#include <QTest>

using namespace Qt::StringLiterals;

namespace settingstest {

void SettingsFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.path();
    model::registerSchema();
    platform::SessionOptions options;
    options.createContainer = true;
    auto session = platform::DataSession::open(m_folder, options);
    ASSERT_TRUE(session.ok()) << session.error().text.toStdString();
    m_admin = std::move(session).value();
    for (const platform::TableDef *table : model::containerTables())
        ASSERT_TRUE(m_admin->createTable(*table).ok()) << table->name.toStdString();
    ASSERT_TRUE(model::VymazData::writeStartingRows(*m_admin).ok());

    m_scope = std::make_unique<platform::MessagesScope>(m_messages);
    m_main = std::make_unique<shell::MainWindow>();
    shell::FrmAdmin::Hooks hooks;
    hooks.userNumber = [this] { return m_user; };
    // A right missing from the map has level 2; tests set 3 for read-only and 1 for forbidden.
    hooks.right = [this](int number) { return m_rights.value(number, 2); };
    m_manager = new shell::FrmAdmin(*m_main, *m_main->mdiArea(), m_folder, hooks);
    m_registry = std::make_unique<shell::FrmReg>(*m_manager);
    catalogs::registerSettingsScreens(*m_registry);
    m_main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
}

void SettingsFixture::TearDown()
{
    // Released in the reverse of the set-up order, so nothing here outlives what was set up before
    // it.
    m_registry.reset();
    m_main.reset();
    m_scope.reset();
    m_admin.reset();
}

void SettingsFixture::exec(const QString &sql, const QVariantList &values)
{
    auto done = m_admin->exec(sql, values);
    ASSERT_TRUE(done.ok()) << sql.toStdString() << ": " << done.error().text.toStdString();
}

QVariant SettingsFixture::value(const QString &sql, const QVariantList &values)
{
    platform::Query query = m_admin->query(sql);
    QVariant result;
    // A query that fails returns an invalid QVariant without failing the test, so the caller's
    // comparison has to notice it.
    if (query.exec(values)) {
        if (auto row = query.next(); row && row.value())
            result = query.value(0);
        query.finish();
    }
    return result;
}

QString SettingsFixture::printedText(const QString &layout, const platform::ReportData &data)
{
    const platform::ReportLibrary library({QStringLiteral(TAVRO_SOURCE_DIR) + u"/layouts"_s});
    auto parsed = library.load(layout);
    // Errors come back as text with the failed step in front, so a caller's check on the content
    // shows the cause.
    if (!parsed)
        return u"layout: "_s + parsed.error().text;
    auto doc = platform::ReportPaginator::paginate(parsed.value(), data);
    if (!doc)
        return u"pages: "_s + doc.error().text;
    auto text = platform::ReportTextWriter::render(doc.value());
    return text ? text.value() : u"text: "_s + text.error().text;
}

} // namespace settingstest
