// A stock folder with a few items, balances and partners, and a window holding a block and one
// control after it: the ground of the item and partner block tests.
#include "blockfixture.h"

#include <platform/cursor.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace blocktest {

// Fills the database of m_db with rows chosen so that near misses show: codes 1001 and 10035 share
// a prefix, and the names hold quotes, a percent sign and an underscore, which have a meaning of
// their own in SQL text or in LIKE patterns.
void BlockFixture::SetUp()
{
    // Both global objects are copied before the first change, because TearDown assigns the copies
    // back. A copy taken after the mask is set would carry this mask into the next test.
    m_savedGlobals = vx::globals();
    m_savedShell = shell::shellGlobals();
    shell::shellGlobals().ckod_imask = u"9999"_s;
    m_db.exec(u"UPDATE NAST SET ckod_len = 4, ckod_num = 1, pocdes = 2, pocdes_nak = 3"_s);
    // Sort keys order differently from codes, so that the lookup's order shows.
    m_db.exec(u"INSERT INTO CENIK (id, kod, klic, nazev, nazev2, jm, nesklad, vyrazeno, nakup, eu) "
              u"VALUES (1, '1001', 'B', 'Šroub M6', 'pozink', 'ks', 0, 0, 20000, 30000),"
              u" (2, '1002', 'A', 'Šroubek M4', 'nerez', 'kg', 0, 0, 15000, 25000),"
              u" (3, '1003', 'C', 'Matice ''M6''', '\"X\" pozink', 'ks', 0, 1, 10000, 20000),"
              u" (4, '2001', 'D', 'Čep', 'ocel', 'ks', 1, 0, 50000, 60000),"
              u" (5, '1010', 'E', 'Podložka 50%', 'a_b', 'ks', 0, 0, 1000, 2000),"
              u" (6, '3000', 'F', 'O''Brien šroub', '', 'ks', 0, 0, 0, 0),"
              u" (7, '10035', 'G', 'Hřebík', 'dlouhý', 'ks', 0, 0, 0, 0)"_s);
    // Item 2 has a balance row with zero quantity, while items 4, 6 and 7 have no row, so a test
    // can tell the two apart.
    m_db.exec(u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES"
              u" (1, 1, 100000, 250000), (1, 2, 0, 0), (1, 3, 50000, 50000),"
              u" (2, 5, 40000, 100000)"_s);
    // Partners 11 and 13 share one ico, and 12 agrees with them only in the first four digits.
    // Code 50 comes first as a number but last as text.
    m_db.exec(u"INSERT INTO AFM (id, kod, nazev1, nazev2, ulice, mesto, psc, ico, vyrazeno) VALUES"
              u" (11, 100, 'Železářství Novák', 's.r.o.', 'Dlouhá 5', 'Brno', '60200', '12345678', 0),"
              u" (12, 200, 'O''Neil \"Trade\"', '', 'Krátká 1', 'Praha', '11000', '12349999', 0),"
              u" (13, 300, 'Žába', '', '', 'Brno', '', '12345678', 1),"
              u" (14, 50, 'Novák a syn', '', '', 'Ostrava', '', '', 0)"_s);
}

void BlockFixture::TearDown()
{
    // The window goes first and takes the block with it, while the globals still hold the values
    // the block worked with.
    m_window.reset();
    shell::shellGlobals() = m_savedShell;
    vx::globals() = m_savedGlobals;
}

void BlockFixture::place(QWidget *block)
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    // The window becomes the parent and so deletes the block; the caller must hand over a heap
    // object and not delete it.
    block->setParent(m_window.get());
    layout->addWidget(block);
    m_next = new QLineEdit(m_window.get());
    m_next->setObjectName(u"mnozst"_s);
    layout->addWidget(m_next);
    m_window->show();
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
}

std::vector<qint64> BlockFixture::ids(platform::Cursor &cursor)
{
    std::vector<qint64> found;
    for (bool on = cursor.first(); on; on = cursor.next())
        found.push_back(cursor.row().integer(u"id"_s));
    cursor.first();
    return found;
}

} // namespace blocktest
