/*
 * Checks the small rules used around program start and backups: how file names and folders are
 * derived, when a file counts as present, which archives are listed and how a weekday is named.
 * Most cases call static or free functions with plain values; those that need files make them in a
 * temporary folder. The help-file case also changes the process-wide globals and puts the old
 * value back.
 */
#include <shell/backupfolder.h>
#include <shell/fmpodklad.h>
#include <shell/startup.h>
#include <vx_class/core/globals.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Blanks and slashes turn into underscores while the # stays, and the ending .!!! is added: "a/b #
// c" becomes "a_b_#_c.!!!".
TEST(Startup, LogCopyIsNamedAfterTheWorkstation)
{
    EXPECT_EQ(shell::Startup::logCopyName(u"PC1 # jan"_s), u"PC1_#_jan.!!!"_s);
    EXPECT_EQ(shell::Startup::logCopyName(u"a/b # c"_s), u"a_b_#_c.!!!"_s);
}

// A help file setting and the folder part expected from it.
struct HelpCase
{
    const char *name;
    const char *ccfhlp;
    const char *folder;
};

class HelpFolder : public ::testing::TestWithParam<HelpCase>
{};

// Both kinds of slash count as separators and the last one stays in the result, so a file name can
// be appended directly. Without a separator the folder is empty.
TEST_P(HelpFolder, IsThePartUpToTheLastSeparator)
{
    EXPECT_EQ(shell::Startup::helpFolder(QString::fromUtf8(GetParam().ccfhlp)),
              QString::fromUtf8(GetParam().folder));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         HelpFolder,
                         ::testing::Values(HelpCase{"default", "HELP\\TAVRO9.CHM", "HELP\\"},
                                           HelpCase{"slashes", "a/b/TAVRO9.CHM", "a/b/"},
                                           HelpCase{"no_separator", "TAVRO9.CHM", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// The file is written in capitals and asked for in small letters, which a plain existence test
// would miss on a file system that tells case apart.
TEST(Startup, SwitchFilesAreFoundWhateverTheirCase)
{
    QTemporaryDir work;
    QFile file(QDir(work.path()).filePath(u"TAVRO9.PJX"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    shell::Startup startup(work.path(), {});
    EXPECT_TRUE(startup.switchFile(u"tavro9.pjx"_s));
    EXPECT_FALSE(startup.switchFile(u"tavrow.pjx"_s));
}

TEST(Startup, HelpFileIsTakenOnlyWhenItExists)
{
    QTemporaryDir work;
    shell::Startup startup(work.path(), {});
    // The globals are shared by all tests of the process, so the old value is kept here and
    // restored at the end.
    const QString saved = vx::globals().ccfhlp;
    vx::globals().ccfhlp = u"HELP\\TAVRO9.CHM"_s;
    EXPECT_EQ(startup.helpFile(), QString());
    QDir(work.path()).mkpath(u"HELP"_s);
    QFile file(QDir(work.path()).filePath(u"HELP/tavro9.chm"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The returned path has the spelling found on disk, in small letters and with a forward slash,
    // not that of the setting.
    EXPECT_EQ(startup.helpFile(), QDir(work.path()).filePath(u"HELP/tavro9.chm"_s));
    vx::globals().ccfhlp = saved;
}

// The time is cut to the minute, not rounded: 17:45:59 gives 1745.
TEST(BackupFolder, ProposedNamesWithAndWithoutDateAndTime)
{
    const QDateTime moment(QDate(2010, 11, 30), QTime(17, 45, 59));
    EXPECT_EQ(shell::BackupFolder::proposedName(false, moment), u"ZALOHA_SKL"_s);
    EXPECT_EQ(shell::BackupFolder::proposedName(true, moment), u"ZALOHA_SKL_20101130_1745"_s);
}

// Blanks around the name are trimmed and .ZIP is added. Of a typed path just the last part counts,
// whichever slash is used, so "..\\..\\etc/moje" ends up as moje.ZIP in the backup folder.
TEST(BackupFolder, ATypedNameStaysInTheFolder)
{
    const QString folder = shell::BackupFolder::resolve(u"ZAL"_s);
    EXPECT_EQ(shell::BackupFolder::archivePath(u"ZAL"_s, u" moje "_s),
              QDir(folder).filePath(u"moje.ZIP"_s));
    EXPECT_EQ(shell::BackupFolder::archivePath(u"ZAL"_s, u"..\\..\\etc/moje"_s),
              QDir(folder).filePath(u"moje.ZIP"_s));
}

TEST(BackupFolder, ListsTheNewest25ArchivesOrThePlaceholder)
{
    QTemporaryDir dir;
    auto list = shell::BackupFolder::list(dir.path());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].name, u"není žádná záloha"_s);
    EXPECT_EQ(list[0].time, u"00:00"_s);
    EXPECT_TRUE(shell::BackupFolder::isPlaceholder(list[0]));

    const QDateTime base(QDate(2010, 1, 1), QTime(12, 0));
    // Thirty archives, each dated one day after the one before, so number 29 is the newest.
    for (int i = 0; i < 30; ++i) {
        QFile file(
            QDir(dir.path())
                .filePath(u"ZALOHA_SKL_%1.zip"_s.arg(QString::number(i).rightJustified(2, u'0'))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Qt can set the time only while the file is open.
        file.setFileTime(base.addDays(i), QFileDevice::FileModificationTime);
    }
    // This file has the current time and would come first by date, yet number 29 leads the list,
    // so it is left out.
    QFile other(QDir(dir.path()).filePath(u"moje.ZIP"_s));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    list = shell::BackupFolder::list(dir.path());
    ASSERT_EQ(list.size(), 25);
    EXPECT_EQ(list.first().name, u"ZALOHA_SKL_29.zip"_s);
    // Twenty-five of thirty remain, 29 down to 05; the five oldest, 00 to 04, drop out.
    EXPECT_EQ(list.last().name, u"ZALOHA_SKL_05.zip"_s);
    EXPECT_EQ(list.first().date, QDate(2010, 1, 30));
    EXPECT_EQ(list.first().time, u"12:00:00"_s);
}

// A date with its full and its short weekday name.
struct DayCase
{
    const char *name;
    QDate date;
    const char16_t *full;
    const char16_t *brief;
};

class VratDen : public ::testing::TestWithParam<DayCase>
{};

TEST_P(VratDen, NamesTheWeekdayFromMonday)
{
    EXPECT_EQ(shell::vrat_den(GetParam().date), QString::fromUtf16(GetParam().full));
    EXPECT_EQ(shell::vrat_den(GetParam().date, true), QString::fromUtf16(GetParam().brief));
}

// The first and last day of a week guard against a shift by one, and an empty date must give an
// empty name in both forms.
INSTANTIATE_TEST_SUITE_P(
    Days,
    VratDen,
    ::testing::Values(DayCase{"monday", QDate(2026, 12, 21), u"pondělí", u"PO"},
                      DayCase{"thursday", QDate(2026, 12, 24), u"čtvrtek", u"ČT"},
                      DayCase{"sunday", QDate(2026, 12, 27), u"neděle", u"NE"},
                      DayCase{"empty", QDate(), u"", u""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
