// VxLockTable: the rows of the logical locks table VX_LOCK, and the service object's logical locks.
#pragma once

#include <platform/result.h>

#include <QString>

#include <cstdint>

namespace platform {
class Cursor;
class DataSession;
class DateTime;
} // namespace platform

namespace vx {

/// VX_LOCK tells the others who holds a table's logical lock and since when; the lock itself
/// is the data session's named operating-system lock (DataSession::lockName), so a holder that
/// dies leaves a row that anyone may take over at once. The service object's z_flock, z_unlock
/// and z_unlock_all are defined beside this class, since they read the users table.
class VxLockTable
{
public:
    static constexpr const char *Alias = "VX_LOCK";

    /// Who holds a row, as its fields store it.
    struct Holder
    {
        QString program;
        std::int64_t user = 0;
        QString station;
        std::int64_t session = 0;
    };

    /// True when `folder` holds the table's file (whatever its case on disk).
    static bool existsIn(const QString &folder);
    /// The name of the session lock that stands for the logical lock of `table`.
    static QString lockName(const QString &table);
    /// This workstation's identification as the table stores it: capitals, cut to its width.
    static QString station();

    /// Opens the table of `folder` in `session` under its alias unless it is open there;
    /// `opened` tells whether this call opened it. nullptr when it does not open.
    static platform::Cursor *
    open(platform::DataSession &session, const QString &folder, bool &opened);
    /// Stands on the row of table `table` (capitals); false when there is none.
    static bool find(platform::Cursor &locks, const QString &table);
    /// The holder the current row names.
    static Holder holderOf(const platform::Cursor &locks);
    /// Writes `holder` and `when` into the row of `table` (inserting it when there is none),
    /// under the row's record lock, released after the write.
    static platform::Result<void> take(platform::Cursor &locks,
                                       const QString &table,
                                       const Holder &holder,
                                       const platform::DateTime &when);
    /// Empties the current row (no holder) and stamps `when`, under its record lock.
    static platform::Result<void> empty(platform::Cursor &locks, const platform::DateTime &when);
};

} // namespace vx
