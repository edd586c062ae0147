// DataDamage: what the user is told, and what is logged, when a database file is damaged.
#pragma once

#include "maintenancehold.h"

#include <QString>

namespace platform {
struct Error;
}

namespace vx {

class DataDamage
{
public:
    /// How the damaged file can be put right: through the restore of the basic menu form (the
    /// program still gets there), or by hand (the program cannot even start on it).
    enum class Restore { FromBasicMenu, ByHand };

    /// Says in Czech that `file` (shown in the system's form) is damaged and points to the
    /// restore from a backup.
    static QString text(const QString &file, Restore restore);

    /// Tells text(file, restore) and logs the file with `cause` (the engine's own words) under
    /// `task`.
    static void report(const QString &file,
                       const platform::Error &cause,
                       const QString &task,
                       Restore restore,
                       const MaintenanceHold::Tell &tell);
};

} // namespace vx
