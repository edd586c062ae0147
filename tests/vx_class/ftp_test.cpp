/*
 * Drives the FTP client against a local server whose root is a temporary folder, so both ends of a
 * transfer can be checked on disk. SetUp() builds the folders, starts the server and hands its
 * address and login to the client; each test then connects and sets source, target and mask before
 * it starts a transfer. The modal log window is read by a watcher that has to be armed before the
 * transfer, and message boxes go to a scripted recorder. The parameterised cases cover refused
 * remote names and the messages for failed connections and downloads.
 */
#include "common/ftpserver.h"
#include "common/modalwatch.h"

#include <platform/scriptedmessages.h>
#include <vx_class/controls/vx_status.h>
#include <vx_class/net/fmftp.h>
#include <vx_class/net/ftp.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

const QString User = u"sklad"_s;
const QString Password = u"tajné-heslo"_s;

// One row of the transfer log: its text and the picture name kept in the item's user data. PrintTo
// lets a failed comparison show both.
struct Line
{
    QString text;
    QString picture;
    friend bool operator==(const Line &, const Line &) = default;
    friend void PrintTo(const Line &l, std::ostream *os)
    {
        *os << l.text.toStdString() << " [" << l.picture.toStdString() << "]";
    }
};

// A copy of what the log window showed, taken while it was open because the test gets control back
// after it has closed.
struct Shown
{
    std::vector<Line> lines;
    QString summary;
    QString time;
};

} // namespace

// A local FTP server over a folder of its own, and the local folders a host sends and fetches.
class Ftp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // "server" is the root the FTP side sees, so "server/out" is plain "out" to the client;
        // "send" and "recv" are the local ends.
        for (const char *folder : {"server/out", "server/in", "server/empty", "send/sub", "recv"})
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
        // A machine that cannot run the server skips the tests instead of failing them; the skip
        // in SetUp() also keeps the test body from running.
        if (!m_server.start(path(u"server"_s), User, Password))
            GTEST_SKIP() << "no local FTP server: " << m_server.whyNot().toStdString();
        m_ftp.xx_NAZEV_FTP = m_server.address();
        m_ftp.xx_JMENO_FTP = User;
        m_ftp.xx_HESLO_FTP = Password;
        m_ftp.status = [this](const QString &text) { m_status << text; };
    }

    QString path(const QString &relative) const { return QDir(m_dir.path()).filePath(relative); }

    static void write(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // A short write would make later size and content comparisons misleading, so the byte
        // count is checked too.
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    static QByteArray read(const QString &file)
    {
        QFile in(file);
        // The marker text keeps a file that cannot be opened apart from one that is empty.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
    static QStringList files(const QString &folder)
    {
        // Sorted by name, so expected lists can be written in a fixed order; capitals come before
        // small letters, as in "Kůň.txt", "data.TXT".
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    // Reads the log window once the transfer shows it modally, and closes it.
    void watchLog()
    {
        // Clears the previous result first, so a window that does not appear leaves empty fields
        // and not those of the last transfer.
        m_shown = {};
        testsupport::onModal(
            u"fmftp"_s,
            [this](QWidget *window) {
                auto *form = qobject_cast<vx::fmftp *>(window);
                // A failed ASSERT here leaves the lambda only, and the test goes on to compare an
                // empty m_shown.
                ASSERT_NE(form, nullptr);
                for (int i = 0; i < form->log()->count(); ++i)
                    m_shown.lines.push_back({form->log()->item(i)->text(),
                                             form->log()->item(i)->data(Qt::UserRole).toString()});
                m_shown.summary = form->status()->text(1);
                m_shown.time = form->status()->text(2);
            },
            0);
    }

    QTemporaryDir m_dir;
    testsupport::FtpServer m_server;
    platform::ScriptedMessages m_messages;
    // Declared after m_messages because it refers to it: members are destroyed in reverse order,
    // so the scope ends before the recorder does.
    platform::MessagesScope m_scope{m_messages};
    vx::ftp m_ftp;
    QStringList m_status;
    Shown m_shown;
};

TEST_F(Ftp, SendsAFolderByItsMaskAndFetchesItBackDeletingOnTheServer)
{
    const QByteArray czech = "Příliš žluťoučký kůň\r\n";
    // The length 5 is given because the first byte is zero and would otherwise end the string.
    // Repeated 20,000 times it makes 100,000 bytes with zeros, 0xFF and line ends, which a
    // text-mode transfer would be likely to alter.
    const QByteArray binary = QByteArray("\x00\x01\xff\r\n", 5).repeated(20'000);
    ASSERT_NO_FATAL_FAILURE(write(path(u"send/Kůň.txt"_s), czech));
    ASSERT_NO_FATAL_FAILURE(write(path(u"send/data.TXT"_s), binary));
    // Does not match "*.txt" and must stay behind, while "data.TXT" must go, as the mask ignores
    // letter case.
    ASSERT_NO_FATAL_FAILURE(write(path(u"send/jiny.dat"_s), "x"));
    ASSERT_TRUE(m_ftp.otevri_ftp());
    EXPECT_EQ(m_status.last(), u"Spojení s FTP serverem bylo úspěšně provedeno ... "_s);

    m_ftp.xx_ZDROJOVY_ADRESAR = path(u"send/"_s);
    m_ftp.xx_CILOVY_ADRESAR = u"out/"_s;
    m_ftp.xx_maska = u"*.txt"_s;
    watchLog();
    EXPECT_TRUE(m_ftp.adresar_na_ftp());
    EXPECT_EQ(
        m_shown.lines,
        (std::vector<Line>{{u"Soubor Kůň.txt byl odeslán na FTP server..."_s, u"ano.bmp"_s},
                           {u"Soubor data.TXT byl odeslán na FTP server..."_s, u"ano.bmp"_s}}));
    EXPECT_EQ(m_shown.summary, u"       Odesílání dat bylo dokončeno."_s);
    EXPECT_TRUE(m_shown.time.startsWith(u"Čas: "_s)) << m_shown.time.toStdString();
    EXPECT_EQ(files(path(u"server/out"_s)), (QStringList{u"Kůň.txt"_s, u"data.TXT"_s}));
    EXPECT_EQ(read(path(u"server/out/data.TXT"_s)), binary);
    ASSERT_NE(m_ftp.xx_FTP(), nullptr); // an upload keeps the connection

    // A mask that matches nothing is not an error: the call returns true with an empty log and the
    // usual closing line.
    m_ftp.xx_maska = u"*.nic"_s;
    watchLog();
    EXPECT_TRUE(m_ftp.adresar_na_ftp());
    EXPECT_TRUE(m_shown.lines.empty());
    EXPECT_EQ(m_shown.summary, u"       Odesílání dat bylo dokončeno."_s);

    // The direction turns round: the source is now the server folder and the target the local one.
    // The cleared mask takes both files.
    m_ftp.xx_ZDROJOVY_ADRESAR = u"out"_s;
    m_ftp.xx_CILOVY_ADRESAR = path(u"recv/"_s);
    m_ftp.xx_maska.clear();
    m_ftp.xx_SMAZ_PO_KOPIROVANI = true;
    ASSERT_TRUE(m_ftp.dir_ftp());
    ASSERT_EQ(m_ftp.xx_dir.size(), 2u);
    // QByteArray sizes count bytes, as the listing does, so the accented text is compared by its
    // encoded length and not by its letters.
    for (const platform::FtpEntry &entry : m_ftp.xx_dir)
        EXPECT_EQ(entry.size, entry.name == u"Kůň.txt"_s ? czech.size() : binary.size());
    watchLog();
    EXPECT_TRUE(m_ftp.adresar_z_ftp());
    EXPECT_EQ(m_shown.lines.size(), 2u);
    for (const Line &line : m_shown.lines)
        EXPECT_TRUE(line.text.endsWith(u" byl stažen z FTP serveru ..."_s))
            << line.text.toStdString();
    EXPECT_EQ(m_shown.summary, u"       Stažení dat bylo dokončeno."_s);
    EXPECT_EQ(read(path(u"recv/Kůň.txt"_s)), czech);
    EXPECT_EQ(read(path(u"recv/data.TXT"_s)), binary);
    // The server folder is empty because xx_SMAZ_PO_KOPIROVANI was set; the contents were compared
    // above, so deletion did not cost any data.
    EXPECT_TRUE(files(path(u"server/out"_s)).isEmpty());
    EXPECT_EQ(m_ftp.xx_FTP(), nullptr); // a download disconnects
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

TEST_F(Ftp, FilesThatFailAreLoggedAndCountedAndTheRestGoOn)
{
    ASSERT_NO_FATAL_FAILURE(write(path(u"send/a.txt"_s), "a"));
    ASSERT_NO_FATAL_FAILURE(write(path(u"send/b.txt"_s), "b"));
    ASSERT_TRUE(m_ftp.otevri_ftp());
    m_ftp.xx_ZDROJOVY_ADRESAR = path(u"send/"_s);
    m_ftp.xx_CILOVY_ADRESAR = u"chybi/"_s; // no such folder on the server
    watchLog();
    // One failure does not end the loop: both files get a line with the "ne.gif" picture, the
    // summary counts 2, and the call as a whole returns false.
    EXPECT_FALSE(m_ftp.adresar_na_ftp());
    EXPECT_EQ(m_shown.lines,
              (std::vector<Line>{
                  {u"Soubor a.txt se nepodařilo na FTP server odeslat ..."_s, u"ne.gif"_s},
                  {u"Soubor b.txt se nepodařilo na FTP server odeslat ..."_s, u"ne.gif"_s}}));
    EXPECT_EQ(m_shown.summary, u"       Během odesílání došlo k 2 chybám."_s);
}

struct UnsafeCase
{
    const char *name;
    const char *remote;
};

class FtpUnsafeNames : public Ftp, public ::testing::WithParamInterface<UnsafeCase>
{};

TEST_P(FtpUnsafeNames, AreRefusedAndWriteNothingOutsideTheLocalFolder)
{
    ASSERT_NO_FATAL_FAILURE(write(path(u"server/in/ok.txt"_s), "ok"));
    // Lies one level above the folder the client changes into, so "../tajne.txt" names a file that
    // exists and the refusal cannot come from a missing file.
    ASSERT_NO_FATAL_FAILURE(write(path(u"server/tajne.txt"_s), "secret"));
    ASSERT_TRUE(m_ftp.otevri_ftp());
    ASSERT_TRUE(m_ftp.zmena_ftp_adresare(u"in"_s));
    m_ftp.xx_CILOVY_ADRESAR = path(u"recv/"_s);
    EXPECT_FALSE(m_ftp.soubor_z_ftp(QString::fromUtf8(GetParam().remote)));
    EXPECT_FALSE(m_ftp.lastError.isEmpty());
    EXPECT_TRUE(files(path(u"recv"_s)).isEmpty());
    // The parent of "recv" holds folders only, so a file written through ".." would show up here.
    EXPECT_EQ(files(m_dir.path()), QStringList{});
    // Fetching ok.txt also proves that it still exists: in the "command_break" case the text after
    // the line break would be a separate DELE command if it reached the server.
    EXPECT_TRUE(m_ftp.soubor_z_ftp(u"ok.txt"_s)); // the connection is still good
    EXPECT_EQ(read(path(u"recv/ok.txt"_s)), "ok");
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         FtpUnsafeNames,
                         ::testing::Values(UnsafeCase{"parent", "../tajne.txt"},
                                           UnsafeCase{"dot_dot", ".."},
                                           UnsafeCase{"absolute", "/tajne.txt"},
                                           UnsafeCase{"backslash", "..\\tajne.txt"},
                                           UnsafeCase{"command_break", "ok.txt\r\nDELE ok.txt"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct RefusalCase
{
    const char *name;
    const char *password; // nullptr: the right one
    const char *source;   // nullptr: only the connection is tried
    const char *box;
};

class FtpRefusals : public Ftp, public ::testing::WithParamInterface<RefusalCase>
{};

TEST_P(FtpRefusals, SayWhyAndNeverShowThePassword)
{
    const RefusalCase &c = GetParam();
    // A null password keeps the right one from SetUp(); an empty one is a case of its own with its
    // own message.
    if (c.password)
        m_ftp.xx_HESLO_FTP = QString::fromUtf8(c.password);
    bool done = m_ftp.otevri_ftp();
    if (c.source) {
        // Cases with a source folder test the download, so the connection has to succeed first.
        ASSERT_TRUE(done);
        m_ftp.xx_ZDROJOVY_ADRESAR = QString::fromUtf8(c.source);
        done = m_ftp.adresar_z_ftp();
    }
    EXPECT_FALSE(done);
    // Comparing the whole list also proves that exactly one box appeared, with no second message
    // from a caller further up.
    EXPECT_EQ(m_messages.boxTexts(), QStringList{QString::fromUtf8(c.box)});
    EXPECT_EQ(m_messages.last().type, 16);
    EXPECT_EQ(m_messages.last().title, u"Upozornění ... "_s);
    // Looks through the status texts and the last error for the password. An unset password is
    // left out because contains() is true for an empty search text.
    for (const QString &text : m_status + QStringList{m_ftp.lastError})
        EXPECT_FALSE(text.contains(m_ftp.xx_HESLO_FTP) && !m_ftp.xx_HESLO_FTP.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    FtpRefusals,
    ::testing::Values(
        RefusalCase{"no_password",
                    "",
                    nullptr,
                    "Není zadáno jméno, název, nebo heslo pro připojení FTP !!!"},
        RefusalCase{"wrong_password",
                    "spatne-heslo",
                    nullptr,
                    "Nepodařilo se provést spojení s FTP serverem !!!"},
        RefusalCase{"missing_folder",
                    nullptr,
                    "nic",
                    "Adresář nic nebyl na FTP serveru nalezen. Data nebudou stažena!"},
        RefusalCase{"empty_folder",
                    nullptr,
                    "empty",
                    "Nepodařilo se načíst adresář empty z FTP serveru, nebo je adresář prázdný. "
                    "Data nebudou stažena!"}),
    [](const auto &info) { return std::string(info.param.name); });
