// zip_zaloha: the backup archive of the data folder, one ZIP of the files of a list of masks.
#pragma once

#include <platform/result.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace vx {

/// One backup or one restore: the caller fills the properties, calls one method and drops the
/// object. Every message goes through platform::messages().
class zip_zaloha
{
public:
    QString nazev_souboru; // the archive's path, extension included
    QString cesta_data;    // the data folder ("\" or "/"; relative: under the working folder)
    int pocet_typu = 0;    // masks added; the caller sets 0 before the first
    int pocet_kb = 0;      // total size in kB of the files of the added masks
    std::vector<std::pair<QString, int>> pole_hvezd; // per added mask: the mask and its kB

    /// Hears each step of the work: the share done (0..100) and the step's text. The backup
    /// tells each added mask in order, "Zálohování dat - soubory typu " + the mask, at the kB
    /// share of the masks before it (0 when they hold no kB), then 100 with "Dokončení ... ";
    /// the restore tells entry i of n as i × 100 / n with "Rozbaluji soubor: " + its name.
    using Progress = std::function<void(int percent, const QString &text)>;
    /// Left empty, the steps go to a thermometer titled "Zálohování dat" or "Rozbalení dat ze
    /// zálohy", shown over `progressParent` while the work runs.
    Progress progress;
    QWidget *progressParent = nullptr;

    /// Adds `mask` (such as "*.sqlite", letter case ignored) when the data folder holds at
    /// least one file matching it, with the size of its files in kB (each rounded up).
    void pridej_typ(const QString &mask);

    /// Writes the archive from the files of the added masks, in mask order, each once, under
    /// its bare name at level 9. A database file is archived as a consistent snapshot taken
    /// through SQLite's online backup, never as the live file. The archive goes to a
    /// temporary name and replaces an older one of that name only when complete, so a failed
    /// backup keeps the older archive. True when written; on failure it has told the user why.
    bool vytvor_zalohu();

    /// Restores the archive over the data folder: refused (false) while another session or
    /// workstation has the folder or any of its tables open; unpacks into a staging folder
    /// (an archive with any entry that is not a plain file name is refused whole); checks each
    /// unpacked database; only then puts the files in place, databases through SQLite so that
    /// their journals make the swap atomic. Files of the folder that the archive does not hold
    /// stay. Any failure leaves the data folder as it was and returns false, after telling the
    /// user why (a stop box) and logging it.
    bool obnov_ze_zalohy();

    /// Checks every database of the unpacked folder `staging` and puts its files over the data
    /// folder `folder` (databases through SQLite, the others by rename); on any failure the
    /// databases already replaced are put back and the error says in Czech why (the engine's
    /// cause is logged); a damaged database of the backup keeps its damage code. The caller
    /// holds the folder exclusively and tells the user.
    static platform::Result<void> putInPlace(const QString &staging, const QString &folder);

    /// The data folder as a path (relative folders are taken under the working folder).
    QString dataPath() const;

    /// The tables whose presence the restore must find free: every table of the schema.
    static QStringList guardedTables();
};

} // namespace vx
