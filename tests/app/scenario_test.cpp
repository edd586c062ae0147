// End-to-end scenarios over every screen of the program, registered as the executable does.
#include "scenario/scenario.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <app/screens.h>

using namespace Qt::StringLiterals;

namespace {

class AppScenario : public ::testing::TestWithParam<std::string>
{};

// Every .scn file of the folder is a case of its own.
std::vector<std::string> scenarioFiles()
{
    std::vector<std::string> names;
    const QDir folder(QStringLiteral(TAVRO_SOURCE_DIR) + u"/tests/app/scenarios"_s);
    for (const QString &file : folder.entryList({u"*.scn"_s}, QDir::Files, QDir::Name))
        names.push_back(file.chopped(4).toStdString());
    return names;
}

TEST_P(AppScenario, RunsAsWritten)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    scenario::Runner runner(work.path());
    runner.scenarioFolder = u"app/scenarios"_s;
    runner.registerScreens = app::registerScreens;
    const bool passed = runner.runFile(QString::fromStdString(GetParam()) + u".scn"_s);
    EXPECT_TRUE(passed) << runner.failures().join(u'\n').toStdString() << "\nboxes:\n"
                        << runner.messages().boxTexts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files,
                         AppScenario,
                         ::testing::ValuesIn(scenarioFiles()),
                         [](const auto &info) { return info.param; });

} // namespace
