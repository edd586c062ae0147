#include "zip_zaloha.h"

#include "thermometer.h"

#include <platform/databasefile.h>
#include <platform/datasession.h>
#include <platform/folderlock.h>
#include <platform/messages.h>
#include <platform/tabledef.h>
#include <platform/ziparchive.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/maintenancehold.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <optional>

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

// Where the steps of one backup or restore go: the caller's listener, or a thermometer of
// its own while the work runs.
class Steps
{
public:
    Steps(const zip_zaloha::Progress &listener, const QString &title, QWidget *parent)
        : m_listener(listener)
    {
        if (!m_listener)
            m_window = std::make_unique<Thermometer>(title, parent);
    }
    void operator()(int percent, const QString &text) const
    {
        if (m_listener)
            m_listener(percent, text);
        else
            m_window->step(percent, text);
    }

private:
    zip_zaloha::Progress m_listener;
    std::unique_ptr<Thermometer> m_window;
};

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
    std::optional<Steps> steps(std::in_place, progress, u"Zálohování dat"_s, progressParent);
    const auto cannotCreate = [&] {
        steps.reset();
        messages.box(u"Nepodařilo se vytvořit soubor "_s + nazev_souboru + u"."_s + u'\n'
                         + u"Záloha dat nebude provedena."_s,
                     platform::Box::Stop,
                     BackupTitle());
        return false;
    };
    QTemporaryDir snapshots;
    if (!snapshots.isValid())
        return cannotCreate();

    // Each mask's files, each file once (under the first mask that matches it); a mask's step
    // is told when its first file is packed, or, holding none of its own, before the next.
    QStringList files;
    std::vector<int> firstFile; // per mask of pole_hvezd: the index of its first file
    QSet<QString> taken;
    for (const auto &[mask, kb] : pole_hvezd) {
        firstFile.push_back(int(files.size()));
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
        }
    }
    std::size_t told = 0;
    qint64 kbBefore = 0;
    const auto tellMasksUpTo = [&](int fileIndex) {
        for (; told < pole_hvezd.size() && firstFile[told] <= fileIndex; ++told) {
            const int percent = pocet_kb > 0 ? int(kbBefore * 100 / pocet_kb) : 0;
            (*steps)(percent, u"Zálohování dat - soubory typu "_s + pole_hvezd[told].first);
            kbBefore += pole_hvezd[told].second;
        }
    };
    QString archive = nazev_souboru;
    archive.replace(u'\\', u'/');
    if (!platform::ZipArchive::create(
            archive, files, [&](int index, int, const QString &) { tellMasksUpTo(index); }))
        return cannotCreate();
    tellMasksUpTo(int(files.size()));
    (*steps)(100, u"Dokončení ... "_s);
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

    std::optional<Steps> steps(
        std::in_place, progress, u"Rozbalení dat ze zálohy"_s, progressParent);
    QTemporaryDir staging(QDir(folder).filePath(u".obnova-XXXXXX"_s));
    if (!staging.isValid())
        return refuse(u"Ve složce s daty nelze vytvořit pracovní složku."_s);
    const auto tellEntry = [&](int index, int count, const QString &name) {
        (*steps)(count > 0 ? int(qint64(index) * 100 / count) : 0, u"Rozbaluji soubor: "_s + name);
    };
    if (auto extracted = platform::ZipArchive::extractAll(archive, staging.path(), tellEntry);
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
    steps.reset();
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
