/*
 * Builds the names and paths of backup archives and lists the existing ones. archivePath() and
 * list() both pass the folder through resolve(), so a relative folder means the same place when
 * saving and restoring.
 */
#include "backupfolder.h"

#include <vx_class/core/globals.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell {

QStringList BackupFolder::masks()
{
    return {u"*.sqlite"_s, u"*.CF*"_s, u"*.INI"_s, u"*.FR*"_s, u"*.layout"_s};
}

// 5 March 2026 at 14:07 gives ZALOHA_SKL_20260305_1407; two calls within one minute give the same
// name.
QString BackupFolder::proposedName(bool withStamp, const QDateTime &now)
{
    QString name = u"ZALOHA_SKL"_s;
    if (withStamp)
        name += u'_' + now.toString(u"yyyyMMdd_HHmm"_s);
    return name;
}

QString BackupFolder::resolve(const QString &folder)
{
    QString path = folder.trimmed();
    path.replace(u'\\', u'/');
    // An absolute path passes unchanged, and an empty one gives the working folder. With D:/data
    // as working folder, "..\zal" becomes D:/zal.
    return QDir::cleanPath(QDir(vx::globals().workFolder).absoluteFilePath(path));
}

QString BackupFolder::archivePath(const QString &folder, const QString &name)
{
    // The user's own text names a file in the folder, never another folder.
    QString bare = name.trimmed();
    bare.replace(u'\\', u'/');
    // Only the part after the last slash is kept: "C:\tmp\moje" gives moje.
    bare = bare.section(u'/', -1).trimmed();
    if (bare == u".."_s || bare == u"."_s)
        bare.clear();
    return QDir(resolve(folder)).filePath(bare + u".ZIP"_s);
}

QList<BackupFolder::Entry> BackupFolder::list(const QString &folder)
{
    // QDir matches name filters without regard to case by default, so the .ZIP of archivePath() is
    // found too.
    QFileInfoList files
        = QDir(resolve(folder)).entryInfoList({u"ZALOHA_SKL*.zip"_s}, QDir::Files, QDir::Name);
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ma = a.lastModified();
        const QDateTime mb = b.lastModified();
        if (ma.date() != mb.date())
            return ma.date() > mb.date();
        if (ma.time() != mb.time())
            return ma.time() > mb.time();
        return a.fileName() < b.fileName();
    });
    QList<Entry> entries;
    for (const QFileInfo &file : files) {
        // The cut comes after the sorting, so the oldest archives are the ones left out.
        if (entries.size() == MaxEntries)
            break;
        const QDateTime modified = file.lastModified();
        entries.append({file.fileName(), modified.date(), modified.toString(u"HH:mm:ss"_s)});
    }
    if (entries.isEmpty())
        entries.append({u"není žádná záloha"_s, QDate(), u"00:00"_s});
    return entries;
}

} // namespace shell
