/*
 * Describes the currency catalogue to the TwoPageCatalog base and adds two rules through its
 * hooks. prepareTables puts a first row into an empty table, and boxLeft replaces a zero or
 * negative ratio by one. New rows from the placeholder start with both ratios at one too, so they
 * meet the second rule from the beginning.
 */
#include "fmmeny.h"

#include <platform/currency.h>
#include <platform/cursor.h>
#include <platform/date.h>
#include <platform/record.h>
#include <vx_class/controls/maskbox.h>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

TwoPageCatalog::Member definition()
{
    TwoPageCatalog::Member m;
    m.name = u"FMMENY"_s;
    m.table = u"MENY"_s;
    m.otherTables = {u"FIRMA"_s};
    m.right = FmMeny::Right;
    m.layout = u"r0meny"_s;
    m.page1Caption = u"Seznam měn"_s;
    m.page2Caption = u"Nastavení měny"_s;
    m.columns = {TwoPageCatalog::column(u"id"_s, u"ID"_s, 40, u"id"_s, {}, 'N'),
                 TwoPageCatalog::column(u"mena"_s, u"Měna"_s, 60, u"mena"_s, u"!!!"_s),
                 TwoPageCatalog::column(u"nazev"_s, u"Název země"_s, 240)};
    using K = TwoPageCatalog::BoxKind;
    m.boxes = {{u"Název měny:"_s, u"mena"_s, K::Upper},
               {u"Název země:"_s, u"nazev"_s},
               {u"Poměr k CZK:"_s, u"pomer"_s, K::Money, u"9999.999"_s},
               {u"Kurs: k CZK:"_s, u"kurs"_s, K::Money, u"9999.999"_s}};
    m.inPlace = {u"mena"_s, u"nazev"_s};
    m.upperCase = {u"mena"_s};
    m.placeholder = [](platform::DataSession &, platform::Record &row) {
        row.setText(u"mena"_s, u"   "_s);
        row.setText(u"nazev"_s, u"Nová položka"_s);
        row.setCurrency(u"pomer"_s, platform::Currency::fromWhole(1));
        row.setCurrency(u"kurs"_s, platform::Currency::fromWhole(1));
    };
    m.question = [](const platform::Record &row) {
        return u"Vymazat z tabulky měnu "_s + row.text(u"mena"_s).trimmed() + u" ?"_s;
    };
    return m;
}

} // namespace

FmMeny::FmMeny(vx::FormManager &manager)
    : TwoPageCatalog(manager, definition())
{
    setMinimumSize(size());
}

// Returns false only when the table is empty and the insert of the first row fails; a table with
// rows is left untouched.
bool FmMeny::prepareTables()
{
    // The screen never opens on an empty table.
    platform::Cursor *cursor = table();
    if (cursor->count() > 0)
        return true;
    platform::Record row = cursor->blank();
    row.setText(u"mena"_s, u"KCZ"_s);
    row.setText(u"nazev"_s, u"Nová měna"_s);
    row.setCurrency(u"pomer"_s, platform::Currency::fromWhole(1));
    row.setCurrency(u"kurs"_s, platform::Currency::fromWhole(1));
    row.setInteger(u"uzivzal"_s, manager().userNumber());
    row.setDateTime(u"datzal"_s, platform::DateTime::now());
    return bool(cursor->insert(row));
}

void FmMeny::boxLeft(const QString &field)
{
    // The cast below relies on this test: both fields are declared as Money boxes in definition(),
    // and another field let through here could have a box of a different class.
    if (field != u"pomer"_s && field != u"kurs"_s)
        return;
    auto *box = static_cast<vx::MaskBox *>(this->box(field));
    // The number is read at four decimal places, so 0.5 comes as 5000 units. A text that gives no
    // number is left as it stands; 0 or -2 is replaced by one whole, written at the same four
    // places.
    const auto units = box->number(4);
    if (units && *units <= 0)
        box->setNumber(platform::Currency::Scale, 4);
}

} // namespace catalogs
