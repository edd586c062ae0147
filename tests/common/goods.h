// The small goods tables the tests below the model run on: items, warehouses and partners.
#pragma once

#include <platform/cursor.h>
#include <platform/tabledef.h>

#include <QString>

#include <cstdint>

namespace testsupport {

/// ZBOZI: id, kod C(10), nazev C(30), druh N(2), cena Y, nakup Y, mnozstvi N(10,3),
/// aktivni L, datum D, cas T, poznamka M, datakt T, uzivakt N(5); tags KOD (kod, unique),
/// NAZEV and DRUH.
const platform::TableDef &goodsTable();
/// SKLADY: id, zkratka C(5), nazev C(30); tag ZKRATKA.
const platform::TableDef &warehousesTable();
/// PARTNERI: id, kod N(5), nazev C(30); tag NAZEV.
const platform::TableDef &partnersTable();

/// Inserts a row of ZBOZI through `cursor` (`mnozstvi` in thousandths; other fields blank) and
/// returns its rowid; 0, the test failed, when it fails.
std::int64_t addGoods(platform::Cursor &cursor,
                      const QString &kod,
                      const QString &nazev,
                      int druh = 0,
                      std::int64_t mnozstvi = 0);

} // namespace testsupport
