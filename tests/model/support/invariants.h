// Checks of what posting and the closing must keep, read from the tables.
#pragma once

#include <QStringList>

namespace platform {
class DataSession;
}

namespace testsupport {

/// The order in which the balance-before of the lines must chain: the order of posting, or
/// the order of the periods and then of posting, which a re-valuation follows after a closing
/// was reversed and documents of an earlier period were posted.
enum class LineOrder { Posting, Period };

/// The violations found, empty when none: a number given twice in a series, a series behind
/// its numbers, two balance rows of one key, a balance different from its lines, a line whose
/// balance-before is not the balance after the line before it, a document total different
/// from its lines, a negative balance quantity, a transfer whose halves differ.
QStringList postingViolations(platform::DataSession &session, LineOrder order = LineOrder::Posting);

/// Opening balances that differ from the lines of the periods before theirs, and balances of
/// those lines (stock items, other than 0 and 0) missing from a period that has opening rows.
QStringList openingViolations(platform::DataSession &session);

/// The result of PRAGMA integrity_check ("ok" when sound).
QString integrity(platform::DataSession &session);

} // namespace testsupport
