// FrameworkTables: the definitions of the tables the framework itself reads and writes.
#pragma once

#include <platform/tabledef.h>

namespace vx {

/// The framework owns these definitions; the model lists them among the container's tables
/// (UZIVATEL, UREPORTY) and the free tables (chyby), and the service object registers them,
/// so that the framework works on the same tables with or without the model.
class FrameworkTables
{
public:
    /// The users table UZIVATEL: numbers, names, password hashes, rights and parameters memos.
    static const platform::TableDef &uzivatel();
    /// The users' variants of the report layouts, UREPORTY.
    static const platform::TableDef &ureporty();
    /// The catalogue of standard reports REPORTY (a free table): kod, report, popis, info.
    static const platform::TableDef &reporty();
    /// The free table of errors and events "chyby", written only where its file exists.
    static const platform::TableDef &chyby();
    /// The free table of logical locks VX_LOCK beside the tables it guards: one row per table
    /// name with its holder. Nothing in the program creates it.
    static const platform::TableDef &vxLock();
    /// Adds the five to platform::SchemaRegistry; any further call changes nothing.
    static void registerAll();
};

} // namespace vx
