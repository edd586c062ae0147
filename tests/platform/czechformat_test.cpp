// Czech number, period and time texts.
#include <platform/czechformat.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>

using platform::CzechFormat;
using Extra = platform::CzechFormat::ExtraDecimals;

namespace {

// Names the cases of each parameter type that has a name member. GoogleTest requires the names to
// be unique within a suite and made of letters, digits and underscores.
template<typename T>
std::string caseName(const ::testing::TestParamInfo<T> &info)
{
    return info.param.name;
}

} // namespace

// A number as whole units at a decimal scale, and the text it should give. The value is units
// divided by ten to the power of scale, so 15 at scale 1 is 1.5; decimals is the number of places
// shown, which may be more or fewer than the scale.
struct NumberCase
{
    const char *name;
    std::int64_t units;
    int scale;
    int decimals;
    bool thousands;
    const char *text;
};

class CzechNumber : public ::testing::TestWithParam<NumberCase>
{};

TEST_P(CzechNumber, FormatsAndReadsBackAtTheShownPlaces)
{
    const NumberCase &c = GetParam();
    const QString text = CzechFormat::number(c.units, c.scale, c.decimals, c.thousands);
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    // Round lets the text have more places than the scale: 1,500 read at scale 1 gives 15 again.
    const auto back = CzechFormat::parseNumber(text, c.scale, Extra::Round);
    ASSERT_TRUE(back.has_value()) << c.text;
    // With fewer places shown than the scale has, the original units cannot come back: -5 at scale
    // 3 is shown as -0,01, which reads as -10. Formatting -10 gives -0,01 again, and that is what
    // the last check relies on.
    if (c.decimals >= c.scale) {
        EXPECT_EQ(*back, c.units);
    }
    // Rounded to fewer places, the text reads back as the rounded value at the same scale.
    EXPECT_EQ(CzechFormat::number(*back, c.scale, c.decimals, c.thousands), text);
}

// Halves round away from zero, so -0.005 becomes -0,01. A value that rounds to zero loses its
// minus sign. The last two cases are the limits of the 64-bit range; the smallest value has no
// positive counterpart in that type, so it cannot simply be negated to get its digits.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CzechNumber,
    ::testing::Values(NumberCase{"whole_scale", 1'234'567, 0, 0, true, "1.234.567"},
                      NumberCase{"padded_places", 15, 1, 3, false, "1,500"},
                      NumberCase{"small_fraction", 5, 3, 3, true, "0,005"},
                      NumberCase{"negative_small", -5, 3, 3, true, "-0,005"},
                      NumberCase{"rounded_away", -5, 3, 2, true, "-0,01"},
                      NumberCase{"rounded_to_zero", -4, 3, 2, true, "0,00"},
                      NumberCase{"six_digits", 123'456, 0, 0, true, "123.456"},
                      NumberCase{"seven_digits", 1'000'000, 0, 0, true, "1.000.000"},
                      NumberCase{"fine_scale",
                                 std::numeric_limits<std::int64_t>::max(),
                                 18,
                                 18,
                                 false,
                                 "9,223372036854775807"},
                      NumberCase{"largest_whole",
                                 std::numeric_limits<std::int64_t>::min(),
                                 0,
                                 2,
                                 true,
                                 "-9.223.372.036.854.775.808,00"}),
    caseName<NumberCase>);

TEST(CzechNumber, RoundsExtraPlacesOnlyWhenAsked)
{
    // Without Round, a third place at scale 2 is refused rather than dropped.
    EXPECT_FALSE(CzechFormat::parseNumber(u"1,005", 2).has_value());
    // 1.005 is 100.5 hundredths, and the half goes up to 101.
    EXPECT_EQ(CzechFormat::parseNumber(u"1,005", 2, Extra::Round), 101);
    EXPECT_EQ(CzechFormat::parseNumber(u"-1,00499999", 2, Extra::Round), -100);
    // The carry runs through all the digits: 9999.995 becomes 10000.00, which is 1000000
    // hundredths. The dot is a thousands separator here.
    EXPECT_EQ(CzechFormat::parseNumber(u"9.999,995", 2, Extra::Round), 1'000'000);
    EXPECT_EQ(CzechFormat::parseNumber(u"1\u00a0234,5", 1), 12'345); // no-break space groups
    // The whole part is already the largest 64-bit value, so rounding the half up would overflow;
    // the result is empty instead.
    EXPECT_FALSE(CzechFormat::parseNumber(u"9223372036854775807,5", 0, Extra::Round).has_value());
}

struct PeriodCase
{
    const char *name;
    const char *text;
    // The period is year times 100 plus month, so 2026/12 is 202612. Zero stands for a period left
    // blank, while nullopt means that the text was refused.
    std::optional<int> period;
};

class CzechPeriod : public ::testing::TestWithParam<PeriodCase>
{};

TEST_P(CzechPeriod, ReadsYearSlashMonth)
{
    const PeriodCase &c = GetParam();
    EXPECT_EQ(CzechFormat::parsePeriod(QString::fromUtf8(c.text)), c.period) << c.text;
}

// A month with one digit typed into the mask counts as that month, so "2026/1 " is January. Blank
// text is a valid empty period, but a year without a month is not.
INSTANTIATE_TEST_SUITE_P(Cases,
                         CzechPeriod,
                         ::testing::Values(PeriodCase{"december", "2026/12", 202612},
                                           PeriodCase{"january", "2027/01", 202701},
                                           PeriodCase{"half_typed_month", "2026/1 ", 202601},
                                           PeriodCase{"blank_mask", "    /  ", 0},
                                           PeriodCase{"nothing", "", 0},
                                           PeriodCase{"month_13", "2026/13", std::nullopt},
                                           PeriodCase{"month_zero", "2026/00", std::nullopt},
                                           PeriodCase{"no_month", "2026/  ", std::nullopt},
                                           PeriodCase{"no_slash", "202612", std::nullopt},
                                           PeriodCase{"letters", "20x6/12", std::nullopt},
                                           PeriodCase{"long_year", "20266/12", std::nullopt}),
                         caseName<PeriodCase>);

TEST(CzechPeriod, FormatsAndReadsBack)
{
    EXPECT_EQ(CzechFormat::period(202612), u"2026/12");
    EXPECT_EQ(CzechFormat::period(202601), u"2026/01");
    EXPECT_EQ(CzechFormat::period(0), CzechFormat::EmptyPeriod);
    // Zero is in the list because the empty mask must also read back as zero and not as an error.
    // The digit separators do not follow year and month: 202'612 is 2026/12.
    for (const int period : {100'101, 199'912, 202'612, 210'012, 0})
        EXPECT_EQ(CzechFormat::parsePeriod(CzechFormat::period(period)), period);
}

TEST(CzechTime, UsesTheTwentyFourHourClock)
{
    EXPECT_EQ(CzechFormat::time(QTime(7, 5, 3)), u"07:05:03");
    EXPECT_EQ(CzechFormat::time(QTime(23, 59, 59)), u"23:59:59");
    // An invalid time gives empty text, but the loop below shows that empty text is refused by
    // parseTime(), so this value does not make the round trip.
    EXPECT_EQ(CzechFormat::time(QTime()), u"");
    EXPECT_EQ(CzechFormat::parseTime(u"7:05"), QTime(7, 5));
    EXPECT_EQ(CzechFormat::parseTime(u"23:59:59"), QTime(23, 59, 59));
    // The hour may have one digit, as in 7:05, but the minutes need two, so 12:5 is refused. Hour
    // 24 and a fourth part are refused as well.
    for (const char16_t *bad : {u"24:00", u"12:60", u"12:5", u"7 PM", u"12:00:00:00", u""})
        EXPECT_FALSE(CzechFormat::parseTime(bad).has_value())
            << QString::fromUtf16(bad).toStdString();
}

TEST(CzechDate, ShowsDayMonthYearAndTheBlankMask)
{
    EXPECT_EQ(CzechFormat::date(QDate(2026, 1, 2)), u"02.01.2026");
    // An invalid date keeps the dots and fills each digit's place with a blank, so the text is as
    // long as a real date.
    EXPECT_EQ(CzechFormat::date(QDate()), u"  .  .    ");
    EXPECT_EQ(CzechFormat::parseDate(u"31.12.2026"), QDate(2026, 12, 31));
    // February has no 31st day; the text is refused and not carried over into March.
    EXPECT_FALSE(CzechFormat::parseDate(u"31.02.2026").has_value());
}
