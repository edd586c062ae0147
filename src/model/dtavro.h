// DTavro: creates an empty database container with every table of the schema.
#pragma once

#include <platform/result.h>

#include <QString>

#include <functional>

namespace model {

class DTavro
{
public:
    /// Shows a passing progress text; the default is the wait window of platform::messages().
    using Status = std::function<void(const QString &text)>;

    /// Creates the container in `dataFolder` with the container's tables in their creation
    /// order, each with its fields (NOT NULL, empty defaults), its tags as indexes and its
    /// autoincrementing `id`, all empty with every counter at its start. `status` is called
    /// with "Creating database...", "Creating table <name>..." before each table and
    /// "Finished." at the end.
    ///
    /// All or nothing: the container is built beside its place under a temporary name and
    /// moved into place only when complete, so a failure leaves the folder as it was. Fails with
    /// NotFound when the folder is missing, Duplicate when it holds a container already (an
    /// existing database is never overwritten), Storage or the engine's error otherwise.
    /// Opens no session of the caller's: the caller closes its own databases first.
    static platform::Result<void> create(const QString &dataFolder, const Status &status = {});
};

} // namespace model
