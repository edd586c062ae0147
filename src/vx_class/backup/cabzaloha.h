// CabZaloha: the older backup of the data folder into cabinet volumes, with ZAL.cfg beside them.
#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vx {

class fm_zalp;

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
    ~CabZaloha();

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

    /// The packer's progress: `volume` is being written with `file`, `bytesDone` of the
    /// backup's `bytesTotal` input bytes are packed. The number of volumes becomes the number
    /// after the last "_" of the volume's name; the progress form shows the file, the volume
    /// and the share done ("12,5%"), and is opened when it is not yet.
    void zzqpck(const QString &volume, const QString &file, qint64 bytesDone, qint64 bytesTotal);
    int volumes() const { return m_volumes; }
    /// The progress form while a backup runs (after zzqpck), else null.
    const fm_zalp *progressForm() const { return m_progress.get(); }

private:
    Chooser m_chooser;
    int m_volumes = 0;
    std::unique_ptr<fm_zalp> m_progress;
};

} // namespace vx
