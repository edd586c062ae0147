#include "zip_zaloha.h"

#include "globals.h"

#include <platform/databasefile.h>
#include <platform/datasession.h>
#include <platform/folderlock.h>
#include <platform/messages.h>
#include <platform/tabledef.h>
#include <platform/ziparchive.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

QString BackupTitle()
{
    return u"Uložení dat do zálohy"_s;
}
QString RestoreTitle()
{
    return u"Obnovení ze zálohy"_s;
}

bool isDatabase(const QString &fileName)
{
    return fileName.endsWith(u".sqlite"_s, Qt::CaseInsensitive);
}

// SQLite's journals and the folder's lock file belong to the live folder: one from an archive
// put over them would corrupt a database or void the locks of the programs on the folder.
bool isLiveSideFile(const QString &fileName)
{
    for (const QString &suffix : {u"-wal"_s, u"-shm"_s, u"-journal"_s}) {
        if (fileName.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return fileName.compare(QString::fromLatin1(platform::DataSession::LockFileName),
                            Qt::CaseInsensitive)
           == 0;
}

QFileInfoList filesOf(const QString &folder, const QString &mask)
{
    return QDir(folder).entryInfoList({mask}, QDir::Files | QDir::Hidden, QDir::Name);
}

// Copies `source` to `target` through a temporary file in the target's folder and a rename.
bool copyIntoPlace(const QString &source, const QString &target)
{
    const QString temp = target + u".obnova-tmp"_s;
    QFile::remove(temp);
    if (!QFile::copy(source, temp))
        return false;
    if (QFile::exists(target) && !QFile::remove(target)) {
        QFile::remove(temp);
        return false;
    }
    return QFile::rename(temp, target);
}

} // namespace

QString zip_zaloha::dataPath() const
{
    QString folder = cesta_data.trimmed();
    folder.replace(u'\\', u'/');
    return QDir::cleanPath(QDir(globals().workFolder).absoluteFilePath(folder));
}

QStringList zip_zaloha::guardedTables()
{
    QStringList names;
    for (const platform::TableDef *table : platform::SchemaRegistry::all())
        names << table->name;
    return names;
}

void zip_zaloha::pridej_typ(const QString &mask)
{
    if (pocet_typu == 0) {
        pocet_kb = 0;
        pole_hvezd.clear();
    }
    const QFileInfoList files = filesOf(dataPath(), mask);
    if (files.isEmpty())
        return;
    int kb = 0;
    for (const QFileInfo &file : files)
        kb += int((file.size() + 999) / 1000);
    ++pocet_typu;
    pole_hvezd.emplace_back(mask, kb);
    pocet_kb += kb;
}

bool zip_zaloha::vytvor_zalohu()
{
    auto &messages = platform::messages();
    const QString folder = dataPath();
    const auto cannotCreate = [&] {
        messages.clearWait();
        messages.box(u"Nepodařilo se vytvořit soubor "_s + nazev_souboru + u"."_s + u'\n'
                         + u"Záloha dat nebude provedena."_s,
                     platform::Box::Stop,
                     BackupTitle());
        return false;
    };
    messages.wait(u"Zálohování dat"_s);
    QTemporaryDir snapshots;
    if (!snapshots.isValid())
        return cannotCreate();

    QStringList files;
    QStringList fileMasks; // the mask each file came by, for the progress text
    QSet<QString> taken;
    for (const auto &[mask, kb] : pole_hvezd) {
        for (const QFileInfo &file : filesOf(folder, mask)) {
            const QString key = file.fileName().toUpper();
            if (taken.contains(key))
                continue;
            taken.insert(key);
            QString path = file.absoluteFilePath();
            if (isDatabase(file.fileName())) {
                const QString copy = QDir(snapshots.path()).filePath(file.fileName());
                if (!platform::DatabaseFile::snapshot(path, copy))
                    return cannotCreate();
                path = copy;
            }
            files << path;
            fileMasks << mask;
        }
    }
    const auto progress = [&](int index, int, const QString &) {
        if (index < fileMasks.size()
            && (index == 0 || fileMasks.at(index) != fileMasks.at(index - 1)))
            messages.wait(u"Zálohování dat - soubory typu "_s + fileMasks.at(index));
    };
    QString archive = nazev_souboru;
    archive.replace(u'\\', u'/');
    if (!platform::ZipArchive::create(archive, files, progress))
        return cannotCreate();
    messages.wait(u"Dokončení ... "_s);
    messages.clearWait();
    return true;
}

bool zip_zaloha::obnov_ze_zalohy()
{
    auto &messages = platform::messages();
    const QString folder = dataPath();
    QString archive = nazev_souboru;
    archive.replace(u'\\', u'/');
    if (!QFileInfo(archive).isFile() || !QFileInfo(folder).isDir())
        return false;

    // Nobody else may have the folder while its files are replaced.
    auto hold = platform::FolderLock::exclusive(folder, guardedTables());
    if (!hold)
        return false;

    messages.wait(u"Rozbalení dat ze zálohy"_s);
    QTemporaryDir staging(QDir(folder).filePath(u".obnova-XXXXXX"_s));
    if (!staging.isValid())
        return false;
    const auto progress
        = [&](int, int, const QString &name) { messages.wait(u"Rozbaluji soubor: "_s + name); };
    if (!platform::ZipArchive::extractAll(archive, staging.path(), progress)) {
        messages.clearWait();
        return false;
    }
    if (!putInPlace(staging.path(), folder)) {
        messages.clearWait();
        return false;
    }
    messages.clearWait();
    messages.box(u"Rozbalení dat bylo dokončeno."_s, platform::Box::Information, RestoreTitle());
    return true;
}

bool zip_zaloha::putInPlace(const QString &staging, const QString &folder)
{
    auto &messages = platform::messages();
    const QFileInfoList unpacked
        = QDir(staging).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    QDir live(folder);
    for (const QFileInfo &file : unpacked) {
        if (isLiveSideFile(file.fileName())
            || (isDatabase(file.fileName()) && !platform::DatabaseFile::check(file.filePath()))) {
            messages.clearWait();
            return false;
        }
        // A folder of that name in the data folder cannot be replaced by a file.
        const QFileInfo target(live.filePath(file.fileName()));
        if (target.exists() && !target.isFile()) {
            messages.clearWait();
            return false;
        }
    }

    // The other files are first copied beside their targets under temporary names, so that
    // only renames are left once the databases are in.
    QStringList prepared; // temporary copies waiting for their rename
    const auto dropPrepared = [&] {
        for (const QString &temp : prepared)
            QFile::remove(temp);
    };
    for (const QFileInfo &file : unpacked) {
        if (isDatabase(file.fileName()))
            continue;
        const QString temp = live.filePath(file.fileName()) + u".obnova-tmp"_s;
        QFile::remove(temp);
        if (!QFile::copy(file.filePath(), temp)) {
            dropPrepared();
            messages.clearWait();
            return false;
        }
        prepared << temp;
    }

    // Live databases, each kept aside so that a later failure can put it back.
    QStringList replaced; // live database paths already overwritten
    QStringList added;    // databases the folder did not have
    // Beside the staging folder, not in it: an archive may hold a file of any plain name.
    QTemporaryDir keptAside(QDir(folder).filePath(u".obnova-puvodni-XXXXXX"_s));
    if (!keptAside.isValid()) {
        dropPrepared();
        messages.clearWait();
        return false;
    }
    const QString keep = keptAside.path();
    const auto undo = [&] {
        for (const QString &path : replaced)
            (void)platform::DatabaseFile::replaceContents(
                path, QDir(keep).filePath(QFileInfo(path).fileName()));
        for (const QString &path : added)
            QFile::remove(path);
        dropPrepared();
        messages.clearWait();
        return false;
    };
    for (const QFileInfo &file : unpacked) {
        if (!isDatabase(file.fileName()))
            continue;
        const QString target = live.filePath(file.fileName());
        if (QFileInfo::exists(target)) {
            if (!platform::DatabaseFile::snapshot(target, QDir(keep).filePath(file.fileName())))
                return undo();
            if (!platform::DatabaseFile::replaceContents(target, file.filePath()))
                return undo();
            replaced << target;
        } else {
            if (!copyIntoPlace(file.filePath(), target))
                return undo();
            added << target;
        }
    }
    // Targets were checked to be files above; a rename that still fails puts the databases
    // back and is reported.
    for (const QString &temp : prepared) {
        const QString target = temp.chopped(int(qstrlen(".obnova-tmp")));
        if (QFile::exists(target))
            QFile::remove(target);
        if (!QFile::rename(temp, target))
            return undo();
    }
    return true;
}

} // namespace vx
