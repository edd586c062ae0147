// The period spinner's rules, the account mask, the date pair and the interval boxes.
#include <vx_class/controls/selinterval.h>
#include <vx_class/controls/vx2datum.h>
#include <vx_class/controls/vxdatum.h>
#include <vx_class/controls/vxobdobi.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One step of the period rules. Periods are integers made of year and month, 202312 being December
// 2023. `min` and `max` hold either months, such as 4 and 9, that bound each year, or whole
// periods, such as 202003 and 202511, that bound the full range.
struct PeriodCase
{
    const char *name;
    int min;
    int max;
    // When it isn't 0, a step down from `min` lands here: 202003 goes to 201912. Leaving the box
    // clamps to `min` all the same, so 201801 becomes 202003.
    int poc;
    char step; // '+' up, '-' down, 'L' leave
    int from;
    int expected;
};

class PeriodStepping : public ::testing::TestWithParam<PeriodCase>
{};

TEST_P(PeriodStepping, FollowsTheBounds)
{
    const PeriodCase &c = GetParam();
    const vx::PeriodRules rules{c.min, c.max, c.poc};
    // A step letter other than '+' or '-' counts as leaving.
    const int result = c.step == '+'   ? rules.up(c.from)
                       : c.step == '-' ? rules.down(c.from)
                                       : rules.leave(c.from);
    EXPECT_EQ(result, c.expected);
}

// With months 4 to 9, a step up from 202309 skips to April of the next year, 202404, and a step
// down from 202304 goes back to 202209. From 202311, above the last month, down lands on 202309
// rather than 202310. With whole periods as bounds, the months run 1 to 12 within the range, so
// 202312 goes up to 202401 and 202201 down to 202112.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PeriodStepping,
    ::testing::Values(
        PeriodCase{"december_up_to_january", 1, 12, 0, '+', 202312, 202401},
        PeriodCase{"january_down_to_december", 1, 12, 0, '-', 202401, 202312},
        PeriodCase{"plain_up", 1, 12, 0, '+', 202305, 202306},
        PeriodCase{"typed_month_13_left", 1, 12, 0, 'L', 202313, 202312},
        PeriodCase{"month_bounds_up_at_last", 4, 9, 0, '+', 202309, 202404},
        PeriodCase{"month_bounds_down_at_first", 4, 9, 0, '-', 202304, 202209},
        PeriodCase{"month_bounds_down_above_last", 4, 9, 0, '-', 202311, 202309},
        PeriodCase{"absolute_down_at_min_stays", 202003, 202511, 0, '-', 202003, 202003},
        PeriodCase{"absolute_up_at_max_stays", 202003, 202511, 0, '+', 202511, 202511},
        PeriodCase{"absolute_december_before_max_year", 202003, 202511, 0, '+', 202312, 202401},
        PeriodCase{"absolute_down_lands_on_poc", 202003, 202511, 201912, '-', 202003, 201912},
        PeriodCase{"absolute_january_down", 202003, 202511, 0, '-', 202201, 202112},
        PeriodCase{"absolute_leave_clamps", 202003, 202511, 201912, 'L', 201801, 202003},
        PeriodCase{"absolute_leave_bad_month", 202003, 202511, 0, 'L', 202313, 202312}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VxObdobi, ArrowsStepByTheRulesAndLeavingBringsTheMonthIn)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *spinner = new vx::VxObdobi(u"obd"_s, &form);
    auto *other = new QLineEdit(&form);
    layout->addWidget(spinner);
    layout->addWidget(other);
    form.show();
    // Without an active window the focus changes below would not reach the spinner as events.
    QApplication::setActiveWindow(&form);
    spinner->setHodnota(202312);
    spinner->setFocus();
    QTest::keyClick(spinner, Qt::Key_Up);
    EXPECT_EQ(spinner->hodnota(), 202401);
    EXPECT_EQ(spinner->text(), u"2024/01"_s);
    QTest::keyClick(spinner, Qt::Key_Down);
    EXPECT_EQ(spinner->hodnota(), 202312);
    spinner->setHodnota(202313);
    spinner->setFocus();
    // Losing the focus applies the leave rule, which brings month 13 down to 12.
    other->setFocus();
    EXPECT_EQ(spinner->hodnota(), 202312);
}

// The mask has three digits plus the analytic part: 1 gives four places, 3 gives six, 5 gives
// eight. A part of 7 doesn't give ten but falls back to five, and so does a part passed as text,
// even "3".
TEST(AccountMask, HasThreeDigitsMoreThanTheAnalyticPart)
{
    EXPECT_EQ(vx::accountMask(1), u"9999"_s);
    EXPECT_EQ(vx::accountMask(3), u"999999"_s);
    EXPECT_EQ(vx::accountMask(5), u"99999999"_s);
    EXPECT_EQ(vx::accountMask(7), u"99999"_s);
    EXPECT_EQ(vx::accountMask(u"3"_s), u"99999"_s);
}

TEST(Vx2Datum, LeavingEitherBoxPutsThePairInOrder)
{
    vx::Vx2Datum pair(u"dat"_s);
    pair.from()->setDate(platform::Date::fromYmd(2024, 1, 10));
    pair.to()->setDate(platform::Date::fromYmd(2024, 1, 20));
    // Only the text is changed, as if typed; the order is restored by the leave call that follows.
    // 25 January is after the 20th, so to moves up to it, and later 5 January in to pulls from
    // down.
    pair.from()->setText(u"25.01.2024"_s);
    pair.fromLeft();
    EXPECT_EQ(pair.to()->text(), u"25.01.2024"_s);
    pair.to()->setText(u"05.01.2024"_s);
    pair.toLeft();
    EXPECT_EQ(pair.from()->text(), u"05.01.2024"_s);
}

TEST(SelInterval, EnterOnTheTickSwitchesBothBoxesAtOnce)
{
    vx::SelInterval interval(u"sel"_s, new QLineEdit, new QLineEdit);
    interval.show();
    EXPECT_FALSE(interval.from()->isEnabled());
    interval.tick()->setFocus();
    // A plain QCheckBox normally reacts to the space bar, so Enter has to be handled by the
    // interval itself. The mouse click below then takes the ordinary way to switch the boxes off.
    QTest::keyClick(interval.tick(), Qt::Key_Return);
    EXPECT_TRUE(interval.tick()->isChecked());
    EXPECT_TRUE(interval.from()->isEnabled());
    EXPECT_TRUE(interval.to()->isEnabled());
    QTest::mouseClick(interval.tick(), Qt::LeftButton);
    EXPECT_FALSE(interval.to()->isEnabled());
}

} // namespace

#include "support/tablefixture.h"

#include <vx_class/controls/tbox.h>
#include <vx_class/grid/vxgrid.h>
#include <vx_class/grid/vxvyberc.h>

namespace {

// Gives each test a small lookup table and a picker over it. The codes 10, 20 and 30 leave gaps on
// purpose, so that a code such as 15 has a nearest following one.
class PickerTest : public vxtest::TableFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because the session used on the next line is its work.
        TableFixture::SetUp();
        auto made = m_session->createTemp(u"SKLADY"_s,
                                          {{u"cislo"_s, 'N', 5, 0}, {u"nazev"_s, 'C', 30, 0}});
        // A failed ASSERT in SetUp also skips the test body, so no test runs with a null lookup or
        // picker.
        ASSERT_TRUE(made);
        m_lookup = *made;
        for (const auto &[number, name] : {std::pair{10, u"Hlavní"_s},
                                           std::pair{20, u"Dílna"_s},
                                           std::pair{30, u"Prodejna"_s}}) {
            platform::Record row = m_lookup->blank();
            row.setInteger(u"cislo"_s, number);
            row.setText(u"nazev"_s, name);
            ASSERT_TRUE(m_lookup->insert(row));
        }
        // The order by code gives "the next code" its meaning and fixes the row numbers the tests
        // compare.
        ASSERT_TRUE(m_lookup->setOrderColumns({u"cislo"_s}));
        m_lookup->first();
        m_form.resize(400, 300);
        m_picker = new vx::VxVyberc(u"sklad"_s, &m_form);
        m_picker->setGeometry(10, 20, 300, 26);
        m_picker->setLookup(m_lookup, u"cislo"_s, u"nazev"_s);
        m_form.show();
        QApplication::setActiveWindow(&m_form);
    }
    // The form is a member and would delete its child only after this method, too late for the
    // lookup. Deleting the picker here is no double delete, since a QWidget removes itself from
    // its parent.
    void TearDown() override
    {
        // The picker goes before the session its lookup lives in.
        delete m_picker;
        TableFixture::TearDown();
    }
    // Stands in for the user leaving the code box, without any change of focus.
    void leave(const QString &code)
    {
        m_picker->cis()->setText(code);
        m_picker->leaveCode();
    }
    QWidget m_form;
    vx::VxVyberc *m_picker = nullptr;
    platform::Cursor *m_lookup = nullptr;
};

TEST_F(PickerTest, KnownCodeShowsItsNameAndAnUnknownOneOpensTheListOnTheNextCode)
{
    leave(u"20"_s);
    EXPECT_FALSE(m_picker->isOpen());
    EXPECT_EQ(m_picker->naz()->text(), u"Dílna"_s);

    leave(u"15"_s);
    // Rows count from 0, so row 1 is code 20. The ASSERT stops the test here, because the Enter
    // key below needs an open list.
    ASSERT_TRUE(m_picker->isOpen());
    EXPECT_EQ(m_picker->tbl()->currentIndex().row(), 1); // 20, the nearest following
    QTest::keyClick(m_picker->tbl(), Qt::Key_Return);
    EXPECT_FALSE(m_picker->isOpen());
    EXPECT_EQ(m_picker->cis()->text(), u"20"_s);
    EXPECT_EQ(m_picker->naz()->text(), u"Dílna"_s);
    // Once the list is closed, the picker must be back at the place and size given in SetUp.
    EXPECT_EQ(m_picker->geometry(), QRect(10, 20, 300, 26));
}

TEST_F(PickerTest, EmptyCodeMeansNoChoiceOnlyWhenAllowed)
{
    // Fills in a name first, so that the empty text below shows it was cleared and not merely left
    // unset.
    leave(u"10"_s);
    EXPECT_EQ(m_picker->naz()->text(), u"Hlavní"_s);
    m_picker->cpovolnuly = true;
    leave(QString());
    EXPECT_EQ(m_picker->naz()->text(), QString());
    EXPECT_FALSE(m_picker->isOpen());
}

} // namespace
