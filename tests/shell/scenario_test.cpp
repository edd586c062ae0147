#include "scenario/scenario.h"

#include <platform/folderlock.h>
#include <shell/frmreg.h>
#include <vx_class/forms/frmparent.h>

#include <QDir>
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
    // A plain screen under the price list's name, for the scenarios that open a window.
    runner.registerScreens = [](shell::FrmReg &registry) {
        registry.registerScreen(u"FMCENIK"_s, [](vx::FormManager &manager) {
            auto *form = new vx::FrmParent(manager);
            form->setObjectName(u"FMCENIK"_s);
            return form;
        });
    };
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
                                           "paths_dialog",
                                           "paths_dialog_declined",
                                           "konec_with_window",
                                           "users_and_rights",
                                           "restart_with_user",
                                           "restricted_rights",
                                           "reversal_and_reindex",
                                           "new_month_by_working_date",
                                           "missing_data_folder",
                                           "damaged_database"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace

namespace {

// Pictures of the first screens for people to look at: run with TAVRO_SCREENSHOTS set to a
// folder (under a real display server, e.g. xvfb-run).
TEST(Screenshots, OfTheFirstScreens)
{
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "TAVRO_SCREENSHOTS not set";
    QTemporaryDir work;
    scenario::Runner runner(work.path());
    QString script
        = u"start\nwait fm_prvnispravce\nscreenshot fm_prvnispravce %1/1_prvni_spravce.png\n"
          "set jmeno Správce\nset heslo1 tajne123\nset heslo2 tajne123\npress vytvorit\n"
          "wait fm_login\nset ujmeno Správce\nscreenshot fm_login %1/2_login.png\n"
          "set heslo tajne123\npress prihlasit\nwait FMMAIN\n"
          "screenshot FMMAIN %1/3_fmmain.png\npress cmdSpustit\nexpect-running\n"
          "wait FMPODKLAD\nscreenshot FMPODKLAD %1/4_hlavni_okno.png\n"
          "answer pokracovat\npress konec\nexpect-ended\n"_s.arg(folder);
    EXPECT_TRUE(runner.run(script)) << runner.failures().join(u'\n').toStdString();
}

// While another workstation holds the folder for maintenance (a closing, a restore), a program
// starting on it stops at once with a message and touches nothing.
TEST(StartupOnAFolderInMaintenance, StopsWithAMessageAndMakesNothing)
{
    QTemporaryDir work;
    scenario::Runner runner(work.path());
    auto hold = platform::FolderLock::exclusive(QDir(work.path()).filePath(u"DATA"_s), {});
    ASSERT_TRUE(hold.ok()) << hold.error().text.toStdString();
    EXPECT_TRUE(runner.run(u"start\nexpect-ended\n"
                           "expect-box právě probíhá údržba z jiné stanice\n"
                           "expect-no-file DATA/DTAVRO.sqlite\n"_s))
        << runner.failures().join(u'\n').toStdString();
}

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
