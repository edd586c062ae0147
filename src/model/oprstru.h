// Oprstru: the structure version of the data and the structure repair that brings a data
// folder to it.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace model {

/// The data-structure version this program expects.
int verze_struktur();

/// The structure repair: the data folder is copied aside into a dated backup folder of the
/// working folder, a new empty container is made with the current definition in the work
/// folder "os_new", every table of the old container is carried into it by field name with its
/// rows and its id counter, and, when the user agrees, the new container replaces the live one.
class Oprstru
{
public:
    enum class Outcome {
        Declined, // the user said No at the start
        Failed,   // a check or a step failed; the live data are as they were
        Kept,     // the new database was built, the user kept the live data
        Replaced  // the live database has the new structure and ver_stru is stamped
    };

    /// `dataFolder` as the setting holds it ("DATA\"); `workFolder` receives the backup folder
    /// and "os_new". Messages through platform::messages(), titled `msgcap`.
    Oprstru(QString dataFolder, QString workFolder, QString msgcap = QStringLiteral("TAVRO-win"));

    /// Runs the repair. The live container is replaced only when every table of the old one
    /// was carried over whole (row counts compared), and through SQLite, so the swap is all or
    /// nothing; nothing else of the data folder is touched. Columns of the users table that
    /// this program does not define (other programs' memos) are carried over with their
    /// values. Tables of the old container unknown to the definition are carried over as they
    /// are. ver_stru is stamped only when the replacement happened. Refused while another
    /// session or workstation is on the data folder. A stored definition that is more than one
    /// CREATE of its table, or of an index on it, is refused (platform::SchemaStatement).
    Outcome run();

    /// The backup folder's name for `day` among the existing folders of the working folder:
    /// "Z" + YYMMDD, else that with 1 to 9; empty when all ten are taken.
    static QString backupFolderName(const QString &workFolder, const QDate &day);

    /// The clock for the backup folder's date (replaceable for tests).
    QDate today = QDate::currentDate();

private:
    void stop(const QString &text) const;
    QString m_dataFolder;
    QString m_workFolder;
    QString m_msgcap;
};

} // namespace model
