// The masked boxes and the from-to pairs of the input controls.
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/sel2dat.h>
#include <vx_class/controls/sel2obd.h>
#include <vx_class/controls/sel2tbox.h>
#include <vx_class/controls/vx2obdobi.h>
#include <vx_class/controls/vx2vars.h>
#include <vx_class/controls/vxaucet.h>
#include <vx_class/controls/vxcena.h>
#include <vx_class/controls/vxdatum.h>
#include <vx_class/controls/vxobdobi.h>
#include <vx_class/controls/vxrok.h>
#include <vx_class/controls/vxucet.h>
#include <vx_class/controls/vxvars.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One row of the mask test. `make` is a factory because the rows are built when the suite is
// registered, and a widget can't be constructed until a QApplication exists; each test builds its
// own box while it runs.
struct BoxCase
{
    // Becomes the suffix of the test's name through the lambda at the end of the suite, so it must
    // be unique and hold just letters, digits and underscores.
    const char *name;
    std::function<vx::MaskBox *()> make;
    const char *mask;
    const char *keys;
    const char *shown; // what the typed keys leave in the box
};

class MaskedBoxes : public ::testing::TestWithParam<BoxCase>
{};

TEST_P(MaskedBoxes, TakeOnlyWhatTheirMaskAllows)
{
    const BoxCase &c = GetParam();
    // The factory returns a box without a parent, so the unique_ptr is its owner.
    std::unique_ptr<vx::MaskBox> box(c.make());
    EXPECT_EQ(box->mask(), QString::fromUtf8(c.mask));
    box->show();
    QTest::keyClicks(box.get(), QString::fromUtf8(c.keys));
    EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
}

// A 9 in a Qt mask takes an optional digit. "2024x5" loses the x, and the 5 finds no fifth place,
// so "2024" stays; "3a11" becomes 311 in the same way. An analytic part of 3 widens the mask to
// six digits, while 7, or a 3 passed as text, gives the plain five.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    MaskedBoxes,
    ::testing::Values(
        BoxCase{"year_four_digits", [] { return new vx::VxRok; }, "9999", "2024x5", "2024"},
        BoxCase{"whole_number_ten_digits",
                [] { return new vx::VxVars; },
                "9999999999",
                "12345678901",
                "1234567890"},
        BoxCase{"account_five_digits", [] { return new vx::VxUcet; }, "99999", "3a11", "311"},
        BoxCase{"analytic_three", [] { return new vx::VxAucet(u"a"_s, 3); }, "999999", "1", "1"},
        BoxCase{
            "analytic_out_of_range", [] { return new vx::VxAucet(u"a"_s, 7); }, "99999", "", ""},
        BoxCase{
            "analytic_as_text", [] { return new vx::VxAucet(u"a"_s, u"3"_s); }, "99999", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VxAucet, ShowsTheAccountWithLeadingZeros)
{
    vx::VxAucet box(u"a"_s, 3);
    // The mask for an analytic part of 3 has six places, so 311 is filled up with three zeros.
    box.setAccount(311);
    EXPECT_EQ(box.text(), u"000311"_s);
}

TEST(VxCena, ReadsAPriceWithTheDecimalComma)
{
    vx::VxCena price;
    price.show();
    QTest::keyClicks(price.box(), u"1234,5"_s);
    // The argument is the number of decimals kept in the integer: 1234,5 read with two decimals is
    // 123450.
    EXPECT_EQ(price.box()->number(2), 123450);
    // Here the second argument describes the number passed in, not the display: 99 with no
    // decimals still shows as 99,00.
    price.box()->setNumber(99, 0);
    EXPECT_EQ(price.box()->text(), u"99,00"_s);
}

TEST(Vx2Vars, LeavingThePairCopiesAGreaterFromIntoTo)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *pair = new vx::Vx2Vars(u"vx_2vars1"_s, &form);
    auto *other = new QLineEdit(&form);
    layout->addWidget(pair);
    layout->addWidget(other);
    form.show();
    // Focus events reach the boxes only in an active window, and this test depends on them.
    QApplication::setActiveWindow(&form);
    pair->to()->setText(u"5"_s);
    pair->from()->setFocus();
    pair->from()->setText(u"9"_s);
    pair->to()->setFocus(); // within the pair: no order yet
    EXPECT_EQ(pair->to()->text(), u"5"_s);
    // Focus now leaves the pair as a whole, which triggers the ordering: from is 9 and to is 5, so
    // to is raised to 9.
    other->setFocus();
    EXPECT_EQ(pair->to()->number(), 9);
    pair->to()->setText(u"20"_s);
    pair->left(); // a smaller from stays
    EXPECT_EQ(pair->from()->number(), 9);
}

TEST(Vx2Obdobi, KeepsFromNotAfterToAndLeavesMonthsUnclamped)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *pair = new vx::Vx2Obdobi(u"vx_2obdobi1"_s, &form);
    auto *other = new QLineEdit(&form);
    layout->addWidget(pair);
    layout->addWidget(other);
    form.show();
    QApplication::setActiveWindow(&form);
    pair->to()->setHodnota(202403);
    pair->from()->setHodnota(202401);
    pair->from()->setFocus();
    // Three steps up from 202401 give 202402, 202403 and 202404. Only the last one passes 202403,
    // the value of the to-period.
    QTest::keyClick(pair->from(), Qt::Key_Up);
    QTest::keyClick(pair->from(), Qt::Key_Up);
    QTest::keyClick(pair->from(), Qt::Key_Up); // past the to-period: it follows
    EXPECT_EQ(pair->from()->hodnota(), 202404);
    EXPECT_EQ(pair->to()->hodnota(), 202404);
    pair->to()->setFocus();
    QTest::keyClick(pair->to(), Qt::Key_Down); // below the from-period: it follows
    EXPECT_EQ(pair->from()->hodnota(), 202403);
    // A month typed out of the bounds stays as typed when the pair's spinner is left.
    pair->to()->findChild<QLineEdit *>()->setText(u"2024/13"_s);
    // The text was put straight into the spinner's inner line edit, so the stepping rules had no
    // part in it. 202413 is still above the from-period 202403, so the ordering has nothing to
    // change either.
    other->setFocus();
    EXPECT_EQ(pair->to()->hodnota(), 202413);
}

TEST(Sel2TBox, StartsAtZeroSwitchedOffAndLeavingKeepsTheOrder)
{
    vx::Sel2TBox interval;
    EXPECT_EQ(interval.fromBox()->text(), u"0"_s);
    EXPECT_FALSE(interval.fromBox()->isEnabled());
    interval.tick()->setChecked(true);
    EXPECT_TRUE(interval.toBox()->isEnabled());
    // The leave methods are called directly, so the interval needs neither a shown window nor
    // focus. The box left last wins: 50 raises to from 0, then 7 in to pulls from down from 50.
    interval.fromBox()->setText(u"50"_s);
    interval.fromLeft();
    EXPECT_EQ(interval.toBox()->number(), 50);
    interval.toBox()->setText(u"7"_s);
    interval.toLeft();
    EXPECT_EQ(interval.fromBox()->number(), 7);
}

TEST(Sel2Dat, StartsEmptyAndLeavingKeepsTheOrder)
{
    vx::Sel2Dat interval;
    EXPECT_TRUE(interval.fromDate()->date()->isEmpty());
    interval.fromDate()->setDate(*platform::Date::parse(u"15.03.2024"_s));
    // The empty to-date is filled from the from-date. After that, a to-date of 1 February lies
    // before 15 March and takes the from-date back with it.
    interval.fromLeft();
    EXPECT_EQ(interval.toDate()->date()->toText(), u"15.03.2024"_s);
    interval.toDate()->setDate(*platform::Date::parse(u"01.02.2024"_s));
    interval.toLeft();
    EXPECT_EQ(interval.fromDate()->date()->toText(), u"01.02.2024"_s);
}

TEST(Sel2Obd, ADownArrowFirstBringsTheOtherSpinnerAlong)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *interval = new vx::Sel2Obd(u"sel_2obd1"_s, &form);
    layout->addWidget(interval);
    form.show();
    QApplication::setActiveWindow(&form);
    interval->tick()->setChecked(true);
    interval->fromPeriod()->setHodnota(202405);
    // Sets up an interval in the wrong order, 202405 to 202402, for the first key press to work
    // on.
    interval->toPeriod()->setHodnota(202402);
    interval->fromPeriod()->setFocus();
    // The other spinner is brought along before the step, not after it: to takes the old value
    // 202405, then from goes down to 202404.
    QTest::keyClick(interval->fromPeriod(), Qt::Key_Down);
    EXPECT_EQ(interval->toPeriod()->hodnota(), 202405);
    EXPECT_EQ(interval->fromPeriod()->hodnota(), 202404);
    interval->toPeriod()->setFocus();
    QTest::keyClick(interval->toPeriod(), Qt::Key_Down); // 202405 is not below 202404
    EXPECT_EQ(interval->toPeriod()->hodnota(), 202404);
    EXPECT_EQ(interval->fromPeriod()->hodnota(), 202404);
    // The comparison uses the value before the step. Both stand at 202404, so from isn't moved,
    // and to ends one month below it at 202403.
    QTest::keyClick(interval->toPeriod(), Qt::Key_Down);
    EXPECT_EQ(interval->toPeriod()->hodnota(), 202403);
    interval->fromPeriod()->setHodnota(202406);
    // Now to is 202403 before the step, already below 202406. From is set to 202403 first, and
    // then to steps down to 202402.
    QTest::keyClick(interval->toPeriod(), Qt::Key_Down); // below the from-period: it follows
    EXPECT_EQ(interval->fromPeriod()->hodnota(), 202403);
    EXPECT_EQ(interval->toPeriod()->hodnota(), 202402);
}

} // namespace
