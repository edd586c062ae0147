// The login rules: who a name or number finds and whose password counts.
#include "support/typing.h"
#include "support/usersfixture.h"

#include <vx_class/access/fm_login.h>
#include <vx_class/access/logincheck.h>
#include <vx_class/tables/passwordhash.h>
#include <vx_class/tables/userstable.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The rows differ in the points the rules turn on: two share a name, one has only a clear
// password, one is retired, two have no name, one name is longer than the box and one is a digit.
// Tests refer to them by number and password, so a changed row can alter results far below.
class LoginRules : public UsersFixture
{
protected:
    // Row order counts: 3 is added before 8, so the shared name Novák means 3, and 20 before 21,
    // so an empty name means 20. The fourth value is the clear password, given to 12 in place of a
    // hash, and the fifth marks 5 as retired.
    void SetUp() override
    {
        UsersFixture::SetUp();
        addUser({3, u"Novák"_s, vx::PasswordHash::of(u"heslo3"_s)});
        addUser({8, u"Novák"_s, vx::PasswordHash::of(u"heslo8"_s)});
        // The record id is kept besides the user number 12, because row() and lockRecord() take
        // the id.
        m_legacy = addUser({12, u"Dvořák"_s, {}, u"tajne12"_s});
        addUser({5, u"Svoboda"_s, vx::PasswordHash::of(u"heslo5"_s), {}, true});
        addUser({20, QString(), QString()});
        addUser({21, QString(), vx::PasswordHash::of(u"heslo21"_s)});
        addUser({9, u"Jméno delší než dvacet znaků"_s, vx::PasswordHash::of(u"heslo9"_s)});
        addUser({30, u"0"_s, vx::PasswordHash::of(u"nula"_s)});
        ASSERT_TRUE(m_vx->use(u"UZIVATEL"_s, vx::globals().cAppUziv));
        m_users = session().cursor(u"UZIVATEL"_s);
        m_check = std::make_unique<vx::LoginCheck>(session(), *m_users);
    }

    platform::Cursor *m_users = nullptr;
    std::unique_ptr<vx::LoginCheck> m_check;
    std::int64_t m_legacy = 0;
};

// 0 can stand for no login because no row has the user number 0; the user named "0" has number 30.
struct RuleCase
{
    const char *name;
    const char *typed;    // what the name box holds when it is left
    const char *password; // what the password box holds at the login button
    int expected;         // the logged number, 0 for no login
};

class LoginRuleTable : public LoginRules, public ::testing::WithParamInterface<RuleCase>
{};

// The name box is left before the password is typed, so a number has already been replaced by its
// stored name when login is pressed. After 8 the box reads Novák, yet only heslo8 may pass,
// although a search for that name would give row 3.
TEST_P(LoginRuleTable, DialogLogsInOnlyTheUserWhosePasswordPassed)
{
    const RuleCase &c = GetParam();
    vx::fm_login dialog(*m_check, 0, QString());
    auto *name = dialog.findChild<QLineEdit *>(u"ujmeno"_s);
    auto *password = dialog.findChild<QLineEdit *>(u"heslo"_s);
    ASSERT_TRUE(name && password);
    typeText(name, QString::fromUtf8(c.typed));
    // The result is not asserted, since cases such as Nov or 77 are meant to fail here and
    // pressLogin() must then refuse them too.
    dialog.nameLeft();
    typeText(password, QString::fromUtf8(c.password));
    dialog.pressLogin();
    EXPECT_EQ(dialog.loggedIn(), c.expected != 0);
    if (c.expected != 0) {
        EXPECT_EQ(dialog.number(), c.expected);
    }
}

// The passwords show which row was chosen: Novák passes with heslo3 and fails with heslo8, while 8
// does the reverse. 12ab is read as 12, but 0 is looked up as a name and gives user 30. An empty
// name stops at 20 and does not go on to 21, even when heslo21 would fit there; 21 is reached by
// its number.
INSTANTIATE_TEST_SUITE_P(
    Rules,
    LoginRuleTable,
    ::testing::Values(RuleCase{"by_name", "Novák", "heslo3", 3},
                      RuleCase{"by_name_case_blind", "novák", "heslo3", 3},
                      RuleCase{"duplicate_name_first_row_counts", "Novák", "heslo8", 0},
                      RuleCase{"by_number_own_password", "8", "heslo8", 8},
                      RuleCase{"by_number_not_the_first_namesake", "8", "heslo3", 0},
                      RuleCase{"leading_digits_are_the_number", "12ab", "tajne12", 12},
                      RuleCase{"password_is_case_sensitive", "Novák", "HESLO3", 0},
                      RuleCase{"wrong_password", "Novák", "jine", 0},
                      RuleCase{"retired_by_name", "Svoboda", "heslo5", 0},
                      RuleCase{"retired_by_number", "5", "heslo5", 0},
                      RuleCase{"beginning_of_a_name_is_nobody", "Nov", "heslo3", 0},
                      RuleCase{"unknown_number", "77", "", 0},
                      RuleCase{"blank_user_by_enter", "", "", 20},
                      RuleCase{"blank_user_with_password_by_number", "21", "heslo21", 21},
                      RuleCase{"blank_user_by_number_needs_own_password", "21", "", 0},
                      RuleCase{"blank_name_never_reaches_a_later_blank_row", "", "heslo21", 0},
                      RuleCase{"zero_is_a_name", "0", "nula", 30},
                      RuleCase{"long_name_by_number", "9", "heslo9", 9}),
    [](const auto &info) { return std::string(info.param.name); });

// nameLeft() resolves the number and writes the stored name into the box, which cuts it. The full
// name therefore has to come from name() and the number from ucislo, not from the text in the box.
TEST_F(LoginRules, NumberReplacesTheTypedTextByTheStoredName)
{
    vx::fm_login dialog(*m_check, 0, QString());
    auto *name = dialog.findChild<QLineEdit *>(u"ujmeno"_s);
    typeText(name, u"9"_s);
    ASSERT_TRUE(dialog.nameLeft());
    EXPECT_EQ(dialog.name(), u"Jméno delší než dvacet znaků"_s); // kept whole, 28 characters
    EXPECT_EQ(name->text(), u"Jméno delší než dvac"_s);          // the box holds 20
    EXPECT_EQ(dialog.findChild<QLineEdit *>(u"ucislo"_s)->text(), u"9"_s);
}

// The edit must drop the user found before, even though the text ends up the same. If 8 were kept,
// heslo3 would be checked against the password of 8 and fail. nameLeft() is not called a second
// time, so the login itself has to cope with a name changed since its check.
TEST_F(LoginRules, EditingTheNameAfterItsCheckMakesThePasswordCountForTheNewName)
{
    vx::fm_login dialog(*m_check, 0, QString());
    auto *name = dialog.findChild<QLineEdit *>(u"ujmeno"_s);
    typeText(name, u"8"_s);
    ASSERT_TRUE(dialog.nameLeft()); // the box now shows "Novák", found as user 8
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClick(name, Qt::Key_Backspace);
    typeText(name, u"k"_s); // still "Novák", but typed: a name, first row counts
    typeText(dialog.findChild<QLineEdit *>(u"heslo"_s), u"heslo3"_s);
    dialog.pressLogin();
    EXPECT_TRUE(dialog.loggedIn());
    EXPECT_EQ(dialog.number(), 3);
}

// Row 12 starts with its password in jm_heslo and no hash. A single check, even with a wrong
// password, has to empty jm_heslo and fill jm_hash.
TEST_F(LoginRules, ClearPasswordIsHashedAtItsCheckWhateverTheOutcome)
{
    const auto user = m_check->find(u"12"_s);
    ASSERT_TRUE(user);
    EXPECT_FALSE(m_check->checkPassword(*user, u"spatne"_s));
    const platform::Record stored = row(m_legacy);
    EXPECT_EQ(stored.text(u"jm_heslo"_s), QString());
    EXPECT_EQ(stored.text(u"jm_hash"_s), vx::PasswordHash::of(u"tajne12"_s));
    // This user value was found before the conversion and must still pass now that the clear text
    // is gone from the row.
    EXPECT_TRUE(m_check->checkPassword(*user, u"tajne12"_s));
}

TEST_F(LoginRules, EveryClearPasswordOfTheTableIsHashedAtOnce)
{
    addUser({40, u"Malý"_s, {}, u"mensi"_s});
    // The two are 12 from SetUp and 40 added here; rows already hashed or without a password do
    // not count.
    EXPECT_EQ(vx::UsersTable::convertAllClearPasswords(session(), *m_users), 2);
    for (const int number : {12, 40}) {
        const platform::Record stored = rowOfNumber(number);
        EXPECT_EQ(stored.text(u"jm_heslo"_s), QString()) << number;
        EXPECT_EQ(stored.text(u"jm_hash"_s).size(), 32) << number;
    }
}

TEST_F(LoginRules, PasswordHashIsTrimmedLowerHexAndEmptyForNoPassword)
{
    EXPECT_EQ(vx::PasswordHash::of(u"abc"_s), u"9098b617171e5464c43a69093fed6963"_s);
    // Blanks around a password make no difference, so a password of blanks alone equals none and
    // gives an empty text, not the hash of one.
    EXPECT_EQ(vx::PasswordHash::of(u"  abc "_s), vx::PasswordHash::of(u"abc"_s));
    EXPECT_EQ(vx::PasswordHash::of(u"   "_s), QString());
    EXPECT_TRUE(vx::PasswordHash::matches(u""_s, u"   "_s));
    EXPECT_FALSE(vx::PasswordHash::matches(u""_s, vx::PasswordHash::of(u"abc"_s)));
}

// The three kinds of failure draw on one budget of five and are played in the order of these
// fields.
struct AttemptCase
{
    const char *name;
    int nameFailures;     // failed checks in the name box
    int passwordFailures; // failed checks in the password box
    int buttonFailures;   // failed presses of the login button
    bool open;            // the dialog is still open afterwards
    bool canLogIn;        // a right password at the button then logs in
};

class Attempts : public LoginRules, public ::testing::WithParamInterface<AttemptCase>
{};

// The place of the fifth failure decides the ending: in either box the dialog closes at once, at
// the button it stays open but accepts no login any more. The final press closes it in both open
// cases, with a login or without.
TEST_P(Attempts, FiveFailedChecksEndTheDialog)
{
    const AttemptCase &c = GetParam();
    vx::fm_login dialog(*m_check, 0, QString());
    dialog.show();
    auto *name = dialog.findChild<QLineEdit *>(u"ujmeno"_s);
    auto *password = dialog.findChild<QLineEdit *>(u"heslo"_s);
    for (int i = 0; i < c.nameFailures; ++i) {
        name->setText(u"Nikdo"_s);
        // setText() does not emit textEdited, so the signal is sent by hand to make the change
        // look typed.
        emit name->textEdited(name->text());
        dialog.nameLeft();
    }
    name->setText(u"Novák"_s);
    emit name->textEdited(name->text());
    for (int i = 0; i < c.passwordFailures && dialog.isVisible(); ++i) {
        password->setText(u"spatne"_s);
        dialog.passwordLeft();
    }
    for (int i = 0; i < c.buttonFailures && dialog.isVisible(); ++i) {
        password->setText(u"spatne"_s);
        dialog.pressLogin();
    }
    EXPECT_EQ(dialog.isVisible(), c.open);
    if (!dialog.isVisible())
        return;
    password->setText(u"heslo3"_s);
    dialog.pressLogin();
    EXPECT_EQ(dialog.loggedIn(), c.canLogIn);
    EXPECT_FALSE(dialog.isVisible());
}

// 2 + 1 + 1 is four, so the fifth try with heslo3 still logs in. 1 + 4 and 2 + 2 + 1 both reach
// five but end differently, because the last failure falls in the password box in one and at the
// button in the other.
INSTANTIATE_TEST_SUITE_P(
    Counting,
    Attempts,
    ::testing::Values(AttemptCase{"four_failures_leave_one", 2, 1, 1, true, true},
                      AttemptCase{"fifth_in_name_box_closes", 5, 0, 0, false, false},
                      AttemptCase{"fifth_in_password_box_closes", 1, 4, 0, false, false},
                      AttemptCase{"fifth_at_button_keeps_open_but_no_login", 0, 0, 5, true, false},
                      AttemptCase{"mixed_fifth_at_button", 2, 2, 1, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

// One wrong name costs two attempts here, one when the box is left and one at the button, which
// takes five down to 3. The box answers with a Wait message, the button with a Stop box that
// carries the dialog's window title.
TEST_F(LoginRules, UnknownNameShowsItsErrorTextAndWrongButtonPressItsMessage)
{
    vx::fm_login dialog(*m_check, 0, QString());
    dialog.setWindowTitle(u"TAVRO-win"_s);
    auto *name = dialog.findChild<QLineEdit *>(u"ujmeno"_s);
    typeText(name, u"Nikdo"_s);
    EXPECT_FALSE(dialog.nameLeft());
    ASSERT_FALSE(m_messages.shown().isEmpty());
    EXPECT_EQ(m_messages.last().kind, platform::ScriptedMessages::Kind::Wait);
    EXPECT_EQ(m_messages.last().text, u"Neznámý uživatel"_s);
    dialog.pressLogin();
    EXPECT_EQ(m_messages.last().text, u"Chybné jméno uživatele nebo heslo."_s);
    EXPECT_EQ(m_messages.last().type, platform::Box::Stop);
    EXPECT_EQ(m_messages.last().title, u"TAVRO-win"_s);
    EXPECT_EQ(dialog.attemptsLeft(), 3);
}

} // namespace

namespace {

TEST_F(LoginRules, LeavingTheBoxesByTabRunsTheirChecks)
{
    vx::fm_login dialog(*m_check, 0, QString());
    dialog.show();
    // Widgets get keyboard focus only in an active window, so the test waits for that before it
    // sends keys.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *name = dialog.findChild<QLineEdit *>(u"ujmeno"_s);
    auto *password = dialog.findChild<QLineEdit *>(u"heslo"_s);
    name->setFocus();
    typeText(name, u"Nikdo"_s);
    QTest::keyClick(name, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.attemptsLeft(), 4);
    EXPECT_EQ(QApplication::focusWidget(), name); // the box cannot be left
    EXPECT_EQ(m_messages.last().text, u"Neznámý uživatel"_s);

    name->clear();
    typeText(name, u"8"_s);
    QTest::keyClick(name, Qt::Key_Return); // Enter moves on like Tab
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), password);
    EXPECT_EQ(name->text(), u"Novák"_s);
    typeText(password, u"heslo8"_s);
    QTest::keyClick(password, Qt::Key_Return);
    QCoreApplication::processEvents();
    auto *button = dialog.findChild<QPushButton *>(u"prihlasit"_s);
    EXPECT_EQ(QApplication::focusWidget(), button);
    // Checks that pass cost nothing: the count is still the 4 left by the first wrong name.
    EXPECT_EQ(dialog.attemptsLeft(), 4);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_TRUE(dialog.loggedIn());
    EXPECT_EQ(dialog.number(), 8);
}

// The click takes the focus from the name box, whose check fails before the button can act. If the
// press counted as well, 3 attempts would be left and a second message shown.
TEST_F(LoginRules, ClickOnTheLoginButtonCannotLeaveANameThatFindsNobody)
{
    vx::fm_login dialog(*m_check, 0, QString());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *name = dialog.findChild<QLineEdit *>(u"ujmeno"_s);
    auto *button = dialog.findChild<QPushButton *>(u"prihlasit"_s);
    name->setFocus();
    typeText(name, u"Nikdo"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.attemptsLeft(), 4); // the name check only, no press of the button
    EXPECT_EQ(QApplication::focusWidget(), name);
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().text, u"Neznámý uživatel"_s);

    name->clear();
    typeText(name, u"Novák"_s);
    typeText(dialog.findChild<QLineEdit *>(u"heslo"_s), u"heslo3"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(dialog.loggedIn());
    EXPECT_EQ(dialog.number(), 3);
}

// Qt by default selects a section of a date box entered by Tab, so the box is entered in just that
// way and the line edit inside it is asked for its selection.
TEST_F(LoginRules, WorkingDateIsNotSelectedWhenEntered)
{
    vx::fm_login dialog(*m_check, 0, QString());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *konec = dialog.findChild<QPushButton *>(u"konec"_s);
    konec->setFocus();
    QTest::keyClick(konec, Qt::Key_Tab); // round to the first box, the date
    auto *date = dialog.findChild<QDateEdit *>(u"uz_datum"_s);
    ASSERT_EQ(QApplication::focusWidget(), date);
    EXPECT_EQ(date->findChild<QLineEdit *>()->selectedText(), QString());
    EXPECT_EQ(date->date(), QDate::currentDate());
}

} // namespace

namespace {

// While another session holds the lock on row 12, its clear password can be read but not replaced.
// The check must then compare with the clear text and pass without writing; the first check after
// the unlock converts the row.
TEST_F(LoginRules, ClearPasswordOfARowHeldElsewhereStillChecksAndConvertsLater)
{
    auto other = platform::DataSession::open(dataFolder());
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(other.value()->use(u"UZIVATEL"_s, u"UZIVATEL"_s, platform::OpenMode::Shared).ok());
    ASSERT_TRUE(
        other.value()->lockRecord(u"UZIVATEL"_s, m_legacy, platform::LockWait::NoWait).ok());
    // Row 12 is the only one with a clear password in this test, so nothing is left to convert
    // while it is held.
    EXPECT_EQ(vx::UsersTable::convertAllClearPasswords(session(), *m_users), 0);
    const auto user = m_check->find(u"12"_s);
    ASSERT_TRUE(user);
    EXPECT_TRUE(m_check->checkPassword(*user, u"tajne12"_s));
    EXPECT_EQ(row(m_legacy).text(u"jm_heslo"_s), u"tajne12"_s); // not written while held

    other.value()->unlockRecord(u"UZIVATEL"_s, m_legacy);
    EXPECT_TRUE(m_check->checkPassword(*user, u"tajne12"_s));
    EXPECT_EQ(row(m_legacy).text(u"jm_heslo"_s), QString());
}

} // namespace
