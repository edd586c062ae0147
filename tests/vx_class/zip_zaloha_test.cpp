/*
 * Tests backing up a data folder into a ZIP archive and restoring it, on real files in a temporary
 * folder. A backup object is given the data path and archive name, collects its files mask by mask
 * and then writes the archive; a restore uses a new object that knows only the two paths. The
 * tests change the data between backup and restore, so that the rows and files found afterwards
 * tell whether the archive was put back or refused. Boxes are caught by m_messages, and the log is
 * read from the work folder, which the fixture redirects for the length of a test.
 */
#include "common/goods.h"

#include <platform/databasefile.h>
#include <platform/datasession.h>
#include <platform/folderlock.h>
#include <platform/lockfile.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <platform/scriptedmessages.h>
#include <platform/tabledef.h>
#include <platform/ziparchive.h>
#include <vx_class/backup/zip_zaloha.h>
#include <vx_class/core/globals.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// An assertion that fails in here ends only this helper, not the test that called it. The file is
// closed on return, so its bytes are there for the next step.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as no bytes, the same as an empty file, so a check for
// missing files has to use QFile::exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds DATA with one database, one row and one INI file, and ZAL beside it for the archives. The
// session stays open during a test unless the test closes it.
class ZipZaloha : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(u"DATA"_s);
        QDir(m_root.path()).mkpath(u"ZAL"_s);
        // The work folder is global to the process. It is kept here and put back in TearDown so
        // that later tests do not work in a folder that is gone.
        m_savedWork = vx::globals().workFolder;
        vx::globals().workFolder = m_root.path();
        platform::SchemaRegistry::add(&testsupport::partnersTable());
        auto session = platform::DataSession::open(data(), {true});
        ASSERT_TRUE(session.ok()) << session.error().text.toStdString();
        m_session = std::move(session).value();
        ASSERT_TRUE(m_session->createTable(testsupport::partnersTable()).ok());
        // This row and the INI file below are the state that a plain backup holds; tests recognise
        // a restore by finding exactly them again.
        insert(u"první"_s);
        writeFile(QDir(data()).filePath(u"1.INI"_s), "[FMCENIK]\nVx_grid1=a#\n");
    }
    void TearDown() override { vx::globals().workFolder = m_savedWork; }

    QString data() const { return QDir(m_root.path()).filePath(u"DATA"_s); }
    QString archive() const { return QDir(m_root.path()).filePath(u"ZAL/ZALOHA_SKL.ZIP"_s); }

    void insert(const QString &name)
    {
        ASSERT_TRUE(m_session->exec(u"INSERT INTO PARTNERI(nazev) VALUES(?)"_s, {name}).ok());
    }
    // Reads the rows through the open session in the order of their insertion, so that the result
    // can be compared with a plain list.
    QStringList names()
    {
        QStringList result;
        auto query = m_session->query(u"SELECT nazev FROM PARTNERI ORDER BY rowid"_s);
        EXPECT_TRUE(query.exec().ok());
        while (query.next().value())
            result << query.value(0).toString();
        return result;
    }

    // Prepares a backup without running it. The data path is set before the masks because
    // pridej_typ searches the folder at once; files created after this call may therefore be
    // missed.
    vx::zip_zaloha backup() const
    {
        vx::zip_zaloha zaloha;
        // A relative path with a backslash, resolved against the redirected work folder.
        zaloha.cesta_data = u"DATA\\"_s;
        zaloha.nazev_souboru = archive();
        for (const QString &mask : {u"*.sqlite"_s, u"*.CF*"_s, u"*.INI"_s, u"*.FR*"_s})
            zaloha.pridej_typ(mask);
        return zaloha;
    }
    QString log() const
    {
        return QString::fromUtf8(readFile(QDir(m_root.path()).filePath(u"chyby.!!!"_s)));
    }
    /// The restore was refused with a box saying `why`, and the log holds it.
    void expectRefusal(const QString &archivePath, const QString &why)
    {
        const QString told
            = u"Zálohu "_s + QDir::toNativeSeparators(archivePath) + u" nelze obnovit.\n"_s + why;
        EXPECT_TRUE(m_messages.boxTexts().contains(told))
            << m_messages.boxTexts().join(u"\n--\n").toStdString();
        EXPECT_TRUE(
            log().contains(QString(told).replace(u'\n', u' ') + u" PROGRAM: obnov_ze_zalohy"_s))
            << log().toStdString();
    }
    // Uses a fresh object and adds no masks, so what is restored is decided by the archive alone
    // and not by what a backup object still remembers.
    bool restore(const QString &path)
    {
        vx::zip_zaloha zaloha;
        zaloha.cesta_data = u"DATA\\"_s;
        zaloha.nazev_souboru = path;
        return zaloha.obnov_ze_zalohy();
    }

    // Declared first and so destroyed last: the session below closes its database before the
    // folder is deleted.
    QTemporaryDir m_root;
    QString m_savedWork;
    std::unique_ptr<platform::DataSession> m_session;
    platform::ScriptedMessages m_messages;
    // Holds a reference to m_messages and so must come after it; members are destroyed in reverse
    // order, which ends the redirection of boxes before their recorder goes.
    platform::MessagesScope m_scope{m_messages};
};

// The folder holds no file for *.CF* or *.FR*, so those masks are dropped when they are added, not
// later during the backup. The others keep their order.
TEST_F(ZipZaloha, MasksMatchingNothingAreLeftOut)
{
    const vx::zip_zaloha zaloha = backup();
    EXPECT_EQ(zaloha.pocet_typu, 2); // *.sqlite and *.INI
    ASSERT_EQ(zaloha.pole_hvezd.size(), 2u);
    EXPECT_EQ(zaloha.pole_hvezd[0].first, u"*.sqlite"_s);
    EXPECT_EQ(zaloha.pole_hvezd[1].first, u"*.INI"_s);
}

TEST_F(ZipZaloha, BackupHoldsCommittedRowsStillInTheJournalAndNoLiveSideFiles)
{
    // Committed rows of a WAL database may live only in the -wal file: a copy of the main file
    // alone would lose them. The backup takes the snapshot through SQLite.
    insert(u"druhý"_s);
    // The session that inserted the row is still open here, so the backup runs beside a live
    // connection and cannot count on the journal having been merged.
    vx::zip_zaloha zaloha = backup();
    ASSERT_TRUE(zaloha.vytvor_zalohu());
    auto entries = platform::ZipArchive::entries(archive());
    ASSERT_TRUE(entries.ok());
    EXPECT_TRUE(entries->contains(u"DTAVRO.sqlite"_s));
    EXPECT_TRUE(entries->contains(u"1.INI"_s));
    for (const QString &name : *entries) {
        EXPECT_FALSE(name.endsWith(u"-wal"_s) || name.endsWith(u"-shm"_s)
                     || name.endsWith(u".lock"_s))
            << name.toStdString();
    }

    // The archive is unpacked into a folder of its own. Opened there, the copy has no live journal
    // beside it, so both rows must come from the archived file itself.
    QTemporaryDir out;
    ASSERT_TRUE(platform::ZipArchive::extractAll(archive(), out.path()).ok());
    auto copy = platform::DataSession::open(out.path());
    ASSERT_TRUE(copy.ok());
    auto query = copy.value()->query(u"SELECT count(*) FROM PARTNERI"_s);
    ASSERT_TRUE(query.exec().ok());
    ASSERT_TRUE(query.next().value());
    EXPECT_EQ(query.value(0).toInt(), 2);
}

TEST_F(ZipZaloha, RestorePutsBackTheArchivedStateAndKeepsOtherFiles)
{
    vx::zip_zaloha zaloha = backup();
    ASSERT_TRUE(zaloha.vytvor_zalohu());
    // Three changes follow the backup: a new row, an INI file that the archive also holds, and a
    // file that it does not. The first two must be undone and the third must survive.
    insert(u"po záloze"_s);
    writeFile(QDir(data()).filePath(u"1.INI"_s), "changed");
    writeFile(QDir(data()).filePath(u"jiny.txt"_s), "stays");

    ASSERT_TRUE(restore(archive()));
    // Read through the session that was open all along: with no table in use it does not block the
    // restore, and it sees the restored rows afterwards.
    EXPECT_EQ(names(), QStringList{u"první"_s});
    EXPECT_EQ(readFile(QDir(data()).filePath(u"1.INI"_s)), "[FMCENIK]\nVx_grid1=a#\n");
    EXPECT_EQ(readFile(QDir(data()).filePath(u"jiny.txt"_s)), "stays");
    EXPECT_EQ(m_messages.boxTexts().last(), u"Rozbalení dat bylo dokončeno."_s);
    // No staging folder is left behind.
    EXPECT_TRUE(QDir(data()).entryList({u".obnova*"_s}, QDir::Dirs | QDir::Hidden).isEmpty());
}

// The steps of a backup over several masks and files, and of the restore of its archive, in
// order: the backup's shares come from the kB that pridej_typ collected per mask (a mask
// whose files an earlier mask took is still told), the restore's from the entries.
TEST_F(ZipZaloha, ProgressIsToldStepByStepInOrder)
{
    QFile::remove(QDir(data()).filePath(u"1.INI"_s));
    const QList<std::pair<QString, int>> files{{u"A.CFG"_s, 2500}, // 3 kB
                                               {u"B.CFG"_s, 1000}, // 1 kB
                                               {u"1.INI"_s, 25},   // 1 kB
                                               {u"2.INI"_s, 3001}, // 4 kB
                                               {u"X.FRX"_s, 1}};   // 1 kB
    for (const auto &[name, size] : files)
        writeFile(QDir(data()).filePath(name), QByteArray(size, 'x'));
    vx::zip_zaloha zaloha;
    zaloha.cesta_data = u"DATA\\"_s;
    zaloha.nazev_souboru = archive();
    // There is no *.sqlite mask, so the size of the database, which the test does not control,
    // stays out of the sums. *.TXT matches nothing and gets no step below.
    for (const QString &mask : {u"*.CF*"_s, u"*.C*"_s, u"*.INI"_s, u"*.TXT"_s, u"*.FR*"_s})
        zaloha.pridej_typ(mask);
    // Sizes are rounded up per file in units of 1000 bytes: 3001 bytes count as 4, where units of
    // 1024 would give 3. The masks add 4, 4, 5 and 1.
    ASSERT_EQ(zaloha.pocet_kb, 14); // *.C* counts the two CFG files again
    QStringList steps;
    // Captures the list by reference, and the restore below reuses the same function; the list
    // must therefore outlive both objects and be cleared in between.
    zaloha.progress = [&steps](int percent, const QString &text) {
        steps << QString::number(percent) + u' ' + text;
    };
    ASSERT_TRUE(zaloha.vytvor_zalohu());
    // A step shows the share finished before its mask starts: 0, then 4 of 14 is 28, 8 of 14 is 57
    // and 13 of 14 is 92, with fractions cut off.
    EXPECT_EQ(steps,
              (QStringList{u"0 Zálohování dat - soubory typu *.CF*"_s,
                           u"28 Zálohování dat - soubory typu *.C*"_s,
                           u"57 Zálohování dat - soubory typu *.INI"_s,
                           u"92 Zálohování dat - soubory typu *.FR*"_s,
                           u"100 Dokončení ... "_s}));
    auto entries = platform::ZipArchive::entries(archive());
    ASSERT_TRUE(entries.ok());
    // The CFG files match two masks but are stored once, under the first one, and the entries
    // follow the order of the masks.
    EXPECT_EQ(*entries, (QStringList{u"A.CFG"_s, u"B.CFG"_s, u"1.INI"_s, u"2.INI"_s, u"X.FRX"_s}));

    vx::zip_zaloha obnova;
    obnova.cesta_data = u"DATA\\"_s;
    obnova.nazev_souboru = archive();
    steps.clear();
    obnova.progress = zaloha.progress;
    ASSERT_TRUE(obnova.obnov_ze_zalohy());
    // The restore counts files instead of sizes: five entries make steps of 20, told before the
    // file is unpacked, so the last one is 80 and no 100 follows.
    EXPECT_EQ(steps,
              (QStringList{u"0 Rozbaluji soubor: A.CFG"_s,
                           u"20 Rozbaluji soubor: B.CFG"_s,
                           u"40 Rozbaluji soubor: 1.INI"_s,
                           u"60 Rozbaluji soubor: 2.INI"_s,
                           u"80 Rozbaluji soubor: X.FRX"_s}));
}

TEST_F(ZipZaloha, RestorePutsRightADamagedDatabase)
{
    // The restore is where a damaged data file is sent: it must work over one.
    vx::zip_zaloha zaloha = backup();
    ASSERT_TRUE(zaloha.vytvor_zalohu());
    // Finds the page where the table's tree starts, so that the damage below hits the content of
    // PARTNERI and not some unused part of the file.
    auto root = m_session->query(u"SELECT rootpage FROM sqlite_master WHERE name = 'PARTNERI'"_s);
    ASSERT_TRUE(root.exec().ok());
    ASSERT_TRUE(root.next().value());
    const int page = root.value(0).toInt();
    // The query is dropped before the session because it belongs to the session's connection; both
    // must be gone before the file is overwritten by hand.
    root = platform::Query();
    m_session.reset();
    const QString live = QDir(data()).filePath(u"DTAVRO.sqlite"_s);
    {
        QFile file(live);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // SQLite numbers pages from 1, so page 2 starts at byte 4096. The offset holds for pages
        // of 4096 bytes; another page size would put the damage elsewhere.
        ASSERT_TRUE(file.seek(qint64(page - 1) * 4096));
        file.write(QByteArray(4096, '\xff'));
    }
    // Makes sure that the damage is real and recognised as such. Otherwise the restore could pass
    // over a healthy file and prove nothing.
    auto damaged = platform::DatabaseFile::check(live);
    ASSERT_FALSE(damaged.ok());
    ASSERT_TRUE(platform::DatabaseFile::isDamage(damaged.error()));

    ASSERT_TRUE(restore(archive())) << m_messages.boxTexts().join(u'\n').toStdString();
    EXPECT_TRUE(platform::DatabaseFile::check(live).ok());
    // The old session was closed above, and names reads through m_session, so a new one has to be
    // opened first.
    auto session = platform::DataSession::open(data());
    ASSERT_TRUE(session.ok());
    m_session = std::move(session).value();
    EXPECT_EQ(names(), QStringList{u"první"_s});
}

TEST_F(ZipZaloha, FailedBackupKeepsTheOlderArchive)
{
    // Plain text will do for the older archive, since only its bytes are compared: a failed backup
    // must leave them as they were.
    writeFile(archive(), "older archive");
    // Written before backup() is called, so that the *.sqlite mask collects it. One database that
    // cannot be read makes the whole backup fail; it is not skipped.
    writeFile(QDir(data()).filePath(u"POKAZENY.sqlite"_s), "this is not a database");
    vx::zip_zaloha zaloha = backup();
    EXPECT_FALSE(zaloha.vytvor_zalohu());
    EXPECT_EQ(readFile(archive()), "older archive");
    EXPECT_TRUE(m_messages.boxTexts().last().startsWith(u"Nepodařilo se vytvořit soubor "_s));
}

struct BadArchive
{
    const char *name;
    const char *entry;           // a second entry beside a good DTAVRO.sqlite
    QByteArray database;         // the archived database; empty: a sound one
    const char *liveFolder = ""; // a folder of the data folder that the entry would replace
    const char *why = "";        // the reason the user is told
    const char *cause = "";      // the engine's cause, logged beside it
    bool notZip = false;         // the file is no ZIP archive at all
};

class ZipZalohaBadArchive : public ZipZaloha, public ::testing::WithParamInterface<BadArchive>
{};

// A crafted archive must be refused as a whole. Most of the cases put a good database beside one
// bad entry, so a restore that unpacked entries as it went would already have replaced the data.
TEST_P(ZipZalohaBadArchive, IsRefusedAndTheDataFolderStaysAsItWas)
{
    vx::zip_zaloha zaloha = backup();
    ASSERT_TRUE(zaloha.vytvor_zalohu());
    QTemporaryDir parts;
    ASSERT_TRUE(platform::ZipArchive::extractAll(archive(), parts.path()).ok());
    QByteArray database = GetParam().database;
    if (database.isEmpty())
        database = readFile(QDir(parts.path()).filePath(u"DTAVRO.sqlite"_s));
    // This row is not in the archive. If it is still there at the end, the live database was not
    // replaced.
    insert(u"po záloze"_s);
    if (*GetParam().liveFolder) {
        ASSERT_TRUE(QDir(data()).mkpath(QString::fromUtf8(GetParam().liveFolder)));
    }

    const QString crafted = QDir(m_root.path()).filePath(u"ZAL/ZALOHA_SKL_crafted.zip"_s);
    if (GetParam().notZip) {
        // Begins with the two letters that open a ZIP file, so a test of those letters alone would
        // not be enough to turn it away.
        writeFile(crafted, "PK but no archive at all");
    } else {
        int code = 0;
        // The archive is written with libzip directly, because there the entry name is free text
        // and can hold "../evil", whereas ZipArchive::create is given paths of existing files.
        zip_t *z
            = zip_open(QFile::encodeName(crafted).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(z, nullptr);
        // With the last argument 0 the library neither copies nor frees the buffer. It reads it in
        // zip_close, so the bytes must stay alive and unchanged until then.
        zip_file_add(z,
                     "DTAVRO.sqlite",
                     zip_source_buffer(z, database.constData(), zip_uint64_t(database.size()), 0),
                     0);
        static const char evil[] = "evil";
        if (*GetParam().entry)
            zip_file_add(z, GetParam().entry, zip_source_buffer(z, evil, 4, 0), 0);
        // The file is written only here, so this must succeed before the restore is tried.
        ASSERT_EQ(zip_close(z), 0);
    }

    EXPECT_FALSE(restore(crafted));
    EXPECT_EQ(names(), (QStringList{u"první"_s, u"po záloze"_s}));
    // These are the places that "../evil" and "../ZAL/evil" lead to when followed from the data
    // folder.
    EXPECT_FALSE(QFile::exists(QDir(m_root.path()).filePath(u"evil"_s)));
    EXPECT_FALSE(QFile::exists(QDir(m_root.path()).filePath(u"ZAL/evil"_s)));
    EXPECT_FALSE(m_messages.boxTexts().contains(u"Rozbalení dat bylo dokončeno."_s));
    expectRefusal(crafted, QString::fromUtf8(GetParam().why));
    EXPECT_TRUE(log().contains(QString::fromUtf8(GetParam().cause))) << log().toStdString();
}

// The groups are names that leave the folder or enter a subfolder, databases that fail the check,
// side files of a live database, an entry that meets a folder, and a file that is no archive. The
// journal case mixes capitals and small letters to show that side files are recognised in either.
// The broken database is given its length, 20, because its text contains a zero byte that would
// otherwise end it after 15.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ZipZalohaBadArchive,
    ::testing::Values(
        BadArchive{
            "parent_folder", "../evil", {}, "", "Archiv obsahuje nepřípustné jméno: ../evil"},
        BadArchive{"parent_of_backup",
                   "../ZAL/evil",
                   {},
                   "",
                   "Archiv obsahuje nepřípustné jméno: ../ZAL/evil"},
        BadArchive{"absolute", "/tmp/evil", {}, "", "Archiv obsahuje nepřípustné jméno: /tmp/evil"},
        BadArchive{"subfolder", "sub/evil", {}, "", "Archiv obsahuje nepřípustné jméno: sub/evil"},
        BadArchive{"broken_database",
                   "",
                   QByteArray("SQLite format 3\0junk", 20),
                   "",
                   "Databáze DTAVRO.sqlite v záloze je poškozená.",
                   "DTAVRO.sqlite: "},
        BadArchive{"not_a_database",
                   "",
                   QByteArray("plain text"),
                   "",
                   "Databáze DTAVRO.sqlite v záloze je poškozená.",
                   "file is not a database"},
        BadArchive{"live_wal",
                   "DTAVRO.sqlite-wal",
                   {},
                   "",
                   "Záloha obsahuje soubor DTAVRO.sqlite-wal, který patří k otevřeným datům "
                   "(deník nebo zámek databáze)."},
        BadArchive{"live_journal",
                   "dtavro.SQLITE-JOURNAL",
                   {},
                   "",
                   "Záloha obsahuje soubor dtavro.SQLITE-JOURNAL, který patří k otevřeným datům "
                   "(deník nebo zámek databáze)."},
        BadArchive{"lock_file",
                   "DTAVRO.lock",
                   {},
                   "",
                   "Záloha obsahuje soubor DTAVRO.lock, který patří k otevřeným datům (deník "
                   "nebo zámek databáze)."},
        BadArchive{"file_over_a_folder",
                   "2.INI",
                   {},
                   "2.INI",
                   "Ve složce s daty je složka 2.INI, soubor ze zálohy ji nemůže nahradit."},
        BadArchive{"not_an_archive",
                   "",
                   {},
                   "",
                   "Soubor není archiv ZIP, nebo je poškozený.",
                   "Archiv nelze otevřít",
                   true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ZipZaloha, AnyPlainEntryNameIsRestored)
{
    // Names the restore uses for its own work beside the data must not collide with entries.
    vx::zip_zaloha zaloha = backup();
    ASSERT_TRUE(zaloha.vytvor_zalohu());
    QTemporaryDir parts;
    ASSERT_TRUE(platform::ZipArchive::extractAll(archive(), parts.path()).ok());
    // The sound database goes in as well, so the row check below can tell that the restore really
    // ran.
    QStringList files{QDir(parts.path()).filePath(u"DTAVRO.sqlite"_s)};
    for (const QString &name : {u"previous"_s, u"1.INI.obnova-tmp"_s}) {
        // Each file holds its own name as content, so a mix-up between an entry and a working file
        // would show in the comparison.
        writeFile(QDir(parts.path()).filePath(name), name.toUtf8());
        files << QDir(parts.path()).filePath(name);
    }
    const QString crafted = QDir(m_root.path()).filePath(u"ZAL/jmena.zip"_s);
    ASSERT_TRUE(platform::ZipArchive::create(crafted, files).ok());
    insert(u"po záloze"_s);

    ASSERT_TRUE(restore(crafted));
    EXPECT_EQ(names(), QStringList{u"první"_s});
    EXPECT_EQ(readFile(QDir(data()).filePath(u"previous"_s)), "previous");
    EXPECT_EQ(readFile(QDir(data()).filePath(u"1.INI.obnova-tmp"_s)), "1.INI.obnova-tmp");
    // The entry 1.INI.obnova-tmp stays, as it was restored; only folders whose names begin with
    // .obnova would be leftovers.
    EXPECT_TRUE(QDir(data()).entryList({u".obnova*"_s}, QDir::Dirs | QDir::Hidden).isEmpty());
}

TEST_F(ZipZaloha, RestoreIsRefusedWhileAnotherSessionHasATableOpen)
{
    vx::zip_zaloha zaloha = backup();
    ASSERT_TRUE(zaloha.vytvor_zalohu());
    insert(u"po záloze"_s);
    // An open table is what blocks the restore, even in shared mode. The session alone does not,
    // as the earlier tests restore with it open.
    ASSERT_TRUE(m_session->use(u"PARTNERI"_s, u"PARTNERI"_s, platform::OpenMode::Shared).ok());

    EXPECT_FALSE(restore(archive()));
    EXPECT_TRUE(m_messages.boxTexts().last().startsWith(
        u"Tabulku PARTNERI má otevřenou jiná stanice nebo jiné okno programu."_s));
    EXPECT_TRUE(log().contains(u"Tabulku PARTNERI má otevřenou"_s)) << log().toStdString();
    m_session->closeAll();
    // Both rows are still there, so the refusal came before any data was replaced.
    EXPECT_EQ(names().size(), 2);
}

TEST_F(ZipZaloha, RestoreIsRefusedWhileAnotherWorkstationIsOnTheFolder)
{
    vx::zip_zaloha zaloha = backup();
    ASSERT_TRUE(zaloha.vytvor_zalohu());
    insert(u"po záloze"_s);
    // Another program's presence: a read lock on the folder byte through its own open.
    auto other = platform::LockFile::open(QDir(data()).filePath(u"DTAVRO.lock"_s));
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(other.value()
                    .lock(platform::FolderLock::PresenceByte,
                          1,
                          platform::LockKind::Read,
                          platform::LockWait::NoWait)
                    .ok());
    EXPECT_FALSE(restore(archive()));
    EXPECT_EQ(names().size(), 2);
    const QString busy = u"S daty ve složce "_s + QDir::toNativeSeparators(data())
                         + u" právě pracuje jiná stanice."_s;
    EXPECT_TRUE(m_messages.boxTexts().last().startsWith(busy))
        << m_messages.boxTexts().last().toStdString();
    // The log carries the sentence on past the part compared in the box, with the request to
    // repeat the action.
    EXPECT_TRUE(log().contains(busy + u" Akci opakujte"_s)) << log().toStdString();

    // Assigning an empty lock file drops the other station's handle and its lock with it, which
    // clears the way for the restore below.
    other.value() = platform::LockFile();
    // Our own presence does not stand in the way, and is taken again afterwards.
    ASSERT_TRUE(platform::FolderLock::holdPresence(data()).ok());
    EXPECT_TRUE(restore(archive()));
    EXPECT_EQ(names().size(), 1);
    // Asks for a write lock through a separate open. It has to fail, because a write lock cannot
    // stand beside the read lock of a presence; a read lock would be granted either way and show
    // nothing.
    auto probe = platform::LockFile::open(QDir(data()).filePath(u"DTAVRO.lock"_s));
    ASSERT_TRUE(probe.ok());
    EXPECT_FALSE(probe.value()
                     .lock(platform::FolderLock::PresenceByte,
                           1,
                           platform::LockKind::Write,
                           platform::LockWait::NoWait)
                     .ok());
    // The presence was taken outside the fixture's members and TearDown does not drop it, so it is
    // released here before the temporary folder goes.
    platform::FolderLock::releasePresence(data());
}

} // namespace
