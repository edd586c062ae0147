/*
 * Checks lookup and editing in INI files. Reading finds a section and a key without regard to case
 * and returns the rest of the line; writing changes one line and leaves the others byte for byte.
 * Each test works on a file in its own temporary folder and compares raw bytes, so line ends count
 * too.
 */
#include <shell/inifile.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using shell::IniFile;

namespace {

// Opened without text mode, so CR LF arrives unchanged. A file that cannot be opened gives the
// same empty array as an empty one.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it. The file is closed on leaving, which flushes the
// bytes before a test reads them.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Holds the awkward forms together: a comment line, spaces around the equals sign, the same key in
// two sections, and a value with a further equals sign.
const QByteArray Sample = "; layouts\r\n"
                          "[FMCENIK]\r\n"
                          "Vx_grid1 = this.Column1.Width;75#this.Column1.Visible;.T.#\r\n"
                          "other=1\r\n"
                          "\r\n"
                          "[hl_afm]\r\n"
                          "Vx_grid1=a=b;c#\r\n";

struct ReadCase
{
    const char *name;
    const char *section;
    const char *key;
    // nullopt means that no such key was found, which differs from a key with an empty value.
    std::optional<QString> expected;
};

class IniFileRead : public ::testing::TestWithParam<ReadCase>
{};

TEST_P(IniFileRead, FindsTheWholeValueIgnoringCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"1.INI"_s);
    write(path, Sample);
    const ReadCase &c = GetParam();
    EXPECT_EQ(IniFile(path).value(QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
              c.expected);
}

// The line Vx_grid1=a=b;c# splits at its first equals sign, giving a=b;c#. The key other stands in
// FMCENIK, so asking for it in hl_afm must not run on into another section.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    IniFileRead,
    ::testing::Values(ReadCase{"value_with_separators",
                               "FMCENIK",
                               "Vx_grid1",
                               u"this.Column1.Width;75#this.Column1.Visible;.T.#"_s},
                      ReadCase{"any_case",
                               "fmcenik",
                               "VX_GRID1",
                               u"this.Column1.Width;75#this.Column1.Visible;.T.#"_s},
                      ReadCase{"equals_sign_inside", "HL_AFM", "vx_grid1", u"a=b;c#"_s},
                      ReadCase{"key_of_another_section", "hl_afm", "other", std::nullopt},
                      ReadCase{"missing_section", "FMSTAV", "Vx_grid1", std::nullopt},
                      ReadCase{"comment_is_no_key", "FMCENIK", "; layouts", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IniFile, AMissingFileHasNoValue)
{
    QTemporaryDir dir;
    EXPECT_EQ(IniFile(dir.filePath(u"none.INI"_s)).value(u"A"_s, u"b"_s), std::nullopt);
}

// Covers the three ways to write: replace a key, add one to a section, add a section. The replaced
// line loses its spaces around the equals sign, while the header keeps its capitals though fmcenik
// was asked for. The new key goes after other=1, ahead of the blank line that ends the section.
TEST(IniFile, WritingReplacesAddsAndKeepsEverythingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"1.INI"_s);
    write(path, Sample);
    const IniFile ini(path);
    ASSERT_TRUE(ini.setValue(u"fmcenik"_s, u"Vx_grid1"_s, u"x;1#"_s).ok());
    ASSERT_TRUE(ini.setValue(u"FMCENIK"_s, u"Vx_grid2"_s, u"y#"_s).ok());
    ASSERT_TRUE(ini.setValue(u"FMSTAV"_s, u"Vx_grid1"_s, u"z#"_s).ok());
    EXPECT_EQ(bytesOf(path),
              QByteArray("; layouts\r\n"
                         "[FMCENIK]\r\n"
                         "Vx_grid1=x;1#\r\n"
                         "other=1\r\n"
                         "Vx_grid2=y#\r\n"
                         "\r\n"
                         "[hl_afm]\r\n"
                         "Vx_grid1=a=b;c#\r\n"
                         "\r\n"
                         "[FMSTAV]\r\n"
                         "Vx_grid1=z#\r\n"));
}

TEST(IniFile, ANewFileIsCreatedAndBadNamesAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"7.INI"_s);
    const IniFile ini(path);
    // A bracket in the name would end the section header early.
    EXPECT_FALSE(ini.setValue(u"A]"_s, u"k"_s, u"v"_s).ok());
    // Line breaks in a value would turn its remainder into a section and a key of their own.
    EXPECT_FALSE(ini.setValue(u"A"_s, u"k"_s, u"v\r\n[B]\r\nk=w"_s).ok());
    // Checked before the first valid write, to show that a refusal does not leave an empty file
    // behind.
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(ini.setValue(u"FMTEST"_s, u"Vx_grid1"_s, u"v"_s).ok());
    EXPECT_EQ(bytesOf(path), QByteArray("[FMTEST]\r\nVx_grid1=v\r\n"));
    // A missing file is created, but a missing folder is not: the write reports failure.
    EXPECT_FALSE(
        IniFile(dir.filePath(u"no/such/folder/1.INI"_s)).setValue(u"A"_s, u"k"_s, u"v"_s).ok());
}

} // namespace
