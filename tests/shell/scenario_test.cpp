#include "support/scenario.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Scenario : public ::testing::TestWithParam<const char *>
{};

TEST_P(Scenario, RunsAsWritten)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    scenario::Runner runner(work.path());
    const bool passed = runner.runFile(QString::fromLatin1(GetParam()) + u".scn"_s);
    EXPECT_TRUE(passed) << runner.failures().join(u'\n').toStdString() << "\nboxes:\n"
                        << runner.messages().boxTexts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files,
                         Scenario,
                         ::testing::Values("first_start",
                                           "basic_menu_escape",
                                           "closing_from_basic_menu",
                                           "backup_restore",
                                           "paths_dialog"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace

namespace {

// The runner itself: a scenario whose expectation is wrong, or that meets a question it did
// not answer, must fail rather than pass or hang.
TEST(ScenarioRunner, ReportsAWrongExpectationAndAnUnansweredQuestion)
{
    QTemporaryDir work;
    scenario::Runner wrong(work.path());
    EXPECT_FALSE(wrong.run(u"start\nwait fm_prvnispravce\nexpect-text jmeno nikdo\n"_s));
    EXPECT_TRUE(wrong.failures().join(u'\n').contains(u"expect-text"_s));

    QTemporaryDir other;
    scenario::Runner unanswered(other.path());
    EXPECT_FALSE(unanswered.run(u"start /I\nwait fm_prvnispravce\npress konec\nexpect-ended\n"_s));
    EXPECT_TRUE(unanswered.failures().join(u'\n').contains(u"Nastavit cesty"_s));
}

} // namespace
