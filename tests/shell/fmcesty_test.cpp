// The paths dialog: its three folder pickers check what is typed or chosen and write the
// globals; a missing folder is created only on Yes.
#include <platform/scriptedmessages.h>
#include <shell/fmcesty.h>
#include <shell/shellglobals.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxgetdir.h>
#include <vx_class/core/globals.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace Answer = platform::Answer;

namespace {

// Runs the dialog in a temporary working folder with known paths in the globals. The globals and
// the current folder belong to the whole process, so they are saved before the first change and
// put back after each test.
class PathsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_work.isValid());
        m_savedGlobals = vx::globals();
        m_savedShell = shell::shellGlobals();
        m_previousFolder = QDir::currentPath();
        // Start-up makes the working folder current; the pickers' paths are relative to it.
        QDir::setCurrent(m_work.path());
        vx::globals().workFolder = m_work.path();
        vx::globals().setDataFolder(u"DATA\\"_s);
        shell::shellGlobals().ccfzal = u"ZAL\\"_s;
        vx::globals().ccfhlp = u"HELP\\TAVRO9.CHM"_s;
        // DATA/sub is a folder to move to, HELP2 will hold the help file and EMPTY stays without
        // it. ZAL is left missing on purpose, so that a test can see whether it gets created.
        for (const QString &folder : {u"DATA/sub"_s, u"HELP2"_s, u"EMPTY"_s})
            ASSERT_TRUE(QDir().mkpath(folder));
        // The file name is in lower case while the global says TAVRO9.CHM, so finding it needs a
        // search that ignores case. Its content does not matter, only that it exists.
        QFile help(u"HELP2/tavro9.chm"_s);
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        // The dialog comes last because its pickers take their first values from the globals set
        // above.
        m_dialog = std::make_unique<shell::FMCESTY>();
        m_dialog->show();
    }
    void TearDown() override
    {
        // The dialog goes before the globals it writes to are restored, and the current folder
        // moves away before the temporary one is removed.
        m_dialog.reset();
        vx::globals() = m_savedGlobals;
        shell::shellGlobals() = m_savedShell;
        QDir::setCurrent(m_previousFolder);
    }
    vx::VxGetDir *picker(int number) const
    {
        // Numbers follow the order on the dialog: 0 data, 1 backups, and any other value means
        // help.
        return number == 0 ? m_dialog->data() : number == 1 ? m_dialog->zal() : m_dialog->hlp();
    }
    // Typing into a box and leaving it with Tab, as the user does.
    static void typeAndLeave(vx::VxGetDir *getdir, const QString &text)
    {
        // Setting the text alone checks nothing; the check starts when the box loses the focus.
        getdir->box()->setText(text);
        loseFocus(getdir, Qt::TabFocusReason);
    }
    // Sends the event directly, so the result does not depend on whether the test window really
    // has the focus. The reason matters, since it separates leaving the box from losing the focus
    // to another window.
    static void loseFocus(vx::VxGetDir *getdir, Qt::FocusReason reason)
    {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(getdir->box(), &out);
    }

    QTemporaryDir m_work;
    vx::Globals m_savedGlobals;
    shell::ShellGlobals m_savedShell;
    QString m_previousFolder;
    platform::ScriptedMessages m_messages;
    platform::MessagesScope m_scope{m_messages};
    std::unique_ptr<shell::FMCESTY> m_dialog;
};

TEST_F(PathsDialog, ShowsThreePickersOnTheGlobals)
{
    const QStringList captions{u"Data:"_s, u"Zálohy:"_s, u"Nápověda:"_s};
    // Stored with "\\", shown as this system writes paths.
    const QStringList values{u"DATA/"_s, u"ZAL/"_s, u"HELP/TAVRO9.CHM"_s};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(picker(i)->label()->text(), captions[i]);
        EXPECT_EQ(picker(i)->value(), values[i]);
        EXPECT_FALSE(picker(i)->box()->isReadOnly()) << i;
    }
    // An empty vxSoubor makes a plain folder picker; the help picker names the file its folder
    // must hold.
    EXPECT_TRUE(picker(0)->vxSoubor.isEmpty());
    EXPECT_EQ(picker(2)->vxSoubor, u"TAVRO9.CHM"_s);
}

// One typed path with everything expected after it. Cases may leave out the last two fields, which
// are then null and false, and the folder check is skipped.
struct TypedCase
{
    const char *name;
    int picker; // 0 data, 1 backups, 2 help
    const char16_t *typed;
    int answer;              // to the creation question; 0: none is asked
    const char16_t *message; // the box shown, empty for none
    const char16_t *value;   // what the box holds afterwards
    const char16_t *global;  // ccfcis, ccfzal or ccfhlp afterwards
    const char16_t *folder;  // a folder that must (created) or must not exist afterwards
    bool folderExists;
};

class TypedPath : public PathsDialog, public ::testing::WithParamInterface<TypedCase>
{};

// Types a path, leaves the box with Tab, then compares the message shown, the box, the global and,
// where given, the disk.
TEST_P(TypedPath, IsCheckedWhenTheBoxIsLeft)
{
    const TypedCase &c = GetParam();
    if (c.answer != 0)
        m_messages.answer(c.answer);
    typeAndLeave(picker(c.picker), QString::fromUtf16(c.typed));
    const QString message = QString::fromUtf16(c.message);
    if (message.isEmpty()) {
        EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.boxTexts().join(u'|').toStdString();
    } else {
        ASSERT_EQ(m_messages.shown().size(), 1);
        EXPECT_EQ(m_messages.last().text, message);
    }
    // A queued answer must have been used up, which proves that the creation question was really
    // asked.
    EXPECT_EQ(m_messages.pending(), 0);
    EXPECT_EQ(picker(c.picker)->value(), QString::fromUtf16(c.value));
    const QString global = c.picker == 0   ? vx::globals().ccfcis
                           : c.picker == 1 ? shell::shellGlobals().ccfzal
                                           : vx::globals().ccfhlp;
    EXPECT_EQ(global, QString::fromUtf16(c.global));
    if (c.picker == 0) {
        // The users' path follows the data folder: DATA/sub/ gives DATA/sub/UZIVATEL.
        EXPECT_EQ(vx::globals().ccfuzi, QString::fromUtf16(c.global) + u"UZIVATEL"_s);
    }
    if (c.folder) {
        EXPECT_EQ(QFileInfo(QString::fromUtf16(c.folder)).isDir(), c.folderExists);
    }
}

// The line break here is \r, not \n, and the comparison is exact.
constexpr const char16_t *Create = u"Požadovaná složka neexistuje.\rMá se vytvořit ?";
constexpr const char16_t *NoFile = u"Soubor se na zadané cestě nenachází.";

// An accepted folder is written with forward slashes and a closing one: DATA\sub becomes
// DATA/sub/. After No, the box and the global both keep ZAL\NOVA as typed, and not even the parent
// ZAL is created. A help folder is completed with the file's name as spelled on disk, tavro9.chm;
// without the file the box keeps EMPTY but the global stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    TypedPath,
    ::testing::Values(
        TypedCase{
            "existing_folder_is_shortened", 0, u"DATA\\sub", 0, u"", u"DATA/sub/", u"DATA/sub/"},
        TypedCase{"missing_folder_created_on_yes",
                  1,
                  u"ZAL\\NOVA",
                  Answer::Yes,
                  Create,
                  u"ZAL/NOVA/",
                  u"ZAL/NOVA/",
                  u"ZAL/NOVA",
                  true},
        TypedCase{"missing_folder_declined_creates_nothing",
                  1,
                  u"ZAL\\NOVA",
                  Answer::No,
                  Create,
                  u"ZAL\\NOVA",
                  u"ZAL\\NOVA",
                  u"ZAL",
                  false},
        TypedCase{"help_folder_holding_the_file",
                  2,
                  u"HELP2",
                  0,
                  u"",
                  u"HELP2/tavro9.chm",
                  u"HELP2/tavro9.chm"},
        TypedCase{"help_file_typed_in_other_case",
                  2,
                  u"HELP2\\TAVRO9.CHM",
                  0,
                  u"",
                  u"HELP2/tavro9.chm",
                  u"HELP2/tavro9.chm"},
        TypedCase{"help_folder_without_the_file_changes_nothing",
                  2,
                  u"EMPTY",
                  0,
                  NoFile,
                  u"EMPTY",
                  u"HELP\\TAVRO9.CHM"}),
    [](const auto &info) { return std::string(info.param.name); });

// Replaces the folder dialog with a function that notes the starting path and returns a fixed
// choice.
TEST_F(PathsDialog, DoubleClickAndButtonOpenTheFolderDialog)
{
    QStringList asked;
    // The chosen path is captured by value because the hook runs after this helper has returned,
    // while asked is shared by the hooks of all three pickers.
    const auto answerWith = [&](vx::VxGetDir *getdir, const QString &chosen) {
        getdir->chooseDirectory = [&asked, chosen](const QString &start) {
            asked << start;
            return chosen;
        };
    };
    // The dialog hands back an absolute path; the picker shortens it to DATA/sub/, relative to the
    // working folder.
    answerWith(picker(0), QDir(m_work.path()).absoluteFilePath(u"DATA/sub"_s));
    QTest::mouseDClick(picker(0)->box(), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{u"DATA/"_s});
    EXPECT_EQ(vx::globals().ccfcis, u"DATA/sub/"_s);

    // The help folder must hold the file: chosen without it, nothing changes.
    answerWith(picker(2), QDir(m_work.path()).absoluteFilePath(u"EMPTY"_s));
    picker(2)->button()->click();
    EXPECT_EQ(m_messages.boxTexts(), QStringList{QString::fromUtf16(NoFile)});
    EXPECT_EQ(vx::globals().ccfhlp, u"HELP\\TAVRO9.CHM"_s);
    answerWith(picker(2), QDir(m_work.path()).absoluteFilePath(u"HELP2"_s));
    picker(2)->button()->click();
    EXPECT_EQ(vx::globals().ccfhlp, u"HELP2/tavro9.chm"_s);

    // Cancelled: the box keeps its path.
    answerWith(picker(1), QString());
    // An empty string stands for a cancelled dialog, and the global keeps even its backslash.
    QTest::mouseDClick(picker(1)->box(), Qt::LeftButton);
    EXPECT_EQ(shell::shellGlobals().ccfzal, u"ZAL\\"_s);
    // One dialog for data, two for help and one for backups; the cancelled one counts as well.
    EXPECT_EQ(asked.size(), 4);
}

// Separates the ways of losing the focus: Enter checks the path, while a switch of window or the
// closing of the dialog does not.
TEST_F(PathsDialog, OnlyLeavingTheBoxWithinTheDialogChecksIt)
{
    // Enter leaves the box; the pair's buttons are not pressed by it.
    m_messages.answer(Answer::No);
    picker(0)->box()->setText(u"JINDE"_s);
    QTest::keyClick(picker(0)->box(), Qt::Key_Return);
    EXPECT_EQ(m_messages.boxTexts(), QStringList{QString::fromUtf16(Create)});
    // A dialog that is still open shows that Enter did not press one of its buttons.
    EXPECT_TRUE(m_dialog->isVisible());

    // Another program or a message box taking the focus, or the dialog closing, checks nothing.
    m_messages.clear();
    picker(1)->box()->setText(u"NIKDE"_s);
    // No answer is queued from here on, and the list of shown messages must stay empty to the end.
    loseFocus(picker(1), Qt::ActiveWindowFocusReason);
    m_dialog->findChild<QPushButton *>(u"ne"_s)->click();
    loseFocus(picker(1), Qt::OtherFocusReason);
    EXPECT_TRUE(m_messages.shown().isEmpty());
    EXPECT_EQ(shell::shellGlobals().volba, 2);
    // The typed paths hold for this run all the same.
    EXPECT_EQ(vx::globals().ccfcis, u"JINDE/"_s);
    // The backup path is kept exactly as typed, whereas the data folder above gained a closing
    // slash.
    EXPECT_EQ(shell::shellGlobals().ccfzal, u"NIKDE"_s);
    EXPECT_FALSE(QFileInfo::exists(u"NIKDE"_s));
}

} // namespace
