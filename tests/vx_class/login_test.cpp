// The login as start-up runs it: login.cfg, the notices, the globals and the user's memo.
#include "support/typing.h"
#include "support/usersfixture.h"

#include <vx_class/access/login.h>
#include <vx_class/access/loginconfig.h>
#include <vx_class/tables/parametrs.h>
#include <vx_class/tables/passwordhash.h>

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs the real login dialog. As the dialog is modal and blocks the caller, what a test does with
// it is passed in as a function and carried out from inside the dialog's own event loop.
class LoginRun : public UsersFixture
{
protected:
    /// Runs the login; `drive` gets the dialog once it is shown.
    bool runLogin(std::function<void(QDialog &)> drive, vx::Parametrs *parameters = nullptr)
    {
        // Must be queued before the login starts: the run below returns only when the dialog ends,
        // and the timer fires once its event loop is turning.
        QTimer::singleShot(0, [drive] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // Inside the lambda an ASSERT leaves just the lambda, not the test.
            ASSERT_TRUE(dialog);
            drive(*dialog);
            // A refused login, or a `drive` that only looks at the dialog, leaves it open. Without
            // the reject the run would not return.
            if (dialog->isVisible())
                dialog->reject();
        });
        return vx::Login::run(*m_vx, u"p_tavro"_s, parameters);
    }

    static void logIn(QDialog &dialog, const QString &name, const QString &password)
    {
        auto *box = dialog.findChild<QLineEdit *>(u"ujmeno"_s);
        // The name may already be filled in from login.cfg, and typed letters would be added to
        // it.
        box->clear();
        typeText(box, name);
        typeText(dialog.findChild<QLineEdit *>(u"heslo"_s), password);
        dialog.findChild<QPushButton *>(u"prihlasit"_s)->click();
    }

    // Call it before runLogin, since the login reads the file when it prepares the dialog. The
    // QFile destructor closes the file and so writes out the bytes.
    void writeConfig(const QByteArray &bytes)
    {
        QFile file(QDir(workFolder()).filePath(u"login.cfg"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Returns an empty array both for a missing file and for an empty one, so a test can't tell
    // the two apart.
    QByteArray config() const
    {
        QFile file(QDir(workFolder()).filePath(u"login.cfg"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(LoginRun, SuccessSetsTheGlobalsAndRemembersTheUserWithoutPassword)
{
    // The row holds the hash, while the test types the plain password.
    addUser({4, u"Novák"_s, vx::PasswordHash::of(u"tajne"_s)});
    const QDate chosen(2026, 12, 31);
    const bool ok = runLogin([&](QDialog &dialog) {
        dialog.findChild<QDateEdit *>(u"uz_datum"_s)->setDate(chosen);
        // The name is typed in lower case although the row has "Novák": the match ignores case,
        // and the globals and login.cfg keep the name as typed.
        logIn(dialog, u"novák"_s, u"tajne"_s);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(vx::globals().uz_cislo, 4);
    EXPECT_EQ(vx::globals().uz_jmeno, u"novák"_s);
    EXPECT_EQ(vx::globals().uz_datum, platform::Date(chosen));
    EXPECT_EQ(vx::globals().uz_heslo.trimmed(), QString());
    const QByteArray cfg = config();
    // Compares the whole file byte for byte: three lines, each ended by a plain line feed, the
    // name in UTF-8 (á is C3 A1) and the date as year-month-day.
    EXPECT_EQ(cfg, "uz_cislo=4\nuz_jmeno=nov\xc3\xa1k\nuz_datum=2026-12-31\n");
    EXPECT_FALSE(cfg.contains("tajne"));
    EXPECT_FALSE(cfg.contains(vx::PasswordHash::of(u"tajne"_s).toLatin1()));
}

TEST_F(LoginRun, DialogGoesThroughTheTranslationStepBeforeItIsShown)
{
    addUser({4, u"Novák"_s, vx::PasswordHash::of(u"tajne"_s)});
    QString caption;
    // Nothing is pressed here, so runLogin rejects the dialog itself, and the result is of no
    // interest.
    runLogin([&](QDialog &dialog) {
        caption = dialog.findChild<QPushButton *>(u"prihlasit"_s)->text();
    });
    EXPECT_EQ(caption, u"Přihlásit"_s); // the walker trims " Přihlásit"
}

TEST_F(LoginRun, EndedDialogLogsNobodyIn)
{
    addUser({4, u"Novák"_s, vx::PasswordHash::of(u"tajne"_s)});
    EXPECT_FALSE(
        runLogin([](QDialog &dialog) { dialog.findChild<QPushButton *>(u"konec"_s)->click(); }));
    // Ending the dialog leaves the user number at 0 and writes no login.cfg.
    EXPECT_EQ(vx::globals().uz_cislo, 0);
    EXPECT_TRUE(config().isEmpty());
}

TEST_F(LoginRun, CraftedConfigPrefillsOnlyNameAndNumberAndGrantsNothing)
{
    addUser({4, u"Novák"_s, vx::PasswordHash::of(u"tajne"_s)});
    addUser({1, u"Správce"_s, vx::PasswordHash::of(u"admin1"_s), {}, false, true});
    // Beside the name and number, the file tries to set a date, a password, an administrator flag
    // and a folder. The checks below show that none of these gets through.
    writeConfig("uz_cislo=1\nuz_jmeno=Spr\xc3\xa1vce\nuz_datum=2001-01-01\nuz_heslo=admin1\n"
                "uz_admin=.T.\nccfcis=/tmp/x\n");
    QString prefilled;
    QString number;
    QDate date;
    // The click is refused for want of a password, so the dialog stays open until runLogin rejects
    // it, and the result is false.
    const bool ok = runLogin([&](QDialog &dialog) {
        prefilled = dialog.findChild<QLineEdit *>(u"ujmeno"_s)->text();
        number = dialog.findChild<QLineEdit *>(u"ucislo"_s)->text();
        date = dialog.findChild<QDateEdit *>(u"uz_datum"_s)->date();
        // Pressing the button with the pre-filled user but no password gets nobody in.
        dialog.findChild<QPushButton *>(u"prihlasit"_s)->click();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(prefilled, u"Správce"_s);
    EXPECT_EQ(number, u"1"_s);
    EXPECT_EQ(date, QDate::currentDate()); // never the remembered date
    EXPECT_EQ(vx::globals().uz_cislo, 0);
    // Still the test's own data folder, not the /tmp/x from the file.
    EXPECT_EQ(vx::globals().ccfcis, dataFolder() + u'/');
}

TEST_F(LoginRun, LoggedNumberIsTheCheckedRowsWhateverTheConfigPrefilled)
{
    addUser({4, u"Novák"_s, vx::PasswordHash::of(u"tajne"_s)});
    addUser({1, u"Správce"_s, vx::PasswordHash::of(u"admin1"_s), {}, false, true});
    // The number belongs to Správce but the name to Novák. Only the password is typed, so the row
    // is found by the pre-filled name, and its number 4 must replace the 1.
    writeConfig("uz_cislo=1\nuz_jmeno=Nov\xc3\xa1k\n");
    ASSERT_TRUE(runLogin([](QDialog &dialog) {
        typeText(dialog.findChild<QLineEdit *>(u"heslo"_s), u"tajne"_s);
        dialog.findChild<QPushButton *>(u"prihlasit"_s)->click();
    }));
    EXPECT_EQ(vx::globals().uz_cislo, 4);
}

// The text of a login.cfg with the number and name expected from it. 0 and an empty name stand for
// a value that is missing or was refused.
struct ConfigCase
{
    const char *name;
    const char *text;
    int number;
    const char *userName;
};

class ConfigLines : public ::testing::TestWithParam<ConfigCase>
{};

// Works on the text alone, without a file or a dialog.
TEST_P(ConfigLines, OnlyTheThreeNamedValuesAreRead)
{
    const ConfigCase &c = GetParam();
    const vx::LoginConfig config = vx::LoginConfig::parse(QString::fromUtf8(c.text));
    EXPECT_EQ(config.number, c.number);
    EXPECT_EQ(config.name, QString::fromUtf8(c.userName));
}

// A number must be valid as a whole: "7; DROP" gives 0 and not 7, yet the name on the next line is
// still read. 123456 and -1 are out of range and also give 0. A name of 34 characters is cut to
// 30, and the carriage return of a Windows line end doesn't stay in the value.
INSTANTIATE_TEST_SUITE_P(
    Files,
    ConfigLines,
    ::testing::Values(ConfigCase{"plain", "uz_cislo=7\nuz_jmeno=Eva\n", 7, "Eva"},
                      ConfigCase{"windows_line_ends", "uz_cislo=7\r\nuz_jmeno=Eva\r\n", 7, "Eva"},
                      ConfigCase{
                          "number_not_a_number", "uz_cislo=7; DROP\nuz_jmeno=Eva\n", 0, "Eva"},
                      ConfigCase{"number_too_large", "uz_cislo=123456\n", 0, ""},
                      ConfigCase{"negative_number", "uz_cislo=-1\n", 0, ""},
                      ConfigCase{"other_keys_ignored", "uz_heslo=x\nadmin=1\nuz_cislo=2\n", 2, ""},
                      ConfigCase{"name_cut_to_field",
                                 "uz_jmeno=1234567890123456789012345678901234\n",
                                 0,
                                 "123456789012345678901234567890"},
                      ConfigCase{"garbage", "\x01\x02\x03", 0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LoginRun, BlankUserWithoutPasswordIsAnnouncedAndLogsInByEnterAlone)
{
    // Neither a name nor a password is stored, so pressing the button without typing is a valid
    // login for user 6.
    addUser({6, QString(), QString()});
    ASSERT_TRUE(runLogin(
        [](QDialog &dialog) { dialog.findChild<QPushButton *>(u"prihlasit"_s)->click(); }));
    EXPECT_EQ(vx::globals().uz_cislo, 6);
    // An ASSERT, because first() must not be called on an empty list.
    ASSERT_FALSE(m_messages.shown().isEmpty());
    EXPECT_EQ(m_messages.shown().first().title, u"Upozornění"_s);
    // Only the start is compared; the wording after "Pokud" is left open.
    EXPECT_TRUE(m_messages.shown().first().text.startsWith(
        u"Jméno ani heslo není vyplněno, jen potvrďte klávesou ENTER.\n\n\nPokud"_s));
}

TEST_F(LoginRun, ParametersMemoOfTheLoggedUserIsRestoredIntoItsArrayOnly)
{
    // The last value is the memo: the array's name, its size of 2 by 2, then one typed value a
    // line, row by row. So N 5 is (1, 1), C text is (1, 2), L T is (2, 1) and L F is (2, 2).
    addUser({4,
             u"Novák"_s,
             vx::PasswordHash::of(u"tajne"_s),
             {},
             false,
             false,
             {},
             u"aparametrs\n2 2\nN 5\nC text\nL T\nL F\n"_s});
    vx::Parametrs parameters(*m_vx);
    // The user's number typed into the name box also finds the user.
    ASSERT_TRUE(runLogin([](QDialog &dialog) { logIn(dialog, u"4"_s, u"tajne"_s); }, &parameters));
    EXPECT_TRUE(parameters.isLoaded());
    // Indexes start at 1, and a whole number comes back as a 64-bit integer.
    EXPECT_EQ(parameters.value(1, 1), QVariant(qint64(5)));
    EXPECT_EQ(parameters.value(1, 2), QVariant(u"text"_s));
    EXPECT_EQ(parameters.value(2, 1), QVariant(true));
    // Row 100 lies outside the two rows of the memo and reads as false.
    EXPECT_EQ(parameters.value(100, 2), QVariant(false));
    EXPECT_EQ(vx::globals().uz_cislo, 4);
}

TEST_F(LoginRun, UsersTableThatDoesNotOpenEndsTheLoginWithTheNotice)
{
    // Points the users table into a subfolder that this test doesn't create, so opening it fails.
    vx::globals().cAppUziv = QDir(workFolder()).filePath(u"NIKDE/UZIVATEL"_s);
    // Called directly and not through runLogin: the login ends before a dialog appears, and the
    // timer's check for one would fail.
    EXPECT_FALSE(vx::Login::run(*m_vx));
    ASSERT_FALSE(m_messages.shown().isEmpty());
    // The notice must also name the path that could not be opened.
    EXPECT_EQ(m_messages.last().text,
              u"Pravděpodobně nejste správně připojeni na síť (1)\nSoubor: "_s
                  + vx::globals().cAppUziv);
}

} // namespace
