#include "fmzak.h"

#include <platform/record.h>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

TwoPageCatalog::Member definition()
{
    TwoPageCatalog::Member m;
    m.name = u"FMZAK"_s;
    m.table = u"UZAKAZ"_s;
    m.otherTables = {u"FIRMA"_s};
    m.right = FmZak::Right;
    m.layout = u"r0zak"_s;
    m.page1Caption = u"Seznam zakázek"_s;
    m.page2Caption = u"Nastavení zakázky"_s;
    m.columns = {TwoPageCatalog::column(u"id"_s, u"ID"_s, 40, u"id"_s, {}, 'N'),
                 TwoPageCatalog::column(u"zkratka"_s, u"Zkratka"_s, 90, u"zkratka"_s),
                 TwoPageCatalog::column(u"nazev"_s, u"Název zakázky"_s, 240, u"nazev"_s)};
    using K = TwoPageCatalog::BoxKind;
    m.boxes = {{u"Označení zakázky:"_s, u"zkratka"_s, K::Upper},
               {u"Název zakázky:"_s, u"nazev"_s},
               {u"Uzavřená"_s, u"uzav"_s, K::Check}};
    m.inPlace = {u"zkratka"_s, u"nazev"_s};
    m.placeholder = [](platform::DataSession &, platform::Record &row) {
        row.setText(u"zkratka"_s, u"XXX"_s);
        row.setText(u"nazev"_s, u"Nová položka"_s);
    };
    m.question = [](const platform::Record &row) {
        return u"Vymazat z tabulky zakázku "_s + row.text(u"zkratka"_s).trimmed() + u" ?"_s;
    };
    return m;
}

} // namespace

FmZak::FmZak(vx::FormManager &manager)
    : TwoPageCatalog(manager, definition())
{
    setMinimumSize(size());
}

} // namespace catalogs
