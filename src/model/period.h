// Period numbers: year * 100 + month, the monthly unit of stock keeping. Their text form
// "9999/99" is platform::CzechFormat::period and parsePeriod.
#pragma once

#include <platform/date.h>

#include <QString>
#include <QVariant>

#include <functional>

namespace model {

/// The text reported when the period function is given something that is not a date.
inline constexpr const char *PeriodMisuseText = "Chyba v použití funkce OBDOBI.";

/// The period of `date` (March 2011 gives 201103); 0 for the empty date, quietly.
int obdobi(const platform::Date &date);

/// The period of a dynamically typed value: a QDate or platform::Date as above. Anything else
/// (text, a number, an invalid QVariant standing for no argument) is a misuse, reported with
/// PeriodMisuseText, and gives 0, which lies before every period. The report is a notice and
/// a log line with code 0 through the service object (qWarning while there is none), unless
/// a misuse handler is installed.
int obdobi(const QVariant &value);

/// Replaces the report of a misuse by `handler`; an empty one restores the standard report.
/// Not thread-safe: set it before use.
void setPeriodMisuseHandler(std::function<void(const QString &text)> handler);

/// The period after `period`: a month part above 11 rolls over to month 01 of the next year.
int nextPeriod(int period);

/// The period before `period`: a month part of 1 or less rolls back to month 12 of the year
/// before.
int previousPeriod(int period);

/// True when the month part is 1..12 and the year part 1..9999.
bool isValidPeriod(int period);

/// The first and last day of a period; the empty date for an invalid period.
platform::Date periodFirstDay(int period);
platform::Date periodLastDay(int period);

} // namespace model
