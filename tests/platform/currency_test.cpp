// Currency: rounding half away from zero, exact products and quotients, Czech text.
#include <platform/currency.h>
#include <platform/decimal.h>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

using platform::Currency;
using platform::Decimal;

namespace {

// A Currency counts 1/10000 in a signed 64-bit integer, so the largest amount is
// 922.337.203.685.477,5807.
constexpr std::int64_t MaxUnits = std::numeric_limits<std::int64_t>::max();
// Its size is one unit more than that of the maximum, so it has no positive counterpart.
constexpr std::int64_t MinUnits = std::numeric_limits<std::int64_t>::min();

// Names each case after its name field. GoogleTest needs these names unique within a suite and
// made of letters, digits and underscores.
template<typename T>
std::string caseName(const ::testing::TestParamInfo<T> &info)
{
    return info.param.name;
}

// Reads an amount written the Czech way. Unreadable text is recorded as a failure and zero is
// returned, because an ASSERT cannot be used in a function that returns a value.
Currency money(const char *czech)
{
    const auto value = Currency::parse(QString::fromUtf8(czech));
    EXPECT_TRUE(value.has_value()) << czech;
    return value.value_or(Currency());
}

} // namespace

struct RoundCase
{
    const char *name;
    std::int64_t units;
    int decimals;
    std::int64_t expected;
};

class CurrencyRounding : public ::testing::TestWithParam<RoundCase>
{};

// Units go in and units come out, so neither parsing nor formatting can hide a rounding error.
TEST_P(CurrencyRounding, RoundsHalfAwayFromZero)
{
    const RoundCase &c = GetParam();
    EXPECT_EQ(Currency::fromUnits(c.units).roundedTo(c.decimals).units(), c.expected);
}

// At three places the step is 10 units: 12345 is 1234.5 steps, a tie, and goes to 1235 steps,
// 12350. Negative values mirror this, so -12345 gives -12350. At no places 14999 stays below the
// tie of 15000 and falls to 10000, and -4999 becomes plain zero.
INSTANTIATE_TEST_SUITE_P(Cases,
                         CurrencyRounding,
                         ::testing::Values(RoundCase{"half_up", 12'345, 3, 12'350},
                                           RoundCase{"half_negative", -12'345, 3, -12'350},
                                           RoundCase{"below_half", 12'344, 3, 12'340},
                                           RoundCase{"below_half_negative", -12'344, 3, -12'340},
                                           RoundCase{"two_places_tie", 10'050, 2, 10'100},
                                           RoundCase{"to_whole", 25'000, 0, 30'000},
                                           RoundCase{"to_whole_negative", -15'000, 0, -20'000},
                                           RoundCase{"just_below_tie", 14'999, 0, 10'000},
                                           RoundCase{"four_places_unchanged", -1, 4, -1},
                                           RoundCase{"small_negative_to_zero", -4'999, 0, 0}),
                         caseName<RoundCase>);

struct ProductCase
{
    const char *name;
    const char *value;
    // The factor is factorUnits divided by ten to the power of factorScale: 15 with scale 1 is
    // 1.5, and 121 with scale 2 is 1.21.
    std::int64_t factorUnits;
    int factorScale;
    int decimals;
    const char *expected;
};

class CurrencyProduct : public ::testing::TestWithParam<ProductCase>
{};

// Binary floating point stores 7.143 * 1.5 just below 10.7145 and rounds it down; the
// exact product must round the tie away from zero.
TEST_P(CurrencyProduct, IsExactBeforeTheOneRounding)
{
    const ProductCase &c = GetParam();
    const Decimal factor = Decimal::fromUnits(c.factorUnits, c.factorScale);
    EXPECT_EQ(money(c.value).multipliedBy(factor, c.decimals), money(c.expected));
    // A factor with four places has the same units as a Currency, so the overload taking a
    // Currency must give the same product.
    if (c.factorScale == 4) {
        EXPECT_EQ(money(c.value).multipliedBy(Currency::fromUnits(c.factorUnits), c.decimals),
                  money(c.expected));
    }
}

// For example 12,5 * 1,999 = 24,9875 gives 24,99 at two places, and 0,0001 * 0,5 is half a unit
// and goes up to a whole one, while a factor of 0,4999 leaves zero. In the large case 9 * 10^15
// units times 10000 exceeds 64 bits before it is scaled back.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CurrencyProduct,
    ::testing::Values(ProductCase{"tie_to_three_places", "7,143", 15, 1, 3, "10,715"},
                      ProductCase{"tie_negative", "-7,143", 15, 1, 3, "-10,715"},
                      ProductCase{"negative_factor", "7,143", -15'000, 4, 3, "-10,715"},
                      ProductCase{"tie_to_two_places", "1,005", 1, 0, 2, "1,01"},
                      ProductCase{"quantity_times_price", "12,5", 19'990, 4, 2, "24,99"},
                      ProductCase{"rate_of_vat", "99,99", 121, 2, 2, "120,99"},
                      ProductCase{"fine_factor", "0,0001", 5, 1, 4, "0,0001"},
                      ProductCase{"fine_factor_negative", "-0,0001", 5, 1, 4, "-0,0001"},
                      ProductCase{"below_tie", "0,0001", 4'999, 4, 4, "0"},
                      ProductCase{
                          "large_value", "900.000.000.000", 10'000, 4, 4, "900.000.000.000"}),
    caseName<ProductCase>);

struct QuotientCase
{
    const char *name;
    const char *value;
    const char *quantity;
    const char *unitPrice; // nullptr: none
};

class CurrencyUnitPrice : public ::testing::TestWithParam<QuotientCase>
{};

// A unit price is value divided by quantity, or no value at all when there is none to give. An
// empty result is not equal to any amount, so it also fails the cases that expect a price.
TEST_P(CurrencyUnitPrice, RoundsToThreePlaces)
{
    const QuotientCase &c = GetParam();
    const auto price = Currency::unitPrice(money(c.value), money(c.quantity));
    if (c.unitPrice == nullptr)
        EXPECT_FALSE(price.has_value());
    else
        EXPECT_EQ(price, money(c.unitPrice));
}

// 1 / 16 = 0,0625 is a tie at three places and becomes 0,063. The sign follows from both operands,
// and the size is rounded alike either way. A quantity of zero yields no price instead of an
// error.
INSTANTIATE_TEST_SUITE_P(Cases,
                         CurrencyUnitPrice,
                         ::testing::Values(QuotientCase{"thirds", "100", "3", "33,333"},
                                           QuotientCase{"two_thirds", "2", "3", "0,667"},
                                           QuotientCase{"negative_value", "-2", "3", "-0,667"},
                                           QuotientCase{"negative_quantity", "2", "-3", "-0,667"},
                                           QuotientCase{"tie", "1", "16", "0,063"},
                                           QuotientCase{"tie_negative", "-1", "16", "-0,063"},
                                           QuotientCase{
                                               "fractional_quantity", "10", "0,3", "33,333"},
                                           QuotientCase{"exact", "1", "8", "0,125"},
                                           QuotientCase{"zero_quantity", "5", "0", nullptr}),
                         caseName<QuotientCase>);

TEST(CurrencyDivision, KeepsTheRequestedPlacesAndRefusesZero)
{
    // Without a number of places the quotient keeps four, the full precision of the type.
    EXPECT_EQ(money("1").dividedBy(money("3")), money("0,3333"));
    // 0,666... to no places is 1.
    EXPECT_EQ(money("2").dividedBy(money("3"), 0), money("1"));
    EXPECT_EQ(money("-1").dividedBy(money("3"), 2), money("-0,33"));
    EXPECT_FALSE(money("1").dividedBy(Currency()).has_value());
}

struct ParseCase
{
    const char *name;
    const char *text;
    // No value means that the text has to be refused.
    std::optional<std::int64_t> units;
};

class CurrencyParse : public ::testing::TestWithParam<ParseCase>
{};

TEST_P(CurrencyParse, ReadsCzechTextOrRefuses)
{
    const ParseCase &c = GetParam();
    const auto value = Currency::parse(QString::fromUtf8(c.text));
    // Asserted, not just expected, because the comparison below reads both optionals.
    ASSERT_EQ(value.has_value(), c.units.has_value()) << c.text;
    if (value) {
        EXPECT_EQ(value->units(), *c.units);
    }
}

// Points or blanks may group whole digits, but not both in one number; each group after the first
// has three digits and the first at most three. So 12.5 is refused, not taken for 125 or 12,5.
// More than four decimals are refused too, not rounded. The limits are read exactly:
// -922337203685477,5808 is valid and one unit further is not.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CurrencyParse,
    ::testing::Values(
        ParseCase{"thousands_point", "1.234,50", 12'345'000},
        ParseCase{"plain", "1234,5", 12'345'000},
        ParseCase{"negative_fraction", "-0,5", -5'000},
        ParseCase{"blanks_around", " 12 ", 120'000},
        ParseCase{"four_places", "0,1234", 1'234},
        ParseCase{"blank_groups", "1 234 567,5", 12'345'675'000},
        ParseCase{"plus_sign", "+3", 30'000},
        ParseCase{"no_whole_digits", ",5", 5'000},
        ParseCase{"largest", "922.337.203.685.477,5807", MaxUnits},
        ParseCase{"smallest", "-922337203685477,5808", MinUnits},
        ParseCase{"empty", "", std::nullopt},
        ParseCase{"letters", "12a", std::nullopt},
        ParseCase{"sign_only", "-", std::nullopt},
        ParseCase{"five_places", "1,23456", std::nullopt},
        ParseCase{"decimal_point_typed", "12.5", std::nullopt},
        ParseCase{"short_group", "1.23", std::nullopt},
        ParseCase{"long_group", "1.2345", std::nullopt},
        ParseCase{"long_first_group", "1234.567", std::nullopt},
        ParseCase{"mixed_separators", "1 234.567", std::nullopt},
        ParseCase{"two_commas", "1,2,3", std::nullopt},
        ParseCase{"double_sign", "--1", std::nullopt},
        ParseCase{"sign_after", "1-", std::nullopt},
        ParseCase{"overflow", "922337203685478", std::nullopt},
        ParseCase{"overflow_negative", "-922337203685477,5809", std::nullopt},
        ParseCase{"very_long", "99999999999999999999999999999999999999999999", std::nullopt},
        // 2^128 + 5 units: wraps to 5 in a 128-bit accumulator.
        ParseCase{"wraps_128_bits", "34028236692093846346337460743176821,1461", std::nullopt}),
    caseName<ParseCase>);

struct TextCase
{
    const char *name;
    std::int64_t units;
    int decimals;
    bool thousands;
    const char *text;
};

class CurrencyText : public ::testing::TestWithParam<TextCase>
{};

// Formatting rounds first, so parsing the text gives back the rounded value, not the original:
// 12350 units at two places read 1,24, which is 12400 units.
TEST_P(CurrencyText, FormatsAndParsesBack)
{
    const TextCase &c = GetParam();
    const Currency value = Currency::fromUnits(c.units);
    const QString text = value.toText(c.decimals, c.thousands);
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    EXPECT_EQ(Currency::parse(text), value.roundedTo(c.decimals));
}

// -40 units round to zero and must lose their sign, so no -0,00 appears. At no places the comma
// goes as well: 2,5 reads 3. The smallest value has to be printed although its size does not fit a
// positive 64-bit number.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CurrencyText,
    ::testing::Values(TextCase{"thousands", 12'345'000, 2, true, "1.234,50"},
                      TextCase{"negative_thousands", -12'345'000, 2, true, "-1.234,50"},
                      TextCase{"without_thousands", 12'345'000, 2, false, "1234,50"},
                      TextCase{"millions", 1'234'567'890'123, 2, true, "123.456.789,01"},
                      TextCase{"three_digits_no_point", 9'990'000, 2, true, "999,00"},
                      TextCase{"zero", 0, 2, true, "0,00"},
                      TextCase{"rounded_tie", 12'350, 2, true, "1,24"},
                      TextCase{"rounded_tie_negative", -12'350, 2, true, "-1,24"},
                      TextCase{"negative_to_zero", -40, 2, true, "0,00"},
                      TextCase{"four_places", 1'234, 4, true, "0,1234"},
                      TextCase{"whole", 25'000, 0, true, "3"},
                      TextCase{"largest", MaxUnits, 4, true, "922.337.203.685.477,5807"},
                      TextCase{"smallest", MinUnits, 4, false, "-922337203685477,5808"}),
    caseName<TextCase>);

TEST(CurrencyOverflow, ThrowsFromArithmeticAndRefusesInTryForms)
{
    const Currency max = Currency::fromUnits(MaxUnits);
    const Currency min = Currency::fromUnits(MinUnits);
    EXPECT_THROW(max + Currency::fromUnits(1), std::overflow_error);
    EXPECT_THROW(min - Currency::fromUnits(1), std::overflow_error);
    // The positive counterpart would be one unit above the maximum.
    EXPECT_THROW(-min, std::overflow_error);
    // One whole more than the range holds; the negative value below still fits once multiplied by
    // 10000.
    EXPECT_THROW(Currency::fromWhole(922'337'203'685'478), std::overflow_error);
    EXPECT_EQ(Currency::fromWhole(-922'337'203'685'477).units(), -9'223'372'036'854'770'000);
    // The decimals ,5807 round up to the next whole amount, which is beyond the range. The try
    // form reports the same case as an empty result.
    EXPECT_THROW(max.roundedTo(0), std::overflow_error);
    EXPECT_FALSE(max.tryRoundedTo(0).has_value());
    EXPECT_THROW(max.multipliedBy(money("2")), std::overflow_error);
    // The raw product is near 2^126, so the result has to be checked against 64 bits before it is
    // narrowed.
    EXPECT_FALSE(max.tryMultipliedBy(Decimal::fromUnits(MaxUnits, 0)).has_value());
    // Dividing by one unit multiplies the value by 10000.
    EXPECT_FALSE(max.tryDividedBy(money("0,0001")).has_value());
    // Intermediates beyond 64 bits are exact as long as the result fits.
    EXPECT_EQ(max.multipliedBy(Decimal::fromUnits(5, 1)).units(), 4'611'686'018'427'387'904);
    // Half of the odd maximum ends in ,5 of a unit and rounds away from zero, to ...904. Half of
    // the minimum, below, is exact and needs no rounding.
    EXPECT_EQ(max.dividedBy(money("2"))->units(), 4'611'686'018'427'387'904);
    EXPECT_EQ(min.multipliedBy(Decimal::fromUnits(5, 1)).units(), -4'611'686'018'427'387'904);
}
