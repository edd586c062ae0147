// The small shared containers: the stamp panel, the condition block and the print bar.
#include "support/formfixture.h"

#include <platform/date.h>
#include <shell/aktualizace.h>
#include <shell/cnttisk.h>
#include <shell/vxpodm.h>
#include <vx_class/controls/tbox.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

class StampPanelTest : public formtest::FormFixture
{};

// One panel is loaded from three rows in turn: user 3 is shown with his name, 99 has none and gets
// question marks, and 0 leaves both boxes empty. The row with 0 comes last, so it also proves that
// the values of the row before are cleared.
TEST_F(StampPanelTest, ShowsUsersByNumberAndClearsForZero)
{
    auto session = otherSession();
    auto items = session->use(u"ZBOZI"_s, u"ZBOZI"_s, OpenMode::Shared);
    ASSERT_TRUE(items);
    Cursor *cursor = *items;
    for (int user : {3, 99, 0}) {
        Record row = cursor->blank();
        row.setText(u"kod"_s, u"K%1"_s.arg(user));
        row.setInteger(u"uzivakt"_s, user);
        if (user != 0)
            row.setDateTime(u"datakt"_s, DateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))));
        ASSERT_TRUE(cursor->insert(row));
    }
    shell::Aktualizace panel;
    panel.alias = u"ZBOZI"_s;
    panel.box(u"uzivzal"_s)->setText(u"beze změny"_s); // the table has no uzivzal

    QStringList shown;
    // The panel is given only the session, so moving the cursor is what selects the row it reads.
    for (bool on = cursor->first(); on; on = cursor->next()) {
        panel.nacti(*session);
        shown << panel.box(u"uzivakt"_s)->text() + u" | "_s + panel.box(u"datakt"_s)->text();
    }
    EXPECT_EQ(shown,
              (QStringList{u"3 Novák | 02.01.2024 03:04:05"_s,
                           u"99 ????? | 02.01.2024 03:04:05"_s,
                           u" | "_s}));
    EXPECT_EQ(panel.box(u"uzivzal"_s)->text(), u"beze změny"_s);
    EXPECT_EQ(session->currentAlias(), u"ZBOZI"_s);
    // The policy is a set of flags, so only the Tab bit is tested: Tab must pass the stamp boxes
    // by.
    EXPECT_FALSE(panel.box(u"datakt"_s)->focusPolicy() & Qt::TabFocus);
}

class ConditionBlockTest : public ::testing::Test
{
protected:
    // Stands for typing and leaving the box. setText() alone does not emit editingFinished(), so
    // the signal is sent by hand.
    void leave(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->setText(text);
        emit box->editingFinished();
    }
};

// From 10 to 20, a lower bound of 30 pulls the upper one up to 30, and an upper bound of 5 then
// pulls the lower one down to 5. The last step sets 100 against 5: compared as texts, 100 would
// sort before 5 and the upper bound would stay.
TEST_F(ConditionBlockTest, PairKeepsTheLowerBoundBelowTheUpper)
{
    shell::VxPodm block(u"c_cen"_s);
    block.setup(u"Kód položky"_s);
    block.setValues(10, 20);
    block.show();
    QTest::mouseClick(block.check1(), Qt::LeftButton);
    ASSERT_TRUE(block.box1()->isEnabled());
    leave(block.box1(), u"30"_s);
    EXPECT_EQ(block.text2(), u"30"_s);
    leave(block.box2(), u"5"_s);
    EXPECT_EQ(block.text1(), u"5"_s);
    EXPECT_EQ(block.text2(), u"5"_s);
    leave(block.box1(), u"100"_s); // numbers by value, not as texts
    EXPECT_EQ(block.text2(), u"100"_s);
}

TEST_F(ConditionBlockTest, DisabledBlockCannotBeSwitchedOnAndComesBackAsItsToggleSays)
{
    shell::VxPodm block(u"obd"_s);
    block.txPocet = 1;
    block.txImask = u"9999/99"_s;
    block.txWidth = 80;
    block.setup(u"Období"_s);
    block.show();
    // Checked after show(), because children of a window that is not shown are not visible in any
    // case.
    EXPECT_FALSE(block.box2()->isVisible());
    EXPECT_FALSE(block.box1()->isEnabled());
    block.check1()->setChecked(true);
    EXPECT_TRUE(block.box1()->isEnabled());
    block.setEnabled(false);
    EXPECT_FALSE(block.check1()->isEnabled());
    // A click on the disabled toggle must leave it ticked, so the block is still active and its
    // box is enabled again together with the block.
    QTest::mouseClick(block.check1(), Qt::LeftButton);
    EXPECT_TRUE(block.active());
    block.setEnabled(true);
    EXPECT_TRUE(block.box1()->isEnabled());
    // Enter on the toggle moves on without changing it.
    block.check1()->setFocus();
    QTest::keyClick(block.check1(), Qt::Key_Return);
    EXPECT_TRUE(block.active());
}

class PrintBarTest : public formtest::FormFixture
{};

TEST_F(PrintBarTest, PrintCallsTheScreenAndKonecReleasesIt)
{
    // The bar is created as a child of the screen, which therefore owns it, and it is found again
    // below by its object name.
    m_registry->registerScreen(u"FMUCTO"_s, [](vx::FormManager &manager) {
        auto *screen = new formtest::TestList(manager);
        new shell::CntTisk(u"cnt_tisk"_s, screen);
        return screen;
    });
    vx::FrmParent *screen = m_registry->open(u"FMUCTO"_s);
    ASSERT_NE(screen, nullptr);
    auto *bar = screen->findChild<shell::CntTisk *>(u"cnt_tisk"_s);
    QStringList printed;
    // Takes the place of real printing and notes each call, so the test can see that one click
    // prints exactly once.
    bar->tiskni = [&](const QString &file) {
        printed << file;
        return true;
    };
    QTest::mouseClick(bar->tisk(), Qt::LeftButton);
    EXPECT_EQ(printed, QStringList{QString()});
    EXPECT_EQ(bar->soubor, u"EXPORT"_s);
    QTest::mouseClick(bar->konec(), Qt::LeftButton);
    EXPECT_EQ(m_manager->count(), 0);
}

} // namespace
