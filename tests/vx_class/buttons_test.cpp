// The standard buttons and bars: letters, navigation, deleting, the print-or-close pair.
#include "support/tablefixture.h"

#include <vx_class/buttons/buttons.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/buttons/tiskk.h>
#include <vx_class/buttons/vxnavigh.h>
#include <vx_class/buttons/vxnavigv.h>
#include <vx_class/buttons/vxvymaz.h>
#include <vx_class/controls/vxabcd.h>

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

TEST(VxAbcd, HasTheCzechLettersWithChAfterHAndNoQ)
{
    vx::VxAbcd bar;
    const QStringList letters = vx::VxAbcd::letters();
    EXPECT_EQ(letters.size(), 26);
    EXPECT_EQ(letters.indexOf(u"CH"_s), letters.indexOf(u"H"_s) + 1);
    EXPECT_EQ(letters.indexOf(u"I"_s), letters.indexOf(u"CH"_s) + 1);
    EXPECT_FALSE(letters.contains(u"Q"_s));
    // The spy must be attached before the click, since it records just the signals sent after it
    // was made.
    QSignalSpy pressed(&bar, &vx::VxAbcd::stisk);
    // CH is one letter in Czech, so a single press must send both characters as one string.
    QTest::mouseClick(bar.findChild<QPushButton *>(u"vx_aaa9"_s), Qt::LeftButton);
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toString(), u"CH"_s);
}

TEST(Buttons, FrameStaysFourPixelsNarrower)
{
    vx::Buttons bar;
    bar.resize(200, 30);
    // Qt holds back the resize event of a hidden widget, so the bar is shown before its inner
    // frame is measured.
    bar.show();
    EXPECT_EQ(bar.shape()->width(), 196);
    bar.resize(120, 30);
    EXPECT_EQ(bar.shape()->width(), 116);
    // An auto-default button in a dialog would be pressed by Enter.
    EXPECT_FALSE(bar.saveButton()->autoDefault());
}

class ButtonsTest : public vxtest::TableFixture
{
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        // The ids are kept in the order of insertion, so m_ids[0] is the first row, K1, and
        // m_ids[2] the last, K3.
        m_ids = addGoods({{u"K1"_s, u"a"_s, 0}, {u"K2"_s, u"b"_s, 0}, {u"K3"_s, u"c"_s, 0}});
    }
    // Finds a button by its object name, Command1, Command2 and so on, so the tests depend on
    // these names and not on captions or positions.
    void press(QWidget *bar, int number)
    {
        QTest::mouseClick(bar->findChild<QPushButton *>(u"Command%1"_s.arg(number)),
                          Qt::LeftButton);
    }
    std::vector<std::int64_t> m_ids;
};

// Buttons 1 to 4 go to the first, previous, next and last row. The signal fmrefresh comes once for
// a press, also when the row cannot change: five presses give five signals although two of them
// stay in place.
TEST_F(ButtonsTest, NavigationStopsAtBothEnds)
{
    vx::VxNavigH bar(m_session.get());
    QSignalSpy refreshed(&bar, &vx::VxNavigH::fmrefresh);
    press(&bar, 4);
    EXPECT_EQ(m_goods->recno(), m_ids[2]);
    press(&bar, 3); // next on the last row stays on it
    EXPECT_EQ(m_goods->recno(), m_ids[2]);
    press(&bar, 1);
    press(&bar, 2); // previous on the first row stays on it
    EXPECT_EQ(m_goods->recno(), m_ids[0]);
    press(&bar, 3);
    EXPECT_EQ(m_goods->recno(), m_ids[1]);
    EXPECT_EQ(refreshed.size(), 5);

    bar.nalias = u"NENIOTEVRENA"_s; // a table not open: nothing happens
    press(&bar, 1);
    EXPECT_EQ(m_goods->recno(), m_ids[1]);
    EXPECT_EQ(refreshed.size(), 5);
}

TEST_F(ButtonsTest, VerticalBarDeletesAfterItsQuestionAndMovesOn)
{
    vx::VxNavigV bar(m_session.get());
    // Starting in the middle shows the move after deleting: with K2 gone, the cursor stands on K3.
    ASSERT_TRUE(m_goods->goTo(m_ids[1]));
    m_messages.answer(Answer::No);
    press(&bar, 6);
    EXPECT_EQ(m_goods->count(), 3);
    m_messages.answer(Answer::Yes);
    press(&bar, 6);
    EXPECT_EQ(m_goods->count(), 2);
    EXPECT_EQ(m_goods->recno(), m_ids[2]);
    EXPECT_EQ(m_messages.boxTexts(),
              (QStringList{u"Vymazat aktuální položku ?"_s, u"Vymazat aktuální položku ?"_s}));
    // The type is a sum of flags, so the one for the second button as default is masked out before
    // comparing.
    EXPECT_EQ(m_messages.last().type & Box::DefaultSecond, Box::DefaultSecond);
}

TEST_F(ButtonsTest, DeleteButtonLeavesNoLockBehindAndTellsAnEmptyTable)
{
    vx::VxVymaz button(m_session.get());
    m_messages.answer(Answer::No);
    // Declining must leave the row in place and also give up a lock taken for the deletion, which
    // the second session checks next.
    button.vymaz();
    EXPECT_EQ(m_goods->count(), 3);
    // Another workstation can lock the record at once: no lock was left behind.
    auto other = DataSession::open(m_dir.path());
    ASSERT_TRUE(other);
    ASSERT_TRUE((*other)->use(u"ZBOZI"_s, u"ZBOZI"_s, OpenMode::Shared));
    EXPECT_TRUE((*other)->lockRecord(u"ZBOZI"_s, m_goods->recno(), LockWait::NoWait));
    (*other)->unlockAll();

    // Three confirmed deletions empty the table, which works only if the cursor stands on a
    // remaining row after the first and the second.
    for (int i = 0; i < 3; ++i) {
        m_messages.answer(Answer::Yes);
        button.vymaz();
    }
    EXPECT_EQ(m_goods->count(), 0);
    // No answer is queued: an empty table gets a notice instead of the question.
    button.vymaz();
    EXPECT_EQ(m_messages.last().text, u"Tabulka neobsahuje žádné záznamy."_s);
    EXPECT_EQ(m_messages.pending(), 0);
}

TEST(TiskK, EscapeAnswersBackAndEnterPrintsOnlyWithTheFocus)
{
    QDialog dialog;
    auto *layout = new QHBoxLayout(&dialog);
    auto *other = new QPushButton(u"jiné"_s, &dialog);
    auto *pair = new vx::TiskK(u"tisk_k"_s, &dialog);
    layout->addWidget(other);
    layout->addWidget(pair);
    dialog.show();
    // Keyboard focus belongs to the active window, so the dialog is activated before setFocus.
    QApplication::setActiveWindow(&dialog);
    other->setFocus();
    // Enter pressed on another button must not count as the pair's print answer: volba stays 0.
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(pair->volba(), 0);
    // Escape goes to the dialog, not to the pair, and still sets the answer 2 and closes the
    // window.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(pair->volba(), 2);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
