/*
 * Checks that a lock on a table taken in one data session keeps other sessions and processes out
 * until it is released, and that a row is appended locked or refused with a notice. The fixture
 * makes the goods tables and two users; a test picks session and user with as(), opens tables,
 * then calls z_flock, z_unlock or append. Where the lock table exists, the result is read back
 * from its row through a separate session. The tests across processes run the disabled holder test
 * as a helper and talk to it over its standard input and output.
 */
#include "common/datafolder.h"
#include "common/goods.h"
#include "common/helperprocess.h"
#include "support/usersfixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <vx_class/core/frameworktables.h>
#include <vx_class/core/globals.h>
#include <vx_class/tables/vxlocktable.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <iostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Environment variable that hands the data folder to the holder process; when it is unset, the
// holder test skips itself.
const QString HolderFolder = u"TAVRO_VXLOCK_FOLDER"_s;
// Shown when the lock on the whole table is refused. Unlike heldBy() it names no holder, as there
// is no lock row to read one from.
const QString Refused
    = u"Soubor ZBOZI se nepodařilo uzamknout.\n\nPravděpodobně s ním pracuje jiný uživatel. "
      u"Zkuste za chvíli."_s;

QString heldBy(int user, const QString &name, const QString &since)
{
    // The number fills %1 first; the three strings then replace %2 to %4 in a single pass, so a
    // percent sign inside a name could not be taken for a placeholder.
    return u"Soubor ZBOZI má zamčený uživatel č. %1.\nJméno uživatele: %2\nOd: %3\n"
           u"Na stanici: %4."_s.arg(user)
               .arg(name, since, vx::VxLockTable::station());
}

} // namespace

// Two users on one data folder, each in a data session of the service object, with the goods
// tables and the lock table beside them.
class LogicalLocks : public UsersFixture
{
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        // The lock table is left out here on purpose, because z_flock behaves differently without
        // it; tests that want it call createLockTable().
        for (const platform::TableDef *def : {&testsupport::goodsTable(),
                                              &testsupport::warehousesTable(),
                                              &testsupport::partnersTable()})
            ASSERT_TRUE(session().createTable(*def));
        addUser({1, u"Jana Nováková"_s});
        addUser({2, u"Petr Svoboda"_s});
        // Lower case with a trailing blank, while expectHolder() wants TAVRO, so the code has to
        // be normalised on its way into the lock row.
        m_vx->programCode = u"tavro "_s;
        m_second = &newSession(&m_secondNumber);
    }

    // A failed ASSERT leaves only this helper, not the test, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. The same goes for open() and expectHolder().
    void createLockTable() { ASSERT_TRUE(session().createTable(vx::FrameworkTables::vxLock())); }

    // Works as `user` in session `number`.
    void as(int number, int user)
    {
        // The session number and the user change together, since a lock row records both, as ds
        // and uzivatel.
        m_vx->datses = number;
        ASSERT_TRUE(m_vx->sessions().makeCurrent(number));
        vx::globals().uz_cislo = user;
    }

    void open(int number, const QString &alias, const QString &table)
    {
        // Selects the session but keeps the user in force, so as() with the right user has to come
        // first.
        as(number, vx::globals().uz_cislo);
        // The opened alias becomes the current one; z_flock() without an argument relies on that.
        ASSERT_TRUE(m_vx->use(alias, table));
    }

    // The row of `table` read by a session of its own, as another workstation sees it.
    platform::Record lockRow(const QString &table)
    {
        // Gives an empty record when the session, the lock table or the row is missing;
        // expectHolder() then fails on the table name.
        auto other = testsupport::openSession(dataFolder());
        if (!other)
            return {};
        auto opened = other->use(u"l"_s, u"VX_LOCK"_s, platform::OpenMode::ReadOnly);
        EXPECT_TRUE(opened.ok());
        if (!opened || !vx::VxLockTable::find(*opened.value(), table))
            return {};
        return opened.value()->row();
    }

    // A user of 0 means released: the row stays, with program and station blank and the session 0,
    // but its time is still compared with `since`.
    void expectHolder(const QString &table, int user, int session, const QDateTime &since)
    {
        const platform::Record row = lockRow(table);
        ASSERT_EQ(row.text(u"soubor"_s), table);
        EXPECT_EQ(row.text(u"program"_s), user ? u"TAVRO"_s : QString());
        EXPECT_EQ(row.integer(u"uzivatel"_s), user);
        EXPECT_EQ(row.text(u"stanice"_s), user ? vx::VxLockTable::station() : QString());
        EXPECT_EQ(row.integer(u"ds"_s), session);
        EXPECT_EQ(row.dateTime(u"cas"_s).qdatetime(), since);
    }

    // Reaches the second session directly, past m_vx, for checks at the level of the platform. The
    // session itself is held elsewhere.
    platform::DataSession *m_second = nullptr;
    int m_secondNumber = 0;
};

// One lock goes through its whole life: taken, renewed, refused to user 2, released by user 1 and
// then taken by user 2.
TEST_F(LogicalLocks, ASecondSessionIsRefusedWithTheHolderUntilTheFirstReleases)
{
    ASSERT_NO_FATAL_FAILURE(createLockTable());
    as(1, 1);
    // Opened under another alias: the lock is named by the table.
    ASSERT_NO_FATAL_FAILURE(open(1, u"zb"_s, u"ZBOZI"_s));
    // Makes SKLADY current, so that locking zb can be seen to leave the current alias alone. The
    // lock table must not stay open in the session either.
    ASSERT_NO_FATAL_FAILURE(open(1, u"sklady"_s, u"SKLADY"_s));
    EXPECT_TRUE(m_vx->z_flock(u"zb"_s));
    EXPECT_EQ(m_session->currentAlias(), u"SKLADY"_s);
    EXPECT_FALSE(m_session->isOpen(u"VX_LOCK"_s));
    ASSERT_NO_FATAL_FAILURE(expectHolder(u"ZBOZI"_s, 1, 1, moment()));

    // Ten minutes on, so a renewed row can be told from the first one: the holder's message below
    // says 08:15:03, not 08:05:03. The clock belongs to m_vx and so serves both users from here
    // on.
    const QDateTime later = moment().addSecs(600);
    m_vx->clock = [later] { return later; };
    EXPECT_TRUE(m_vx->z_flock(u"zb"_s)); // renewed, not refused
    ASSERT_NO_FATAL_FAILURE(expectHolder(u"ZBOZI"_s, 1, 1, later));

    as(m_secondNumber, 2);
    ASSERT_NO_FATAL_FAILURE(open(m_secondNumber, u"ZBOZI"_s, u"ZBOZI"_s));
    // With true as the second argument the refusal is silent and only the result tells; the next
    // call, without it, shows the holder.
    EXPECT_FALSE(m_vx->z_flock(u"ZBOZI"_s, true));
    EXPECT_TRUE(m_messages.shown().isEmpty());
    EXPECT_FALSE(m_vx->z_flock(u"ZBOZI"_s));
    EXPECT_EQ(m_messages.boxTexts(),
              QStringList{heldBy(1, u"Jana Nováková"_s, u"26.12.2026 08:15:03"_s)});
    EXPECT_EQ(m_messages.last().type, 16);
    EXPECT_EQ(m_messages.last().title, u"Upozornění ..."_s);
    EXPECT_FALSE(m_vx->z_unlock(u"ZBOZI"_s)); // another's lock stays
    ASSERT_NO_FATAL_FAILURE(expectHolder(u"ZBOZI"_s, 1, 1, later));

    as(1, 1);
    EXPECT_TRUE(m_vx->z_unlock(u"zb"_s));
    ASSERT_NO_FATAL_FAILURE(expectHolder(u"ZBOZI"_s, 0, 0, later));
    as(m_secondNumber, 2);
    EXPECT_TRUE(m_vx->z_flock(u"ZBOZI"_s));
    ASSERT_NO_FATAL_FAILURE(expectHolder(u"ZBOZI"_s, 2, m_secondNumber, later));
    // Still the single message from the one refusal that was not silent.
    EXPECT_EQ(m_messages.shown().size(), 1);
}

// Without a lock table z_flock falls back to locking the table itself, and the silent flag no
// longer suppresses the message.
TEST_F(LogicalLocks, WithoutTheLockTableTheWholeTableIsLockedAndItsRefusalShownEvenWhenSilent)
{
    as(1, 1);
    ASSERT_NO_FATAL_FAILURE(open(1, u"ZBOZI"_s, u"ZBOZI"_s));
    EXPECT_TRUE(m_vx->z_flock());
    as(m_secondNumber, 2);
    ASSERT_NO_FATAL_FAILURE(open(m_secondNumber, u"ZBOZI"_s, u"ZBOZI"_s));
    // The table has no rows yet, so being refused record 1 shows that the lock covers the whole
    // table and not just existing records.
    EXPECT_FALSE(m_second->lockRecord(u"ZBOZI"_s, 1, platform::LockWait::NoWait));
    EXPECT_FALSE(m_vx->z_flock(u"ZBOZI"_s, true));
    EXPECT_EQ(m_messages.boxTexts(), QStringList{Refused});

    as(1, 1);
    EXPECT_TRUE(m_vx->z_unlock(u"ZBOZI"_s));
    as(m_secondNumber, 2);
    EXPECT_TRUE(m_vx->z_flock(u"ZBOZI"_s));
    // Locking must not create the lock table as a side effect, or later calls would switch to the
    // other way of locking.
    EXPECT_FALSE(QFile::exists(QDir(dataFolder()).filePath(u"VX_LOCK.sqlite"_s)));
}

// User 1 holds ZBOZI in session 1 and SKLADY in the second session; user 2 holds PARTNERI in the
// third. Each release is checked for what it frees and for what it leaves.
TEST_F(LogicalLocks, ReleasingAllTakesOnlyThisUsersRowsOfTheSessionOrOfEvery)
{
    ASSERT_NO_FATAL_FAILURE(createLockTable());
    int third = 0;
    newSession(&third);
    as(1, 1);
    ASSERT_NO_FATAL_FAILURE(open(1, u"ZBOZI"_s, u"ZBOZI"_s));
    EXPECT_TRUE(m_vx->z_flock());
    as(m_secondNumber, 1);
    ASSERT_NO_FATAL_FAILURE(open(m_secondNumber, u"SKLADY"_s, u"SKLADY"_s));
    EXPECT_TRUE(m_vx->z_flock());
    as(third, 2);
    ASSERT_NO_FATAL_FAILURE(open(third, u"PARTNERI"_s, u"PARTNERI"_s));
    EXPECT_TRUE(m_vx->z_flock());

    as(1, 1);
    // False frees only the rows of the current session, so SKLADY stays locked although the same
    // user holds it.
    EXPECT_TRUE(m_vx->z_unlock_all(false));
    ASSERT_NO_FATAL_FAILURE(expectHolder(u"ZBOZI"_s, 0, 0, moment()));
    ASSERT_NO_FATAL_FAILURE(expectHolder(u"SKLADY"_s, 1, m_secondNumber, moment()));
    ASSERT_NO_FATAL_FAILURE(open(1, u"SKLADY"_s, u"SKLADY"_s));
    // Refused to the very user who holds it: a lock belongs to a session as well as to a user.
    EXPECT_FALSE(m_vx->z_flock(u"SKLADY"_s, true));

    // True reaches the user's other sessions too, but not the row of user 2.
    EXPECT_TRUE(m_vx->z_unlock_all(true));
    ASSERT_NO_FATAL_FAILURE(expectHolder(u"SKLADY"_s, 0, 0, moment()));
    ASSERT_NO_FATAL_FAILURE(expectHolder(u"PARTNERI"_s, 2, third, moment()));
    EXPECT_TRUE(m_vx->z_flock(u"SKLADY"_s, true));
    ASSERT_NO_FATAL_FAILURE(open(1, u"PARTNERI"_s, u"PARTNERI"_s));
    EXPECT_FALSE(m_vx->z_flock(u"PARTNERI"_s, true));
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

// The other workstation of the tests across processes: takes the logical lock of ZBOZI as
// user 2 and keeps it until told to release it or killed.
TEST(LogicalLockHolder, DISABLED_HoldsUntilTold)
{
    const QString folder = qEnvironmentVariable(qPrintable(HolderFolder));
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the holder of the tests across processes";
    registerTestTables();
    platform::ScriptedMessages messages;
    platform::MessagesScope scope(messages);
    // No fixture runs here, so the test sets the globals itself and puts them back to defaults at
    // the end.
    vx::globals() = vx::Globals{};
    vx::globals().uz_cislo = 2;
    {
        // The block destroys proc and its sessions before the globals are reset, while the message
        // scope is still in place.
        vx::VxProc proc;
        proc.programCode = u"TAVRO"_s;
        proc.sessions().setOpener([folder] { return platform::DataSession::open(folder); });
        ASSERT_TRUE(proc.sessions().create());
        ASSERT_TRUE(proc.sessions().makeCurrent(1));
        ASSERT_TRUE(proc.use(u"ZBOZI"_s, u"ZBOZI"_s));
        ASSERT_TRUE(proc.z_flock());
        // std::endl flushes; a line left in the buffer of the pipe would keep the waiting test
        // from going on.
        std::cout << "HOLDER ready" << std::endl;
        std::string line;
        // Runs until standard input closes. Releasing does not end the loop, so the other test can
        // take the lock while this process still lives.
        while (std::getline(std::cin, line)) {
            if (line == "unlock") {
                EXPECT_TRUE(proc.z_unlock());
                std::cout << "HOLDER released" << std::endl;
            }
        }
        EXPECT_TRUE(messages.shown().isEmpty());
    }
    vx::globals() = vx::Globals{};
}

struct CrossCase
{
    const char *name;
    bool killed; // else the holder releases the lock itself
    // GoogleTest prints a parameter through this, giving the case name instead of the raw bytes of
    // the struct.
    friend void PrintTo(const CrossCase &c, std::ostream *os) { *os << c.name; }
};

class LogicalLocksAcrossProcesses : public LogicalLocks,
                                    public ::testing::WithParamInterface<CrossCase>
{};

TEST_P(LogicalLocksAcrossProcesses, RefuseWhileTheHolderLivesAndAreFreeOnceItGoes)
{
    // Must exist before the helper starts, or the holder would lock the table itself and leave no
    // row to name user 2.
    ASSERT_NO_FATAL_FAILURE(createLockTable());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(HolderFolder, dataFolder());
    QProcess holder;
    QByteArray output;
    ASSERT_TRUE(
        testsupport::startHelper(holder, u"LogicalLockHolder.DISABLED_HoldsUntilTold"_s, env));
    // The holder prints this only after its lock succeeded; trying earlier would race with it.
    ASSERT_TRUE(testsupport::readUntil(holder, output, "HOLDER ready")) << output.toStdString();

    as(1, 1);
    ASSERT_NO_FATAL_FAILURE(open(1, u"ZBOZI"_s, u"ZBOZI"_s));
    EXPECT_FALSE(m_vx->z_flock());
    ASSERT_EQ(m_messages.shown().size(), 1);
    // Only the start is compared, because the time after it comes from the holder's own clock.
    EXPECT_TRUE(m_messages.last().text.startsWith(
        u"Soubor ZBOZI má zamčený uživatel č. 2.\nJméno uživatele: Petr Svoboda\nOd: "_s))
        << m_messages.last().text.toStdString();

    if (GetParam().killed) {
        holder.kill(); // only the kernel releases what the holder held
        // kill() returns at once, so the end of the process is awaited before the lock is tried.
        ASSERT_TRUE(holder.waitForFinished(10'000));
        // The crashed holder's row still names it, but names no lock that holds.
        const platform::Record left = lockRow(u"ZBOZI"_s);
        EXPECT_EQ(left.integer(u"uzivatel"_s), 2);
    } else {
        holder.write("unlock\n");
        ASSERT_TRUE(testsupport::readUntil(holder, output, "HOLDER released"))
            << output.toStdString();
    }
    EXPECT_TRUE(m_vx->z_flock());
    ASSERT_NO_FATAL_FAILURE(expectHolder(u"ZBOZI"_s, 1, 1, moment()));
    EXPECT_EQ(m_messages.shown().size(), 1);
    // A killed process cannot end cleanly, so only the one that released its lock is checked for
    // that.
    if (!GetParam().killed)
        testsupport::expectEndsCleanly(holder, output);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         LogicalLocksAcrossProcesses,
                         ::testing::Values(CrossCase{"holder_killed", true},
                                           CrossCase{"holder_releases", false}),
                         [](const auto &info) { return std::string(info.param.name); });

struct AppendCase
{
    const char *name;
    const char *alias; // "" adds to the current alias
    bool readOnly;
    const char *notice; // empty when the row is added
    friend void PrintTo(const AppendCase &c, std::ostream *os) { *os << c.name; }
};

class Append : public LogicalLocks, public ::testing::WithParamInterface<AppendCase>
{};

TEST_P(Append, AddsALockedBlankRowOrSaysWhyNot)
{
    const AppendCase &c = GetParam();
    as(1, 1);
    // Opened directly on the session to choose the mode; the cursor is kept to read the record
    // number later.
    auto goods
        = m_session->use(u"ZBOZI"_s,
                         u"ZBOZI"_s,
                         c.readOnly ? platform::OpenMode::ReadOnly : platform::OpenMode::Shared);
    ASSERT_TRUE(goods);
    // Makes another alias current, so append() has to select ZBOZI itself.
    ASSERT_TRUE(m_vx->use(u"SKLADY"_s, u"SKLADY"_s));
    const bool added = m_vx->append(QString::fromUtf8(c.alias));
    // Counted from the second session, so the row must already be visible to others and not just
    // to the session that added it.
    auto counted = m_second->use(u"ZBOZI"_s, u"ZBOZI"_s, platform::OpenMode::ReadOnly);
    ASSERT_TRUE(counted);
    // An empty notice starts with the terminating zero, so this is true only for the cases that
    // expect a refusal.
    if (*c.notice) {
        EXPECT_FALSE(added);
        EXPECT_EQ(m_messages.boxTexts(), QStringList{QString::fromUtf8(c.notice)});
        EXPECT_EQ(counted.value()->count(), 0);
        return;
    }
    EXPECT_TRUE(added);
    EXPECT_TRUE(m_messages.shown().isEmpty());
    EXPECT_EQ(m_session->currentAlias(), u"ZBOZI"_s);
    EXPECT_EQ(counted.value()->count(), 1);
    EXPECT_EQ(goods.value()->recno(), 1);
    // The new row stays locked after append(), so another session cannot lock it.
    EXPECT_FALSE(m_second->lockRecord(u"ZBOZI"_s, 1, platform::LockWait::NoWait));
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    Append,
    ::testing::Values(
        AppendCase{"named_alias", "ZBOZI", false, ""},
        AppendCase{
            "not_open", "CENIK", false, "VX.APPEND: V oblasti CENIK není otevřena žádná tabulka."},
        AppendCase{
            "read_only", "ZBOZI", true, "VX.APPEND: Záznam do tabulky ZBOZI nemohl být připojen."}),
    [](const auto &info) { return std::string(info.param.name); });
