/*
 * Tests opening tables, showing message boxes, choosing the data session and creating classes by
 * name, through the object in m_vx. A test prepares tables or a scripted answer, makes its call,
 * then compares the result with what the session holds, what boxes m_messages recorded and what
 * logBytes reads from the log. Expected log records carry one fixed date and time, so they can be
 * compared as text. The tests of use share a fixture with one session; a second session or a
 * second process is added by the tests that need a rival for a table.
 */
#include "common/tableholder.h"
#include "support/vxfixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/decimal.h>
#include <vx_class/core/datadamage.h>
#include <vx_class/core/errorlog.h>
#include <vx_class/core/runtimeerror.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>

#include <cerrno>
#include <string>

using namespace Qt::StringLiterals;
using platform::OpenMode;
using platform::ScriptedMessages;

// Fixture for use: one session with three closed tables. The tests reach that session both through
// m_vx, as the program does, and directly through m_session, to see what use really did.
class Use : public VxFixture
{
protected:
    void SetUp() override
    {
        VxFixture::SetUp();
        platform::DataSession &session = newSession(&m_number);
        // UZIVATEL is left out on purpose of this list: the case table_missing_from_the_container
        // needs a table name that was never created here.
        for (const char *table : {"SKLADY", "ZBOZI", "PARTNERI"})
            ASSERT_TRUE(session.createTable(*platform::findTable(QString::fromLatin1(table))).ok());
        m_session = &session;
    }

    // Filled in by newSession. A test that has pointed datses at another session writes this
    // number back to return to the first one.
    int m_number = 0;
    // Points at the session that newSession returned by reference; this class does not delete it.
    platform::DataSession *m_session = nullptr;
};

TEST_F(Use, OpenedTableIsCurrentAndAnOpenAliasCountsAsOpenedWithoutSelectingIt)
{
    EXPECT_TRUE(m_vx->use(u"SKLADY"_s, u"SKLADY"_s));
    EXPECT_EQ(m_session->currentAlias(), u"SKLADY"_s);
    EXPECT_TRUE(m_vx->use(u"ZBOZI"_s, u"ZBOZI"_s));
    EXPECT_EQ(m_session->currentAlias(), u"ZBOZI"_s);
    // Asking for an alias that is already open returns true but leaves ZBOZI current. A caller
    // cannot take true to mean that the alias it named is now the selected one.
    EXPECT_TRUE(m_vx->use(u"SKLADY"_s, u"SKLADY"_s));
    EXPECT_EQ(m_session->currentAlias(), u"ZBOZI"_s);
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

TEST_F(Use, ExclusiveOfATableOpenSharedSucceedsAndLeavesItShared)
{
    ASSERT_TRUE(m_vx->use(u"SKLADY"_s, u"SKLADY"_s));
    ASSERT_TRUE(m_vx->use(u"ZBOZI"_s, u"ZBOZI"_s));
    // The fourth argument asks for exclusive use. As the alias is open already, use returns true
    // without reopening it, so true does not prove that the table is held exclusively.
    EXPECT_TRUE(m_vx->use(u"SKLADY"_s, u"SKLADY"_s, false, true));
    EXPECT_FALSE(m_session->isExclusive(u"SKLADY"_s));
    EXPECT_EQ(m_session->currentAlias(), u"ZBOZI"_s);
}

// The alias and the file are variants so that a case can pass a number, a logical value or nothing
// at all where text is expected.
struct NotTextCase
{
    const char *name;
    QVariant alias;
    QVariant file;
    const char16_t *message;
};

class UseNotText : public Use, public ::testing::WithParamInterface<NotTextCase>
{};

// A wrong argument type is caught before any table is opened. It gives one box and false, and
// unlike a failed open it writes nothing to the log.
TEST_P(UseNotText, ShowsItsBoxAndOpensNothing)
{
    const NotTextCase &c = GetParam();
    EXPECT_FALSE(m_vx->use(c.alias, c.file));
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().text, QString::fromUtf16(c.message));
    EXPECT_EQ(m_messages.last().type, 16);
    EXPECT_EQ(m_messages.last().title, u"Upozornění"_s);
    EXPECT_TRUE(m_session->aliases().isEmpty());
    EXPECT_TRUE(logBytes().isEmpty());
}

// The message about the file has the alias set into it without spaces, so the alias ZBOZI gives
// "souboruZBOZInení". The expected texts keep that form exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    UseNotText,
    ::testing::Values(
        NotTextCase{"numeric_alias", 5, u"ZBOZI"_s, u"Název alias není string."},
        NotTextCase{"alias_left_out", QVariant(), u"ZBOZI"_s, u"Název alias není string."},
        NotTextCase{"numeric_file", u"ZBOZI"_s, 5, u"Název souboruZBOZInení string."},
        NotTextCase{"logical_file", u"ZBOZI"_s, false, u"Název souboruZBOZInení string."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Use, MissingFileIsLoggedAndToldAndLeavesAnEmptyWorkArea)
{
    // A table is opened first so that the empty current alias checked below means something: the
    // failed open has moved away from SKLADY instead of staying on it.
    ASSERT_TRUE(m_vx->use(u"SKLADY"_s, u"SKLADY"_s));
    EXPECT_FALSE(m_vx->use(u"ciz"_s, u"data\\Neni"_s));
    // The box shows the file name in capitals, data\Neni as DATA\NENI, whatever case the caller
    // used.
    EXPECT_EQ(
        m_messages.boxTexts(),
        QStringList{u"VX.USE: Nepodařilo se otevřít soubor  DATA\\NENI\nZkuste to za chvíli."_s});
    EXPECT_EQ(m_messages.last().type, 16);
    EXPECT_EQ(m_messages.last().title, u"Upozornění"_s);
    EXPECT_TRUE(m_session->currentAlias().isEmpty());
    EXPECT_FALSE(m_session->isOpen(u"ciz"_s));
    const QByteArray log = logBytes();
    // The number in the record is the system's own code for a missing file, taken from the ENOENT
    // constant so that the test does not fix its value.
    EXPECT_TRUE(
        log.startsWith("\r\n26.12.2026-08:05:03 Chyba:    " + QByteArray::number(ENOENT) + " - "))
        << log.toStdString();
    // This is the ending of a record for which no program name was given; compare the damaged file
    // below, which is logged with one.
    EXPECT_TRUE(log.endsWith(" PROGRAM: Hlášení nepředáno")) << log.toStdString();
}

// What a failed open is given, as the box names it, and the text that is logged.
struct UseFailureCase
{
    const char *name;
    const char *file;
    const char *shown;    // the file as the box shows it
    const char *logged;   // a part of the logged text
    bool damaged = false; // told as a damaged file, not as one to try again later
    // The test library finds this function by argument lookup and prints the case by its name.
    // Without it the raw bytes of the struct would be printed, pointers included, and these can
    // differ between runs.
    friend void PrintTo(const UseFailureCase &c, std::ostream *os) { *os << c.name; }
};

class UseFailure : public Use, public ::testing::WithParamInterface<UseFailureCase>
{};

// A failed open may add a log record and nothing else: no new file in either folder, no new alias
// and no change to the file it stumbled on.
TEST_P(UseFailure, IsLoggedAndToldAndCreatesNothing)
{
    const UseFailureCase &c = GetParam();
    // Gives the damaged case a file that exists but holds plain text. The case asks for "pokus" in
    // small letters and still has to reach POKUS.sqlite.
    QFile junk(QDir(dataFolder()).filePath(u"POKUS.sqlite"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray("Toto není databáze.\n").repeated(100));
    junk.close();
    ASSERT_TRUE(m_vx->use(u"SKLADY"_s, u"SKLADY"_s));
    // Lists both folders with hidden entries included, so that a database, journal or lock file
    // created by the failed open would show as a difference.
    const auto listing = [this] {
        return QDir(dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
               + QDir(workFolder())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    // Taken after SKLADY is open, so that whatever that open adds to the folders stands in both
    // lists.
    const QStringList before = listing();

    EXPECT_FALSE(m_vx->use(u"POKUS"_s, QString::fromUtf8(c.file)));
    // A damaged file gets the text that sends the user to the restore, built from the full path.
    // The other failures get the text that asks to try again, with the name in capitals.
    const QString told = c.damaged
                             ? vx::DataDamage::text(QDir(dataFolder()).filePath(u"POKUS.sqlite"_s),
                                                    vx::DataDamage::Restore::FromBasicMenu)
                             : u"VX.USE: Nepodařilo se otevřít soubor  "_s
                                   + QString::fromUtf8(c.shown) + u"\nZkuste to za chvíli."_s;
    EXPECT_EQ(m_messages.boxTexts(), QStringList{told});
    EXPECT_EQ(m_messages.last().type, 16);
    EXPECT_TRUE(m_session->currentAlias().isEmpty());
    // SKLADY stays open although it is no longer current, so a failure costs the caller the
    // selected work area but not the tables opened before.
    EXPECT_EQ(m_session->aliases(), QStringList{u"SKLADY"_s});
    const QByteArray log = logBytes();
    EXPECT_TRUE(log.startsWith(QByteArray("\r\n26.12.2026-08:05:03 Chyba:"))) << log.toStdString();
    EXPECT_TRUE(log.contains(c.logged)) << log.toStdString();
    // The damage is logged with the engine's cause, which tells a maintainer what broke.
    EXPECT_EQ(log.contains("file is not a database"), c.damaged) << log.toStdString();
    EXPECT_TRUE(log.endsWith(c.damaged ? " PROGRAM: use POKUS" : " PROGRAM: Hlášení nepředáno"))
        << log.toStdString();
    // A record begins with one line break, so counting the breaks counts the records: the failure
    // is logged once, not again by an outer level.
    EXPECT_EQ(log.count("\r\n"), 1);
    QStringList after = listing();
    // The log is the one file that a failure may add. It was not there for the first list, because
    // nothing had been logged by then.
    after.removeOne(QString::fromLatin1(vx::ErrorLog::FileName));
    EXPECT_EQ(after, before);
    // Reads the junk back to show that the attempt to open it as a database has neither cut nor
    // rewritten it.
    ASSERT_TRUE(junk.open(QIODevice::ReadOnly));
    EXPECT_EQ(junk.readAll(), QByteArray("Toto není databáze.\n").repeated(100));
    // The session goes on working.
    EXPECT_TRUE(m_vx->use(u"ZBOZI"_s, u"ZBOZI"_s));
}

// The alias is POKUS in these cases and only the file changes. The logged part starts with the " -
// " that follows the error number, which ties it to the start of the message.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    UseFailure,
    ::testing::Values(
        UseFailureCase{"table_missing_from_the_container",
                       "UZIVATEL",
                       "UZIVATEL",
                       " - Soubor UZIVATEL neexistuje."},
        UseFailureCase{"folder_missing",
                       "NIKDE/Uzivatel",
                       "NIKDE/UZIVATEL",
                       " - Soubor NIKDE/UZIVATEL neexistuje."},
        UseFailureCase{
            "free_table_not_a_database", "pokus", "POKUS", " - Poškozený soubor s daty ", true},
        UseFailureCase{
            "file_name_not_a_name", "PO KUS", "PO KUS", " - Neplatný název souboru PO KUS."}),
    [](const auto &info) { return std::string(info.param.name); });

// Two sessions of one process compete here just as two users would. The rival's shared open is
// enough to refuse an exclusive one, and the log gives the reason that the box leaves out.
TEST_F(Use, ExclusiveWhileAnotherSessionHoldsTheTableFails)
{
    int other = 0;
    newSession(&other);
    // Writing datses directly is enough to direct the next use, because use works in the session
    // whose number stands there.
    m_vx->datses = other;
    ASSERT_TRUE(m_vx->use(u"ZBOZI"_s, u"ZBOZI"_s));
    m_vx->datses = m_number;
    EXPECT_FALSE(m_vx->use(u"ZBOZI"_s, u"ZBOZI"_s, {}, true));
    EXPECT_EQ(m_messages.boxTexts(),
              QStringList{u"VX.USE: Nepodařilo se otevřít soubor  ZBOZI\nZkuste to za chvíli."_s});
    EXPECT_TRUE(logBytes().contains("Tabulku ZBOZI má otevřenou jiný uživatel."));
}

TEST_F(Use, WorksInTheSessionDatsesNamesAndLeavesItCurrent)
{
    int other = 0;
    platform::DataSession &second = newSession(&other);
    ASSERT_TRUE(m_vx->nastavds(other));
    EXPECT_EQ(m_vx->sessions().currentNumber(), m_number); // nastavds does not switch
    EXPECT_TRUE(m_vx->use(u"PARTNERI"_s, u"PARTNERI"_s));
    // It is use that makes the session in datses current, and it stays current after the call.
    // Code that goes on to work with the current session sees this change.
    EXPECT_EQ(m_vx->sessions().currentNumber(), other);
    EXPECT_TRUE(second.isOpen(u"PARTNERI"_s));
    EXPECT_FALSE(m_session->isOpen(u"PARTNERI"_s));
}

// A table that cannot be opened comes back as false with a box, but a session number that leads
// nowhere is thrown as an exception, so callers meet two kinds of failure.
TEST_F(Use, ASessionNumberOfNoSessionIsARuntimeError)
{
    m_vx->datses = 99;
    EXPECT_THROW(m_vx->use(u"PARTNERI"_s, u"PARTNERI"_s), vx::RuntimeError);
}

// The three flags are passed to use as its fourth, fifth and sixth arguments, and expected is the
// mode the cursor must then report.
struct ModeCase
{
    const char *name;
    bool exclusive;
    bool noupdate;
    bool again;
    OpenMode expected;
};

class UseModes : public Use, public ::testing::WithParamInterface<ModeCase>
{};

// Exclusive is decided first, so exclusive with noupdate gives Exclusive and the read-only wish is
// dropped. Without exclusive, noupdate and again combine into ReadOnlyAgain.
TEST_P(UseModes, TakeTheFirstModeThatApplies)
{
    const ModeCase &c = GetParam();
    // Opening again needs a table that is open already. The other cases must start with it closed,
    // because a second alias without again is refused, as the next test shows.
    if (c.again) {
        ASSERT_TRUE(m_vx->use(u"PARTNERI"_s, u"PARTNERI"_s));
    }
    ASSERT_TRUE(m_vx->use(u"AFM1"_s, u"PARTNERI"_s, {}, c.exclusive, c.noupdate, c.again));
    EXPECT_EQ(m_session->cursor(u"AFM1"_s)->mode(), c.expected);
    EXPECT_EQ(m_session->currentAlias(), u"AFM1"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    UseModes,
    ::testing::Values(ModeCase{"shared", false, false, false, OpenMode::Shared},
                      ModeCase{"exclusive", true, false, false, OpenMode::Exclusive},
                      ModeCase{
                          "exclusive_wins_over_read_only", true, true, false, OpenMode::Exclusive},
                      ModeCase{"read_only", false, true, false, OpenMode::ReadOnly},
                      ModeCase{"again", false, false, true, OpenMode::Again},
                      ModeCase{"read_only_again", false, true, true, OpenMode::ReadOnlyAgain}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Use, ASecondAliasOnAnOpenTableNeedsAgain)
{
    ASSERT_TRUE(m_vx->use(u"PARTNERI"_s, u"PARTNERI"_s));
    // Same session and same table, but a new alias and no again flag: the open fails with one box
    // instead of quietly sharing the table.
    EXPECT_FALSE(m_vx->use(u"AFM1"_s, u"PARTNERI"_s));
    EXPECT_EQ(m_messages.boxTexts().size(), 1);
}

// The title comes from FMText, which is set before the call. An argument that is not text is not
// an error: the box appears with a standard sentence in its place.
TEST_F(VxFixture, OznamBreaksLinesAtHashesAndNamesAMissingText)
{
    m_vx->FMText = u"TAVRO-win"_s;
    m_vx->oznam(u"první#druhý#třetí"_s);
    m_vx->oznam(5);
    ASSERT_EQ(m_messages.shown().size(), 2);
    EXPECT_EQ(m_messages.shown()[0].text, u"první\ndruhý\ntřetí"_s);
    EXPECT_EQ(m_messages.shown()[0].type, 64);
    EXPECT_EQ(m_messages.shown()[0].title, u"TAVRO-win"_s);
    EXPECT_EQ(m_messages.shown()[1].text, u"Sdělení nebylo specifikováno"_s);
}

// The answer is what the scripted box returns. Default stands for pressing Enter, so its outcome
// depends on the button that the box type preselects.
struct QuestionCase
{
    const char *name;
    QVariant defaultYes;
    int answer; // scripted
    int expectedType;
    bool expected;
};

class Jistota : public VxFixture, public ::testing::WithParamInterface<QuestionCase>
{};

TEST_P(Jistota, PreselectsByItsDefaultAndIsTrueOnlyForYes)
{
    const QuestionCase &c = GetParam();
    // The answer must be scripted before the call, since jistota shows its box and returns the
    // result in one step.
    m_messages.answer(c.answer);
    EXPECT_EQ(m_vx->jistota(u"Smazat?#Opravdu"_s, c.defaultYes), c.expected);
    EXPECT_EQ(m_messages.last().type, c.expectedType);
    EXPECT_EQ(m_messages.last().text, u"Smazat?\nOpravdu"_s);
}

// The two expected types differ by 256, and that part moves the preselected button: Enter gives
// yes with 36 and no with 292. The number 1 is not a logical value and so counts as false, giving
// 292. A button really pressed decides alone, as yes_pressed shows with 292 and true.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    Jistota,
    ::testing::Values(
        QuestionCase{"left_out_enter_is_no", QVariant(), ScriptedMessages::Default, 292, false},
        QuestionCase{"true_enter_is_yes", true, ScriptedMessages::Default, 36, true},
        QuestionCase{"false_enter_is_no", false, ScriptedMessages::Default, 292, false},
        QuestionCase{"not_logical_counts_as_false", 1, ScriptedMessages::Default, 292, false},
        QuestionCase{"yes_pressed", QVariant(), platform::Answer::Yes, 292, true},
        QuestionCase{"no_pressed", true, platform::Answer::No, 36, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(VxFixture, NastavdsOfANonNumberKeepsTheSession)
{
    m_vx->datses = 3;
    // The text "2" is refused although it reads as a number: the type of the value decides, not
    // its content. The stored number stays 3.
    EXPECT_FALSE(m_vx->nastavds(u"2"_s));
    EXPECT_EQ(m_vx->vratds(), 3);
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().text, u"Číslo datové seance musí být numerická hodnota"_s);
    EXPECT_EQ(m_messages.last().type, 16);
    EXPECT_EQ(m_messages.last().title, u"Chyba v metodě: vx_proc.nastavds"_s);
    EXPECT_TRUE(m_vx->nastavds(2));
    EXPECT_EQ(m_vx->vratds(), 2);
}

// The fourth argument, a program name, is what makes mb write to the log as well as show the box.
// The second call has none and leaves the log at one record.
TEST_F(VxFixture, MbLogsWhenGivenAProgramAndReturnsTheButton)
{
    m_messages.answer(platform::Answer::Cancel);
    EXPECT_EQ(m_vx->mb(u"Pokračovat?"_s, 33, u"Titul"_s, u"FMTEST"_s), platform::Answer::Cancel);
    EXPECT_EQ(logBytes(), "\r\n26.12.2026-08:05:03 Chyba:    0 - Pokračovat? PROGRAM: FMTEST");
    EXPECT_EQ(m_vx->mb(QVariant()), platform::Answer::Ok);
    EXPECT_EQ(m_messages.last().text, u"Hlášení neuvedeno"_s);
    EXPECT_EQ(m_messages.last().type, 0);
    EXPECT_EQ(m_messages.last().title, QString());
    EXPECT_EQ(logBytes().count("\r\n"), 1);
}

// Names are matched without regard to case or outer spaces, so "  pokus " finds "Pokus". An
// unknown name, a value that is not text and a factory that throws give a null pointer alike, and
// the exception does not reach the caller.
TEST_F(VxFixture, ExistCreatesRegisteredClassesByNameAndNothingElse)
{
    vx::VxProc::registerClass(u"Pokus"_s, [] { return std::make_unique<QObject>(); });
    // The return type is written out because a body that only throws would be deduced to return
    // void, which does not fit a factory.
    vx::VxProc::registerClass(
        u"VADNA"_s, []() -> std::unique_ptr<QObject> { throw std::runtime_error("broken"); });
    EXPECT_NE(m_vx->exist(u"  pokus "_s), nullptr);
    EXPECT_EQ(m_vx->exist(u"vadna"_s), nullptr);
    EXPECT_EQ(m_vx->exist(u"neznama"_s), nullptr);
    EXPECT_EQ(m_vx->exist(3), nullptr);
    // A non-text class name is reported here by a box, where exist just returns null.
    m_vx->fm_zobraz(3);
    EXPECT_EQ(m_messages.last().text, u"Třída FM_ZOBRAZ - nepředán název vizuální třídy."_s);
}

// The other process of the tests across processes (TableHolder::start runs it). Disabled,
// so that the suite does not list it.
TEST(UseHolder, DISABLED_HoldsUntilTold)
{
    testsupport::TableHolder::hold();
}

// The first two flags set the rival's mode and the mode asked for here; killed chooses how the
// rival goes away.
struct HolderCase
{
    const char *name;
    bool holderExclusive;
    bool askExclusive;
    bool killed; // else the holder closes the table
    const char *logged;
    friend void PrintTo(const HolderCase &c, std::ostream *os) { *os << c.name; }
};

class UseAcrossProcesses : public Use, public ::testing::WithParamInterface<HolderCase>
{
protected:
    testsupport::TableHolder m_holder;
};

// The same request is made twice, before and after the holder goes, so the holder is the only
// thing that can explain the different results.
TEST_P(UseAcrossProcesses, FailsWithItsBoxWhileTheHolderLivesAndOpensOnceItGoes)
{
    const HolderCase &c = GetParam();
    // The text must match the suite and test name of the disabled test above; renaming one means
    // changing the other.
    ASSERT_TRUE(
        m_holder.start(u"UseHolder.DISABLED_HoldsUntilTold"_s, dataFolder(), c.holderExclusive))
        << m_holder.output().toStdString();

    EXPECT_FALSE(m_vx->use(u"ZBOZI"_s, u"ZBOZI"_s, {}, c.askExclusive));
    EXPECT_EQ(m_messages.boxTexts(),
              QStringList{u"VX.USE: Nepodařilo se otevřít soubor  ZBOZI\nZkuste to za chvíli."_s});
    EXPECT_EQ(m_messages.last().type, 16);
    EXPECT_EQ(m_messages.last().title, u"Upozornění"_s);
    EXPECT_FALSE(m_session->isOpen(u"ZBOZI"_s));
    EXPECT_TRUE(m_session->currentAlias().isEmpty());
    const QByteArray log = logBytes();
    EXPECT_TRUE(log.startsWith("\r\n26.12.2026-08:05:03 Chyba:")) << log.toStdString();
    EXPECT_TRUE(log.endsWith(QByteArray(" - ") + c.logged + " PROGRAM: Hlášení nepředáno"))
        << log.toStdString();
    EXPECT_EQ(log.count("\r\n"), 1);

    // The two ways out check different things: that an orderly close gives the table back, and
    // that a process which dies without cleaning up does not block it for good.
    if (c.killed) {
        ASSERT_TRUE(m_holder.kill()); // only the kernel releases what the holder held
    } else {
        ASSERT_TRUE(m_holder.close()) << m_holder.output().toStdString();
    }
    EXPECT_TRUE(m_vx->use(u"ZBOZI"_s, u"ZBOZI"_s, {}, c.askExclusive));
    EXPECT_EQ(m_session->isExclusive(u"ZBOZI"_s), c.askExclusive);
    EXPECT_EQ(m_session->currentAlias(), u"ZBOZI"_s);
    // Still the one box of the first attempt: the successful open adds none.
    EXPECT_EQ(m_messages.shown().size(), 1);
    m_holder.finish();
}

// The logged reason follows the mode asked for. An exclusive request names the table as open
// elsewhere even when the holder is exclusive; the shared request says that it is held
// exclusively.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    UseAcrossProcesses,
    ::testing::Values(HolderCase{"exclusive_beside_shared_holder_killed",
                                 false,
                                 true,
                                 true,
                                 "Tabulku ZBOZI má otevřenou jiný uživatel."},
                      HolderCase{"exclusive_beside_shared_holder_closes",
                                 false,
                                 true,
                                 false,
                                 "Tabulku ZBOZI má otevřenou jiný uživatel."},
                      HolderCase{"shared_beside_exclusive_holder_killed",
                                 true,
                                 false,
                                 true,
                                 "Tabulku ZBOZI má výhradně otevřenou jiný uživatel."},
                      HolderCase{"exclusive_beside_exclusive_holder_closes",
                                 true,
                                 true,
                                 false,
                                 "Tabulku ZBOZI má otevřenou jiný uživatel."}),
    [](const auto &info) { return std::string(info.param.name); });
