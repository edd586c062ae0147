/*
 * Packs the data folder into a cabinet volume with a small text file describing it, and restores
 * such a backup. Saving goes from database snapshots through the archive to ZAL.cfg, which records
 * the volume count, date and time. Restoring reads that file first, asks, takes an exclusive hold
 * of the data folder, unpacks into staging and only then puts the files in place. Both directions
 * get their folder from the same chooser and resolve relative paths against the work folder. While
 * packing, zzqpck keeps m_volumes and the progress window up to date.
 */
#include "cabzaloha.h"

#include "fm_zaloha.h"
#include "fm_zalp.h"
#include "globals.h"
#include "zip_zaloha.h"

#include <platform/cabarchive.h>
#include <platform/databasefile.h>
#include <platform/folderlock.h>
#include <platform/messages.h>
#include <platform/savefile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTime>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

QString title()
{
    return globals().msgcap;
}

void notice(const QString &text)
{
    platform::messages().box(text, platform::Box::Information, title());
}

QString absolute(const QString &folder)
{
    QString path = folder.trimmed();
    // Backslashes become slashes first, so "zal\" under a work folder /data/app gives
    // /data/app/zal; an absolute path ignores the work folder.
    path.replace(u'\\', u'/');
    return QDir::cleanPath(QDir(globals().workFolder).absoluteFilePath(path));
}

} // namespace

CabZaloha::CabZaloha(Chooser chooser)
    : m_chooser(std::move(chooser))
{
    // An empty chooser is replaced by the modal dialog, so zuloz and zobnov can call m_chooser
    // without testing it.
    if (!m_chooser) {
        m_chooser = [](const QString &label,
                       const QString &folder,
                       bool restore) -> std::optional<QString> {
            fm_zaloha dialog(label, folder, restore);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return dialog.folder();
        };
    }
}

CabZaloha::~CabZaloha() = default;

void CabZaloha::zzqpck(const QString &volume,
                       const QString &file,
                       qint64 bytesDone,
                       qint64 bytesTotal)
{
    // The volume number is what follows the last underscore, at most three characters: ZAL_1.CAB
    // gives 1. A name without an underscore or a number leaves m_volumes as it was.
    const QString name = QFileInfo(volume).completeBaseName();
    const QString number = name.section(u'_', -1).left(3);
    bool ok = false;
    const int n = number.toInt(&ok);
    if (ok && name.contains(u'_'))
        m_volumes = n;
    if (!m_progress) {
        m_progress = std::make_unique<fm_zalp>();
        m_progress->show();
    }
    // A total of 0 shows as 0,0% instead of being divided by; 250 of 1000 bytes shows as 25,0%,
    // with a decimal comma.
    const double share = bytesTotal > 0 ? double(bytesDone) / double(bytesTotal) * 100.0 : 0.0;
    m_progress->setProgress(
        file, volume, QString::number(share, 'f', 1).replace(u'.', u',') + u'%');
}

QString CabZaloha::backupFolderOf(const QString &backupFolder)
{
    QString folder = backupFolder.trimmed();
    if (folder.isEmpty())
        folder = u"zal/"_s;
    // The folder is created before the chooser is shown, and cancelling there does not undo it.
    QDir().mkpath(absolute(folder));
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

void CabZaloha::zuloz(const QString &dataFolder, const QString &backupFolder)
{
    auto &messages = platform::messages();
    const auto chosen
        = m_chooser(u"Uložení datových souborů do zálohy"_s, backupFolderOf(backupFolder), false);
    if (!chosen) {
        notice(u"Záloha nebyla provedena !"_s);
        return;
    }
    const QString target = absolute(*chosen);
    QDir().mkpath(target);
    const QString data = absolute(dataFolder);
    QTemporaryDir snapshots;
    QStringList files;
    const auto failed = [&] {
        messages.clearWait();
        messages.box(u"Chyba při komprimaci - záloha nebyla vytvořena !"_s,
                     platform::Box::Stop,
                     u"Zálohování"_s);
    };
    if (!snapshots.isValid())
        return failed();
    for (const QFileInfo &file :
         QDir(data).entryInfoList({u"*.sqlite"_s, u"*.layout"_s}, QDir::Files, QDir::Name)) {
        if (file.suffix().compare(u"sqlite"_s, Qt::CaseInsensitive) == 0) {
            // The copy keeps the database's file name, by which the packing callback looks up its
            // size. The temporary folder goes when this method returns, so packing must end before
            // that.
            const QString copy = QDir(snapshots.path()).filePath(file.fileName());
            if (!platform::DatabaseFile::snapshot(file.filePath(), copy))
                return failed();
            files << copy;
        } else {
            files << file.filePath();
        }
    }
    qint64 total = 0;
    QHash<QString, qint64> sizes;
    for (const QString &file : files) {
        sizes.insert(QFileInfo(file).fileName(), QFileInfo(file).size());
        total += QFileInfo(file).size();
    }
    const QString volume = QDir(target).filePath(u"ZAL_1.CAB"_s);
    m_volumes = 1;
    qint64 done = 0;
    zzqpck(volume, QString(), 0, total);
    const bool packed = platform::CabArchive::create(volume, files, [&](const QString &name) {
                            // The size is added after the report, so a report counts only the
                            // files named before it: with 300 and 200 of 1000 bytes behind it, the
                            // third file shows 50,0%.
                            zzqpck(volume, name, done, total);
                            done += sizes.value(name);
                        }).ok();
    m_progress.reset();
    if (!packed)
        return failed();
    // Without its ZAL.cfg the volume cannot be restored: a backup whose ZAL.cfg could not be
    // written has failed.
    QSaveFile cfg(QDir(target).filePath(u"ZAL.cfg"_s));
    if (!cfg.open(QIODevice::WriteOnly))
        return failed();
    cfg.write((u"ZAL_POC="_s + QString::number(m_volumes) + u"\nZAL_DAT="_s
               + QDate::currentDate().toString(u"dd.MM.yyyy"_s) + u"\nZAL_TIM="_s
               + QTime::currentTime().toString(u"HH:mm:ss"_s) + u'\n')
                  .toUtf8());
    if (!platform::commitSaveFile(cfg))
        return failed();
    // Volumes of an older backup go only now that the new one is complete.
    for (const QString &old : QDir(target).entryList({u"ZAL_*.CAB"_s}, QDir::Files)) {
        // The filter also matches the volume just written, so that one is spared by name, whatever
        // its case.
        if (old.compare(u"ZAL_1.CAB"_s, Qt::CaseInsensitive) != 0)
            QFile::remove(QDir(target).filePath(old));
    }
    messages.clearWait();
    messages.box(u"Počet vytvořených souborů: "_s + QString::number(m_volumes).rightJustified(10),
                 platform::Box::Ok,
                 title());
}

bool CabZaloha::zobnov(const QString &dataFolder, const QString &backupFolder, QDate *zaldat)
{
    auto &messages = platform::messages();
    const auto chosen
        = m_chooser(u"Obnovení datových souborů ze zálohy"_s, backupFolderOf(backupFolder), true);
    if (!chosen) {
        notice(u"Data ze zálohy nebyla obnovena !"_s);
        return false;
    }
    const QDir source(absolute(*chosen));
    // The name filter ignores case, so the ZAL.cfg that zuloz writes is found even where the file
    // system tells case apart.
    const QStringList cfgs = source.entryList({u"ZAL.CFG"_s}, QDir::Files);
    QFile cfg(cfgs.isEmpty() ? QString() : source.filePath(cfgs.first()));
    if (cfgs.isEmpty() || !cfg.open(QIODevice::ReadOnly)) {
        notice(u"Nenašel jsem definiční soubor zálohy."_s);
        return false;
    }
    int count = 0;
    QDate date;
    QString time;
    for (const QByteArray &raw : cfg.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const QString value = line.section(u'=', 1);
        if (line.startsWith(u"ZAL_POC="_s, Qt::CaseInsensitive))
            count = value.toInt();
        else if (line.startsWith(u"ZAL_DAT="_s, Qt::CaseInsensitive))
            date = QDate::fromString(value, u"dd.MM.yyyy"_s);
        else if (line.startsWith(u"ZAL_TIM="_s, Qt::CaseInsensitive))
            time = value;
    }
    // A missing or unreadable count is 0 at this point and becomes 1, so at least one volume is
    // required; 5000 would become 999.
    count = std::clamp(count, 1, 999);
    if (messages.box(u"Zaloha ze dne "_s + date.toString(u"dd.MM.yyyy"_s) + u" / "_s + time
                         + u". Obnovit data?"_s,
                     platform::Box::YesNo | platform::Box::Question | platform::Box::DefaultSecond,
                     title())
        != platform::Answer::Yes)
        return false;
    // The date is handed over on Yes, before anything is unpacked, so a caller must go by the
    // return value to know whether files were restored.
    if (zaldat)
        *zaldat = date;

    const QString data = absolute(dataFolder);
    const auto failed = [&] {
        messages.clearWait();
        notice(u"Data ze zálohy nebyla obnovena !"_s);
        return false;
    };
    // The hold is declared before the staging folder, so on return the staging folder is removed
    // first, while the hold still stands.
    auto hold = platform::FolderLock::exclusive(data, zip_zaloha::guardedTables());
    if (!hold)
        return failed();
    QTemporaryDir staging(QDir(data).filePath(u".obnova-XXXXXX"_s));
    if (!staging.isValid())
        return failed();
    for (int n = 1; n <= count; ++n) {
        const QString name = u"zal_"_s + QString::number(n) + u".cab"_s;
        messages.wait(u"Rozbaluji ZAL\\"_s + name);
        const QStringList found = source.entryList({name}, QDir::Files);
        // A volume that is absent or cannot be unpacked ends the restore before putInPlace, so the
        // files in use are not yet replaced.
        if (found.isEmpty()
            || !platform::CabArchive::extractAll(source.filePath(found.first()), staging.path()))
            return failed();
    }
    if (!zip_zaloha::putInPlace(staging.path(), data))
        return failed();
    messages.clearWait();
    return true;
}

} // namespace vx
