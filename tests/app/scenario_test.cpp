// End-to-end scenarios over every screen of the program, registered as the executable does.
#include "scenario/scenario.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <app/screens.h>

using namespace Qt::StringLiterals;

namespace {

class AppScenario : public ::testing::TestWithParam<const char *>
{};

TEST_P(AppScenario, RunsAsWritten)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    scenario::Runner runner(work.path());
    runner.scenarioFolder = u"app/scenarios"_s;
    runner.registerScreens = app::registerScreens;
    const bool passed = runner.runFile(QString::fromLatin1(GetParam()) + u".scn"_s);
    EXPECT_TRUE(passed) << runner.failures().join(u'\n').toStdString() << "\nboxes:\n"
                        << runner.messages().boxTexts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files,
                         AppScenario,
                         ::testing::Values("receipt_two_items"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
