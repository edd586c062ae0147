// ZIP archives: bare names, round trip, and archives that try to write outside the folder.
#include <platform/ziparchive.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

using namespace Qt::StringLiterals;
using platform::ZipArchive;

// The file is closed when f goes out of scope, so the data is on disk before the caller goes on to
// archive or read it.
static void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened reads as an empty array, the same as an empty file.
static QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ZipArchive, RoundTripUnderBareNames)
{
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    dir.mkpath(u"DATA"_s);
    dir.mkpath(u"OUT"_s);
    // A long run of one byte packs very small, which lets the size check below tell a compressed
    // archive from a stored one.
    writeFile(dir.filePath(u"DATA/DTAVRO.sqlite"_s), QByteArray(100000, 'x'));
    writeFile(dir.filePath(u"DATA/1.INI"_s), "[grid]\r\n");
    const QString archive = dir.filePath(u"ZALOHA_SKL.ZIP"_s);
    ASSERT_TRUE(ZipArchive::create(
        archive, {dir.filePath(u"DATA/DTAVRO.sqlite"_s), dir.filePath(u"DATA/1.INI"_s)}));
    auto names = ZipArchive::entries(archive);
    ASSERT_TRUE(names);
    // The DATA folder is gone from the names, and the entries keep the order of the given list.
    EXPECT_EQ(*names, (QStringList{u"DTAVRO.sqlite"_s, u"1.INI"_s}));
    EXPECT_LT(QFileInfo(archive).size(), 10000); // compressed

    writeFile(dir.filePath(u"OUT/other.txt"_s), "stays");
    // Extraction must replace a file of the same name and leave files alone that the archive does
    // not hold.
    writeFile(dir.filePath(u"OUT/1.INI"_s), "old");
    ASSERT_TRUE(ZipArchive::extractAll(archive, dir.filePath(u"OUT"_s)));
    EXPECT_EQ(readFile(dir.filePath(u"OUT/1.INI"_s)), QByteArray("[grid]\r\n"));
    EXPECT_EQ(readFile(dir.filePath(u"OUT/DTAVRO.sqlite"_s)).size(), 100000);
    EXPECT_EQ(readFile(dir.filePath(u"OUT/other.txt"_s)), QByteArray("stays"));
}

TEST(ZipArchive, EmptyListGivesAReadableEmptyArchive)
{
    QTemporaryDir tmp;
    const QString archive = tmp.filePath(u"E.ZIP"_s);
    // By default libzip writes no file for an archive without entries, so this case needs its own
    // test.
    ASSERT_TRUE(ZipArchive::create(archive, {}));
    auto names = ZipArchive::entries(archive);
    ASSERT_TRUE(names);
    EXPECT_TRUE(names->isEmpty());
}

TEST(ZipArchive, FailedBackupKeepsTheOlderArchive)
{
    QTemporaryDir tmp;
    const QString archive = tmp.filePath(u"A.ZIP"_s);
    writeFile(tmp.filePath(u"a.txt"_s), "a");
    ASSERT_TRUE(ZipArchive::create(archive, {tmp.filePath(u"a.txt"_s)}));
    const QByteArray before = readFile(archive);
    // The second run names a source that does not exist. It must fail with the older archive
    // unchanged byte for byte and no ".part" file left beside it.
    EXPECT_FALSE(ZipArchive::create(archive, {tmp.filePath(u"missing.txt"_s)}));
    EXPECT_EQ(readFile(archive), before);
    EXPECT_FALSE(QFile::exists(archive + u".part"_s));
}

// The parameter is the name of the second entry in a hand-made archive.
class CraftedEntry : public ::testing::TestWithParam<const char *>
{};

TEST_P(CraftedEntry, IsRefusedAndNothingIsExtracted)
{
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    // The target lies one level below DATA, so that "../escaped.txt" would land in DATA, where the
    // test can look for it.
    dir.mkpath(u"DATA/inner"_s);
    const QString archive = dir.filePath(u"evil.zip"_s);
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE, &code);
    ASSERT_NE(z, nullptr);
    // libzip does not copy a buffer given to zip_source_buffer and reads it when the archive is
    // closed, so the data must live until zip_close.
    static const char good[] = "good";
    static const char bad[] = "bad";
    // The harmless entry comes first: an extractor that checked each name just before writing it
    // would already have left ok.txt behind.
    zip_file_add(z, "ok.txt", zip_source_buffer(z, good, 4, 0), 0);
    zip_file_add(z, GetParam(), zip_source_buffer(z, bad, 3, 0), 0);
    ASSERT_EQ(zip_close(z), 0);

    EXPECT_FALSE(ZipArchive::extractAll(archive, dir.filePath(u"DATA/inner"_s)));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"DATA/inner/ok.txt"_s)));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"DATA/escaped.txt"_s)));
}

// Entries must have bare names, so "sub/file.txt" is refused too, although it would stay inside
// the folder. The backslash and drive forms are refused on any platform.
INSTANTIATE_TEST_SUITE_P(Names,
                         CraftedEntry,
                         ::testing::Values("../escaped.txt",
                                           "/tmp/escaped.txt",
                                           "sub/file.txt",
                                           "..\\escaped.txt",
                                           "C:escaped.txt",
                                           ".."));
