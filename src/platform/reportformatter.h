// ReportFormatter: shows a value through a mask, the Czech way.
//
// Number masks: "9" (or "#") is a digit, "." the decimal point (shown as ","), "," a group
// separator (shown as "."), a blank between digits a blank separator; other characters stand
// as written. The value is rounded half away from zero to the mask's decimals; separators and
// positions left of the first digit stay blank; a value that does not fit shows "*" in every
// position of the number. Text masks: "X" any character, "9" a digit, "!" a character turned
// to upper case, other characters as written. Dates always show as dd.mm.yyyy.
#pragma once

#include "reportvalue.h"

#include <QString>

namespace platform {

class ReportFormatter
{
public:
    /// The value through `mask`; an empty mask gives ReportValue::toText().
    static QString format(const ReportValue &value, const QString &mask);
    /// A number with Czech separators: decimal comma, thousands point, `decimals` places.
    static QString czechNumber(const ReportValue &value, int decimals, bool thousands = true);
};

} // namespace platform
