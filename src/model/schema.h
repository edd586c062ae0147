// The table definitions of the database container and of the free tables beside it.
#pragma once

#include <platform/tabledef.h>

#include <QString>

#include <vector>

namespace model {

/// Registers every table of the container and every free table in platform::SchemaRegistry.
/// Safe to call any number of times; the definitions live for the whole process.
void registerSchema();

/// The tables of the container `DTAVRO`, in the order the container is created in.
const std::vector<const platform::TableDef *> &containerTables();

/// The free tables (one file each, outside the container). The program creates none of them:
/// they are used when present, and only a caller that is told to create one does so.
const std::vector<const platform::TableDef *> &freeTables();

/// The 15-character stock key of a warehouse and an item: the warehouse id left-padded with
/// zeros to 5 digits, then the item id to 10 digits (7 and 1234 give "000070000001234").
/// Kept for listings and exports; the balance tables are keyed on the integer pair instead.
QString stockKey(qint64 warehouseId, qint64 itemId);

} // namespace model
