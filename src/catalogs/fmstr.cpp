#include "fmstr.h"

#include <platform/record.h>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

TwoPageCatalog::Member definition()
{
    TwoPageCatalog::Member m;
    m.name = u"FMSTR"_s;
    m.table = u"STR"_s;
    m.otherTables = {u"FIRMA"_s};
    m.right = FmStr::Right;
    m.layout = u"r0str"_s;
    m.page1Caption = u"Seznam středisek"_s;
    m.page2Caption = u"Nastavení střediska"_s;
    m.columns = {TwoPageCatalog::column(u"id"_s, u"ID"_s, 40, u"id"_s, {}, 'N'),
                 TwoPageCatalog::column(u"stred"_s, u"Č.stř."_s, 50, u"stred"_s, u"999"_s, 'N'),
                 TwoPageCatalog::column(u"nazev"_s, u"Název střediska"_s, 240, u"nazev"_s)};
    using K = TwoPageCatalog::BoxKind;
    m.boxes = {{u"Číslo střediska:"_s, u"stred"_s, K::Number, u"999"_s},
               {u"Zkratka:"_s, u"zkratka"_s},
               {u"Název střediska:"_s, u"nazev"_s}};
    m.inPlace = {u"stred"_s, u"nazev"_s};
    m.placeholder = [](platform::DataSession &, platform::Record &row) {
        row.setInteger(u"stred"_s, 0);
        row.setText(u"nazev"_s, u"Nová položka"_s);
    };
    m.question = [](const platform::Record &row) {
        return u"Vymazat z tabulky středisko "_s + QString::number(row.integer(u"stred"_s))
               + u" ?"_s;
    };
    return m;
}

} // namespace

FmStr::FmStr(vx::FormManager &manager)
    : TwoPageCatalog(manager, definition())
{
    setMinimumSize(size());
}

} // namespace catalogs
