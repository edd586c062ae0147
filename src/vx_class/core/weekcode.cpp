// WeekCode: a date shown as its year and week ("2026  52", with an A or B half when asked).
#include "weekcode.h"

namespace vx {

// Turns a date into a week number and then into a fixed-width text. prevod asks week for the
// number, and week counts whole weeks from the Monday that firstWeekStart gives for the year. That
// Monday may lie outside the year: with rule 2 and 1 January on a Thursday it is 29 December, on a
// Friday it is 4 January.
static QDate firstWeekStart(int year, int firstWeek)
{
    const QDate january1(year, 1, 1);
    const int day = january1.dayOfWeek(); // Monday = 1
    switch (firstWeek) {
    case 2:
        return day <= 4 ? january1.addDays(1 - day) : january1.addDays(8 - day);
    case 3:
        return day == 1 ? january1 : january1.addDays(8 - day);
    default:
        return january1.addDays(1 - day);
    }
}

int WeekCode::week(const QDate &date, int firstWeek)
{
    if (!date.isValid())
        return 0;
    if (date >= firstWeekStart(date.year() + 1, firstWeek))
        return 1;
    QDate start = firstWeekStart(date.year(), firstWeek);
    if (date < start)
        start = firstWeekStart(date.year() - 1, firstWeek);
    return int(start.daysTo(date) / 7) + 1;
}

std::optional<QString> WeekCode::prevod(const QDate &date, const WeekSettings &settings)
{
    if (!settings.dtd)
        return std::nullopt;
    if (!date.isValid())
        return QString();
    int number = week(date, settings.dpt);
    // Keeps the end of December after its other weeks: 31 December 2025 under rule 1 is week 1 and
    // is shown as "2025  53".
    if (date.month() == 12 && number == 1)
        number = 53;
    QString code = QString::number(date.year()).rightJustified(4, u' ') + QStringLiteral("  ")
                   + QString::number(number).rightJustified(2, u' ');
    if (settings.dab) {
        const int day = date.dayOfWeek();
        code += (day >= settings.dtaz && day <= settings.dtak) ? u'A' : u'B';
    }
    return code;
}

} // namespace vx
