/*
 * Passes the script text to python with -c, so that `path` arrives as sys.argv[1], and hands the
 * result over by reference because ASSERT macros need a void function.
 */
#include "common/pythonjson.h"

#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testsupport {

void runPythonReader(const char *script, const QString &path, QJsonObject &result)
{
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, QString::fromUtf8(script), path});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Output that is no JSON object leaves `result` empty without failing here.
    result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace testsupport
