// Input masks: typing into text masks, number masks shown and read back.
#include <platform/czechformat.h>
#include <platform/date.h>
#include <platform/inputmask.h>

#include <gtest/gtest.h>

#include <string>

using platform::InputMask;
using Kind = platform::InputMask::Kind;
using State = platform::InputMask::NumberState;

namespace {

// Google Test takes the returned text into the test's name, so names must be unique within a suite
// and hold only letters, digits and underscores.
template<typename T>
std::string caseName(const ::testing::TestParamInfo<T> &info)
{
    return info.param.name;
}

// The case tables keep plain char literals, so accented text has to pass through UTF-8 here.
QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

struct AcceptCase
{
    const char *name;
    const char *mask;
    const char *format;
    // Counts mask positions from zero, literals included: in 99.99.9999 position 2 is the first
    // point.
    int pos;
    char16_t typed;
    char16_t shown; // 0: refused
};

class InputMaskAccept : public ::testing::TestWithParam<AcceptCase>
{};

// Asks about a single character without any box text; the answer is the character to show, which
// can differ from the one typed when the position turns letters into capitals.
TEST_P(InputMaskAccept, TakesOrRefusesTheCharacter)
{
    const AcceptCase &c = GetParam();
    const InputMask mask(q(c.mask), Kind::Text, q(c.format));
    const auto shown = mask.accept(c.pos, QChar(c.typed));
    if (c.shown == 0)
        EXPECT_FALSE(shown.has_value());
    else
        EXPECT_EQ(shown, QChar(c.shown));
}

// Capitals can come from a ! in the mask, for that position, or from the format code !, for a mask
// of plain X positions. A text digit takes no minus sign. With an empty mask there is no length
// limit, so even position 40 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InputMaskAccept,
    ::testing::Values(AcceptCase{"digit", "99.99.9999", "", 0, u'5', u'5'},
                      AcceptCase{"letter_at_digit", "99.99.9999", "", 0, u'a', 0},
                      AcceptCase{"minus_at_text_digit", "9999", "", 0, u'-', 0},
                      AcceptCase{"at_literal", "99.99.9999", "", 2, u'5', 0},
                      AcceptCase{"past_end", "XXXX", "", 4, u'a', 0},
                      AcceptCase{"any_character", "XXXX", "", 1, u'%', u'%'},
                      AcceptCase{"upper_case_position", "!!!", "", 0, u'č', u'Č'},
                      AcceptCase{"upper_case_format", "XXXX", "!", 3, u'ž', u'Ž'},
                      AcceptCase{"digit_at_upper", "!!!", "", 2, u'7', u'7'},
                      AcceptCase{"control_character", "XXXX", "", 0, u'\t', 0},
                      AcceptCase{"no_mask", "", "", 40, u'q', u'q'}),
    caseName<AcceptCase>);

struct ApplyCase
{
    const char *name;
    const char *mask;
    const char *format;
    const char *keys;
    const char *shown;
    // What the program gets back: the shown text without its trailing blanks, and with format R
    // without the literals as well.
    const char *value;
};

class InputMaskApply : public ::testing::TestWithParam<ApplyCase>
{};

// Goes both ways: keys to shown text, shown text to value, and the value back to the same shown
// text. The last step matters for half-filled boxes, where display must put back the blanks that
// value removed.
TEST_P(InputMaskApply, ShowsTypedKeysAndYieldsTheValue)
{
    const ApplyCase &c = GetParam();
    const InputMask mask(q(c.mask), Kind::Text, q(c.format));
    const QString shown = mask.apply(q(c.keys));
    EXPECT_EQ(shown, q(c.shown));
    EXPECT_EQ(mask.value(shown), q(c.value));
    EXPECT_EQ(mask.display(mask.value(shown)), shown);
}

// Typing 05032026 with or without the points gives the same date, since a typed point that meets
// its literal is not added twice. Characters that fit nowhere are skipped, so a1b2 leaves 12. An
// untouched date still has a value, because its points are literals and only the blanks after the
// last one are cut.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InputMaskApply,
    ::testing::Values(
        ApplyCase{"date_digits", "99.99.9999", "", "05032026", "05.03.2026", "05.03.2026"},
        ApplyCase{"date_points_typed", "99.99.9999", "", "05.03.2026", "05.03.2026", "05.03.2026"},
        ApplyCase{"date_half_typed", "99.99.9999", "", "0503", "05.03.    ", "05.03."},
        ApplyCase{"date_nothing", "99.99.9999", "", "", "  .  .    ", "  .  ."},
        ApplyCase{"letters_dropped", "9999", "", "a1b2", "12  ", "12"},
        ApplyCase{"upper_case", "!!!", "", "czk", "CZK", "CZK"},
        ApplyCase{"too_long", "XXXX", "", "abcdef", "abcd", "abcd"},
        ApplyCase{"period", "9999/99", "", "202612", "2026/12", "2026/12"},
        ApplyCase{"raw_value", "999 99", "R", "11000", "110 00", "11000"},
        ApplyCase{"raw_value_half_typed", "999 99", "R", "110", "110   ", "110"}),
    caseName<ApplyCase>);

// type and erase change the text in place and return the next caret position. A refused character
// returns nothing and leaves the text as it was.
TEST(InputMask, TypingStepsOverLiteralsAndBackspaceBlanks)
{
    const InputMask mask = InputMask::date();
    QString text = mask.blank();
    EXPECT_EQ(mask.type(text, 0, u'1'), 1);
    EXPECT_EQ(mask.type(text, 1, u'2'), 3); // past the point
    EXPECT_EQ(text, u"12.  .    ");
    EXPECT_EQ(mask.type(text, 2, u'.'), 3); // the point typed where it stands
    EXPECT_FALSE(mask.type(text, 3, u'x').has_value());
    EXPECT_EQ(text, u"12.  .    ");
    EXPECT_EQ(mask.type(text, 10, u'1'), std::nullopt); // box full
    // The character before caret 3 is the literal point, so erase passes it, blanks the digit at
    // position 1 and puts the caret there.
    EXPECT_EQ(mask.erase(text, 3), 1);
    EXPECT_EQ(text, u"1 .  .    ");
    EXPECT_EQ(mask.erase(text, 0), 0);
}

TEST(InputMask, DateAndPeriodBoxesReadThroughTheCzechForms)
{
    const InputMask date = InputMask::date();
    EXPECT_EQ(date.blank(), platform::CzechFormat::EmptyDate);
    // A blank box is an empty date and not a parse failure, which is why the result can be read
    // directly.
    EXPECT_TRUE(platform::Date::parse(date.blank())->isEmpty());
    EXPECT_EQ(platform::Date::parse(date.apply(u"31122026")),
              platform::Date::fromYmd(2026, 12, 31));
    // 31 February fits the mask, which checks characters only; the calendar is checked by
    // Date::parse.
    EXPECT_FALSE(platform::Date::parse(date.apply(u"31022026")).has_value());

    const InputMask period = InputMask::period();
    EXPECT_EQ(period.blank(), platform::CzechFormat::EmptyPeriod);
    EXPECT_EQ(platform::CzechFormat::parsePeriod(period.apply(u"202612")), 202612);
    EXPECT_EQ(period.display(platform::CzechFormat::period(202701)), u"2027/01");
}

TEST(InputMask, FormatCodesSetTheirOptions)
{
    // The codes combine in one string, and k works in lower case.
    const InputMask mask(u"XXX"_qs, Kind::Text, u"kR");
    EXPECT_TRUE(mask.selectsOnEntry());
    EXPECT_FALSE(mask.literalsInValue());
    EXPECT_FALSE(InputMask(u"XXX"_qs).selectsOnEntry());
    EXPECT_TRUE(InputMask(u"999"_qs, Kind::Number, u"Z").blankWhenZero());
}

struct NumberCase
{
    const char *name;
    const char *mask;
    // Together with the scale this gives the number: 12'345'000 at scale 4 is 1 234.50. The places
    // shown come from the mask, not from the scale.
    std::int64_t units;
    int scale;
    const char *shown;
};

class InputMaskNumber : public ::testing::TestWithParam<NumberCase>
{};

TEST_P(InputMaskNumber, FillsDigitsFromTheRight)
{
    const NumberCase &c = GetParam();
    const InputMask mask(q(c.mask), Kind::Number);
    const QString shown = mask.formatNumber(c.units, c.scale);
    EXPECT_EQ(shown, q(c.shown));
    // The width holds for the overflow stars too, so a column of numbers stays aligned.
    EXPECT_EQ(shown.size(), mask.length());
}

// The mask's point is shown as a comma, and group spaces left of the number become blank. A minus
// sign uses up a digit position: -12 345,60 fills its mask, while -10 has no room in 99 and shows
// stars. Places the mask lacks are rounded away from zero on a tie, so 2.5 in a whole mask shows
// 3.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InputMaskNumber,
    ::testing::Values(NumberCase{"price", "9 999 999 999.99", 12'345'000, 4, "        1 234,50"},
                      NumberCase{"negative", "999 999.99", -5, 0, "     -5,00"},
                      NumberCase{"negative_grouped", "999 999.99", -123'456, 1, "-12 345,60"},
                      NumberCase{"full_width", "999 999.99", 99'999'999, 2, "999 999,99"},
                      NumberCase{"too_wide", "99", 100, 0, "**"},
                      NumberCase{"sign_without_room", "99", -10, 0, "**"},
                      NumberCase{"tie_rounded_away", "999.99", 1'005, 3, "  1,01"},
                      NumberCase{"tie_negative", "999.99", -1'005, 3, " -1,01"},
                      NumberCase{"whole_mask_rounds", "99999", 25, 1, "    3"},
                      NumberCase{"zero", "999.99", 0, 2, "  0,00"},
                      NumberCase{"fraction_only", "999.999", 5, 2, "  0,050"},
                      NumberCase{"period_number", "9999/99", 202'612, 0, "2026/12"}),
    caseName<NumberCase>);

struct NumberTextCase
{
    const char *name;
    const char *mask;
    const char *text;
    int scale;
    // Empty where the text gives no number. It is judged apart from the state: a blank box reads
    // as 0 and yet is only Intermediate.
    std::optional<std::int64_t> units;
    State state;
};

class InputMaskNumberText : public ::testing::TestWithParam<NumberTextCase>
{};

TEST_P(InputMaskNumberText, ReadsWhatFitsTheMask)
{
    const NumberTextCase &c = GetParam();
    const InputMask mask(q(c.mask), Kind::Number);
    EXPECT_EQ(mask.parseNumber(q(c.text), c.scale), c.units);
    EXPECT_EQ(mask.validateNumber(q(c.text)), c.state);
}

// The mask limits the places that may be typed, and the scale only sets the units returned: 1,235
// passes a mask with three places and is rounded to 124 at scale 2, while 1,234 fails a mask with
// two places even at scale 3. Leading zeros do not count against the width, so 0007 fits 999.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InputMaskNumberText,
    ::testing::Values(
        NumberTextCase{"shown_form", "999 999.99", "  1 234,50", 2, 123'450, State::Acceptable},
        NumberTextCase{
            "decimal_point_typed", "999 999.99", "1234.5", 2, 123'450, State::Acceptable},
        NumberTextCase{"negative", "999 999.99", "   -5,00", 4, -50'000, State::Acceptable},
        NumberTextCase{"leading_zeros", "999", "0007", 0, 7, State::Acceptable},
        NumberTextCase{"blank", "999 999.99", "   ", 2, 0, State::Intermediate},
        NumberTextCase{"comma_last", "999.99", "1,", 2, 100, State::Intermediate},
        NumberTextCase{"sign_only", "999.99", "-", 2, std::nullopt, State::Intermediate},
        NumberTextCase{"rounded_to_scale", "999.999", "1,235", 2, 124, State::Acceptable},
        NumberTextCase{"too_many_digits", "999 999.99", "1234567", 2, std::nullopt, State::Invalid},
        NumberTextCase{"too_many_places", "999 999.99", "1,234", 3, std::nullopt, State::Invalid},
        NumberTextCase{"no_places_allowed", "99999", "1,5", 1, std::nullopt, State::Invalid},
        NumberTextCase{"sign_without_room", "999", "-999", 0, std::nullopt, State::Invalid},
        NumberTextCase{"two_signs", "999", "--1", 0, std::nullopt, State::Invalid},
        NumberTextCase{"letters", "999", "1a", 0, std::nullopt, State::Invalid},
        NumberTextCase{"period_literal", "9999/99", "2026/12", 0, 202'612, State::Acceptable}),
    caseName<NumberTextCase>);

TEST(InputMask, NumbersShownReadBackUnchanged)
{
    // The values reach the edges of the mask: 1 234 567.891 fills the seven whole digits, and for
    // -999 999.999 the sign takes the seventh place.
    const InputMask mask(u"9 999 999.999"_qs, Kind::Number);
    for (const std::int64_t units :
         {0LL, 1LL, -1LL, 999'999'999LL, 1'234'567'891LL, -999'999'999LL})
        EXPECT_EQ(mask.parseNumber(mask.formatNumber(units, 3), 3), units) << units;
    EXPECT_EQ(InputMask(u"999.99"_qs, Kind::Number, u"Z").formatNumber(0, 4), u"      ");
}
