/*
 * Checks what a call of chyba leaves behind: the bytes of the text log, the dialog with its
 * answer, the end of the program, and a row in an optional table. An answer is queued in
 * m_messages before the call, because chyba asks while it runs; the log, the dialogs shown or the
 * table are read afterwards. The table of cases covers the wording of log entries, and the
 * separate tests cover dialog texts, logs that cannot be opened and the table.
 */
#include "support/vxfixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <vx_class/core/errorlog.h>
#include <vx_class/core/frameworktables.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/programend.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace Qt::StringLiterals;
using platform::ScriptedMessages;

// Expected log entries start with this moment, so the clock behind the log must stand still at it;
// the table test expects the same moment in the column datum. The blank at the end separates it
// from the text.
static const char Stamp[] = "26.12.2026-08:05:03 ";

struct LogCase
{
    const char *name;
    // May call chyba more than once; expected then holds the entries one after another.
    std::function<void(vx::VxProc &)> call;
    int dialogAnswer; // -1: no dialog expected
    // Raw bytes and not text, so line ends, padding and encoding are compared too. An empty array
    // means that nothing was logged.
    QByteArray expected;
};

class LogLines : public VxFixture, public ::testing::WithParamInterface<LogCase>
{};

TEST_P(LogLines, AreWrittenByteForByte)
{
    const LogCase &c = GetParam();
    // The sign decides whether a dialog is expected, so this relies on the ScriptedMessages
    // answers being zero or more.
    if (c.dialogAnswer >= 0)
        m_messages.answer(c.dialogAnswer);
    try {
        c.call(*m_vx);
    } catch (const vx::ProgramEnd &) {
        // ProgramEnd may leave chyba just when the answer was End. For a case with -1 or Continue
        // this comparison fails, and the checks below still run.
        EXPECT_EQ(c.dialogAnswer, ScriptedMessages::End);
    }
    EXPECT_EQ(logBytes(), c.expected);
    // An answer left over would mean that an expected dialog was never asked.
    EXPECT_EQ(m_messages.pending(), 0);
    const bool dialogShown = !m_messages.shown().isEmpty();
    EXPECT_EQ(dialogShown, c.dialogAnswer >= 0);
    // Compared as a number, so ending the program twice fails as well.
    EXPECT_EQ(m_ended, c.dialogAnswer == ScriptedMessages::End ? 1 : 0);
}

// An entry begins with its line break instead of ending with one. Entries can therefore be joined
// with +, and one can follow old contents that have no line end.
static QByteArray line(const char *rest)
{
    return QByteArray("\r\n") + Stamp + rest;
}

// The code is set right in five characters: 12 gets three blanks before it, -5 also three, while
// 123456 takes six and is not cut. Trailing blanks of a text stay: five after Novák and one before
// PROGRAM make six. A string as first argument becomes the text with code 0, unless the second
// argument gives a text; true as a code also gives 0. Code 1539 skips both log and dialog, even
// with the last argument true.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    LogLines,
    ::testing::Values(
        LogCase{
            "login_event",
            [](vx::VxProc &v) { v.chyba(0, u"Přihlášení uživatele 7 Novák     "_s, {}, false); },
            -1,
            line("Chyba:    0 - Přihlášení uživatele 7 Novák      PROGRAM: Hlášení nepředáno")},
        LogCase{"code_as_text_without_text",
                [](vx::VxProc &v) { v.chyba(u"Chybí soubor"_s); },
                -1,
                line("Chyba:    0 - Chybí soubor PROGRAM: Hlášení nepředáno")},
        LogCase{"code_as_text_with_text_keeps_the_text",
                [](vx::VxProc &v) { v.chyba(u"12"_s, u"Popis"_s, u"FMCENIK"_s); },
                -1,
                line("Chyba:    0 - Popis PROGRAM: FMCENIK")},
        LogCase{"missing_text_and_program",
                [](vx::VxProc &v) { v.chyba(12); },
                -1,
                line("Chyba:   12 - Hlášení nepředáno PROGRAM: Hlášení nepředáno")},
        LogCase{"code_of_another_type_is_zero",
                [](vx::VxProc &v) { v.chyba(true, u"x"_s, u"p"_s); },
                -1,
                line("Chyba:    0 - x PROGRAM: p")},
        LogCase{"wide_and_negative_codes_keep_their_digits",
                [](vx::VxProc &v) {
                    // Two calls in one case show that the second entry is appended and does not
                    // replace the first.
                    v.chyba(123456, u"a"_s, u"p"_s);
                    v.chyba(-5, u"b"_s, u"p"_s);
                },
                -1,
                line("Chyba:123456 - a PROGRAM: p") + line("Chyba:   -5 - b PROGRAM: p")},
        LogCase{"failed_trigger_writes_and_shows_nothing",
                [](vx::VxProc &v) { v.chyba(1539, u"trigger"_s, u"p"_s, true); },
                -1,
                QByteArray()},
        LogCase{"shown_and_continued",
                [](vx::VxProc &v) { v.chyba(1098, u"Chyba zápisu"_s, u"ULOZ  řádek: 12"_s, true); },
                ScriptedMessages::Continue,
                line("Chyba: 1098 - Chyba zápisu PROGRAM: ULOZ  řádek: 12")
                    + line("POKRAČOVÁNÍ V PROGRAMU")},
        LogCase{"shown_and_ended",
                [](vx::VxProc &v) { v.chyba(5, u"Chyba"_s, u"p"_s, true); },
                ScriptedMessages::End,
                line("Chyba:    5 - Chyba PROGRAM: p") + line("PROGRAM UKONČEN")},
        LogCase{"show_that_is_not_logical_is_false",
                [](vx::VxProc &v) { v.chyba(5, u"Chyba"_s, u"p"_s, 1); },
                -1,
                line("Chyba:    5 - Chyba PROGRAM: p")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(VxFixture, ErrorDialogShowsTheCodeWithoutBlanksAndTrimmedTexts)
{
    // The dialog takes its title from FMText, so this is set before the call.
    m_vx->FMText = u"TAVRO-win"_s;
    m_messages.answer(ScriptedMessages::Continue);
    // The blanks tell the two outputs apart: the dialog drops them, while the log has three before
    // Soubor, one from the separator and two from the text.
    m_vx->chyba(42, u"  Soubor chybí  "_s, u" FMDOKLAD "_s, true);
    ASSERT_EQ(m_messages.shown().size(), 1);
    const platform::ErrorReport &report = m_messages.last().report;
    EXPECT_EQ(report.code, u"42"_s);
    EXPECT_EQ(report.text, u"Soubor chybí"_s);
    EXPECT_EQ(report.program, u"FMDOKLAD"_s);
    EXPECT_EQ(report.title, u"TAVRO-win"_s);
    // The log keeps the texts as given.
    EXPECT_TRUE(logBytes().contains("Chyba:   42 -   Soubor chybí   PROGRAM:  FMDOKLAD "));
}

// A working folder in which the log cannot be created, whoever runs the tests.
TEST_F(VxFixture, AnUnwritableLogIsDroppedWithoutRecursionAndTheDialogStillShows)
{
    // A plain file stands where the folder should be, so no path below it can be opened. Removed
    // permissions would not stop a privileged account.
    QFile blocker(QDir(workFolder()).filePath(u"not-a-folder"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    vx::globals().workFolder = blocker.fileName();
    m_messages.answer(ScriptedMessages::Continue);
    EXPECT_NO_THROW(m_vx->chyba(7, u"Disk plný"_s, u"p"_s, true));
    // A single dialog shows that the failed write was not reported through chyba again.
    EXPECT_EQ(m_messages.shown().size(), 1);
    EXPECT_FALSE(vx::ErrorLog(blocker.fileName()).append(u"x"_s));
}

// A folder where the log file should be: the log cannot be opened, whoever runs the tests.
TEST_F(VxFixture, ALogThatCannotBeOpenedIsDropped)
{
    const QString folder = QDir(workFolder()).filePath(u"log"_s);
    const QString taken = QDir(folder).filePath(u"chyby.!!!"_s);
    // Makes the folder and, inside it, a directory that bears the name of the log.
    ASSERT_TRUE(QDir().mkpath(taken));
    vx::globals().workFolder = folder;
    EXPECT_NO_THROW(m_vx->chyba(7, u"Disk plný"_s));
    EXPECT_TRUE(QFileInfo(taken).isDir());
    // The directory is still the sole entry, so no log was started under another name.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{u"chyby.!!!"_s});
    EXPECT_FALSE(vx::ErrorLog(folder).append(u"x"_s));
}

TEST_F(VxFixture, LogIsFoundWhateverItsCaseOnDisk)
{
    // Where the file system tells case apart, simply opening chyby.!!! would start a second file
    // beside this one.
    QFile old(QDir(workFolder()).filePath(u"CHYBY.!!!"_s));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("\r\nstarý");
    old.close();
    m_vx->chyba(0, u"nový"_s);
    EXPECT_EQ(logBytes(),
              QByteArray("\r\nstarý") + line("Chyba:    0 - nový PROGRAM: Hlášení nepředáno"));
}

// The optional table: where its file lies, each entry adds a row; it is closed afterwards and
// the alias that was current is current again.
struct TableCase
{
    const char *name;
    bool inWorkFolder;
};

class LogTable : public VxFixture, public ::testing::WithParamInterface<TableCase>
{};

TEST_P(LogTable, GetsOneRowPerEntryAndLeavesTheCurrentAliasAlone)
{
    platform::DataSession &session = newSession();
    // The new table lies in the data folder; the other case moves its file before chyba looks for
    // it.
    ASSERT_TRUE(session.createTable(vx::FrameworkTables::chyby()).ok());
    if (GetParam().inWorkFolder) {
        ASSERT_TRUE(QFile::rename(QDir(dataFolder()).filePath(u"chyby.sqlite"_s),
                                  QDir(workFolder()).filePath(u"chyby.sqlite"_s)));
    }
    ASSERT_TRUE(session.createTable(*platform::findTable(u"ZBOZI"_s)).ok());
    // Gives the session a current alias that opening and closing the log table could disturb.
    ASSERT_TRUE(session.use(u"ZBOZI"_s, u"ZBOZI"_s, platform::OpenMode::Shared).ok());
    // These two globals are expected back in the columns uzivatel and verze.
    vx::globals().uz_cislo = 7;
    vx::globals().vx_verze = u"9.0"_s;

    m_vx->chyba(0, u"Přihlášení uživatele 7 Novák"_s);
    m_vx->chyba(12, u"Chyba"_s, u"FMCENIK"_s);

    // Both states are read before the test opens the table itself, which could change the current
    // alias.
    EXPECT_FALSE(session.isOpen(u"chyby"_s));
    EXPECT_EQ(session.currentAlias(), u"ZBOZI"_s);
    const QString folder = GetParam().inWorkFolder ? workFolder() : dataFolder();
    // Opened by its full path without the .sqlite ending, so the rows surely come from the folder
    // of this case.
    auto opened
        = session.use(u"log"_s, QDir(folder).filePath(u"chyby"_s), platform::OpenMode::Shared);
    ASSERT_TRUE(opened.ok()) << opened.error().text.toStdString();
    platform::Cursor *rows = opened.value();
    ASSERT_EQ(rows->count(), 2);
    ASSERT_TRUE(rows->first());
    EXPECT_EQ(rows->row().text(u"verze"_s), u"9.0"_s);
    EXPECT_EQ(rows->row().raw(u"datum"_s).toString(), u"2026-12-26T08:05:03"_s);
    EXPECT_EQ(rows->row().integer(u"cislo"_s), 0);
    EXPECT_EQ(rows->row().text(u"text"_s), u"Přihlášení uživatele 7 Novák"_s);
    EXPECT_EQ(rows->row().text(u"program"_s), u"Hlášení nepředáno"_s);
    EXPECT_EQ(rows->row().integer(u"uzivatel"_s), 7);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->row().integer(u"cislo"_s), 12);
    EXPECT_EQ(rows->row().text(u"program"_s), u"FMCENIK"_s);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         LogTable,
                         ::testing::Values(TableCase{"in_data_folder", false},
                                           TableCase{"in_working_folder", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(VxFixture, WithoutTheTableFileNothingButTheLogIsWritten)
{
    platform::DataSession &session = newSession();
    m_vx->chyba(0, u"událost"_s);
    // A missing table is no error: no alias is left behind, and no dialog reports it.
    EXPECT_TRUE(session.aliases().isEmpty());
    EXPECT_TRUE(m_messages.shown().isEmpty());
    EXPECT_FALSE(logBytes().isEmpty());
}
