// TableRebuild: the stored structure of a container table, rebuilding it and its indexes.
#pragma once

#include "result.h"
#include "tabledef.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

class DataSession;

/// Structure maintenance of tables in the container of a session. Each change is one unit of
/// work: it is all done or nothing is, so a failed repair leaves the table as it was. The
/// caller holds the table exclusively (an Exclusive use) so that no other session works on it.
class TableRebuild
{
public:
    /// A column as stored: its name and its storage, 'I' (INTEGER) or 'C' (anything else).
    struct Column
    {
        QString name;
        char storage = 'C';
    };

    /// The columns of container table `table` in their stored order; empty when it is missing.
    static std::vector<Column> storedColumns(DataSession &session, const QString &table);
    /// True when the stored columns are the definition's: the same names in the same order,
    /// each with the storage its type gets.
    static bool matches(const std::vector<Column> &stored, const TableDef &def);
    /// Drops the indexes the definition names and creates them again. A tag on a column the
    /// table lacks is skipped and named in `skipped`. Duplicate when a unique tag meets equal
    /// keys (then the old indexes stay).
    static Result<void>
    rebuildIndexes(DataSession &session, const TableDef &def, QStringList *skipped = nullptr);
    /// Rebuilds container table def.name with the definition's structure and indexes, keeping
    /// every row: columns of the same name (ignoring case) keep their values, converted to the
    /// new storage (text to number reads the decimal number it holds, exactly, scaled by 10^d
    /// and rounded half away from zero; other text gives 0), new
    /// columns get their empty value. NotFound when the table is missing; the rows and the old
    /// structure stay whenever anything fails.
    static Result<void> rebuild(DataSession &session, const TableDef &def);
};

} // namespace platform
