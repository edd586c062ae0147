// CabZaloha: the older backup of the data folder into cabinet volumes, with ZAL.cfg beside them.
#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace vx {

/// Into a folder only: this system has no diskette drives, so one volume ZAL_1.CAB is written
/// and the diskette choices are not offered.
class CabZaloha
{
public:
    /// Asks for the target folder (label, proposed folder, restore); nullopt when cancelled.
    /// The program shows fm_zaloha; tests answer directly.
    using Chooser
        = std::function<std::optional<QString>(const QString &label, const QString &folder, bool)>;

    explicit CabZaloha(Chooser chooser = {});

    /// The backup: the databases (as consistent snapshots) and report layouts of the data
    /// folder into ZAL_1.CAB of the chosen folder, then ZAL.cfg. Older volumes of the folder go
    /// only after the new one is complete. Tells the outcome by messages only.
    void zuloz(const QString &dataFolder, const QString &backupFolder = {});

    /// The restore from the chosen folder after the question naming the backup's date: the
    /// volumes are unpacked into a staging folder, their databases checked, and the files put
    /// in place under an exclusive hold of the data folder. True when files were restored;
    /// `zaldat` gets the backup's date.
    bool
    zobnov(const QString &dataFolder, const QString &backupFolder = {}, QDate *zaldat = nullptr);

    /// The backup folder: the argument trimmed with a separator, or "zal/" of the working folder.
    static QString backupFolderOf(const QString &backupFolder);

private:
    Chooser m_chooser;
};

} // namespace vx
