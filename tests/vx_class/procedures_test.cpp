/*
 * Checks the global helper procedures by their results, by the messages they put up and by the
 * state of real tables and files. m_messages stands in for the screen: it records each message and
 * hands out answers queued beforehand, so a question needs its answer before the call. The table
 * tests open a data session and create their tables first, because the helpers work on whichever
 * work area is current.
 */
#include "support/vxfixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/procedures.h>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;
using platform::ScriptedMessages;

TEST_F(VxFixture, PlainNoticeAndQuestionShowTheirTextAsItIsTitledMsgcap)
{
    vx::globals().msgcap = u"TAVRO-win"_s;
    // A second title is set so that the check of the title below proves msgcap is used and FMText
    // is not.
    m_vx->FMText = u"jiný titul"_s;
    vx::oznam(u"a#b"_s);
    // Both questions get the default answer, so each return value shows which button is the
    // default: no when the second argument is left out, yes when it is true.
    m_messages.answer(ScriptedMessages::Default).answer(ScriptedMessages::Default);
    EXPECT_FALSE(vx::jistota(u"Smazat ?"_s));
    EXPECT_TRUE(vx::jistota(u"Smazat ?"_s, true));
    ASSERT_EQ(m_messages.shown().size(), 3);
    EXPECT_EQ(m_messages.shown()[0].text, u"a#b"_s);
    EXPECT_EQ(m_messages.shown()[0].type, 64);
    EXPECT_EQ(m_messages.shown()[0].title, u"TAVRO-win"_s);
    // The two question types differ by 256 (292 against 36), in step with the change of default
    // answer.
    EXPECT_EQ(m_messages.shown()[1].type, 292);
    EXPECT_EQ(m_messages.shown()[2].type, 36);
}

struct WaitCase
{
    const char *name;
    std::optional<int> language;
    // Both texts are variants, so a case can leave one out or pass something that is no text.
    QVariant czech;
    QVariant german;
    QString expected;
};

class Vxwait : public VxFixture, public ::testing::WithParamInterface<WaitCase>
{};

TEST_P(Vxwait, ShowsTheTextOfItsLanguageOrItsStandardText)
{
    vx::globals().txjazyk = GetParam().language;
    vx::vxwait(GetParam().czech, GetParam().german);
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().kind, ScriptedMessages::Kind::Wait);
    EXPECT_EQ(m_messages.last().text, GetParam().expected);
}

// No language at all and the unknown number 7 both give Czech. The number 3 is not accepted as a
// German text, so the standard German one appears instead.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    Vxwait,
    ::testing::Values(
        WaitCase{"czech_given", std::nullopt, u"Počítám"_s, u"Rechne"_s, u"Počítám"_s},
        WaitCase{"czech_left_out", std::nullopt, QVariant(), QVariant(), u"Moment, prosím..."_s},
        WaitCase{"german_given", 1, u"Počítám"_s, u"Rechne"_s, u"Rechne"_s},
        WaitCase{"german_not_text", 1, u"Počítám"_s, 3, u"Warten Sie, bitte"_s},
        WaitCase{"english_left_out", 2, u"Počítám"_s, QVariant(), u"Wait please"_s},
        WaitCase{"other_language_is_czech", 7, u"Počítám"_s, QVariant(), u"Počítám"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(VxFixture, VxusedAnswersForTheCurrentWorkAreaNotForItsArgument)
{
    platform::DataSession &session = newSession();
    ASSERT_TRUE(session.createTable(*platform::findTable(u"SKLADY"_s)).ok());
    EXPECT_FALSE(vx::vxused(u"SKLADY"_s));
    ASSERT_TRUE(vx::vxuse(u"SKLADY"_s, u"SKLADY"_s));
    // SKLADY is current here, so even the name of a table that was never opened gets a yes.
    EXPECT_TRUE(vx::vxused(u"NEOTEVRENA"_s));
    // Selecting an empty name leaves no current cursor, and the answer turns to no although
    // nothing has closed SKLADY.
    session.select(QString());
    EXPECT_FALSE(vx::vxused(u"SKLADY"_s));
}

TEST_F(VxFixture, VxzapEmptiesOnlyTheCurrentTableItNames)
{
    platform::DataSession &session = newSession();
    for (const char *table : {"SKLADY", "ZBOZI"})
        ASSERT_TRUE(session.createTable(*platform::findTable(QString::fromLatin1(table))).ok());
    ASSERT_TRUE(vx::vxuse(u"ZBOZI"_s, u"ZBOZI"_s, {}, true));
    // One blank record makes a refused zap (count stays 1) distinguishable from one that ran
    // (count 0).
    ASSERT_TRUE(session.cursor(u"ZBOZI"_s)->insert(session.cursor(u"ZBOZI"_s)->blank()).ok());
    ASSERT_TRUE(vx::vxuse(u"SKLADY"_s, u"SKLADY"_s));
    // SKLADY is current, so zapping ZBOZI is refused. The notice shows the name in capitals
    // although it was passed in small letters.
    EXPECT_FALSE(vx::vxzap(u"zbozi"_s));
    EXPECT_EQ(m_messages.last().text, u"VX.ZAP: Soubor ZBOZI nemohu vymazat ! "_s);
    EXPECT_EQ(session.cursor(u"ZBOZI"_s)->count(), 1);
    ASSERT_TRUE(session.select(u"ZBOZI"_s));
    // Once ZBOZI is current, small letters and surrounding blanks in the name no longer matter.
    EXPECT_TRUE(vx::vxzap(u" zbozi "_s));
    EXPECT_EQ(session.cursor(u"ZBOZI"_s)->count(), 0);
}

TEST_F(VxFixture, VxrlockWithAnEmptyWorkAreaFailsWithItsNotice)
{
    platform::DataSession &session = newSession();
    ASSERT_TRUE(session.createTable(*platform::findTable(u"SKLADY"_s)).ok());
    ASSERT_TRUE(vx::vxuse(u"SKLADY"_s, u"SKLADY"_s));
    session.select(QString());
    EXPECT_FALSE(vx::vxrlock(u"SKLADY"_s));
    EXPECT_EQ(m_messages.last().text,
              u"Nemohl jsem uzamknout záznam v souboru SKLADY.\nPravděpodobně s ním pracuje jiný "
              "uživatel. Zkuste za chvíli."_s);
    // In the same empty work area the file lock succeeds where the record lock failed, so the two
    // must not be treated alike.
    EXPECT_TRUE(vx::vxflock(u"SKLADY"_s));
}

TEST_F(VxFixture, SaveErrorWritesNumbersAndTextsAndSkipsTheRest)
{
    bool llchyba = false;
    vx::save_error({12, u"Proměnná nenalezena"_s, QVariant(), 3, true}, llchyba);
    EXPECT_TRUE(llchyba);
    QFile file(QDir(workFolder()).filePath(u"ErrorArray.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each kept element takes its 1-based place in the array, right-aligned to ten characters,
    // then a blank and the value; numbers are padded to ten as well. The null in place 3 and the
    // logical in place 5 are left out without renumbering, so 3 is still listed as element 4.
    // Lines end with a bare carriage return.
    EXPECT_EQ(file.readAll(),
              QByteArray("The error provided the following information\r"
                         "         1         12\r"
                         "         2 Proměnná nenalezena\r"
                         "         4          3\r"));
}
