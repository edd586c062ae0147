/*
 * Checks how data sessions are numbered, created, removed and closed, and how they are listed in
 * the error log. Three tests get their sessions from the fixture's newSession, which reports the
 * number through an optional pointer; the fourth uses a bare DataSessions to show that creation
 * fails without an opener. The log test goes through chyba and compares the whole log, so the
 * order of calls and each byte written count.
 */
#include "support/vxfixture.h"

#include <platform/datasession.h>
#include <platform/transaction.h>
#include <vx_class/core/datasessions.h>

#include <optional>

using namespace Qt::StringLiterals;

TEST_F(VxFixture, SessionsAreNumberedFromOneAndNumbersAreNeverReused)
{
    vx::DataSessions &sessions = m_vx->sessions();
    int first = 0;
    int second = 0;
    int third = 0;
    newSession(&first);
    newSession(&second);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(sessions.currentNumber(), 1); // the first one becomes current, no later one
    // With 2 removed the next session still gets 3, so a number kept by an old holder cannot reach
    // a different session.
    sessions.remove(2);
    EXPECT_FALSE(sessions.contains(2));
    EXPECT_FALSE(sessions.makeCurrent(2));
    newSession(&third);
    EXPECT_EQ(third, 3);
    EXPECT_EQ(sessions.numbers(), (std::vector<int>{1, 3}));
    ASSERT_TRUE(sessions.makeCurrent(3));
    // Removing the current session leaves none current; it does not fall back to session 1.
    sessions.remove(3);
    EXPECT_EQ(sessions.current(), nullptr);
}

TEST(DataSessions, WithoutAnOpenerNoSessionIsCreated)
{
    vx::DataSessions sessions;
    const auto created = sessions.create();
    EXPECT_FALSE(created.ok());
    EXPECT_TRUE(sessions.numbers().empty());
}

TEST_F(VxFixture, EndOfTheProgramRollsBackAndClosesTheTablesOfEverySession)
{
    platform::DataSession &first = newSession();
    platform::DataSession &second = newSession();
    ASSERT_TRUE(first.createTable(*platform::findTable(u"SKLADY"_s)).ok());
    ASSERT_TRUE(first.use(u"SKLADY"_s, u"SKLADY"_s, platform::OpenMode::Shared).ok());
    ASSERT_TRUE(second.use(u"SKLADY"_s, u"SKLADY"_s, platform::OpenMode::Shared).ok());
    // The transaction object is still alive when the tables are closed, so the rollback seen below
    // comes from closeAllTables and not from its destructor.
    std::optional<platform::Transaction> open;
    open.emplace(second);
    ASSERT_TRUE(second.inTransaction());
    m_vx->sessions().closeAllTables();
    EXPECT_TRUE(first.aliases().isEmpty());
    EXPECT_TRUE(second.aliases().isEmpty());
    EXPECT_FALSE(second.inTransaction());
}

TEST_F(VxFixture, DetailListsTheSessionsOfRegisteredScreensOnlyForAShownError)
{
    int first = 0;
    int second = 0;
    platform::DataSession &one = newSession(&first);
    newSession(&second);
    for (const char *table : {"SKLADY", "ZBOZI"})
        ASSERT_TRUE(one.createTable(*platform::findTable(QString::fromLatin1(table))).ok());
    ASSERT_TRUE(one.use(u"SKLADY"_s, u"SKLADY"_s, platform::OpenMode::Shared).ok());
    ASSERT_TRUE(one.use(u"ZBOZI"_s, u"ZBOZI"_s, platform::OpenMode::Shared).ok());
    m_vx->xx_chyba_detail = true;
    m_vx->setScreenLister([first, second] {
        // Entries of one session are gathered on one line even when they are not adjacent, and the
        // entry without a name is left out.
        return std::vector<vx::VxProc::ScreenEntry>{{first, u"FMCENIK"_s, true},
                                                    {second, u"FMAFM"_s, false},
                                                    {first, u"FMNAST"_s, false},
                                                    {second, QString(), false}};
    });
    // The detail is switched on, yet this error is not shown to the user and so gets a single
    // line. The next one is shown, which adds the sessions and, after the scripted answer, the
    // line about continuing.
    m_vx->chyba(3, u"událost"_s, u"p"_s);
    m_messages.answer(platform::ScriptedMessages::Continue);
    m_vx->chyba(4, u"chyba"_s, u"p"_s, true);
    EXPECT_EQ(
        logBytes(),
        QByteArray("\r\n26.12.2026-08:05:03 Chyba:    3 - událost PROGRAM: p"
                   "\r\n26.12.2026-08:05:03 Chyba:    4 - chyba PROGRAM: p"
                   "\r\nDatasession = 1: SKLADY, ZBOZI, Formuláře: FMCENIK - aktivní, FMNAST, "
                   "\r\nDatasession = 2: Formuláře: FMAFM, "
                   "\r\n26.12.2026-08:05:03 POKRAČOVÁNÍ V PROGRAMU"));
}
