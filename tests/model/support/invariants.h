// Checks of what posting and the closing must keep, read from the tables.
#pragma once

#include <QStringList>

namespace platform {
class DataSession;
}

namespace testsupport {

/// The violations found, empty when none: a number given twice in a series, a series behind
/// its numbers, two balance rows of one key, a balance different from its lines, a line whose
/// balance-before is not the balance after the line before it, a document total different
/// from its lines, a negative balance quantity, a transfer whose halves differ.
QStringList postingViolations(platform::DataSession &session);

/// The result of PRAGMA integrity_check ("ok" when sound).
QString integrity(platform::DataSession &session);

} // namespace testsupport
