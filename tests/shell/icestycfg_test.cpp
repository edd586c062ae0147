/*
 * Checks that a small text file of name=value lines carries the program's paths out of the global
 * variables and back. write stores the current values and read puts them back over whatever the
 * globals hold by then. Since these globals are shared by the whole process, the fixture copies
 * them before each test and restores them after it.
 */
#include <shell/icestycfg.h>
#include <shell/shellglobals.h>
#include <vx_class/core/globals.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class IcestyCfg : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = vx::globals();
        m_savedShell = shell::shellGlobals();
    }
    void TearDown() override
    {
        vx::globals() = m_saved;
        shell::shellGlobals() = m_savedShell;
    }
    // The temporary folder is new for each test, so no file exists here until the test makes one.
    QString path() const { return QDir(m_dir.path()).filePath(u"icesty.cfg"_s); }
    QTemporaryDir m_dir;
    vx::Globals m_saved;
    shell::ShellGlobals m_savedShell;
};

TEST_F(IcestyCfg, RoundTripRestoresTheFourPaths)
{
    vx::globals().setDataFolder(u"D:\\SKLAD\\DATA\\"_s);
    shell::shellGlobals().ccfzal = u"zalohy/"_s;
    vx::globals().ccfhlp = u"NAPOVEDA\\TAVRO9.CHM"_s;
    ASSERT_TRUE(shell::IcestyCfg::write(path()).ok());

    // Different values go in before reading; otherwise a read that did nothing would pass.
    vx::globals().setDataFolder(u"DATA\\"_s);
    shell::shellGlobals().ccfzal = u"ZAL\\"_s;
    vx::globals().ccfhlp = u"HELP\\TAVRO9.CHM"_s;
    ASSERT_TRUE(shell::IcestyCfg::read(path()).ok());
    EXPECT_EQ(vx::globals().ccfcis, u"D:\\SKLAD\\DATA\\"_s);
    // Not set by the test directly: it follows the data folder, here with UZIVATEL appended.
    EXPECT_EQ(vx::globals().ccfuzi, u"D:\\SKLAD\\DATA\\UZIVATEL"_s);
    EXPECT_EQ(shell::shellGlobals().ccfzal, u"zalohy/"_s);
    EXPECT_EQ(vx::globals().ccfhlp, u"NAPOVEDA\\TAVRO9.CHM"_s);
}

TEST_F(IcestyCfg, ReadingSetsOnlyTheKnownVariablesItNames)
{
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only the data folder is named; the rest would set other globals if names were trusted.
    file.write("# komentar\nccfcis=JINA\\\r\nuz_cislo=1\nmsgcap=Hacked\nccfneznama=x\n"
               "ccfzal\nCCFHLP=H/TAVRO9.CHM\n");
    file.close();
    vx::globals().uz_cislo = 0;
    shell::shellGlobals().ccfzal = u"ZAL\\"_s;
    ASSERT_TRUE(shell::IcestyCfg::read(path()).ok());
    EXPECT_EQ(vx::globals().ccfcis, u"JINA\\"_s);
    EXPECT_EQ(vx::globals().ccfhlp, u"H/TAVRO9.CHM"_s);
    EXPECT_EQ(vx::globals().uz_cislo, 0);
    EXPECT_EQ(vx::globals().msgcap, u"TAVRO-win"_s);
    EXPECT_EQ(shell::shellGlobals().ccfzal, u"ZAL\\"_s);
}

// A missing file is reported as NotFound, and the globals stay as they were.
TEST_F(IcestyCfg, NoFileChangesNothing)
{
    vx::globals().setDataFolder(u"DATA\\"_s);
    EXPECT_EQ(shell::IcestyCfg::read(path()).error().code, platform::ErrorCode::NotFound);
    EXPECT_EQ(vx::globals().ccfcis, u"DATA\\"_s);
}

} // namespace
