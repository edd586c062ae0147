// Ending the program while screens with data sessions are still open.
#include "scenario/scenario.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <app/screens.h>

using namespace Qt::StringLiterals;

namespace {

// The loop can end with windows open (the error dialog's "Ukončit"); the runner ends it the
// same way when a script leaves the program running. The open forms give their sessions back
// before the form manager goes.
TEST(Shutdown, EndsWithScreensOpen)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    scenario::Runner runner(work.path());
    runner.registerScreens = app::registerScreens;
    QFile login(QStringLiteral(TAVRO_SOURCE_DIR) + u"/tests/app/scenarios/login.inc"_s);
    ASSERT_TRUE(login.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(login.readAll())
                           + u"\npress cmb_prijem\nwait FMDOKLAD\npress cmb_doklady\n"
                             "wait FMDOKLADY\npress cmb_cenik\nwait FMCENIK\npress cmb_stav\n"
                             "wait FMSTAV\npress FMASK\nwait FMASK\n"_s;
    EXPECT_FALSE(runner.run(script));
    EXPECT_EQ(runner.failures().join(u'\n').toStdString(),
              "the program still runs after the last line");
}

} // namespace
