/*
 * Shows a goods table from a temporary folder in a list grid, and lets tests work the grid through
 * its header. SetUp opens one session and one shared cursor, m_cursor, which the row helpers, the
 * grid and shownCodes all use. A test adds its rows first, then calls openGrid, clicks headers and
 * compares the shown codes. The global settings are saved before they are changed and put back
 * once the form and the session are gone.
 */
#include "gridfixture.h"

#include "common/goods.h"

#include <shell/listgridmodel.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace gridtest {

std::vector<shell::ListGrid::Column> goodsColumns()
{
    std::vector<shell::ListGrid::Column> columns(9);
    // The three arrays run in parallel: entry i of each describes column i, so a new column needs
    // an entry in all of them and a larger vector size. Columns 2 and 3 share both field and tag.
    const char *fields[]
        = {"kod", "nazev", "druh", "druh", "cena", "mnozstvi", "datum", "aktivni", "cas"};
    const char *captions[] = {"Kód položky",
                              "Název",
                              "Druh",
                              "Druh 2",
                              "Cena/JM",
                              "Množství",
                              "Datum",
                              "Aktivní",
                              "Změna"};
    const char *tags[] = {"KOD", "NAZEV", "DRUH", "DRUH", "", "", "", "", ""};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        columns[i].field = QString::fromUtf8(fields[i]);
        columns[i].caption = QString::fromUtf8(captions[i]);
        columns[i].tag = QString::fromUtf8(tags[i]);
        // The widths run from 60 to 68, so no two columns are alike and a width given to the wrong
        // column shows.
        columns[i].width = 60 + int(i);
    }
    return columns;
}

void GridFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // Cursors take their tags from the registered definition.
    platform::SchemaRegistry::add(&testsupport::goodsTable());
    m_savedGlobals = vx::globals();
    vx::globals().setDataFolder(m_dir.path());
    vx::globals().uz_cislo = 1;
    platform::SessionOptions options;
    options.createContainer = true;
    auto session = platform::DataSession::open(m_dir.path(), options);
    ASSERT_TRUE(session.ok()) << session.error().text.toStdString();
    m_session = std::move(session).value();
    ASSERT_TRUE(m_session->createTable(testsupport::goodsTable()).ok());
    auto cursor = m_session->use(u"ZBOZI"_s, u"ZBOZI"_s, platform::OpenMode::Shared);
    ASSERT_TRUE(cursor.ok());
    m_cursor = *cursor;
    m_scope = std::make_unique<platform::MessagesScope>(m_messages);
}

void GridFixture::TearDown()
{
    // The form goes before the session and the globals, because the grid saves its layout when it
    // is deleted and still needs both.
    m_form.reset();
    m_grid = nullptr;
    m_scope.reset();
    m_session.reset();
    vx::globals() = m_savedGlobals;
}

std::int64_t GridFixture::addRow(const QString &kod, const QString &nazev, int druh)
{
    return testsupport::addGoods(*m_cursor, kod, nazev, druh);
}

void GridFixture::addRows(int count)
{
    // With a count of 3 the codes are 000001 to 000003, and the names, from 4 - i, are N000003
    // down to N000001. The recursion yields 1 before it tests the limit, so count must be at least
    // 1.
    auto done = m_session->exec(
        u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO ZBOZI (kod, nazev, druh, cena, mnozstvi) "
        "SELECT printf('%06d', i), printf('N%06d', ? - i), i % 7, i * 100, i * 10 FROM n"_s,
        {count, count + 1});
    ASSERT_TRUE(done.ok()) << done.error().text.toStdString();
    // The rows were inserted by a statement and not through the cursor, so it is placed on the
    // first row afterwards.
    m_cursor->first();
}

shell::ListGrid *GridFixture::openGrid(std::vector<shell::ListGrid::Column> columns)
{
    m_form = std::make_unique<QWidget>();
    m_form->setObjectName(u"FMTEST"_s);
    // The title holds <, > and &, which must be escaped wherever it is written into HTML or XML.
    m_form->setWindowTitle(u"Ceník <zkušební> & spol."_s);
    m_form->resize(600, 400);
    m_grid = new shell::ListGrid(m_form.get());
    m_grid->setObjectName(u"Vx_grid1"_s);
    m_grid->setGeometry(10, 10, 560, 360);
    m_cursor->first();
    m_grid->setSource(*m_session, *m_cursor, std::move(columns));
    m_form->show();
    QApplication::processEvents();
    return m_grid;
}

void GridFixture::closeGrid()
{
    m_form.reset();
    m_grid = nullptr;
}

void GridFixture::clickHeader(int column)
{
    QHeaderView *header = m_grid->horizontalHeader();
    // The point is the middle of the section, away from the edges where a press would start a
    // resize. The column is a logical index, so it names the same column after the sections are
    // moved.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

QStringList GridFixture::shownCodes() const
{
    QStringList codes;
    const int kod = m_cursor->fieldIndex(u"kod"_s);
    for (int row = 0; row < m_grid->model()->rowCount(); ++row)
        codes << m_grid->listModel()->record(row).text(kod);
    return codes;
}

} // namespace gridtest
