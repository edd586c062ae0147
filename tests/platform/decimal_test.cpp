// Decimal: parsing with rounding, rescaling, arithmetic and order across scales.
#include <platform/currency.h>
#include <platform/decimal.h>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

using platform::Currency;
using platform::Decimal;

namespace {

// The value is units divided by ten to the scale: dec(150, 2) is 1.50.
Decimal dec(std::int64_t units, int scale)
{
    return Decimal::fromUnits(units, scale);
}

} // namespace

struct DecimalParseCase
{
    const char *name;
    const char *text;
    int scale;
    // Empty when the text must be refused.
    std::optional<std::int64_t> units;
};

class DecimalParse : public ::testing::TestWithParam<DecimalParseCase>
{};

TEST_P(DecimalParse, RoundsExtraPlacesHalfAwayFromZero)
{
    const DecimalParseCase &c = GetParam();
    const auto value = Decimal::parse(QString::fromUtf8(c.text), c.scale);
    // Stops the test when only one side has a value, so both can be read below.
    ASSERT_EQ(value.has_value(), c.units.has_value()) << c.text;
    if (value) {
        EXPECT_EQ(value->units(), *c.units);
        EXPECT_EQ(value->scale(), c.scale);
    }
}

// The point groups thousands and the comma starts the decimals. Rounding looks at the whole tail
// at once: 1,2349999 gives 1.23, where rounding digit by digit would climb through 1.235 to 1.24.
// In the last case the integer part just fits 64 bits and the half pushes it over, so parse
// returns nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    DecimalParse,
    ::testing::Values(DecimalParseCase{"exact", "1.234,56", 2, 123'456},
                      DecimalParseCase{"padded", "1,5", 3, 1'500},
                      DecimalParseCase{"tie", "1,235", 2, 124},
                      DecimalParseCase{"tie_negative", "-1,235", 2, -124},
                      DecimalParseCase{"below_tie_long_tail", "1,2349999", 2, 123},
                      DecimalParseCase{"carry", "9,999", 2, 1'000},
                      DecimalParseCase{"whole_scale", "2,5", 0, 3},
                      DecimalParseCase{"garbage", "1,2x", 2, std::nullopt},
                      DecimalParseCase{
                          "overflow_by_rounding", "9223372036854775807,5", 0, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Decimal, ComparesValuesWhateverTheScales)
{
    EXPECT_EQ(dec(150, 2), dec(15, 1));
    EXPECT_LT(dec(15, 1), dec(151, 2));
    // Below zero the order turns: -1.5 is greater than -1.51, although its units, -15, are also
    // the greater number here.
    EXPECT_GT(dec(-15, 1), dec(-151, 2));
    // Scaling up to compare must not overflow 64 bits.
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // Bringing the left side to scale 9 would multiply the largest 64-bit number by a thousand
    // million.
    EXPECT_GT(dec(max, 0), dec(max, 9));
    EXPECT_LT(dec(-max, 0), dec(-max, 9));
}

TEST(Decimal, MultipliesExactlyAndRoundsOnceToTheLargerScale)
{
    // 7.143 * 1.5 is exactly 10.7145, a tie at three places, which goes away from zero to 10.715.
    const Decimal product = dec(7'143, 3) * dec(15, 1);
    EXPECT_EQ(product.scale(), 3);
    EXPECT_EQ(product.units(), 10'715);
    EXPECT_EQ((dec(-7'143, 3) * dec(15, 1)).units(), -10'715);
    EXPECT_EQ((dec(1, 2) * dec(5, 1)).units(), 1); // 0.005 -> 0.01
}

TEST(Decimal, AddsAtTheLargerScale)
{
    const Decimal sum = dec(15, 1) + dec(-275, 2);
    EXPECT_EQ(sum, dec(-125, 2));
    EXPECT_EQ(sum.scale(), 2);
    // 1 - 0.001 is 0.999, kept at scale 3.
    EXPECT_EQ((dec(1, 0) - dec(1, 3)).units(), 999);
}

TEST(Decimal, RescalesAndConvertsWithRounding)
{
    EXPECT_EQ(dec(12'345, 3).rescaled(2).units(), 1'235);
    EXPECT_EQ(dec(-12'345, 3).rescaled(2).units(), -1'235);
    EXPECT_EQ(dec(12, 1).rescaled(4).units(), 12'000);
    EXPECT_EQ(dec(-25, 1).toWhole(), -3);
    EXPECT_EQ(dec(24, 1).toWhole(), 2);
    // 1.23456785 is cut to the four places of Currency and rounds to 1.2346.
    EXPECT_EQ(dec(123'456'785, 8).toCurrency(), Currency::fromUnits(12'346));
    EXPECT_EQ(Decimal::fromCurrency(Currency::fromUnits(-5)), dec(-5, 4));
    // Rescaling throws on overflow, where parse returns an empty value.
    EXPECT_THROW(dec(std::numeric_limits<std::int64_t>::max(), 0).rescaled(1), std::overflow_error);
}

TEST(Decimal, FormatsCzechTextAndParsesItBack)
{
    const Decimal value = dec(-123'456'789, 3);
    EXPECT_EQ(value.toText(), u"-123456,789");
    EXPECT_EQ(value.toText(2, true), u"-123.456,79");
    EXPECT_EQ(value.toText(5), u"-123456,78900");
    // The places argument -1 keeps the value's own three decimals; with fewer, the text could not
    // read back equal.
    EXPECT_EQ(Decimal::parse(value.toText(-1, true), 3), value);
    EXPECT_EQ(dec(7, 0).toText(), u"7");
}
