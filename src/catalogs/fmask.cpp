/*
 * Describes the warehouse catalog as data for the general two-page form: its tables, captions,
 * list columns and edit boxes, with small functions for the starting values, the test before
 * deleting and the question to the user. The constructor passes this description to the base class
 * and adds only a minimum size.
 */
#include "fmask.h"

#include <platform/record.h>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

TwoPageCatalog::Member definition()
{
    TwoPageCatalog::Member m;
    m.name = u"FMASK"_s;
    m.table = u"ASK"_s;
    m.otherTables = {u"STAV"_s, u"FIRMA"_s, u"NAST"_s};
    m.right = FmAsk::Right;
    m.layout = u"r0ask"_s;
    m.page1Caption = u"Seznam skladů"_s;
    m.page2Caption = u"Nastavení skladu"_s;
    m.columns = {TwoPageCatalog::column(u"id"_s, u"ID"_s, 40, u"id"_s, u"9999"_s, 'N'),
                 TwoPageCatalog::column(u"zkratka"_s, u"Zkratka"_s, 70, u"zkratka"_s),
                 TwoPageCatalog::column(u"nazev"_s, u"Název skladu"_s, 240, u"nazev"_s)};
    m.boxes = {{u"Zkratka:"_s, u"zkratka"_s}, {u"Název skladu:"_s, u"nazev"_s}};
    // Fills the two text fields of a new row, so it appears in the list with a visible text.
    m.placeholder = [](platform::DataSession &, platform::Record &row) {
        row.setText(u"zkratka"_s, u"000"_s);
        row.setText(u"nazev"_s, u"Nová položka"_s);
    };
    // A warehouse that ever received stock keeps a balance row, even at quantity zero.
    m.guard = [](platform::DataSession &session, const platform::Record &row) {
        // The count becomes a yes or no: a single balance row is enough to give the refusal text,
        // and an empty text means no objection.
        const bool used = TwoPageCatalog::scalar(session,
                                                 u"SELECT count(*) FROM STAV WHERE id_ask = ?"_s,
                                                 {qint64(row.integer(u"id"_s))});
        return used ? u"Stav je použit v nadřazené tabulce"_s : QString();
    };
    // The name is trimmed so that padding does not stand before the question mark.
    m.question = [](const platform::Record &row) {
        return u"Vymazat z tabulky sklad "_s + row.text(u"nazev"_s).trimmed() + u" ?"_s;
    };
    return m;
}

} // namespace

FmAsk::FmAsk(vx::FormManager &manager)
    : TwoPageCatalog(manager, definition())
{
    // The size set during the base constructor becomes the smallest one allowed.
    setMinimumSize(size());
}

} // namespace catalogs
