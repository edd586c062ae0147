// Date and DateTime: Czech and stored forms, the empty value, order.
#include <platform/date.h>

#include <gtest/gtest.h>

#include <ctime>
#include <string>

using platform::Date;
using platform::DateTime;

struct DateParseCase
{
    const char *name;
    const char *text;
    // Empty and Refused are different answers: Empty means parse() returned a date that holds
    // nothing, Refused means it returned no value at all.
    enum { Valid, Empty, Refused } outcome;
    // Read only for Valid cases; the zero defaults let the other rows leave them out.
    int year = 0, month = 0, day = 0;
};

class DateParse : public ::testing::TestWithParam<DateParseCase>
{};

// The switch keeps the three outcomes apart, since treating a refusal as an empty date would let a
// typing error pass for a field left blank.
TEST_P(DateParse, ReadsCzechDates)
{
    const DateParseCase &c = GetParam();
    const auto date = Date::parse(QString::fromUtf8(c.text));
    switch (c.outcome) {
    case DateParseCase::Refused:
        EXPECT_FALSE(date.has_value()) << c.text;
        break;
    case DateParseCase::Empty:
        ASSERT_TRUE(date.has_value()) << c.text;
        EXPECT_TRUE(date->isEmpty());
        break;
    case DateParseCase::Valid:
        ASSERT_TRUE(date.has_value()) << c.text;
        // fromYmd() gives an empty date for an impossible day, so the numbers in a Valid case must
        // form a real date.
        EXPECT_EQ(*date, Date::fromYmd(c.year, c.month, c.day));
        break;
    }
}

// Blanks are accepted where a mask leaves them, as in " 5. 3.2026", and a mask with nothing typed
// is empty, but a mask filled only in part is refused. 2028 is a leap year and 2027 is not, so 29
// February passes only in the first. A two-digit year is refused and not completed to a century.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    DateParse,
    ::testing::Values(DateParseCase{"full", "05.03.2026", DateParseCase::Valid, 2026, 3, 5},
                      DateParseCase{"short", "5.3.2026", DateParseCase::Valid, 2026, 3, 5},
                      DateParseCase{
                          "half_typed_mask", " 5. 3.2026", DateParseCase::Valid, 2026, 3, 5},
                      DateParseCase{"leap_day", "29.02.2028", DateParseCase::Valid, 2028, 2, 29},
                      DateParseCase{"blank_mask", "  .  .    ", DateParseCase::Empty},
                      DateParseCase{"nothing", "", DateParseCase::Empty},
                      DateParseCase{"no_such_day", "31.02.2026", DateParseCase::Refused},
                      DateParseCase{"no_leap_day", "29.02.2027", DateParseCase::Refused},
                      DateParseCase{"month_13", "01.13.2026", DateParseCase::Refused},
                      DateParseCase{"day_zero", "00.01.2026", DateParseCase::Refused},
                      DateParseCase{"two_digit_year", "01.01.26", DateParseCase::Refused},
                      DateParseCase{"partly_typed", "01.  .    ", DateParseCase::Refused},
                      DateParseCase{"letters", "01.ab.2026", DateParseCase::Refused},
                      DateParseCase{"iso_form", "2026-03-05", DateParseCase::Refused},
                      DateParseCase{"extra_part", "01.01.2026.1", DateParseCase::Refused}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Date, TextAndStoredFormsRoundTrip)
{
    const Date date = Date::fromYmd(2026, 3, 5);
    EXPECT_EQ(date.toText(), u"05.03.2026");
    EXPECT_EQ(date.toIso(), u"2026-03-05");
    EXPECT_EQ(Date::parse(date.toText()), date);
    EXPECT_EQ(Date::fromIso(date.toIso()), date);
    // The year is padded to four digits; the strict stored form needs a fixed width.
    EXPECT_EQ(Date::fromYmd(999, 1, 2).toIso(), u"0999-01-02");
}

// The empty date has two written forms, the blank mask for display and an empty string for
// storage, and both must read back as empty.
TEST(Date, EmptyDateShowsTheBlankMaskAndStoresNothing)
{
    const Date empty;
    EXPECT_EQ(empty.toText(), u"  .  .    ");
    EXPECT_EQ(empty.toIso(), u"");
    EXPECT_EQ(Date::fromIso(u""), empty);
    EXPECT_EQ(Date::parse(empty.toText()), empty);
    // Adding days to an empty date leaves it empty and does not count from some hidden base day.
    EXPECT_TRUE(empty.addDays(3).isEmpty());
    EXPECT_TRUE(Date::fromYmd(2026, 2, 31).isEmpty());
}

TEST(Date, StoredFormIsStrict)
{
    // In turn: an impossible day, a month of one digit, missing dashes, a trailing blank and plain
    // text. Unlike parse(), the stored form forgives no variation in width.
    for (const char16_t *bad : {u"2026-02-31", u"2026-3-05", u"20260305", u"2026-03-05 ", u"x"})
        EXPECT_FALSE(Date::fromIso(bad).has_value()) << QString::fromUtf16(bad).toStdString();
}

TEST(Date, EmptySortsFirst)
{
    const Date empty;
    const Date early = Date::fromYmd(1900, 1, 1);
    const Date late = Date::fromYmd(2026, 12, 31);
    EXPECT_LT(empty, early);
    EXPECT_LT(early, late);
    EXPECT_GT(late, empty);
    // Two empty dates must compare equal, not merely neither smaller, or sorting and equality
    // would disagree.
    EXPECT_EQ(empty <=> Date(), std::strong_ordering::equal);
}

// The source value has 750 milliseconds that neither text form carries. Reading the text back
// still equals the value, so comparison works to the whole second.
TEST(DateTime, TextAndStoredFormsRoundTrip)
{
    const DateTime value(QDateTime(QDate(2026, 12, 24), QTime(18, 5, 9, 750)));
    EXPECT_EQ(value.toText(), u"24.12.2026 18:05:09"); // milliseconds dropped
    EXPECT_EQ(value.toIso(), u"2026-12-24T18:05:09");
    EXPECT_EQ(DateTime::fromIso(value.toIso()), value);
    EXPECT_EQ(DateTime::parse(value.toText()), value);
    EXPECT_EQ(value.date(), Date::fromYmd(2026, 12, 24));
}

TEST(DateTime, ParsesCzechFormWithOptionalSeconds)
{
    // The hour may have one digit and missing seconds count as zero, whereas "1:2" in the list
    // below is refused for its one-digit minute.
    EXPECT_EQ(DateTime::parse(u"1.2.2026 7:30"),
              DateTime(QDateTime(QDate(2026, 2, 1), QTime(7, 30))));
    EXPECT_TRUE(DateTime::parse(u"  .  .       :  :  ")->isEmpty());
    EXPECT_TRUE(DateTime::parse(u"")->isEmpty());
    // The last entry has a time but a blank date. It is refused, because only a wholly blank mask
    // counts as empty.
    for (const char16_t *bad : {u"31.02.2026 10:00",
                                u"01.02.2026 24:00",
                                u"01.02.2026 10:60",
                                u"01.02.2026",
                                u"01.02.2026 1:2",
                                u"  .  .     10:00"}) {
        EXPECT_FALSE(DateTime::parse(bad).has_value()) << QString::fromUtf16(bad).toStdString();
    }
}

TEST(DateTime, EmptyValueStoresNothingAndSortsFirst)
{
    const DateTime empty;
    EXPECT_EQ(empty.toIso(), u"");
    // Unlike Date, which shows its blank mask, an empty DateTime is displayed as an empty string.
    EXPECT_EQ(empty.toText(), u"");
    EXPECT_TRUE(empty.date().isEmpty());
    EXPECT_EQ(DateTime::fromIso(u""), empty);
    // The stored form requires the letter T between date and time; a blank there is refused just
    // like an hour of 25.
    EXPECT_FALSE(DateTime::fromIso(u"2026-12-24 18:05:09").has_value());
    EXPECT_FALSE(DateTime::fromIso(u"2026-12-24T25:05:09").has_value());
    EXPECT_LT(empty, DateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0))));
    EXPECT_LT(DateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 1))),
              DateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 2))));
}

namespace {

/// Runs a test in a time zone with summer time, restoring the previous zone afterwards.
class SummerTimeZone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = qgetenv("TZ");
        // Kept separately because qgetenv() returns an empty array both for a variable that is
        // unset and for one that is set but empty.
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Prague");
        // Makes the C library read TZ again; changing the variable alone need not affect a zone it
        // has already loaded.
        tzset();
        // Prague clocks jump from 02:00 to 03:00 on this day, so 02:30 does not exist. If Qt calls
        // it valid, the zone is taken as not loaded and the test is skipped; TearDown() still runs
        // after a skip.
        if (QDateTime(QDate(2026, 3, 29), QTime(2, 30)).isValid())
            GTEST_SKIP() << "the zone database has no Europe/Prague";
    }
    // The environment belongs to the whole process, so tests that run later would otherwise
    // inherit the Prague zone. A variable that was unset is removed again, since an empty TZ does
    // not mean the same as none.
    void TearDown() override
    {
        if (m_hadZone)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_saved;
    bool m_hadZone = false;
};

} // namespace

// A time in the skipped hour must not turn into an empty value, which would lose it on the next
// save. It moves forward by the missing hour, from 02:30 to 03:30, whether it was read from
// storage or typed in.
TEST_F(SummerTimeZone, SkippedHourIsNotReadAsEmpty)
{
    const auto stored = DateTime::fromIso(u"2026-03-29T02:30:00");
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->isEmpty());
    EXPECT_EQ(stored->toIso(), u"2026-03-29T03:30:00");
    const auto typed = DateTime::parse(u"29.03.2026 02:30");
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(*typed, *stored);
    // The repeated hour in autumn keeps its wall-clock reading.
    EXPECT_EQ(DateTime::fromIso(u"2026-10-25T02:30:00")->toIso(), u"2026-10-25T02:30:00");
}
