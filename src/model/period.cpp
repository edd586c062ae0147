// Period numbers and the conversions between periods and dates.
#include "period.h"

#include <vx_class/core/vxproc.h>

#include <QDate>
#include <QtDebug>

using namespace Qt::StringLiterals;

namespace model {

namespace {

// Both setPeriodMisuseHandler and reportMisuse work on this one slot. As a function-local static
// it is built on first use, so it can be set even while other statics are still being initialised.
std::function<void(const QString &)> &misuseHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

int reportMisuse()
{
    const QString text = QString::fromUtf8(PeriodMisuseText);
    // An empty std::function tests false, so only an installed handler takes the report away from
    // the service object.
    if (const auto &handler = misuseHandler()) {
        handler(text);
    } else if (vx::VxProc *service = vx::VxProc::instance()) {
        service->oznam(text);
        service->chyba(0, text); // no program: the line names none

    } else {
        qWarning().noquote() << text; // before start-up has made the service object
    }
    return 0;
}

} // namespace

int obdobi(const platform::Date &date)
{
    if (date.isEmpty())
        return 0;
    return date.qdate().year() * 100 + date.qdate().month();
}

int obdobi(const QVariant &value)
{
    // The stored type must match exactly: a text such as "2011-03-05", which QVariant could
    // convert to a date, still counts as misuse.
    if (value.metaType() == QMetaType::fromType<platform::Date>())
        return obdobi(value.value<platform::Date>());
    if (value.metaType() == QMetaType::fromType<QDate>())
        return obdobi(platform::Date(value.toDate()));
    return reportMisuse();
}

void setPeriodMisuseHandler(std::function<void(const QString &text)> handler)
{
    misuseHandler() = std::move(handler);
}

int nextPeriod(int period)
{
    // 201112 gives 201100 + 101 = 201201.
    if (period % 100 > 11)
        return period / 100 * 100 + 101;
    return period + 1;
}

int previousPeriod(int period)
{
    // 201201 gives 201200 - 100 + 12 = 201112.
    if (period % 100 <= 1)
        return period / 100 * 100 - 100 + 12;
    return period - 1;
}

bool isValidPeriod(int period)
{
    const int month = period % 100;
    const int year = period / 100;
    return month >= 1 && month <= 12 && year >= 1 && year <= 9999;
}

platform::Date periodFirstDay(int period)
{
    if (!isValidPeriod(period))
        return {};
    return platform::Date::fromYmd(period / 100, period % 100, 1);
}

platform::Date periodLastDay(int period)
{
    if (!isValidPeriod(period))
        return {};
    // For 201202, daysInMonth is 29, so 28 days are added and the result is 29 February.
    const QDate first(period / 100, period % 100, 1);
    return platform::Date(first.addDays(first.daysInMonth() - 1));
}

} // namespace model
