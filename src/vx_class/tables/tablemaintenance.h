// TableMaintenance: reindexing and structure repair of catalogued tables.
#pragma once

#include <QString>

namespace vx {

class VxProc;

/// The catalogue is the one schema definition (platform::SchemaRegistry): a table's alias is
/// its name there, its fields and tags the prescribed structure. Tables are opened through the
/// service object's `use`, exclusively, so maintenance fails while another user has them open.
class TableMaintenance
{
public:
    explicit TableMaintenance(VxProc &vx);

    /// What repairStructure does: 1 reindex, 0 structure repair.
    int opravtyp = 0;

    /// Rebuilds the indexes of the catalogued table `alias`. True, doing nothing, when the table
    /// does not exist; false when it cannot be opened exclusively, is not catalogued, or an
    /// index cannot be built (the old indexes then stay). A tag naming a column the table lacks
    /// is skipped with a passing notice.
    bool reindex(const QString &alias);
    /// Compares the stored structure of `alias` with the prescribed one and rebuilds the table
    /// when they differ, keeping its rows; with `reindexOnly` (or opravtyp 1) only reindexes.
    /// A missing table is created. True when the table ends with the prescribed structure; false
    /// after a notice when it could not be repaired (it then stays as it was).
    bool repairStructure(const QString &alias, bool reindexOnly = false);
    /// Reindexes (`reindexing` true) or repairs every table of the container, after the
    /// question unless `yes`; ends with opravtyp 0.
    void repairAll(bool reindexing, bool yes);

private:
    VxProc &m_vx;
};

} // namespace vx
