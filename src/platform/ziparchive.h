// ZipArchive: writes and reads ZIP archives of plain files under their bare names.
#pragma once

#include "result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

class ZipArchive
{
public:
    /// Called with the entry's position (from 0), the number of entries and its name.
    using Progress = std::function<void(int index, int count, const QString &name)>;

    /// Writes `files` (full paths) into a new archive at `archivePath`, each under its bare file
    /// name, deflated at level 9. The archive is written to a temporary name beside the target
    /// and renamed over it only when complete, so an older archive of that name survives any
    /// failure and no truncated archive is left behind.
    static Result<>
    create(const QString &archivePath, const QStringList &files, const Progress &progress = {});

    /// The entry names of the archive in its order.
    static Result<QStringList> entries(const QString &archivePath);

    /// True when `name` is a plain file name: no folder part, no "..", not absolute, no drive.
    static bool isPlainEntryName(const QString &name);

    /// Extracts every entry into `folder`, replacing files of the same name. Refuses the whole
    /// archive (extracting nothing) when any entry name is not plain. Each file is written to a
    /// temporary name and renamed, so a failure never leaves a truncated file in `folder`.
    static Result<>
    extractAll(const QString &archivePath, const QString &folder, const Progress &progress = {});
};

} // namespace platform
