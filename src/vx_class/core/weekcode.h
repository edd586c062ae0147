// WeekCode: a date shown as its year and week ("2026  52", with an A or B half when asked).
#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace vx {

/// The settings of the week codes (dodv).
struct WeekSettings
{
    bool dtd = false; // dates are shown as week codes
    int dpt = 1;      // first week of the year: 1 the week of 1 January, 2 the first with four
                      // days in the new year, 3 the first full week
    bool dab = false; // the week is split into an A part and a B part
    int dtaz = 1;     // first day of the A part, Monday = 1
    int dtak = 7;     // last day of the A part
};

class WeekCode
{
public:
    /// The week number of `date`, weeks beginning on Monday and week 1 chosen by `firstWeek`.
    /// Days before week 1 belong to the last week of the year before; days of December that lie
    /// in week 1 of the next year are week 1.
    static int week(const QDate &date, int firstWeek);
    /// prevod: nullopt when week codes are off (the date is shown as it is); "" for an empty
    /// date; otherwise the year right-aligned in 4, two blanks, the week right-aligned in 2
    /// (53 for a December date in week 1), then "A" or "B" when the week is split.
    static std::optional<QString> prevod(const QDate &date, const WeekSettings &settings);
};

} // namespace vx
