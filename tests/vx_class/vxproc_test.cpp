#include "common/helperprocess.h"
#include "support/vxfixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/decimal.h>
#include <vx_class/errorlog.h>
#include <vx_class/runtimeerror.h>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>

#include <cerrno>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;
using platform::OpenMode;
using platform::ScriptedMessages;

class Use : public VxFixture
{
protected:
    void SetUp() override
    {
        VxFixture::SetUp();
        platform::DataSession &session = newSession(&m_number);
        for (const char *table : {"NAST", "CENIK", "AFM"})
            ASSERT_TRUE(session.createTable(*platform::findTable(QString::fromLatin1(table))).ok());
        m_session = &session;
    }

    int m_number = 0;
    platform::DataSession *m_session = nullptr;
};

TEST_F(Use, OpenedTableIsCurrentAndAnOpenAliasCountsAsOpenedWithoutSelectingIt)
{
    EXPECT_TRUE(m_vx->use(u"NAST"_s, u"NAST"_s));
    EXPECT_EQ(m_session->currentAlias(), u"NAST"_s);
    EXPECT_TRUE(m_vx->use(u"CENIK"_s, u"CENIK"_s));
    EXPECT_EQ(m_session->currentAlias(), u"CENIK"_s);
    EXPECT_TRUE(m_vx->use(u"NAST"_s, u"NAST"_s));
    EXPECT_EQ(m_session->currentAlias(), u"CENIK"_s);
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

TEST_F(Use, ExclusiveOfATableOpenSharedSucceedsAndLeavesItShared)
{
    ASSERT_TRUE(m_vx->use(u"NAST"_s, u"NAST"_s));
    ASSERT_TRUE(m_vx->use(u"CENIK"_s, u"CENIK"_s));
    EXPECT_TRUE(m_vx->use(u"NAST"_s, u"NAST"_s, false, true));
    EXPECT_FALSE(m_session->isExclusive(u"NAST"_s));
    EXPECT_EQ(m_session->currentAlias(), u"CENIK"_s);
}

struct NotTextCase
{
    const char *name;
    QVariant alias;
    QVariant file;
    const char16_t *message;
};

class UseNotText : public Use, public ::testing::WithParamInterface<NotTextCase>
{};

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

INSTANTIATE_TEST_SUITE_P(
    Cases,
    UseNotText,
    ::testing::Values(
        NotTextCase{"numeric_alias", 5, u"CENIK"_s, u"Název alias není string."},
        NotTextCase{"alias_left_out", QVariant(), u"CENIK"_s, u"Název alias není string."},
        NotTextCase{"numeric_file", u"CENIK"_s, 5, u"Název souboruCENIKnení string."},
        NotTextCase{"logical_file", u"CENIK"_s, false, u"Název souboruCENIKnení string."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Use, MissingFileIsLoggedAndToldAndLeavesAnEmptyWorkArea)
{
    ASSERT_TRUE(m_vx->use(u"NAST"_s, u"NAST"_s));
    EXPECT_FALSE(m_vx->use(u"ciz"_s, u"data\\Neni"_s));
    EXPECT_EQ(
        m_messages.boxTexts(),
        QStringList{u"VX.USE: Nepodařilo se otevřít soubor  DATA\\NENI\nZkuste to za chvíli."_s});
    EXPECT_EQ(m_messages.last().type, 16);
    EXPECT_EQ(m_messages.last().title, u"Upozornění"_s);
    EXPECT_TRUE(m_session->currentAlias().isEmpty());
    EXPECT_FALSE(m_session->isOpen(u"ciz"_s));
    const QByteArray log = logBytes();
    EXPECT_TRUE(
        log.startsWith("\r\n26.12.2026-08:05:03 Chyba:    " + QByteArray::number(ENOENT) + " - "))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith(" PROGRAM: Hlášení nepředáno")) << log.toStdString();
}

// What a failed open is given, as the box names it, and the text that is logged.
struct UseFailureCase
{
    const char *name;
    const char *file;
    const char *shown;  // the file as the box shows it
    const char *logged; // a part of the logged text
    friend void PrintTo(const UseFailureCase &c, std::ostream *os) { *os << c.name; }
};

class UseFailure : public Use, public ::testing::WithParamInterface<UseFailureCase>
{};

TEST_P(UseFailure, IsLoggedAndToldAndCreatesNothing)
{
    const UseFailureCase &c = GetParam();
    QFile junk(QDir(dataFolder()).filePath(u"POKUS.sqlite"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray("Toto není databáze.\n").repeated(100));
    junk.close();
    ASSERT_TRUE(m_vx->use(u"NAST"_s, u"NAST"_s));
    const auto listing = [this] {
        return QDir(dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
               + QDir(workFolder())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    const QStringList before = listing();

    EXPECT_FALSE(m_vx->use(u"POKUS"_s, QString::fromUtf8(c.file)));
    EXPECT_EQ(m_messages.boxTexts(),
              QStringList{u"VX.USE: Nepodařilo se otevřít soubor  "_s + QString::fromUtf8(c.shown)
                          + u"\nZkuste to za chvíli."_s});
    EXPECT_EQ(m_messages.last().type, 16);
    EXPECT_TRUE(m_session->currentAlias().isEmpty());
    EXPECT_EQ(m_session->aliases(), QStringList{u"NAST"_s});
    const QByteArray log = logBytes();
    EXPECT_TRUE(log.startsWith(QByteArray("\r\n26.12.2026-08:05:03 Chyba:"))) << log.toStdString();
    EXPECT_TRUE(log.contains(c.logged)) << log.toStdString();
    EXPECT_TRUE(log.endsWith(" PROGRAM: Hlášení nepředáno")) << log.toStdString();
    EXPECT_EQ(log.count("\r\n"), 1);
    QStringList after = listing();
    after.removeOne(QString::fromLatin1(vx::ErrorLog::FileName));
    EXPECT_EQ(after, before);
    ASSERT_TRUE(junk.open(QIODevice::ReadOnly));
    EXPECT_EQ(junk.readAll(), QByteArray("Toto není databáze.\n").repeated(100));
    // The session goes on working.
    EXPECT_TRUE(m_vx->use(u"CENIK"_s, u"CENIK"_s));
}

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
        UseFailureCase{"free_table_not_a_database", "pokus", "POKUS", "file is not a database"},
        UseFailureCase{
            "file_name_not_a_name", "PO KUS", "PO KUS", " - Neplatný název souboru PO KUS."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Use, ExclusiveWhileAnotherSessionHoldsTheTableFails)
{
    int other = 0;
    newSession(&other);
    m_vx->datses = other;
    ASSERT_TRUE(m_vx->use(u"CENIK"_s, u"CENIK"_s));
    m_vx->datses = m_number;
    EXPECT_FALSE(m_vx->use(u"CENIK"_s, u"CENIK"_s, {}, true));
    EXPECT_EQ(m_messages.boxTexts(),
              QStringList{u"VX.USE: Nepodařilo se otevřít soubor  CENIK\nZkuste to za chvíli."_s});
    EXPECT_TRUE(logBytes().contains("Tabulku CENIK má otevřenou jiný uživatel."));
}

TEST_F(Use, WorksInTheSessionDatsesNamesAndLeavesItCurrent)
{
    int other = 0;
    platform::DataSession &second = newSession(&other);
    ASSERT_TRUE(m_vx->nastavds(other));
    EXPECT_EQ(m_vx->sessions().currentNumber(), m_number); // nastavds does not switch
    EXPECT_TRUE(m_vx->use(u"AFM"_s, u"AFM"_s));
    EXPECT_EQ(m_vx->sessions().currentNumber(), other);
    EXPECT_TRUE(second.isOpen(u"AFM"_s));
    EXPECT_FALSE(m_session->isOpen(u"AFM"_s));
}

TEST_F(Use, ASessionNumberOfNoSessionIsARuntimeError)
{
    m_vx->datses = 99;
    EXPECT_THROW(m_vx->use(u"AFM"_s, u"AFM"_s), vx::RuntimeError);
}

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

TEST_P(UseModes, TakeTheFirstModeThatApplies)
{
    const ModeCase &c = GetParam();
    if (c.again) {
        ASSERT_TRUE(m_vx->use(u"AFM"_s, u"AFM"_s));
    }
    ASSERT_TRUE(m_vx->use(u"AFM1"_s, u"AFM"_s, {}, c.exclusive, c.noupdate, c.again));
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
    ASSERT_TRUE(m_vx->use(u"AFM"_s, u"AFM"_s));
    EXPECT_FALSE(m_vx->use(u"AFM1"_s, u"AFM"_s));
    EXPECT_EQ(m_messages.boxTexts().size(), 1);
}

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
    m_messages.answer(c.answer);
    EXPECT_EQ(m_vx->jistota(u"Smazat?#Opravdu"_s, c.defaultYes), c.expected);
    EXPECT_EQ(m_messages.last().type, c.expectedType);
    EXPECT_EQ(m_messages.last().text, u"Smazat?\nOpravdu"_s);
}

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
    EXPECT_FALSE(m_vx->nastavds(u"2"_s));
    EXPECT_EQ(m_vx->vratds(), 3);
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().text, u"Číslo datové seance musí být numerická hodnota"_s);
    EXPECT_EQ(m_messages.last().type, 16);
    EXPECT_EQ(m_messages.last().title, u"Chyba v metodě: vx_proc.nastavds"_s);
    EXPECT_TRUE(m_vx->nastavds(2));
    EXPECT_EQ(m_vx->vratds(), 2);
}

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

TEST_F(VxFixture, ExistCreatesRegisteredClassesByNameAndNothingElse)
{
    vx::VxProc::registerClass(u"Pokus"_s, [] { return std::make_unique<QObject>(); });
    vx::VxProc::registerClass(
        u"VADNA"_s, []() -> std::unique_ptr<QObject> { throw std::runtime_error("broken"); });
    EXPECT_NE(m_vx->exist(u"  pokus "_s), nullptr);
    EXPECT_EQ(m_vx->exist(u"vadna"_s), nullptr);
    EXPECT_EQ(m_vx->exist(u"neznama"_s), nullptr);
    EXPECT_EQ(m_vx->exist(3), nullptr);
    m_vx->fm_zobraz(3);
    EXPECT_EQ(m_messages.last().text, u"Třída FM_ZOBRAZ - nepředán název vizuální třídy."_s);
}

// The holder process: this test binary again, with TAVRO_USE_HOLDER naming the data folder. It
// opens CENIK (exclusively when TAVRO_USE_EXCLUSIVE is 1), says "HOLDER ready" and closes the
// table on a "close" line, until its input ends. Disabled, so that the suite does not list it.
TEST(UseHolder, DISABLED_HoldsUntilTold)
{
    const QString folder = qEnvironmentVariable("TAVRO_USE_HOLDER");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "runs only as the helper of the tests across processes";
    }
    registerTestTables();
    auto session = platform::DataSession::open(folder);
    ASSERT_TRUE(session);
    const bool exclusive = qEnvironmentVariableIntValue("TAVRO_USE_EXCLUSIVE") == 1;
    ASSERT_TRUE(session.value()->use(
        u"CENIK"_s, u"CENIK"_s, exclusive ? OpenMode::Exclusive : OpenMode::Shared));
    std::cout << "HOLDER ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "close") {
            session.value()->close(u"CENIK"_s);
            std::cout << "HOLDER closed" << std::endl;
        }
    }
}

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
    void TearDown() override
    {
        if (m_holder.state() != QProcess::NotRunning) {
            m_holder.kill();
            m_holder.waitForFinished(5000);
        }
        Use::TearDown();
    }
    bool waitFor(const QByteArray &line)
    {
        return testsupport::readUntil(m_holder, m_output, line);
    }
    QProcess m_holder;
    QByteArray m_output;
};

TEST_P(UseAcrossProcesses, FailsWithItsBoxWhileTheHolderLivesAndOpensOnceItGoes)
{
    const HolderCase &c = GetParam();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"TAVRO_USE_HOLDER"_s, dataFolder());
    env.insert(u"TAVRO_USE_EXCLUSIVE"_s, c.holderExclusive ? u"1"_s : u"0"_s);
    ASSERT_TRUE(testsupport::startHelper(m_holder, u"UseHolder.DISABLED_HoldsUntilTold"_s, env));
    ASSERT_TRUE(waitFor("HOLDER ready")) << m_output.toStdString();

    EXPECT_FALSE(m_vx->use(u"CENIK"_s, u"CENIK"_s, {}, c.askExclusive));
    EXPECT_EQ(m_messages.boxTexts(),
              QStringList{u"VX.USE: Nepodařilo se otevřít soubor  CENIK\nZkuste to za chvíli."_s});
    EXPECT_EQ(m_messages.last().type, 16);
    EXPECT_EQ(m_messages.last().title, u"Upozornění"_s);
    EXPECT_FALSE(m_session->isOpen(u"CENIK"_s));
    EXPECT_TRUE(m_session->currentAlias().isEmpty());
    const QByteArray log = logBytes();
    EXPECT_TRUE(log.startsWith("\r\n26.12.2026-08:05:03 Chyba:")) << log.toStdString();
    EXPECT_TRUE(log.endsWith(QByteArray(" - ") + c.logged + " PROGRAM: Hlášení nepředáno"))
        << log.toStdString();
    EXPECT_EQ(log.count("\r\n"), 1);

    if (c.killed) {
        m_holder.kill(); // SIGKILL: only the kernel releases what the holder held
        ASSERT_TRUE(m_holder.waitForFinished(10'000));
        // The kill ended the holder, while it held: it never ends by itself before its input.
        EXPECT_EQ(m_holder.exitStatus(), QProcess::CrashExit) << m_output.toStdString();
    } else {
        m_holder.write("close\n");
        ASSERT_TRUE(waitFor("HOLDER closed")) << m_output.toStdString();
    }
    EXPECT_TRUE(m_vx->use(u"CENIK"_s, u"CENIK"_s, {}, c.askExclusive));
    EXPECT_EQ(m_session->isExclusive(u"CENIK"_s), c.askExclusive);
    EXPECT_EQ(m_session->currentAlias(), u"CENIK"_s);
    EXPECT_EQ(m_messages.shown().size(), 1);
    if (!c.killed)
        testsupport::expectEndsCleanly(m_holder, m_output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    UseAcrossProcesses,
    ::testing::Values(HolderCase{"exclusive_beside_shared_holder_killed",
                                 false,
                                 true,
                                 true,
                                 "Tabulku CENIK má otevřenou jiný uživatel."},
                      HolderCase{"exclusive_beside_shared_holder_closes",
                                 false,
                                 true,
                                 false,
                                 "Tabulku CENIK má otevřenou jiný uživatel."},
                      HolderCase{"shared_beside_exclusive_holder_killed",
                                 true,
                                 false,
                                 true,
                                 "Tabulku CENIK má výhradně otevřenou jiný uživatel."},
                      HolderCase{"exclusive_beside_exclusive_holder_closes",
                                 true,
                                 true,
                                 false,
                                 "Tabulku CENIK má otevřenou jiný uživatel."}),
    [](const auto &info) { return std::string(info.param.name); });
