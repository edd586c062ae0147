/*
 * Drives a second process of the same test program. startHelper launches it for one disabled test,
 * readUntil waits for a sign in its output, and expectEndsCleanly closes its input, which is its
 * cue to finish, and checks how it ended.
 */
#include "helperprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testsupport {

bool startHelper(QProcess &process, const QString &test, const QProcessEnvironment &env, int ms)
{
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The filter alone would not run a DISABLED_ test; the second option allows it.
    process.start(
        QCoreApplication::applicationFilePath(),
        {u"--gtest_filter="_s + test, u"--gtest_also_run_disabled_tests"_s, u"--gtest_brief=1"_s});
    return process.waitForStarted(ms);
}

bool readUntil(QProcess &process, QByteArray &output, const QByteArray &text, int ms)
{
    QDeadlineTimer deadline(ms);
    // Searches the whole of output, so a text split between two reads is found and one already
    // there returns at once.
    while (!output.contains(text) && !deadline.hasExpired()) {
        if (!process.waitForReadyRead(int(deadline.remainingTime()))
            && process.state() == QProcess::NotRunning)
            break;
        output += process.readAll();
    }
    return output.contains(text);
}

void expectEndsCleanly(QProcess &process, QByteArray &output, int ms)
{
    EXPECT_EQ(process.state(), QProcess::Running) << "the helper ended before its input did";
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(ms)) << "the helper hung";
    output += process.readAll();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
}

} // namespace testsupport
