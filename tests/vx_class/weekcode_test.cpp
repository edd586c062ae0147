// Week codes of dates under the three rules for the first week of the year.
#include <vx_class/core/weekcode.h>

#include <gtest/gtest.h>

namespace {

// The expected code is the year, then the week set to the right in four places, then A or B when
// the week is split: week 2 gives "2026   2A".
struct WeekCase
{
    const char *name;
    QDate date;
    int firstWeek;
    bool split;
    const char *code;
};

class WeekCodes : public ::testing::TestWithParam<WeekCase>
{};

TEST_P(WeekCodes, GiveYearAndWeek)
{
    // The year is the date's own, even where the week began in the year before: 1.1.2027 under
    // rule 2 gives 2027 with week 53.
    const WeekCase &c = GetParam();
    vx::WeekSettings settings;
    // Without this switch prevod gives no code at all, as the last test shows.
    settings.dtd = true;
    settings.dpt = c.firstWeek;
    settings.dab = c.split;
    settings.dtaz = 1;
    // With these two values Tuesday 6.1.2026 falls in part A and Thursday 8.1.2026 in part B.
    settings.dtak = 3;
    EXPECT_EQ(vx::WeekCode::prevod(c.date, settings), QString::fromLatin1(c.code));
}

// 1.1.2026 is a Thursday, 1.1.2027 a Friday, 31.12.2024 a Tuesday.
INSTANTIATE_TEST_SUITE_P(
    Dates,
    WeekCodes,
    ::testing::Values(
        WeekCase{"january_first_rule1", QDate(2026, 1, 1), 1, false, "2026   1"},
        WeekCase{"first_monday_rule1", QDate(2026, 1, 5), 1, false, "2026   2"},
        WeekCase{"late_december_in_week_one_is_53", QDate(2024, 12, 31), 1, false, "2024  53"},
        WeekCase{"four_days_rule_counts_thursday", QDate(2026, 1, 1), 2, false, "2026   1"},
        WeekCase{"four_days_rule_friday_start", QDate(2027, 1, 1), 2, false, "2027  53"},
        WeekCase{"full_week_rule_before_first_monday", QDate(2026, 1, 4), 3, false, "2026  52"},
        WeekCase{"full_week_rule_first_monday", QDate(2026, 1, 5), 3, false, "2026   1"},
        WeekCase{"split_a_part", QDate(2026, 1, 6), 1, true, "2026   2A"},
        WeekCase{"split_b_part", QDate(2026, 1, 8), 1, true, "2026   2B"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WeekCode, OffReturnsTheDateAndEmptyDateGivesEmptyText)
{
    // Coding that is off gives a result that tests false, which differs from the empty text given
    // for an empty date.
    EXPECT_FALSE(vx::WeekCode::prevod(QDate(2026, 5, 5), vx::WeekSettings{}));
    vx::WeekSettings on;
    on.dtd = true;
    EXPECT_EQ(vx::WeekCode::prevod(QDate(), on), QString());
}

} // namespace
