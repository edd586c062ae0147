// Period numbers: from dates, to the next and previous month, to their first and last day.
#include <model/period.h>
#include <platform/scriptedmessages.h>
#include <vx_class/core/errorlog.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::Date;

namespace {

/// Records misuse reports for the life of a test and removes its handler afterwards.
class MisuseLog
{
public:
    MisuseLog()
    {
        // The handler captures this object's address, so it must not stay installed after the
        // object is gone; each report is appended, which lets a test check the count as well as
        // the text.
        model::setPeriodMisuseHandler([this](const QString &text) { texts << text; });
    }
    // An empty function takes the place of the lambda, so a later misuse cannot write into the
    // destroyed list.
    ~MisuseLog() { model::setPeriodMisuseHandler({}); }
    QStringList texts;
};

} // namespace

// The last day of 2010 and the first of 2011 are neighbours, yet their numbers differ by 89: 2010
// * 100 + 12 = 201012 and 2011 * 100 + 1 = 201101.
TEST(Period, OfADateIsYearTimesHundredPlusMonth)
{
    EXPECT_EQ(model::obdobi(Date::fromYmd(2010, 12, 31)), 201012);
    EXPECT_EQ(model::obdobi(Date::fromYmd(2011, 1, 1)), 201101);
    EXPECT_EQ(model::obdobi(Date::fromYmd(2011, 3, 15)), 201103);
}

// An empty date and a misuse both return 0, so only the log tells them apart. The empty date is
// passed directly, wrapped in a QVariant, and as a null QDate in a QVariant.
TEST(Period, OfTheEmptyDateIsZeroWithoutANotice)
{
    MisuseLog log;
    EXPECT_EQ(model::obdobi(Date()), 0);
    EXPECT_EQ(model::obdobi(QVariant::fromValue(Date())), 0);
    EXPECT_EQ(model::obdobi(QVariant(QDate())), 0);
    EXPECT_TRUE(log.texts.isEmpty());
}

struct MisuseCase
{
    const char *name;
    QVariant value;
};

// GoogleTest finds this overload by argument type and prints the case name in failure reports
// instead of the raw bytes of the struct.
void PrintTo(const MisuseCase &c, std::ostream *os)
{
    *os << c.name;
}

class PeriodMisuse : public ::testing::TestWithParam<MisuseCase>
{};

// Comparing with a one-element list checks the text and also that there was exactly one report.
TEST_P(PeriodMisuse, IsReportedOnceAndGivesZero)
{
    MisuseLog log;
    EXPECT_EQ(model::obdobi(GetParam().value), 0);
    EXPECT_EQ(log.texts, QStringList{u"Chyba v použití funkce OBDOBI."_qs});
}

// The type held by the QVariant decides, not its content: the text names a real day, 201012 is a
// proper period number, and the QDateTime contains a valid date, yet all of them count as misuse.
INSTANTIATE_TEST_SUITE_P(Values,
                         PeriodMisuse,
                         ::testing::Values(MisuseCase{"no_argument", QVariant()},
                                           MisuseCase{"empty_text", QVariant(QString())},
                                           MisuseCase{"date_as_text", QVariant(u"31.12.2010"_qs)},
                                           MisuseCase{"number", QVariant(201012)},
                                           MisuseCase{"date_time",
                                                      QVariant(QDateTime(QDate(2010, 12, 31),
                                                                         QTime(8, 0)))}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Period, MisuseShowsANoticeAndLogsAnEventThroughTheServiceObject)
{
    QTemporaryDir work;
    const QString previousFolder = vx::globals().workFolder;
    vx::globals().workFolder = work.path();
    // Declared outside the inner block because the shown messages are examined after the scope and
    // the service object have ended.
    platform::ScriptedMessages messages;
    {
        platform::MessagesScope scope(messages);
        vx::VxProc service;
        // A fixed clock makes the time stamp in the log predictable, so the whole file can be
        // compared below.
        service.clock = [] { return QDateTime(QDate(2026, 12, 26), QTime(8, 5, 3)); };
        EXPECT_EQ(model::obdobi(QVariant(QString())), 0);
        EXPECT_EQ(model::obdobi(QVariant(QDate())), 0); // the empty date: quietly
    }
    // Restored before the first ASSERT, since a failing ASSERT leaves the test at once and the
    // global would keep naming a temporary folder that is then removed.
    vx::globals().workFolder = previousFolder;

    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.last().text, u"Chyba v použití funkce OBDOBI."_qs);
    EXPECT_EQ(messages.last().type, 64);
    QFile log(QDir(work.path()).filePath(QString::fromLatin1(vx::ErrorLog::FileName)));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The full content is compared, so a second entry, for instance from the empty date, would
    // fail here too.
    EXPECT_EQ(QString::fromUtf8(log.readAll()),
              u"\r\n26.12.2026-08:05:03 Chyba:    0 - Chyba v použití funkce OBDOBI."
              u" PROGRAM: Hlášení nepředáno"_qs);
}

TEST(Period, DynamicDatesAreNotMisuse)
{
    MisuseLog log;
    EXPECT_EQ(model::obdobi(QVariant(QDate(2010, 12, 31))), 201012);
    EXPECT_EQ(model::obdobi(QVariant::fromValue(Date::fromYmd(2011, 1, 1))), 201101);
    EXPECT_TRUE(log.texts.isEmpty());
}

struct StepCase
{
    const char *name;
    int period;
    int next;
    int previous;
};

void PrintTo(const StepCase &c, std::ostream *os)
{
    *os << c.name;
}

class PeriodStep : public ::testing::TestWithParam<StepCase>
{};

// Both directions start from the same period, so each row covers a step forward and a step back.
TEST_P(PeriodStep, MovesOneMonthAcrossYearEnds)
{
    const StepCase &c = GetParam();
    EXPECT_EQ(model::nextPeriod(c.period), c.next);
    EXPECT_EQ(model::previousPeriod(c.period), c.previous);
}

// Month 13 steps forward to 201201, just as 201112 does, and month 00 steps back to 201012, just
// as 201101 does.
INSTANTIATE_TEST_SUITE_P(Periods,
                         PeriodStep,
                         ::testing::Values(StepCase{"december", 201012, 201101, 201011},
                                           StepCase{"january", 201101, 201102, 201012},
                                           StepCase{"november", 201011, 201012, 201010},
                                           StepCase{"february", 201102, 201103, 201101},
                                           // a bad month part still lands on a real month
                                           StepCase{"month_13", 201113, 201201, 201112},
                                           StepCase{"month_00", 201100, 201101, 201012}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Period, StepsAreInverseOverSeveralYears)
{
    // The loop advances by the function under test and ends when 203012 becomes 203101; the ASSERT
    // stops it at the first number that is not a real month.
    for (int period = 199901; period <= 203012; period = model::nextPeriod(period)) {
        ASSERT_TRUE(model::isValidPeriod(period)) << period;
        EXPECT_EQ(model::previousPeriod(model::nextPeriod(period)), period);
        // Round trip through a date: 201012 steps to 201101, whose first day is 1 January 2011,
        // which gives 201101 again.
        EXPECT_EQ(model::obdobi(model::periodFirstDay(model::nextPeriod(period))),
                  model::nextPeriod(period));
    }
}

// February is checked in a common and in a leap year. Numbers without a real month, 201013 and 0,
// give an empty date instead of running over into a neighbouring month.
TEST(Period, HasItsFirstAndLastDay)
{
    EXPECT_EQ(model::periodFirstDay(201102), Date::fromYmd(2011, 2, 1));
    EXPECT_EQ(model::periodLastDay(201102), Date::fromYmd(2011, 2, 28));
    EXPECT_EQ(model::periodLastDay(201202), Date::fromYmd(2012, 2, 29));
    EXPECT_EQ(model::periodLastDay(201012), Date::fromYmd(2010, 12, 31));
    EXPECT_TRUE(model::periodFirstDay(201013).isEmpty());
    EXPECT_TRUE(model::periodLastDay(0).isEmpty());
}
