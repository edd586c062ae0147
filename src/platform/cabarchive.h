// CabArchive: one-volume cabinet files of plain files under their bare names.
#pragma once

#include "result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

class CabArchive
{
public:
    /// Writes `files` (full paths) into one cabinet at `cabPath`, MSZIP-compressed, each under
    /// its bare file name. Written to a temporary name and renamed over the target only when
    /// complete, so an older cabinet of that name survives any failure. `onFile` is told the
    /// bare name of each file as its packing begins.
    using FileProgress = std::function<void(const QString &name)>;
    static Result<void>
    create(const QString &cabPath, const QStringList &files, const FileProgress &onFile = {});
    /// The entry names of the cabinet.
    static Result<QStringList> entries(const QString &cabPath);
    /// Extracts every entry into `folder`. Refuses the whole cabinet (extracting nothing) when
    /// any entry name is not a plain file name.
    static Result<void> extractAll(const QString &cabPath, const QString &folder);
};

} // namespace platform
