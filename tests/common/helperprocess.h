// Helper processes of the tests: the test executable started again to run one disabled test.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

/// Starts this test executable in `process` with `env` to run the disabled test `test`
/// ("Suite.DISABLED_Name"), its output and errors merged. False when it did not start in `ms`.
bool startHelper(QProcess &process,
                 const QString &test,
                 const QProcessEnvironment &env,
                 int ms = 10'000);

/// Reads the output of `process` into `output` until it holds `text` or the process ends, for at
/// most `ms`; true when `text` came.
bool readUntil(QProcess &process, QByteArray &output, const QByteArray &text, int ms = 10'000);

/// Closes the input of `process` and expects it to end by itself within `ms` with exit code 0
/// (a failed helper test or a sanitizer finding gives another); the rest of its output is
/// appended to `output`.
void expectEndsCleanly(QProcess &process, QByteArray &output, int ms = 10'000);

} // namespace testsupport
