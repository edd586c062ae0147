/*
 * Runs the structure repair against an outdated SQLite container and checks what it leaves behind.
 * The fixture builds a temporary working folder with an old-style database in its DATA subfolder;
 * a test then queues answers for the message boxes, calls run(), and compares the outcome, the
 * last box, the log, and the reopened containers. The expected numbers, such as 120 rows, version
 * 1 and the counter 299, come from that shared starting state. Answers have to be queued before
 * run(), and the old container has to be altered before it too.
 */
#include <model/dtavro.h>
#include <model/oprstru.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <platform/scriptedmessages.h>
#include <vx_class/core/datadamage.h>
#include <vx_class/core/errorlog.h>
#include <vx_class/core/globals.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// GoogleTest builds a new fixture object for each test, so the working folder, the scripted
// answers and the recorded boxes start fresh. Only the work folder in the globals outlives a test,
// which is why it is saved and put back.
class Oprstru : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model::registerSchema();
        ASSERT_TRUE(m_work.isValid());
        m_savedWork = vx::globals().workFolder;
        vx::globals().workFolder = m_work.path();
        QDir(m_work.path()).mkpath(u"DATA"_s);
        ASSERT_TRUE(model::DTavro::create(data()).ok());
        // This session is local to SetUp and closes at its end, so it is not still holding the
        // container when a test starts the repair.
        auto session = open();
        ASSERT_TRUE(model::VymazData::writeStartingRows(*session).ok());
        // An older structure: CENIK without `ean` and with a column the program dropped; the
        // users table with a column of another program.
        exec(*session, u"DROP INDEX CENIK_ean"_s);
        // The index has to go first: SQLite refuses to drop a column that an index still uses.
        exec(*session, u"ALTER TABLE CENIK DROP COLUMN ean"_s);
        // SQLite adds a NOT NULL column to an existing table only with a default that is not null,
        // hence the empty string.
        exec(*session, u"ALTER TABLE CENIK ADD COLUMN stary TEXT NOT NULL DEFAULT ''"_s);
        exec(*session, u"ALTER TABLE UZIVATEL ADD COLUMN jiny_program TEXT NOT NULL DEFAULT ''"_s);
        exec(*session,
             u"INSERT INTO UZIVATEL(jm_cislo, jm_uziv, jiny_program) VALUES(7, 'Eva', "
             "'jeho data')"_s);
        // The explicit ids make 120 the largest key of CENIK, which the counter checks rely on.
        for (int id = 1; id <= 120; ++id)
            exec(*session,
                 u"INSERT INTO CENIK(id, kod, stary) VALUES(?, ?, 'x')"_s,
                 {id, QString::number(id)});
        exec(*session, u"INSERT INTO ASK(id, zkratka) VALUES(120, 'S1')"_s);
        // Counters: CENIK's behind its largest key, ASK's ahead of it, STR never used.
        exec(*session, u"UPDATE sqlite_sequence SET seq = 83 WHERE name = 'CENIK'"_s);
        // The counters are set after the inserts because SQLite raises an AUTOINCREMENT counter
        // when a larger key is inserted; set earlier, a low value would be lost.
        exec(*session, u"UPDATE sqlite_sequence SET seq = 299 WHERE name = 'ASK'"_s);
        exec(*session, u"DELETE FROM sqlite_sequence WHERE name = 'STR'"_s);
        // Version 1 marks the old state: tests read it back to tell an untouched container from a
        // stamped one.
        exec(*session, u"UPDATE NAST SET ver_stru = 1"_s);
        // A table of another program, unknown to the definition, with its index and a counter
        // ahead of its largest key.
        exec(*session, u"CREATE TABLE CIZI(id INTEGER PRIMARY KEY AUTOINCREMENT, t TEXT)"_s);
        exec(*session, u"CREATE INDEX CIZI_t ON CIZI(t)"_s);
        exec(*session, u"INSERT INTO CIZI(id, t) VALUES(120, 'a')"_s);
        exec(*session, u"UPDATE sqlite_sequence SET seq = 299 WHERE name = 'CIZI'"_s);
        QFile ini(QDir(data()).filePath(u"1.INI"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The text reaches the disk when `ini` is destroyed at the end of SetUp, because QFile
        // flushes on closing.
        ini.write("[FMCENIK]\n");
    }

    void TearDown() override { vx::globals().workFolder = m_savedWork; }

    QString data() const { return QDir(m_work.path()).filePath(u"DATA"_s); }
    QString live() const { return QDir(data()).filePath(u"DTAVRO.sqlite"_s); }
    // Gives an empty string when the log cannot be opened, so a check for a logged text fails
    // instead of reading garbage.
    QString log() const
    {
        QFile file(vx::ErrorLog(m_work.path()).path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    /// Nothing of the working folder was made: no backup folder, no work folder.
    void expectNothingMade() const
    {
        // Z101115 is the backup name that follows from the fixed date in repair(); with another
        // date there this check would look for the wrong folder.
        EXPECT_FALSE(QDir(m_work.path()).exists(u"Z101115"_s));
        EXPECT_FALSE(QDir(m_work.path()).exists(u"os_new"_s));
    }

    // Uses EXPECT because the ASSERT macros work only in functions returning void. The caller owns
    // the session, which stays open as long as the returned pointer lives.
    std::unique_ptr<platform::DataSession> open()
    {
        auto session = platform::DataSession::open(data());
        EXPECT_TRUE(session.ok());
        return session.ok() ? std::move(session).value() : nullptr;
    }
    // Values are bound to the question marks in order. A failed assertion here ends only this
    // helper; the calling test records the failure and goes on.
    static void
    exec(platform::DataSession &session, const QString &sql, const QVariantList &values = {})
    {
        auto r = session.exec(sql, values);
        ASSERT_TRUE(r.ok()) << sql.toStdString() << ": " << r.error().text.toStdString();
    }
    // Returns the first column of the first row. A statement that cannot run or yields no row
    // gives an invalid QVariant, whose toInt() is 0.
    static QVariant value(platform::DataSession &session, const QString &sql)
    {
        auto query = session.query(sql);
        if (!query.exec() || !query.next().value())
            return {};
        return query.value(0);
    }
    // The date is pinned so that the backup folder name is predictable. The folder setting keeps a
    // trailing backslash, so these runs also cover a stored path with that separator.
    model::Oprstru repair()
    {
        model::Oprstru oprstru(u"DATA\\"_s, m_work.path());
        oprstru.today = QDate(2010, 11, 15);
        return oprstru;
    }

    QTemporaryDir m_work;
    QString m_savedWork;
    platform::ScriptedMessages m_messages;
    // Declared after m_messages because it is built from it: members are destroyed in reverse
    // order, so the scope ends while the scripted messages still exist.
    platform::MessagesScope m_scope{m_messages};
};

TEST_F(Oprstru, CarriesEveryRowAndCounterAndStampsTheVersion)
{
    // The first Yes agrees to start the repair, the second to replace the live data with the
    // repaired container.
    m_messages.answer(platform::Answer::Yes).answer(platform::Answer::Yes);
    EXPECT_EQ(repair().run(), model::Oprstru::Outcome::Replaced);

    auto session = open();
    EXPECT_EQ(value(*session, u"SELECT count(*) FROM CENIK"_s).toInt(), 120);
    EXPECT_EQ(value(*session, u"SELECT ver_stru FROM NAST"_s).toInt(), model::verze_struktur());
    // The new structure: `ean` is back, the dropped column is gone.
    EXPECT_TRUE(value(*session,
                      u"SELECT count(*) FROM pragma_table_info('CENIK') WHERE name = "
                      "'ean'"_s)
                    .toInt()
                == 1);
    EXPECT_EQ(value(*session,
                    u"SELECT count(*) FROM pragma_table_info('CENIK') WHERE name = "
                    "'stary'"_s)
                  .toInt(),
              0);
    // Counters continue at the larger of the old counter and the largest key + 1.
    EXPECT_EQ(session->nextId(u"CENIK"_s).value(), 121);
    // Worked numbers: CENIK has counter 83 and largest key 120, so 121 comes next; ASK has counter
    // 299 and key 120, so 300; STR has no counter row and starts at 1.
    EXPECT_EQ(session->nextId(u"ASK"_s).value(), 300);
    EXPECT_EQ(session->nextId(u"STR"_s).value(), 1);
    // The unknown table stands as it was: rows, index and counter.
    EXPECT_EQ(value(*session, u"SELECT t FROM CIZI WHERE id = 120"_s), QVariant(u"a"_s));
    EXPECT_EQ(value(*session,
                    u"SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = "
                    "'CIZI_t'"_s)
                  .toInt(),
              1);
    // The stored counter is read directly here. It must still be 299, not lowered to the table's
    // largest key, 120.
    EXPECT_EQ(value(*session, u"SELECT seq FROM sqlite_sequence WHERE name = 'CIZI'"_s).toInt(),
              299);
    // Another program's column of the users table keeps its values.
    EXPECT_EQ(value(*session, u"SELECT jiny_program FROM UZIVATEL WHERE jm_cislo = 7"_s),
              QVariant(u"jeho data"_s));
    // Files of the data folder stay; the backup folder holds the old state.
    EXPECT_TRUE(QFile::exists(QDir(data()).filePath(u"1.INI"_s)));
    EXPECT_TRUE(QFile::exists(QDir(m_work.path()).filePath(u"Z101115/DTAVRO.sqlite"_s)));
    EXPECT_TRUE(QFile::exists(QDir(m_work.path()).filePath(u"Z101115/1.INI"_s)));
    EXPECT_EQ(m_messages.boxTexts().last(), u"Oprava struktur byla provedena."_s);
}

TEST_F(Oprstru, KeepingTheLiveDataStampsNothing)
{
    // Yes starts the repair and No refuses the swap, so the live container keeps version 1 and its
    // old column while the new one remains in os_new.
    m_messages.answer(platform::Answer::Yes).answer(platform::Answer::No);
    EXPECT_EQ(repair().run(), model::Oprstru::Outcome::Kept);
    auto session = open();
    EXPECT_EQ(value(*session, u"SELECT ver_stru FROM NAST"_s).toInt(), 1);
    EXPECT_EQ(value(*session,
                    u"SELECT count(*) FROM pragma_table_info('CENIK') WHERE name = "
                    "'stary'"_s)
                  .toInt(),
              1);
    EXPECT_TRUE(QFile::exists(QDir(m_work.path()).filePath(u"os_new/DTAVRO.sqlite"_s)));
}

TEST_F(Oprstru, IsRefusedWhileAnotherSessionHasATableOpen)
{
    auto other = open();
    // A shared open is enough to block the repair. Both `other` and `opened` stay in scope until
    // the end of the test, so the table is still held during run().
    auto opened = other->use(u"NAST"_s, u"NAST"_s, platform::OpenMode::Shared);
    ASSERT_TRUE(opened.ok()) << opened.error().text.toStdString();
    m_messages.answer(platform::Answer::Yes).answer(platform::Answer::Yes);
    EXPECT_EQ(repair().run(), model::Oprstru::Outcome::Failed);
    EXPECT_TRUE(m_messages.boxTexts().last().startsWith(
        u"Tabulku NAST má otevřenou jiná stanice nebo jiné okno programu."_s))
        << m_messages.boxTexts().last().toStdString();
    EXPECT_TRUE(m_messages.boxTexts().last().endsWith(u"OPRAVA STRUKTUR NEBYLA PROVEDENA !"_s));
    EXPECT_TRUE(log().contains(u"Tabulku NAST má otevřenou"_s)) << log().toStdString();
    EXPECT_TRUE(log().contains(u"PROGRAM: oprstru"_s)) << log().toStdString();
    // Read through the session that blocked the repair, which is still open.
    EXPECT_EQ(value(*other, u"SELECT ver_stru FROM NAST"_s).toInt(), 1);
    expectNothingMade();
}

TEST_F(Oprstru, DamagedDatabaseIsNamedAndSentToTheRestore)
{
    // The inner block closes the session before the file is overwritten by hand, so SQLite has no
    // connection open on it meanwhile.
    int page = 0;
    {
        auto session = open();
        page
            = value(*session, u"SELECT rootpage FROM sqlite_master WHERE name = 'CENIK'"_s).toInt();
    }
    // Page 1 holds the schema table itself, so damaging it would make the whole file unreadable
    // rather than just CENIK. The check also catches a failed lookup, which gives 0.
    ASSERT_GT(page, 1);
    QFile file(live());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so page 5, for example, starts at byte 16384. The calculation
    // relies on a page size of 4096.
    ASSERT_TRUE(file.seek(qint64(page - 1) * 4096));
    // A page filled with 0xff has no valid b-tree page type, so SQLite reports corruption when it
    // reads the table.
    file.write(QByteArray(4096, '\xff'));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray damaged = file.readAll();
    file.close();

    m_messages.answer(platform::Answer::Yes).answer(platform::Answer::Yes);
    EXPECT_EQ(repair().run(), model::Oprstru::Outcome::Failed);
    EXPECT_EQ(m_messages.boxTexts().last(),
              vx::DataDamage::text(live(), vx::DataDamage::Restore::FromBasicMenu)
                  + u"\n\nOPRAVA STRUKTUR NEBYLA PROVEDENA !"_s);
    // The comparison above takes its text from the same function the program can use; this literal
    // pins part of the wording independently.
    EXPECT_TRUE(m_messages.boxTexts().last().contains(u"Obnovení dat ze zálohy"_s));
    // The log names the file in Czech and keeps the engine's cause.
    EXPECT_TRUE(log().contains(u"Poškozený soubor s daty "_s + QDir::toNativeSeparators(live())
                               + u": "_s + live()))
        << log().toStdString();
    EXPECT_TRUE(log().contains(u"PROGRAM: oprstru"_s)) << log().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The damaged file must stay byte for byte as it was, since the repair may only report it.
    EXPECT_EQ(file.readAll(), damaged);
    expectNothingMade();
}

// Paths are shown as this system writes them and in their own letter case, however the
// setting spells its separators.
struct ShownPath
{
    // Becomes the suffix of the test name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char *name;
    const char *setting; // the data folder as stored
    const char *told;    // the box's first line
};

class OprstruShownPath : public Oprstru, public ::testing::WithParamInterface<ShownPath>
{};

TEST_P(OprstruShownPath, KeepsTheCaseAndTheSystemsSeparator)
{
    // Creates the folder but no container in it, so one case fails on the missing folder and the
    // other on the missing file.
    QDir(m_work.path()).mkpath(u"Jina/Data"_s);
    // Built directly instead of through repair() because the folder setting is what varies. It is
    // taken relative to the working folder.
    model::Oprstru oprstru(QString::fromUtf8(GetParam().setting), m_work.path());
    m_messages.answer(platform::Answer::Yes);
    EXPECT_EQ(oprstru.run(), model::Oprstru::Outcome::Failed);
    EXPECT_EQ(m_messages.boxTexts().last(),
              QString::fromUtf8(GetParam().told) + u"\n\nOPRAVA STRUKTUR NEBYLA PROVEDENA !"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    OprstruShownPath,
    ::testing::Values(
        ShownPath{"missing_folder", "Jina\\Chybi\\", "Nenašel jsem složku s daty 'Jina/Chybi' !"},
        ShownPath{"missing_container",
                  "Jina\\Data\\",
                  "Nenašel jsem soubor původní databáze 'Jina/Data/DTAVRO.sqlite' !"}),
    [](const auto &info) { return std::string(info.param.name); });


// The schema of the old container is text of a file the program did not write: a data
// folder restored from an archive may hold a definition with a second statement after it.
struct CraftedCase
{
    const char *name;
    const char *object; // the sqlite_master row given another text
    const char *sql;
    const char *message;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const CraftedCase &c, std::ostream *os) { *os << c.name; }
};

class CraftedSchema : public Oprstru, public ::testing::WithParamInterface<CraftedCase>
{
protected:
    // The stored schema, the version and the rows of the live container.
    QString image()
    {
        auto session = open();
        // Flattens the state into one string so that a single comparison covers it. Entries
        // without SQL text, such as automatic indexes, are left out, and sorting by name keeps the
        // text independent of the order of the schema rows.
        return value(*session,
                     u"SELECT group_concat(name || ': ' || sql, ' | ') FROM (SELECT name, sql "
                     "FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name)"_s)
                   .toString()
               + u" ver_stru="_s + value(*session, u"SELECT ver_stru FROM NAST"_s).toString()
               + u" CENIK="_s + value(*session, u"SELECT count(*) FROM CENIK"_s).toString();
    }
};

TEST_P(CraftedSchema, IsRefusedAndNothingOfItRuns)
{
    const CraftedCase &c = GetParam();
    {
        auto session = open();
        exec(*session, u"PRAGMA writable_schema = ON"_s);
        exec(*session,
             u"UPDATE sqlite_master SET sql = ? WHERE name = ?"_s,
             {QString::fromUtf8(c.sql), QString::fromUtf8(c.object)});
    }
    // Taken after the schema was altered, so the crafted text itself must also survive the refused
    // repair unchanged.
    const QString before = image();
    m_messages.answer(platform::Answer::Yes).answer(platform::Answer::Yes);
    EXPECT_EQ(repair().run(), model::Oprstru::Outcome::Failed);
    EXPECT_EQ(m_messages.boxTexts().last(),
              QString::fromUtf8(c.message) + u"\n\nOPRAVA STRUKTUR NEBYLA PROVEDENA !"_s);
    EXPECT_EQ(image(), before);
    // The statement after the definition ran nowhere: not in the live data, the backup copy
    // or the new container.
    for (const QString &folder : {data(),
                                  QDir(m_work.path()).filePath(u"Z101115"_s),
                                  QDir(m_work.path()).filePath(u"os_new"_s)}) {
        // Unlike the refusals that make nothing, this one comes when the backup copy and the new
        // container already exist, so all three folders can be opened.
        auto session = platform::DataSession::open(folder);
        ASSERT_TRUE(session.ok()) << folder.toStdString();
        EXPECT_EQ(
            value(*session.value(), u"SELECT count(*) FROM sqlite_master WHERE name = 'VETRELEC'"_s)
                .toInt(),
            0)
            << folder.toStdString();
        // The count exposes a DROP TABLE CENIK that ran: the query would fail and give 0 instead
        // of 120. The new container is expected to be empty because the run stops before rows are
        // carried over.
        const int rows = folder.endsWith(u"os_new"_s) ? 0 : 120;
        EXPECT_EQ(value(*session.value(), u"SELECT count(*) FROM CENIK"_s).toInt(), rows);
    }
}

// Both texts begin with a valid definition and differ only in what follows the semicolon. The
// message for the index names its table, CIZI, not the index.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CraftedSchema,
    ::testing::Values(
        CraftedCase{"second_statement_after_a_table",
                    "CIZI",
                    "CREATE TABLE CIZI(id INTEGER PRIMARY KEY AUTOINCREMENT, t TEXT); "
                    "CREATE TABLE VETRELEC(b)",
                    "Tabulku 'CIZI' z původní databáze nelze převzít: uložená definice "
                    "obsahuje za příkazem další text."},
        CraftedCase{"second_statement_after_an_index",
                    "CIZI_t",
                    "CREATE INDEX CIZI_t ON CIZI(t); DROP TABLE CENIK",
                    "Index tabulky 'CIZI' z původní databáze nelze převzít: uložená definice "
                    "obsahuje za příkazem další text."}),
    [](const auto &info) { return std::string(info.param.name); });

// A column type of another program's column is text of the old file too: it stays a type.
TEST_F(Oprstru, AColumnTypeOfTheUsersTableStaysAType)
{
    {
        auto session = open();
        // SQLite accepts a quoted string as a column type and stores it as written. Pasted
        // unquoted into a new CREATE TABLE, this one would end the statement early and drop CIZI.
        exec(*session, u"ALTER TABLE UZIVATEL ADD COLUMN cizi_typ 'TEXT; DROP TABLE CIZI; --'"_s);
        exec(*session, u"UPDATE UZIVATEL SET cizi_typ = 'ano' WHERE jm_cislo = 7"_s);
    }
    m_messages.answer(platform::Answer::Yes).answer(platform::Answer::Yes);
    EXPECT_EQ(repair().run(), model::Oprstru::Outcome::Replaced);
    auto session = open();
    EXPECT_EQ(value(*session, u"SELECT t FROM CIZI WHERE id = 120"_s), QVariant(u"a"_s));
    EXPECT_EQ(value(*session, u"SELECT cizi_typ FROM UZIVATEL WHERE jm_cislo = 7"_s),
              QVariant(u"ano"_s));
    // The type must read back whole, which shows it was carried over as one quoted name and not
    // cut at the semicolon.
    EXPECT_EQ(value(*session,
                    u"SELECT type FROM pragma_table_info('UZIVATEL') WHERE name = 'cizi_typ'"_s),
              QVariant(u"TEXT; DROP TABLE CIZI; --"_s));
}

TEST_F(Oprstru, BackupFolderNamesOfOneDay)
{
    const QDate day(2010, 11, 15);
    // The name is Z followed by two digits each for year, month and day. If it is taken, a digit
    // from 1 to 9 is appended.
    EXPECT_EQ(model::Oprstru::backupFolderName(m_work.path(), day), u"Z101115"_s);
    QDir(m_work.path()).mkpath(u"Z101115"_s);
    EXPECT_EQ(model::Oprstru::backupFolderName(m_work.path(), day), u"Z1011151"_s);
    for (int digit = 1; digit <= 9; ++digit)
        QDir(m_work.path()).mkpath(u"Z101115"_s + QString::number(digit));
    // With the plain name and all nine numbered ones taken, no name is left and the result is an
    // empty string.
    EXPECT_EQ(model::Oprstru::backupFolderName(m_work.path(), day), QString());
}

TEST_F(Oprstru, DecliningAtTheStartChangesNothing)
{
    // The No answers the opening question, so the run ends before a backup folder is made.
    m_messages.answer(platform::Answer::No);
    EXPECT_EQ(repair().run(), model::Oprstru::Outcome::Declined);
    EXPECT_FALSE(QDir(m_work.path()).exists(u"Z101115"_s));
    EXPECT_EQ(m_messages.boxTexts().last(), u"Struktury datových souborů nebyly opraveny."_s);
}

} // namespace
