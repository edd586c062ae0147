#include "fmnast_imp.h"

#include <platform/cursor.h>
#include <platform/record.h>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

// The table's counter is a plain field: the next one is handed out here.
std::int64_t nextId(platform::DataSession &session)
{
    return TwoPageCatalog::scalar(session, u"SELECT coalesce(max(id), 0) + 1 FROM NASTIMP"_s);
}

TwoPageCatalog::Member definition()
{
    TwoPageCatalog::Member m;
    m.name = u"FMNAST_IMP"_s;
    m.table = u"NASTIMP"_s;
    m.otherTables = {u"FIRMA"_s};
    m.right = FmNastImp::Right;
    m.page1Caption = u"Seznam importů"_s;
    m.page2Caption = u"Nastavení importu"_s;
    m.orderTag = u"id"_s;
    m.columns = {TwoPageCatalog::column(u"id"_s, u"ID"_s, 40, {}, {}, 'N'),
                 TwoPageCatalog::column(u"typ"_s, u"Typ"_s, 40),
                 TwoPageCatalog::column(u"nazev"_s, u"Název importu"_s, 200)};
    using K = TwoPageCatalog::BoxKind;
    m.boxes = {{u"Typ importu:"_s,
                u"typ"_s,
                K::Choice,
                {},
                {QString(), u"P"_s, u"V"_s, u"O"_s, u"A"_s, u"C"_s}},
               {u"Název importu:"_s, u"nazev"_s},
               {u"APP (vyberte dvojklikem):"_s, u"soub_app"_s, K::Path}};
    m.focusBox = 1;
    m.stamps = false;
    m.inPlace = {u"typ"_s, u"nazev"_s};
    m.upperCase = {u"typ"_s};
    m.placeholder = [](platform::DataSession &session, platform::Record &row) {
        row.setInteger(u"id"_s, nextId(session));
        row.setText(u"nazev"_s, u"Nový import"_s);
    };
    m.question = [](const platform::Record &row) {
        return u"Vymazat z tabulky import "_s + row.text(u"nazev"_s).trimmed() + u" ?"_s;
    };
    return m;
}

} // namespace

FmNastImp::FmNastImp(vx::FormManager &manager)
    : TwoPageCatalog(manager, definition())
{
    setMinimumSize(size());
}

bool FmNastImp::prepareTables()
{
    platform::Cursor *cursor = table();
    if (cursor->count() > 0)
        return true;
    platform::Record row = cursor->blank();
    row.setInteger(u"id"_s, nextId(session()));
    return bool(cursor->insert(row));
}

} // namespace catalogs
