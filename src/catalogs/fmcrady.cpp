/*
 * Describes the number series catalogue to the TwoPageCatalog base: definition() fills one Member
 * with the table, list columns, boxes and callbacks, and the constructor hands it over. The screen
 * adds no behaviour of its own beyond the callbacks, which work on the row or session passed to
 * them and keep no state.
 */
#include "fmcrady.h"

#include <platform/record.h>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

TwoPageCatalog::Member definition()
{
    TwoPageCatalog::Member m;
    m.name = u"FMCRADY"_s;
    m.table = u"CRADY"_s;
    // NAST is listed because the guard below queries it.
    m.otherTables = {u"FIRMA"_s, u"NAST"_s};
    m.right = FmCrady::Right;
    m.layout = u"r0crady"_s;
    m.page1Caption = u"Seznam čís.řad"_s;
    m.page2Caption = u"Nastavení čís.řady"_s;
    m.orderTag = u"id"_s;
    m.columns
        = {TwoPageCatalog::column(u"id"_s, u"ID"_s, 40, u"id"_s, {}, 'N'),
           TwoPageCatalog::column(u"nazev"_s, u"Název číselné řady"_s, 220, u"nazev"_s),
           TwoPageCatalog::column(u"ncislo"_s, u"Násl.číslo"_s, 90, {}, u"9999999999"_s, 'N')};
    using K = TwoPageCatalog::BoxKind;
    m.boxes = {{u"Zkratka:"_s, u"zkratka"_s},
               {u"Název čís. řady:"_s, u"nazev"_s},
               {u"Prefix:"_s, u"prefix"_s, K::Upper},
               {u"Následující číslo dokladu:"_s, u"ncislo"_s, K::Number, u"9999999999"_s},
               {u"Přírůstek:"_s, u"icislo"_s, K::Number, u"9999999999"_s},
               {u"Přístupný pro daň.doklady"_s, u"dandokl"_s, K::Check}};
    m.focusBox = 1;
    m.idBox = false;
    m.newStaysOnList = true;
    m.placeholder = [](platform::DataSession &, platform::Record &row) {
        row.setText(u"nazev"_s, u"Nová čís.řada"_s);
        row.setInteger(u"ncislo"_s, 1);
        row.setInteger(u"icislo"_s, 1);
    };
    // Returns the refusal text, or an empty string when the series may go. One query covers the
    // three NAST columns: with cr_dl = 3, deleting series 3 counts one row and is refused, while
    // series 4 counts none. A new NAST column that refers to a series has to be added to this
    // list.
    m.guard = [](platform::DataSession &session, const platform::Record &row) {
        const bool named = TwoPageCatalog::scalar(
            session,
            u"SELECT count(*) FROM NAST WHERE ? IN (cr_prij, cr_vyd, cr_dl)"_s,
            {qint64(row.integer(u"id"_s))});
        return named ? u"Číselná řada je aktuální, nelze smazat !"_s : QString();
    };
    m.question = [](const platform::Record &row) {
        return u"Vymazat z číselných řad "_s + row.text(u"nazev"_s).trimmed() + u" ?"_s;
    };
    return m;
}

} // namespace

FmCrady::FmCrady(vx::FormManager &manager)
    : TwoPageCatalog(manager, definition())
{
    setMinimumSize(size());
}

} // namespace catalogs
