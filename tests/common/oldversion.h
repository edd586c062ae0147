// The old DOS version's data folders CIS and DBFS, as small tables for the import's tests.
#pragma once

#include "dbftable.h"

#include <QString>

namespace testsupport {

/// Writes CIS (ASK, STR, UZAKAZ, NPOH, AFM, SUR) and DBFS (STAV) under `folder`, with an
/// empty index file beside each table:
/// - warehouses 5 "Sklad Žďár" and 1 "Hlavní sklad", stored in that order;
/// - cost centres 0 and 12 "Středisko dvanáct";
/// - jobs "" and "Z-01" "Oprava střechy" (closed);
/// - accounting groups "materiál" 112 (npoh1 501, npoh11 504, npoh19 519) and "zboží" 132;
/// - partners 7 "Železářství Říha" (postcode 11000, no company number) and 3 (12345);
/// - items 120 "Šroubek M6" (group 112), 0000000012 "Matice ČSN" (group 999, none) with the
///   supplement stored as the code page 852 bytes of "Šipka" and the unit "ks", and
///   123456789 "Dlouhý kód";
/// - balances: item 12 in warehouse 1 (5; 50.00), item 120 in warehouse 5 (2.5; 25.13),
///   unknown item 13, unknown warehouse 9, item 120 with quantity 0, item 123456789, and a
///   second row of item 12 in warehouse 1 (1; 10.00).
void writeOldVersion(const QString &folder);

/// The fields of the old item table CIS\SUR.
QList<DbfTable::Field> oldItemFields();

} // namespace testsupport
