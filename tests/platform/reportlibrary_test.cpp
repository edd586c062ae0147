// Layouts are found by name in their folders, in order and whatever the case on disk, and a
// name can never reach outside those folders.
#include <platform/reportlibrary.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::ReportLibrary;

// Writes the smallest layout needed here; its title serves as a mark of which file was loaded. The
// assertion leaves just this helper, so the calling test goes on after a failure.
static void writeLayout(const QString &path, const QString &title)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("layout title=\"%1\"\n").arg(title).toUtf8());
}

TEST(ReportLibrary, FindsFirstFolderCaseBlindAndRefusesPaths)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"user"_qs));
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"shipped"_qs));
    writeLayout(dir.filePath(u"shipped/RKARTA1.layout"_qs), u"dodaná"_qs);
    writeLayout(dir.filePath(u"shipped/RPRIJ.layout"_qs), u"dodaná"_qs);
    // Has the same name as a shipped layout except for case, so that the order of folders decides.
    writeLayout(dir.filePath(u"user/rprij.layout"_qs), u"uživatelská"_qs);
    writeLayout(dir.filePath(u"user/Příjem1.layout"_qs), u"česká"_qs);
    // Lies beside the two folders, not in them: a real file that the path attempts below would
    // reach if they worked.
    writeLayout(dir.filePath(u"tajne.layout"_qs), u"mimo"_qs);
    // Folders are searched in the order given, user before shipped.
    const ReportLibrary library({dir.filePath(u"user"_qs), dir.filePath(u"shipped"_qs)});

    EXPECT_EQ(library.find(u"rkarta1"_qs), dir.filePath(u"shipped/RKARTA1.layout"_qs));
    // Blanks around the name and the folder part are dropped, and what remains is looked up as
    // usual.
    EXPECT_EQ(library.find(u" C:\\sestavy\\RKARTA1 "_qs),
              dir.filePath(u"shipped/RKARTA1.layout"_qs));
    const auto layout = library.load(u"RPRIJ"_qs);
    ASSERT_TRUE(layout.ok()) << layout.error().text.toStdString();
    EXPECT_EQ(layout.value().title, u"uživatelská"_qs);
    // Ignoring case must work for Czech letters as well, not just for ASCII.
    EXPECT_EQ(library.find(u"PŘÍJEM1"_qs), dir.filePath(u"user/Příjem1.layout"_qs));
    EXPECT_FALSE(library.exists(u"../tajne"_qs));
    EXPECT_FALSE(library.exists(u"user/../../tajne"_qs));
    EXPECT_FALSE(library.exists(u"taj ne"_qs));
    EXPECT_FALSE(library.exists(u".."_qs));
    // A well-formed name this time; it is refused because neither folder holds such a file.
    EXPECT_FALSE(library.exists(u"tajne"_qs));
    const auto missing = library.load(u"RNENI"_qs);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().text, u"Tisková sestava RNENI nebyla nalezena."_qs);
}
