// The rights editor on the program's users table: levels bound to the rights object.
#include "support/rightsfixture.h"

#include <shell/frmprava.h>
#include <vx_class/access/fm_uziv.h>
#include <vx_class/access/usersmodel.h>
#include <vx_class/core/arraymemo.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class RightsEditor : public RightsFixture
{
protected:
    // The base fixture has to come first, since m_security and the users table behind addUser are
    // ready after it. load(4) stands last because makeCurrent needs the row ids just stored. Each
    // test therefore begins with user 1 logged in and the rights of user 4 loaded.
    void SetUp() override
    {
        RightsFixture::SetUp();
        m_admin = addUser(1, u"Správce"_s);
        m_user = addUser(4, u"Novák"_s);
        m_security->setLoggedUser(1);
        load(4);
    }

    // Brings the rights object and the current row to the same user: the number goes in first,
    // restoreFromMemo then reads the levels for that number, and makeCurrent picks the row. A
    // number other than 4 selects the administrator's row. A failed ASSERT leaves this helper, not
    // its caller.
    void load(int user)
    {
        m_security->setUserId(user);
        ASSERT_TRUE(m_security->restoreFromMemo());
        makeCurrent(user == 4 ? m_user : m_admin);
    }

    // Builds the object name from the right and the level, so right 21 at level 3 is looked up as
    // pravo21_3. The result is null when the editor has no such button, which the page test uses
    // to prove that a level is not offered.
    static QAbstractButton *button(QWidget &editor, int right, int level)
    {
        return editor.findChild<QAbstractButton *>(u"pravo%1_%2"_s.arg(right).arg(level));
    }

    // Row ids from addUser, for makeCurrent and storedRow. They are separate from the user numbers
    // 1 and 4, which the rights object takes.
    std::int64_t m_admin = 0, m_user = 0;
};

// Checks the static table of rights and the pages built from it.
TEST_F(RightsEditor, ListsEveryRightOnceInFourPages)
{
    QSet<int> numbers;
    for (const auto &right : shell::FRMPRAVA::rights()) {
        // The lookup has to stand before the insert; after it, each number would be reported as a
        // duplicate.
        EXPECT_FALSE(numbers.contains(right.number)) << right.number;
        numbers.insert(right.number);
        EXPECT_TRUE(right.levels == 2 || right.levels == 3);
    }
    EXPECT_EQ(numbers.size(), 21);
    shell::FRMPRAVA editor(*m_vx, *m_security);
    auto *pages = editor.findChild<QTabWidget *>(u"pgfm"_s);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->tabText(0), u"Toolbar"_s);
    EXPECT_EQ(pages->tabText(1), u"Menu"_s);
    EXPECT_EQ(pages->tabText(2), u"Přístup"_s);
    EXPECT_EQ(pages->tabText(3), u"Správa"_s);
    EXPECT_TRUE(button(editor, 21, 3));
    EXPECT_FALSE(button(editor, 11, 3)); // a two-level right offers no read-only
}

// Nothing has been saved for user 4, yet restoreFromMemo succeeded in SetUp. The missing levels
// must come out as 1, so for each right the level 1 button is down and the level 2 button is up.
TEST_F(RightsEditor, NeverSavedUserShowsForbiddenEverywhere)
{
    shell::FRMPRAVA editor(*m_vx, *m_security);
    for (const auto &right : shell::FRMPRAVA::rights()) {
        EXPECT_TRUE(button(editor, right.number, 1)->isChecked()) << right.number;
        EXPECT_FALSE(button(editor, right.number, 2)->isChecked()) << right.number;
    }
    auto *number = editor.findChild<QLineEdit *>(u"cislo"_s);
    EXPECT_EQ(number->text().trimmed(), u"4"_s);
    // The user number identifies the row, so the keyboard and the mouse must not be able to enter
    // its box.
    EXPECT_EQ(number->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(editor.findChild<QLineEdit *>(u"jmeno"_s)->text(), u"Novák"_s);
}

// A click changes the shared rights object but not the stored row. Leaving by konec writes
// nothing, so the next restoreFromMemo brings right 11 back from 2 to 1. The inner block destroys
// the editor before that load.
TEST_F(RightsEditor, AbandonedLevelIsForgottenAtTheNextLoad)
{
    {
        shell::FRMPRAVA editor(*m_vx, *m_security);
        button(editor, 11, 2)->click();
        EXPECT_EQ(m_security->level(11), 2); // in the rights object at once
        editor.findChild<QPushButton *>(u"konec"_s)->click();
    }
    load(4);
    EXPECT_EQ(m_security->level(11), 1);
}

// Saving must write the complete array, not just the rights that have buttons.
TEST_F(RightsEditor, SavingWritesEveryRowWithTheChangedLevels)
{
    // Set before the editor exists, so the value can reach the row only if the save takes it from
    // the rights object.
    m_security->setLevel(300, 2); // a row no page shows, as loaded
    shell::FRMPRAVA editor(*m_vx, *m_security);
    button(editor, 21, 3)->click();
    editor.findChild<QLineEdit *>(u"telefon"_s)->setText(u"777 123 456"_s);
    editor.findChild<QPushButton *>(u"ulozit_prava"_s)->click();
    EXPECT_FALSE(editor.isVisible());
    const platform::Record stored = storedRow(m_user);
    const auto memo = vx::ArrayMemo::read(stored.text(u"tavro"_s), u"aPRAVA"_s, 2);
    ASSERT_TRUE(memo);
    ASSERT_EQ(memo->rows, 500);
    // Array rows count from zero while rights count from one: right 21 is at row 20, right 300 at
    // row 299 and the untouched right 11 at row 10, still with level 1.
    EXPECT_EQ(memo->at(20, 0).toInt(), 3);
    EXPECT_EQ(memo->at(299, 0).toInt(), 2);
    EXPECT_EQ(memo->at(10, 0).toInt(), 1);
    EXPECT_EQ(stored.text(u"jm_tel"_s), QString()); // the telephone has its own button
    // The save must touch the edited user's row alone; the administrator's memo stays empty.
    EXPECT_EQ(storedRow(m_admin).text(u"tavro"_s), QString());
}

TEST_F(RightsEditor, PersonalDataIsSavedWholeByItsOwnButton)
{
    // Thirty letters that take two bytes each in UTF-8: a limit counted in bytes would cut the
    // name, one counted in characters lets it through.
    const QString name = QString(30, u'ž');
    const QString mail = QString(28, u'a') + u"@example.com"_s;
    // 28 letters and the 12 characters of the domain part make 40. The check guards the test's own
    // data, so that the comparison below really covers that length.
    ASSERT_EQ(mail.size(), 40);
    shell::FRMPRAVA editor(*m_vx, *m_security);
    editor.findChild<QLineEdit *>(u"jmeno"_s)->setText(name);
    editor.findChild<QLineEdit *>(u"email"_s)->setText(mail);
    editor.findChild<QToolButton *>(u"ulozit_udaje"_s)->click();
    const platform::Record stored = storedRow(m_user);
    EXPECT_EQ(stored.text(u"jm_uziv"_s), name);
    EXPECT_EQ(stored.text(u"jm_email"_s), mail);
    EXPECT_EQ(m_messages.last().text, u"Změny byly uloženy."_s);
    EXPECT_EQ(m_messages.last().type, platform::Box::Information);
}

// Enter has two meanings here: in a text box it goes on to the next box, on a button it acts as a
// click. Neither way may save anything unless the focused button is the saving one.
TEST_F(RightsEditor, EnterMovesOnInTheBoxesAndPressesTheFocusedButton)
{
    shell::FRMPRAVA editor(*m_vx, *m_security);
    editor.show();
    QApplication::setActiveWindow(&editor);
    // Without an active window focusWidget() would not report the focused box, and the checks
    // below would fail for a reason unrelated to the editor.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    auto *telefon = editor.findChild<QLineEdit *>(u"telefon"_s);
    telefon->setFocus();
    QTest::keyClicks(telefon, "777");
    QTest::keyClick(telefon, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor.findChild<QLineEdit *>(u"email"_s));
    EXPECT_TRUE(m_messages.shown().isEmpty()); // nothing saved on the way
    QAbstractButton *allowed = button(editor, 11, 2);
    allowed->setFocus();
    QTest::keyClick(allowed, Qt::Key_Return);
    EXPECT_EQ(m_security->level(11), vx::Security::Allowed);
    auto *save = editor.findChild<QPushButton *>(u"ulozit_prava"_s);
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_FALSE(editor.isVisible());
    // Right 11 was raised to 2 above, so a 2 in the memo text shows that Enter on the save button
    // wrote the row.
    EXPECT_TRUE(storedRow(m_user).text(u"tavro"_s).contains(u"N 2"_s));
    EXPECT_EQ(storedRow(m_user).text(u"jm_tel"_s), QString()); // the box was never saved
}

// Right 11 has buttons for levels 1 and 2 alone, and 9 has no button at all. Opening the editor
// must neither press a substitute nor correct the value, or merely looking at a user would change
// the rights.
TEST_F(RightsEditor, LevelWithoutItsButtonShowsNonePressedAndStays)
{
    m_security->setLevel(11, 3);
    m_security->setLevel(12, 9);
    shell::FRMPRAVA editor(*m_vx, *m_security);
    for (const int right : {11, 12}) {
        EXPECT_FALSE(button(editor, right, 1)->isChecked());
        EXPECT_FALSE(button(editor, right, 2)->isChecked());
    }
    EXPECT_EQ(m_security->level(11), 3);
    EXPECT_EQ(m_security->level(12), 9);
}

// Runs the whole path from the users form to the editor and back. Both windows are modal and block
// their caller, so each step is queued on a timer before the call that opens the window it works
// on.
TEST_F(RightsEditor, UsersFormOpensTheRegisteredEditorOnTheChosenRow)
{
    // The users form reaches the editor through this registration, so it has to precede opening
    // the form.
    shell::FRMPRAVA::registerClass();
    // Loads the administrator first, so that the end of the test can tell whether the editor gave
    // the rights object back.
    m_security->setUserId(1);
    ASSERT_TRUE(m_security->restoreFromMemo());
    QString shownName;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<vx::fm_uziv *>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        // Row 1 is the second user, Novák, as the name read from the editor confirms.
        form->grid().setCurrentIndex(form->model().index(1, 1));
        // Queued before openRights(), which does not return until the editor closes; the editor's
        // own event loop fires this timer.
        QTimer::singleShot(0, [&] {
            auto *editor = qobject_cast<shell::FRMPRAVA *>(QApplication::activeModalWidget());
            ASSERT_TRUE(editor);
            shownName = editor->findChild<QLineEdit *>(u"jmeno"_s)->text();
            editor->findChild<QAbstractButton *>(u"pravo42_2"_s)->click();
            editor->findChild<QPushButton *>(u"ulozit_prava"_s)->click();
        });
        form->openRights();
        form->findChild<QPushButton *>(u"konec"_s)->click();
    });
    // Blocks until the form is closed by the timer above, so the locals captured by reference
    // outlive both lambdas.
    vx::uzivatele(*m_vx);
    EXPECT_EQ(shownName, u"Novák"_s);
    EXPECT_EQ(m_security->userId(), 1);
    EXPECT_EQ(m_security->level(42), 1); // the administrator's own rights again
    // Level 2 was given to user 4 and has to be found by a fresh load from the stored row.
    m_security->setUserId(4);
    ASSERT_TRUE(m_security->restoreFromMemo());
    EXPECT_EQ(m_security->level(42), 2);
}

} // namespace
