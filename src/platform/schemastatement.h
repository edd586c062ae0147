// SchemaStatement: a stored definition of a table or index, read from another database, run
// only when it is exactly what it claims to be.
#pragma once

#include "result.h"

#include <QString>

namespace platform {

class Connection;

/// The `sql` of a sqlite_master row comes from a file the program did not write (a restored
/// archive may hold anything), so it never runs as a script.
class SchemaStatement
{
public:
    enum class Kind { Table, Index };

    /// Runs `sql` on `connection` when it is one statement (white space after it, nothing else)
    /// that creates, in the main schema, the table `table` (Kind::Table) or an index on it
    /// (Kind::Index). Anything else is refused with Invalid and a Czech reason before it runs:
    /// a second statement, another kind of statement, another table or schema, a table made
    /// from a query. Errors of a statement that was allowed come back as SQLite gives them.
    static Result<void>
    run(Connection &connection, const QString &sql, Kind kind, const QString &table);
};

} // namespace platform
