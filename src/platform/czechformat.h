// Czech text forms of numbers, periods, dates and times, and their parsing.
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

#include <cstdint>
#include <optional>

namespace platform {

class CzechFormat
{
public:
    /// How the date box shows the empty date.
    static constexpr QStringView EmptyDate = u"  .  .    ";
    /// How the period box shows the empty period (0).
    static constexpr QStringView EmptyPeriod = u"    /  ";

    /// `units` counts 10^-scale (scale 0..18). The text has exactly `decimals` places (0..18),
    /// rounded half away from zero when fewer than `scale`, a decimal comma and, when
    /// `thousands`, a thousands point: number(123456789, 4, 2) is "12.345,68".
    static QString number(std::int64_t units, int scale, int decimals, bool thousands = true);

    enum class ExtraDecimals { Reject, Round };
    /// Parses a number to units of 10^-scale (scale 0..18). Accepted: surrounding blanks, a
    /// leading "-" or "+", digits grouped in threes by "." or by blanks (one kind per number),
    /// a decimal comma with any number of digits ("1.234,50", "1234,5", "-0,5", ",5").
    /// nullopt on anything else, on a result outside 64 bits, and on more than `scale` decimals
    /// unless `extra` is Round (then rounded half away from zero).
    static std::optional<std::int64_t>
    parseNumber(QStringView text, int scale, ExtraDecimals extra = ExtraDecimals::Reject);

    /// A period year * 100 + month as "yyyy/mm" (202612 -> "2026/12"); 0 gives EmptyPeriod.
    static QString period(int period);
    /// "yyyy/mm" (blanks around the parts allowed, month 1..12, year 1..9999) to
    /// year * 100 + month; blank text or EmptyPeriod gives 0; nullopt on anything else.
    static std::optional<int> parsePeriod(QStringView text);

    /// "dd.mm.yyyy"; an invalid (empty) date gives EmptyDate.
    static QString date(QDate date);
    /// "dd.mm.yyyy" or "d.m.yyyy" (year of four digits, blanks around the parts allowed) to a
    /// valid date; text of blanks and points only (EmptyDate) gives the invalid, empty QDate;
    /// nullopt on anything else, including dates that do not exist ("31.02.2026").
    static std::optional<QDate> parseDate(QStringView text);

    /// "hh:mm:ss" on the 24-hour clock; an invalid time gives "".
    static QString time(QTime time);
    /// "h:mm" or "hh:mm:ss" on the 24-hour clock; nullopt on anything else.
    static std::optional<QTime> parseTime(QStringView text);
};

} // namespace platform
