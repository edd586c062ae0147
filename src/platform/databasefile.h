// DatabaseFile: whole-file operations on SQLite files: consistent copies, checks, replacement.
#pragma once

#include "result.h"

#include <QString>
#include <QStringList>

namespace platform {

class DatabaseFile
{
public:
    /// Writes a consistent copy of the database `source` to the new file `target` through
    /// SQLite's online backup, page by page, so record numbers survive and writers of other
    /// connections are seen either wholly or not at all. The copy has its journal in DELETE
    /// mode (one self-contained file). Fails with Storage, Locked or NotFound; a partial
    /// target is removed.
    static Result<void> snapshot(const QString &source, const QString &target);

    /// Runs PRAGMA integrity_check on the file; Storage with the first complaint when it is
    /// not a sound database (a file that is no database at all included), a damage (isDamage).
    static Result<void> check(const QString &path);

    /// True when `error` says that a database file is damaged or is no database at all
    /// (SQLite's corrupt and not-a-database results), as opposed to missing, locked or busy.
    static bool isDamage(const Error &error);

    /// Replaces the whole content of the live database `live` by that of `source` in one
    /// write transaction of `live` (its own journal makes it all or nothing, WAL included).
    /// Locked when another connection holds `live` busy.
    static Result<void> replaceContents(const QString &live, const QString &source);

    /// The names of the tables of a database file (no internal tables), for listings.
    static Result<QStringList> tables(const QString &path);
};

} // namespace platform
