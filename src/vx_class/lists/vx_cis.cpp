/*
 * Adds deleting and printing to the shared code-list form and completes typed EAN keys. The base
 * form calls keyTyped() before it searches and keyFound() when the key exists. Both added actions
 * work on the form's cursor and bring the grid back to its row afterwards.
 */
#include "vx_cis.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/core/procedures.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/grid/vxgrid.h>

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

vx_cis::vx_cis(QWidget *parent)
    : VxCisForm(u"vx_cis"_s, u"Oprava číselníku"_s, false, parent)
{
    zrus = addButton(u"zrus"_s, u"vymaž"_s, u"Vymazat položku"_s);
    opis = addButton(u"opis"_s, u"opis"_s, u"Opsat číselník"_s);
    // After "oprava", before "konec".
    buttons()->removeWidget(zrus);
    buttons()->removeWidget(opis);
    // Each button goes directly in front of "konec", so inserting "zrus" first and "opis" second
    // gives that order on screen.
    buttons()->insertWidget(buttons()->indexOf(konec), zrus);
    buttons()->insertWidget(buttons()->indexOf(konec), opis);
    connect(zrus, &QPushButton::clicked, this, &vx_cis::zrusRow);
    connect(opis, &QPushButton::clicked, this, &vx_cis::opisList);
}

// The test looks for "EAN" anywhere in the key column's field name, in either letter case; other
// lists get the key back unchanged.
QString vx_cis::keyTyped(const QString &typed)
{
    if (m_columns.empty() || !m_columns.front().field.contains(u"EAN"_s, Qt::CaseInsensitive))
        return typed;
    const QString completed = vx().k_ean13(typed);
    platform::messages().wait(u"Doplněno na kód EAN-13"_s);
    return completed;
}

void vx_cis::keyFound()
{
    vx().oznam(u"Našel jsem."_s);
}

void vx_cis::place(const QRect &screen)
{
    move(screen.center().x() - width() / 2, screen.top());
}

void vx_cis::zrusRow()
{
    if (!m_cursor || m_cursor->eof()) {
        vx::oznam(u"Není co mazat !"_s);
    } else if (vx().jistota(u"Vymazat aktuální položku ?"_s, false)) {
        if (auto removed = m_cursor->removeCurrent(); !removed)
            vx().oznam(u"Položku se nepodařilo vymazat: "_s + removed.error().text);
        // Runs after a failed deletion too, so the grid shows what the table really holds.
        grid1->requery();
        grid1->followCursor();
    }
    grid1->setFocus();
}

void vx_cis::opisList()
{
    if (!m_cursor)
        return;
    platform::DataSession &session = m_cursor->session();
    // The print routine may select another table or move the pointer, so both are noted before it
    // runs and put back after it.
    const QString noted = session.currentAlias();
    const std::int64_t rowid = m_cursor->recno();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    showMinimized();
    session.select(m_cursor->alias());
    if (ctisk)
        ctisk();
    // The table selected earlier may have been closed meanwhile, so it is selected again only
    // while still open.
    if (!noted.isEmpty() && session.isOpen(noted))
        session.select(noted);
    if (rowid > 0)
        m_cursor->goTo(rowid);
    showNormal();
    grid1->followCursor();
    grid1->setFocus();
}

} // namespace vx
