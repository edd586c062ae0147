// Runs an independent reader written in python3 and takes the JSON it prints.
#pragma once

#include <QJsonObject>
#include <QString>

namespace testsupport {

/// Runs `script` with /usr/bin/python3 on `path` and parses what it prints as one JSON object
/// into `result`. A script that fails fails the test fatally: call it under
/// ASSERT_NO_FATAL_FAILURE.
void runPythonReader(const char *script, const QString &path, QJsonObject &result);

} // namespace testsupport
