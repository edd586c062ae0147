// The password change: one try per opening, only the hash stored, refusals in their order.
#include "support/typing.h"
#include "support/usersfixture.h"

#include <vx_class/access/fm_zheslo.h>
#include <vx_class/tables/passwordhash.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// One attempt: what the row holds, who is logged in, what is typed, and what must come back. The
// texts are UTF-8 and are converted with fromUtf8 because the names have accents.
struct ChangeCase
{
    const char *name;
    const char *storedHashOf; // the password whose hash the row holds ("" for none)
    const char *storedClear;  // jm_heslo
    const char *loggedName;   // uz_jmeno
    const char *old;
    const char *new1;
    const char *new2;
    // 1 when the change is stored, -2 when the user is not found, -3 for a wrong old password, -4
    // when the two new ones differ.
    int outcome;
    const char *hashAfterOf; // the password whose hash the row holds afterwards
};

class PasswordChange : public UsersFixture, public ::testing::WithParamInterface<ChangeCase>
{};

// Calls ulozeni_hesla() directly on a dialog that is not shown, so its return code can be
// compared. The clear field must end up empty in all cases, the refused ones included.
TEST_P(PasswordChange, StoresOnlyTheHashOfARightChange)
{
    const ChangeCase &c = GetParam();
    const std::int64_t rowid = addUser({4,
                                        u"Novák"_s,
                                        vx::PasswordHash::of(QString::fromUtf8(c.storedHashOf)),
                                        QString::fromUtf8(c.storedClear)});
    // Number and name both have to match the row: in the renamed case the number 4 fits, but
    // "Novák Jan" is not "Novák", and the result is -2.
    vx::globals().uz_cislo = 4;
    vx::globals().uz_jmeno = QString::fromUtf8(c.loggedName);
    ASSERT_TRUE(m_vx->use(u"UZIVATEL"_s, vx::globals().cAppUziv));
    vx::fm_zheslo dialog(*m_vx);
    typeText(dialog.findChild<QLineEdit *>(u"heslo"_s), QString::fromUtf8(c.old));
    typeText(dialog.findChild<QLineEdit *>(u"heslo1"_s), QString::fromUtf8(c.new1));
    typeText(dialog.findChild<QLineEdit *>(u"heslo2"_s), QString::fromUtf8(c.new2));
    EXPECT_EQ(dialog.ulozeni_hesla(), c.outcome);
    const platform::Record stored = row(rowid);
    EXPECT_EQ(stored.text(u"jm_hash"_s), vx::PasswordHash::of(QString::fromUtf8(c.hashAfterOf)));
    EXPECT_EQ(stored.text(u"jm_heslo"_s), QString());
}

// Two cases fix the order of the steps. With "spatne" as the old password and "a" and "b" as the
// new ones, both checks would fail and -3 wins over -4. With "vecne" stored in clear, the attempt
// is refused with -3, yet the row then holds the hash of "vecne" and no clear text.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PasswordChange,
    ::testing::Values(
        ChangeCase{
            "right_old_password", "stare", "", "Novák", "stare", "nove1", "nove1", 1, "nove1"},
        ChangeCase{"name_compared_trimmed_case_blind",
                   "stare",
                   "",
                   "  NOVÁK ",
                   "stare",
                   "n2",
                   "n2",
                   1,
                   "n2"},
        ChangeCase{
            "wrong_old_password", "stare", "", "Novák", "spatne", "nove1", "nove1", -3, "stare"},
        ChangeCase{"old_is_tested_before_the_repeat",
                   "stare",
                   "",
                   "Novák",
                   "spatne",
                   "a",
                   "b",
                   -3,
                   "stare"},
        ChangeCase{"repeat_differs", "stare", "", "Novák", "stare", "nove1", "nove2", -4, "stare"},
        ChangeCase{
            "empty_twice_removes_the_password", "stare", "", "Novák", "stare", "", "", 1, ""},
        ChangeCase{"user_without_password_leaves_old_empty",
                   "",
                   "",
                   "Novák",
                   "",
                   "prvni",
                   "prvni",
                   1,
                   "prvni"},
        ChangeCase{"clear_password_is_hashed_even_when_refused",
                   "",
                   "vecne",
                   "Novák",
                   "spatne",
                   "x",
                   "x",
                   -3,
                   "vecne"},
        ChangeCase{
            "renamed_user_is_not_found", "stare", "", "Novák Jan", "stare", "n", "n", -2, "stare"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UsersFixture, PasswordChangeShowsItsResultClosesAndRestoresTheSession)
{
    addUser({4, u"Novák"_s, vx::PasswordHash::of(u"stare"_s)});
    vx::globals().uz_cislo = 4;
    vx::globals().uz_jmeno = u"Novák"_s;
    int second = 0;
    newSession(&second);
    // The change is started from a second session, so that the return to it can be told apart from
    // simply staying in session 1.
    m_vx->datses = second;
    ASSERT_TRUE(m_vx->sessions().makeCurrent(second));
    // Has to be queued before zmenheslo(), which blocks in its modal dialog. The old password is
    // right and the new ones differ, so the refusal comes from the repeat.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<vx::fm_zheslo *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        typeText(dialog->findChild<QLineEdit *>(u"heslo"_s), u"stare"_s);
        typeText(dialog->findChild<QLineEdit *>(u"heslo1"_s), u"nove"_s);
        typeText(dialog->findChild<QLineEdit *>(u"heslo2"_s), u"jine"_s);
        dialog->findChild<QPushButton *>(u"ulozit"_s)->click();
    });
    // True although the password was refused: the result does not tell whether a new one was
    // stored. The call returning at all after a single press shows that a refusal closes the
    // dialog too.
    EXPECT_TRUE(vx::zmenheslo(*m_vx));
    ASSERT_FALSE(m_messages.shown().isEmpty());
    EXPECT_EQ(m_messages.last().text,
              u"Nové heslo nebylo zadáno 2x stejně.\n\nHeslo nebylo změněno."_s);
    EXPECT_EQ(m_messages.last().type, platform::Box::Stop);
    EXPECT_EQ(m_messages.last().title, u"Změna hesla"_s);
    EXPECT_FALSE(session().isOpen(u"UZIVATEL"_s)); // it was not open in session 1 before
    EXPECT_EQ(m_vx->datses, second);
    EXPECT_EQ(m_vx->sessions().currentNumber(), second);
}

TEST_F(UsersFixture, PasswordIsChangedWithTheKeyboardAlone)
{
    const std::int64_t rowid = addUser({4, u"Novák"_s, vx::PasswordHash::of(u"stare"_s)});
    vx::globals().uz_cislo = 4;
    vx::globals().uz_jmeno = u"Novák"_s;
    ASSERT_TRUE(m_vx->use(u"UZIVATEL"_s, vx::globals().cAppUziv));
    vx::fm_zheslo dialog(*m_vx);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Without an active window focusWidget() would give nothing to type into.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Enter moves from box to box and then presses the button it reaches.
    for (const QString &typed : {u"stare"_s, u"nove"_s, u"nove"_s}) {
        // The focus is asked for anew each round: the old password goes where the dialog first
        // puts the focus, and each Enter must lead to the next box. After the third, the save
        // button has the focus.
        typeText(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    ASSERT_EQ(QApplication::focusWidget(), dialog.findChild<QPushButton *>(u"ulozit"_s));
    EXPECT_TRUE(m_messages.shown().isEmpty()); // nothing pressed on the way
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_FALSE(m_messages.shown().isEmpty());
    EXPECT_EQ(m_messages.last().text, u"Bylo uloženo nové heslo."_s);
    // Read from the table, so the message is backed by what was really stored.
    EXPECT_EQ(row(rowid).text(u"jm_hash"_s), vx::PasswordHash::of(u"nove"_s));
}

TEST_F(UsersFixture, PasswordChangeWithoutUsersTableSaysSoAndShowsNoDialog)
{
    // Points to a folder that does not hold the table, so opening it fails. No timer is queued to
    // close a dialog, so one shown here would keep the test waiting.
    vx::globals().cAppUziv = dataFolder() + u"/../NIKDE/UZIVATEL"_s;
    EXPECT_FALSE(vx::zmenheslo(*m_vx));
    ASSERT_FALSE(m_messages.shown().isEmpty());
    EXPECT_EQ(m_messages.last().text, u"Pravděpodobně nejste správně připojeni na síť"_s);
    // The failed attempt must leave the session number as it was at the start.
    EXPECT_EQ(m_vx->datses, 1);
}

} // namespace
