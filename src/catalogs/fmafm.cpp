/*
 * Shows the partners in a list and creates new ones with a number that nobody holds yet. usefiles
 * opens the tables that the grid and the creation of partners read. A new partner's number comes
 * from a search that starts at the counter in the NAST row; the blank row gets that number, is
 * stored, and is opened in the editor FMAFM1.
 */
#include "fmafm.h"

#include "codecheck.h"

#include <platform/cursor.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <shell/listgrid.h>
#include <vx_class/core/globals.h>

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

const QString Alias = u"AFM"_s;
constexpr int Ask = platform::Box::YesNo + platform::Box::Question; // 36

} // namespace

FmAfm::FmAfm(vx::FormManager &manager, shell::FrmReg &registry)
    : CatalogList(manager, registry, Right, u"FMAFM"_s, u"Opis, export adresáře"_s, u"T0AFM"_s)
{
    setWindowTitle(u"Adresář partnerů"_s);
    resize(700, 420);
    setMinimumSize(700, 420);
    m_bar->addStretch();
}

platform::Cursor *FmAfm::list() const
{
    return session().cursor(Alias);
}

bool FmAfm::usefiles()
{
    if (!openTables(
            *this, {{u"FIRMA", u"FIRMA"}, {u"AFM", u"AFM"}, {u"AFM1", u"AFM"}, {u"NAST", u"NAST"}}))
        return false;
    list()->first();
    return true;
}

void FmAfm::nastav_grid()
{
    using Column = shell::ListGrid::Column;
    std::vector<Column> columns{
        Column::choosing(u"kod"_s, u"Kód položky"_s, 85, u"kod"_s),
        Column::choosing(u"nazev1"_s, u"Název 1"_s, 200, u"nazev1"_s),
        Column::choosing(u"nazev2"_s, u"Název 2"_s, 150),
        Column::choosing(u"mesto"_s, u"Město"_s, 130, u"mesto"_s),
        Column::choosing(u"ico"_s, u"IČO"_s, 75),
    };
    // The code column differs from the plain columns and is adjusted by position, so it must stay
    // first, and this must happen before the vector is moved into the grid.
    columns[0].fieldtype = 'N';
    columns[0].mask = u"9999999999"_s;
    columns[0].alignment = Qt::AlignRight | Qt::AlignVCenter;
    grid->setSource(session(), *list(), std::move(columns));
}

void FmAfm::vyber()
{
    // An empty list stands at its end, so there is no row whose code and id could be passed on.
    platform::Cursor *rows = list();
    if (!rows || rows->eof())
        return;
    m_registry.open(
        u"FMAFM1"_s, qint64(rows->row().integer(u"kod"_s)), rows->row().integer(u"id"_s));
}

qint64 FmAfm::nextCode(platform::DataSession &session, qint64 nextAfm)
{
    qint64 n = nextAfm;
    // Without a counter the search starts at the code of the partner with the lowest id. If that
    // is 500 and 501 is stored too, both are found taken and 502 is returned.
    if (n == 0) {
        platform::Query first = session.query(u"SELECT kod FROM AFM ORDER BY id LIMIT 1"_s);
        n = 1;
        if (first.exec().ok()) {
            auto row = first.next();
            if (row.ok() && row.value())
                n = first.value(0).toLongLong();
        }
        first.finish();
    }
    // At most one pass over the codes: a directory full of them still ends.
    for (qint64 tries = 0; tries < CodeLimit; ++tries) {
        // The limit itself is not handed out: after 9999999998 comes 9999999999, which turns into
        // 1 here.
        if (n >= CodeLimit || n < 1)
            n = 1;
        // The new partner has no row yet, so 0 is passed where an editor passes its own id.
        if (!CodeCheck::taken(session, Alias, n, 0))
            return n;
        ++n;
    }
    return n;
}

void FmAfm::nova()
{
    if (platform::messages().box(
            u"Založit novou položku do adresáře ?"_s, Ask, vx::globals().msgcap)
        != platform::Answer::Yes)
        return;
    platform::Cursor *nast = session().cursor(u"NAST"_s);
    if (!nast || !nast->first())
        return;
    const qint64 nextAfm = nast->row().integer(u"next_afm"_s);
    const qint64 code = nextCode(session(), nextAfm);
    // A counter of 0 stays 0, which keeps the search starting from the first partner. Otherwise
    // the code just given is stored, not the one after it; the next search finds it taken and
    // steps on.
    if (nextAfm != 0) {
        platform::Record settings = nast->row();
        settings.setInteger(u"next_afm"_s, code);
        (void)nast->update(settings);
    }
    platform::Record row = list()->blank();
    row.setInteger(u"kod"_s, code);
    insertAndEdit(row, u"FMAFM1"_s, code);
}

} // namespace catalogs
