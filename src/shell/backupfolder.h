// BackupFolder: names and lists of the backup archives of the data folder.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace shell {

class BackupFolder
{
public:
    /// One archive of the restore list.
    struct Entry
    {
        QString name;
        QDate date;   // null for the placeholder entry
        QString time; // hh:mm:ss, "00:00" for the placeholder
    };
    static constexpr int MaxEntries = 25;

    /// The masks the backup archives, in order: the databases (the tables, their memos and
    /// indexes and the container all live in .sqlite files), configuration files, the users'
    /// grid layouts and report layouts.
    static QStringList masks();
    /// "ZALOHA_SKL", with "_YYYYMMDD_HHMM" of `now` when `withStamp`.
    static QString proposedName(bool withStamp, const QDateTime &now);
    /// A folder as typed or stored: "\" and "/" alike; a relative one under the working folder.
    static QString resolve(const QString &folder);
    /// The archive path for a typed name: the name trimmed, without folder parts, + ".ZIP".
    static QString archivePath(const QString &folder, const QString &name);
    /// The archives "ZALOHA_SKL*.zip" (any case) of the folder, newest file date first (ties:
    /// later time, then name), at most MaxEntries; the placeholder "není žádná záloha" when
    /// there is none.
    static QList<Entry> list(const QString &folder);
    static bool isPlaceholder(const Entry &entry) { return entry.date.isNull(); }
};

} // namespace shell
