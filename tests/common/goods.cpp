/*
 * Defines three small tables for tests and a shortcut that adds rows to the first. Each definition
 * is a function-local static, built on the first call and returned by reference from then on, so
 * its address stays the same and can go into the table list of createDataFolder. addGoods needs a
 * cursor on ZBOZI and leaves the insert and its failure check to insertRow.
 */
#include "goods.h"

#include "datafolder.h"

using namespace Qt::StringLiterals;

namespace testsupport {

const platform::TableDef &goodsTable()
{
    static const platform::TableDef table{u"ZBOZI"_s,
                                          {{u"id"_s, 'I', 4, 0},
                                           {u"kod"_s, 'C', 10, 0},
                                           {u"nazev"_s, 'C', 30, 0},
                                           {u"druh"_s, 'N', 2, 0},
                                           {u"cena"_s, 'Y', 8, 4},
                                           {u"nakup"_s, 'Y', 8, 4},
                                           {u"mnozstvi"_s, 'N', 10, 3},
                                           {u"aktivni"_s, 'L', 1, 0},
                                           {u"datum"_s, 'D', 8, 0},
                                           {u"cas"_s, 'T', 8, 0},
                                           {u"poznamka"_s, 'M', 4, 0},
                                           {u"datakt"_s, 'T', 8, 0},
                                           {u"uzivakt"_s, 'N', 5, 0}},
                                          {{u"KOD"_s, {u"kod"_s}, true, {}},
                                           {u"NAZEV"_s, {u"nazev"_s}, false, {}},
                                           {u"DRUH"_s, {u"druh"_s}, false, {}}},
                                          true,
                                          false,
                                          u"Zkušební zboží"_s};
    return table;
}

const platform::TableDef &warehousesTable()
{
    // The false after the key field leaves ZKRATKA non-unique; KOD in ZBOZI has true there.
    static const platform::TableDef table{
        u"SKLADY"_s,
        {{u"id"_s, 'I', 4, 0}, {u"zkratka"_s, 'C', 5, 0}, {u"nazev"_s, 'C', 30, 0}},
        {{u"ZKRATKA"_s, {u"zkratka"_s}, false, {}}},
        true,
        false,
        u"Zkušební sklady"_s};
    return table;
}

const platform::TableDef &partnersTable()
{
    static const platform::TableDef table{
        u"PARTNERI"_s,
        {{u"id"_s, 'I', 4, 0}, {u"kod"_s, 'N', 5, 0}, {u"nazev"_s, 'C', 30, 0}},
        {{u"NAZEV"_s, {u"nazev"_s}, false, {}}},
        true,
        false,
        u"Zkušební partneři"_s};
    return table;
}

std::int64_t addGoods(platform::Cursor &cursor,
                      const QString &kod,
                      const QString &nazev,
                      int druh,
                      std::int64_t mnozstvi)
{
    platform::Record row = cursor.blank();
    row.setText(u"kod"_s, kod);
    row.setText(u"nazev"_s, nazev);
    row.setInteger(u"druh"_s, druh);
    // The quantity goes in already scaled to the field's three decimals: 2500 stands for 2.5.
    // Naming qint64 fixes the type the QVariant holds, since std::int64_t can be a different type
    // of the same size.
    row.setRaw(u"mnozstvi"_s, QVariant::fromValue<qint64>(mnozstvi));
    return insertRow(cursor, row);
}

} // namespace testsupport
