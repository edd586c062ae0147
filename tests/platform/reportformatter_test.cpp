// Masks show numbers and texts the Czech way, exactly.
#include <platform/reportformatter.h>

#include <gtest/gtest.h>

using platform::ReportFormatter;
using platform::ReportValue;

// A value, the mask it is shown through and the exact text expected, leading blanks included.
struct MaskCase
{
    const char *name;
    // Numbers are given as an integer and its count of decimals: number(2345, 3) is 2,345.
    ReportValue value;
    const char16_t *mask;
    const char16_t *expected;
};

class ReportMask : public ::testing::TestWithParam<MaskCase>
{};

// Both sides are turned into UTF-8 strings, so a mismatch is printed as readable text.
TEST_P(ReportMask, FormatsAsCzechText)
{
    const MaskCase &c = GetParam();
    EXPECT_EQ(ReportFormatter::format(c.value, QString::fromUtf16(c.mask)).toStdString(),
              QString::fromUtf16(c.expected).toStdString());
}

// In the mask a comma groups thousands and a point marks decimals; the output swaps them. The
// numeric results are as wide as their masks: 1234,5 through 999,999.99 gives ten characters, two
// of them leading blanks. A number that does not fit turns into stars, five for 9,999, and a minus
// sign needs a position of its own, so -999 does not fit into 999. Rounding goes away from zero on
// both sides: 2,345 gives 2,35 and -2,345 gives -2,35.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ReportMask,
    ::testing::Values(
        MaskCase{"thousands_point_decimal_comma",
                 ReportValue::number(12345, 1),
                 u"999,999.99",
                 u"  1.234,50"},
        MaskCase{"separator_left_of_digits_blank", ReportValue::number(7), u"999,999", u"      7"},
        MaskCase{"rounds_half_away_from_zero", ReportValue::number(2345, 3), u"99.99", u" 2,35"},
        MaskCase{
            "negative_rounds_away_and_signs", ReportValue::number(-2345, 3), u"99.99", u"-2,35"},
        MaskCase{"zero_keeps_units_digit", ReportValue::number(0), u"999.99", u"  0,00"},
        MaskCase{"too_wide_shows_stars", ReportValue::number(123456), u"9,999", u"*****"},
        MaskCase{"minus_needs_a_position", ReportValue::number(-999), u"999", u"***"},
        MaskCase{"blank_groups", ReportValue::number(1234567), u"9 999 999", u"1 234 567"},
        MaskCase{"literal_suffix", ReportValue::number(15, 0), u"9,999.99 Kč", u"   15,00 Kč"},
        MaskCase{"quantity_three_places", ReportValue::number(12, 0), u"99,999.999", u"    12,000"},
        MaskCase{"text_upper", ReportValue::text(u"žluť"_qs), u"!!!!", u"ŽLUŤ"},
        MaskCase{
            "text_positions_and_literals", ReportValue::text(u"12345"_qs), u"999-99", u"123-45"},
        MaskCase{
            "date_ignores_mask", ReportValue::date(QDate(2026, 3, 7)), u"99.99", u"07.03.2026"},
        MaskCase{"no_mask_plain", ReportValue::number(-5, 2), u"", u"-0,05"}),
    [](const auto &info) { return std::string(info.param.name); });

// Without a mask there is no fixed width, so no leading blanks appear. The second argument sets
// the decimals: 5 with none of its own is filled up to 5,00.
TEST(ReportFormatter, CzechNumberGroupsThousands)
{
    EXPECT_EQ(ReportFormatter::czechNumber(ReportValue::number(-12345678, 2), 2),
              u"-123.456,78"_qs);
    EXPECT_EQ(ReportFormatter::czechNumber(ReportValue::number(5, 0), 2, false), u"5,00"_qs);
}
