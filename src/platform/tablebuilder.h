// TableBuilder: the SQL that creates a table and its tags from a table definition.
#pragma once

#include "tabledef.h"

#include <QString>
#include <QStringList>

namespace platform {

/// Column types: C, D, T, M as TEXT; I, L, N and Y as INTEGER (N(w,d) and Y scaled by 10^d,
/// Y by 10^4). Every column NOT NULL DEFAULT its empty value ('' or 0); `id` INTEGER PRIMARY
/// KEY AUTOINCREMENT where the table has an id; each tag an index `<table>_<tag>` in BINARY
/// order (UNIQUE when the tag is). Names are quoted identifiers; a definition whose table, field
/// or tag name is not a plain identifier is refused.
class TableBuilder
{
public:
    /// True for names of letters, digits and '_' not starting with a digit.
    static bool isIdentifier(const QString &name);
    /// `"name"` for SQL, with any '"' doubled.
    static QString quote(const QString &name);
    /// CREATE TABLE and CREATE INDEX statements in `schema` ("main", "temp" or an attached
    /// name; TEMP tables: "temp"); empty when the definition is refused.
    static QStringList createStatements(const TableDef &def,
                                        const QString &schema = QStringLiteral("main"));
    /// The SQL default of a field ('' or 0).
    static QString defaultValue(const FieldDef &field);
};

} // namespace platform
