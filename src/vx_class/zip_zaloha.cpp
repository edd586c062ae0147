#include "zip_zaloha.h"

#include "globals.h"
#include "maintenancehold.h"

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

// The program a refused restore is logged under.
QString RestoreTask()
{
    return u"obnov_ze_zalohy"_s;
}

QString cannotWrite(const QString &fileName)
{
    return u"Soubor %1 nelze zapsat do složky s daty; data zůstala, jak byla."_s.arg(fileName);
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
    const MaintenanceHold::Tell tell = MaintenanceHold::stopBox(RestoreTitle());
    const auto refuse = [&](const QString &why) {
        MaintenanceHold::refuse(u"Zálohu "_s + QDir::toNativeSeparators(archive)
                                    + u" nelze obnovit."_s + u'\n' + why,
                                RestoreTask(),
                                tell);
        return false;
    };
    if (!QFileInfo(archive).isFile())
        return refuse(u"Soubor zálohy nebyl nalezen."_s);
    if (!QFileInfo(folder).isDir())
        return refuse(u"Složka s daty "_s + QDir::toNativeSeparators(folder) + u" neexistuje."_s);

    // Nobody else may have the folder while its files are replaced.
    const auto hold = MaintenanceHold::take(folder, guardedTables(), RestoreTask(), tell);
    if (!hold)
        return false;

    messages.wait(u"Rozbalení dat ze zálohy"_s);
    QTemporaryDir staging(QDir(folder).filePath(u".obnova-XXXXXX"_s));
    if (!staging.isValid())
        return refuse(u"Ve složce s daty nelze vytvořit pracovní složku."_s);
    const auto progress
        = [&](int, int, const QString &name) { messages.wait(u"Rozbaluji soubor: "_s + name); };
    if (auto extracted = platform::ZipArchive::extractAll(archive, staging.path(), progress);
        !extracted) {
        const platform::Error &error = extracted.error();
        if (error.code == platform::ErrorCode::Invalid)
            return refuse(error.text); // an entry that would land outside the folder
        if (error.code == platform::ErrorCode::NotFound) {
            MaintenanceHold::log(error.text, RestoreTask());
            return refuse(u"Soubor není archiv ZIP, nebo je poškozený."_s);
        }
        return refuse(error.text);
    }
    if (auto placed = putInPlace(staging.path(), folder); !placed)
        return refuse(placed.error().text);
    messages.clearWait();
    messages.box(u"Rozbalení dat bylo dokončeno."_s, platform::Box::Information, RestoreTitle());
    return true;
}

platform::Result<void> zip_zaloha::putInPlace(const QString &staging, const QString &folder)
{
    auto &messages = platform::messages();
    const auto refused = [&](const QString &why, int native = 0) {
        messages.clearWait();
        return platform::makeError(platform::ErrorCode::Invalid, why, native);
    };
    const QFileInfoList unpacked
        = QDir(staging).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    QDir live(folder);
    for (const QFileInfo &file : unpacked) {
        if (isLiveSideFile(file.fileName()))
            return refused(u"Záloha obsahuje soubor %1, který patří k otevřeným datům (deník "
                           u"nebo zámek databáze)."_s.arg(file.fileName()));
        if (isDatabase(file.fileName())) {
            if (auto sound = platform::DatabaseFile::check(file.filePath()); !sound) {
                // The engine's own words go to the log; the user learns which file.
                MaintenanceHold::log(sound.error().text, RestoreTask());
                return refused(u"Databáze %1 v záloze je poškozená."_s.arg(file.fileName()),
                               sound.error().native);
            }
        }
        // A folder of that name in the data folder cannot be replaced by a file.
        const QFileInfo target(live.filePath(file.fileName()));
        if (target.exists() && !target.isFile())
            return refused(u"Ve složce s daty je složka %1, soubor ze zálohy ji nemůže "
                           u"nahradit."_s.arg(file.fileName()));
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
            return refused(cannotWrite(file.fileName()));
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
        return refused(u"Ve složce s daty nelze vytvořit pracovní složku."_s);
    }
    const QString keep = keptAside.path();
    const auto undo = [&](const QString &why, const platform::Error &cause = {}) {
        for (const QString &path : replaced)
            (void)platform::DatabaseFile::replaceContents(
                path, QDir(keep).filePath(QFileInfo(path).fileName()));
        for (const QString &path : added)
            QFile::remove(path);
        dropPrepared();
        if (!cause.text.isEmpty())
            MaintenanceHold::log(cause.text, RestoreTask());
        return refused(why, cause.native);
    };
    for (const QFileInfo &file : unpacked) {
        if (!isDatabase(file.fileName()))
            continue;
        const QString target = live.filePath(file.fileName());
        if (QFileInfo::exists(target)) {
            if (auto kept
                = platform::DatabaseFile::snapshot(target, QDir(keep).filePath(file.fileName()));
                !kept)
                return undo(
                    u"Databázi %1 nelze před obnovením uložit stranou."_s.arg(file.fileName()),
                    kept.error());
            if (auto put = platform::DatabaseFile::replaceContents(target, file.filePath()); !put)
                return undo(cannotWrite(file.fileName()), put.error());
            replaced << target;
        } else {
            if (!copyIntoPlace(file.filePath(), target))
                return undo(cannotWrite(file.fileName()));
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
            return undo(cannotWrite(QFileInfo(target).fileName()));
    }
    return {};
}

} // namespace vx
