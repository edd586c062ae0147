/*
 * Shows the price list sorted by a key derived from each item's code and creates new items from
 * the defaults in the NAST row. usefiles has to run before the grid is set up: it brings the keys
 * up to date, reads the sort mode and puts the list in key order. The current row is the starting
 * point for the item editor and the stock card, which are opened by name through the registry.
 */
#include "fmcenik.h"

#include <model/itemkey.h>
#include <platform/cursor.h>
#include <platform/messages.h>
#include <shell/listgrid.h>
#include <vx_class/core/globals.h>

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace catalogs {

FmCenik::FmCenik(vx::FormManager &manager, shell::FrmReg &registry)
    : CatalogList(manager, registry, Right, u"FMCENIK"_s, u"Opis, export ceníku"_s, u"T0CENIK"_s)
{
    setWindowTitle(u"Ceník položek"_s);
    resize(640, 420);
    setMinimumSize(640, 420);
    cmdKarta = documents::FMSTAV::barButton(this, u" karta"_s, u"cmdKarta"_s, u"Skladová karta"_s);
    m_bar->addWidget(cmdKarta);
    m_bar->addStretch();
    connect(cmdKarta, &QPushButton::clicked, this, &FmCenik::karta);
}

platform::Cursor *FmCenik::list() const
{
    return session().cursor(u"CENIK"_s);
}

bool FmCenik::usefiles()
{
    if (!openTables(
            *this,
            {{u"FIRMA", u"FIRMA"}, {u"CENIK", u"CENIK"}, {u"NAST", u"NAST"}, {u"STAV", u"STAV"}}))
        return false;
    // The keys must be right before the list is put in their order below. If they cannot be
    // rebuilt, the error is shown and the form does not open its list.
    if (auto rebuilt = model::ItemKey::rebuild(session()); !rebuilt) {
        platform::messages().box(rebuilt.error().text, platform::Box::Stop, vx::globals().msgcap);
        uklid();
        return false;
    }
    // nastav_grid chooses the look of the code column from this value; without a settings row the
    // default 1 stays.
    if (platform::Cursor *nast = session().cursor(u"NAST"_s); nast && nast->first())
        m_ckodTrid = int(nast->row().integer(u"ckod_trid"_s));
    (void)list()->setOrder(u"klic"_s);
    list()->first();
    return true;
}

void FmCenik::nastav_grid()
{
    using Column = shell::ListGrid::Column;
    // The code column shows kod but sorts by klic, so the order on screen is that of the derived
    // key.
    std::vector<Column> columns{
        Column::choosing(u"kod"_s, u"Kód položky"_s, 80, u"klic"_s),
        Column::choosing(u"nazev"_s, u"Název položky"_s, 230, u"nazev"_s),
        Column::choosing(u"nazev2"_s, u"Doplněk názvu"_s, 200),
        Column::choosing(u"jm"_s, u"JM"_s, 40),
    };
    // In mode 2 the codes are right-aligned, and the blanks around them are cut so that codes of
    // different lengths end at the same edge.
    if (m_ckodTrid == 2) {
        columns[0].text = [](const platform::Record &row) { return row.text(u"kod"_s).trimmed(); };
        columns[0].alignment = Qt::AlignRight | Qt::AlignVCenter;
    } else {
        columns[0].alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    grid->setSource(session(), *list(), std::move(columns));
}

void FmCenik::vyber()
{
    platform::Cursor *rows = list();
    if (!rows || rows->eof())
        return;
    m_registry.open(
        u"FMCENIK1"_s, rows->row().text(u"kod"_s).trimmed(), rows->row().integer(u"id"_s));
}

void FmCenik::nova()
{
    if (platform::messages().box(u"Založit novou položku do ceníku ?"_s,
                                 platform::Box::YesNo + platform::Box::Question,
                                 vx::globals().msgcap)
        != platform::Answer::Yes)
        return;
    platform::Cursor *nast = session().cursor(u"NAST"_s);
    // A new item takes its code, VAT rate, unit and account group from this row, so nothing is
    // created without it.
    if (!nast || !nast->first())
        return;
    const platform::Record &settings = nast->row();
    platform::Record row = list()->blank();
    // Eight characters is also the most the editor accepts for a code. This one may already be in
    // use; the editor looks for a free one when it opens the new item.
    row.setText(u"kod"_s, settings.text(u"next_cen"_s).left(8));
    row.setText(u"nazev"_s, u"Nová položka"_s);
    row.setInteger(u"saz_dph"_s, settings.integer(u"c_saz_dph"_s));
    row.setText(u"jm"_s, settings.text(u"c_jm"_s));
    row.setInteger(u"id_ucto"_s, settings.integer(u"c_id_ucto"_s));
    insertAndEdit(row, u"FMCENIK1"_s, u"Nová položka"_s);
}

void FmCenik::karta()
{
    platform::Cursor *rows = list();
    // The card needs the id of a current row, so an empty list opens nothing.
    if (!rows || rows->eof())
        return;
    m_registry.open(
        u"FMKARTA"_s, rows->row().text(u"kod"_s).trimmed(), rows->row().integer(u"id"_s), 0);
}

} // namespace catalogs
