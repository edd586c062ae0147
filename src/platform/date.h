// Date and DateTime of the tables, each with an empty value.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace platform {

class Date
{
public:
    Date() = default; // the empty date
    explicit Date(QDate date)
        : m_date(date)
    {}
    static Date fromYmd(int year, int month, int day) { return Date(QDate(year, month, day)); }
    static Date today() { return Date(QDate::currentDate()); }
    /// Stored form "YYYY-MM-DD"; the empty text gives the empty date; nullopt on bad text.
    static std::optional<Date> fromIso(QStringView text);
    /// Czech form "dd.mm.yyyy" (also "d.m.yyyy"); blanks/"  .  .    " give the empty date.
    static std::optional<Date> parse(QStringView czech);

    bool isEmpty() const { return !m_date.isValid(); }
    QDate qdate() const { return m_date; }
    QString toIso() const;  // "" when empty
    QString toText() const; // "dd.mm.yyyy", "  .  .    " when empty
    Date addDays(int days) const { return isEmpty() ? Date() : Date(m_date.addDays(days)); }

    friend bool operator==(const Date &a, const Date &b) { return a.m_date == b.m_date; }
    friend std::strong_ordering operator<=>(const Date &a, const Date &b); // empty sorts first

private:
    QDate m_date;
};

class DateTime
{
public:
    DateTime() = default; // the empty date-time
    explicit DateTime(QDateTime value);
    static DateTime now();
    /// Stored form "YYYY-MM-DDTHH:MM:SS"; the empty text gives the empty value.
    static std::optional<DateTime> fromIso(QStringView text);
    /// Czech form "dd.mm.yyyy hh:mm:ss" (seconds optional, 24-hour).
    static std::optional<DateTime> parse(QStringView czech);

    bool isEmpty() const { return !m_value.isValid(); }
    QDateTime qdatetime() const { return m_value; }
    Date date() const { return isEmpty() ? Date() : Date(m_value.date()); }
    QString toIso() const;  // "" when empty
    QString toText() const; // "dd.mm.yyyy hh:mm:ss", "" when empty

    friend bool operator==(const DateTime &a, const DateTime &b) { return a.m_value == b.m_value; }
    friend std::strong_ordering operator<=>(const DateTime &a, const DateTime &b);

private:
    QDateTime m_value; // local time, whole seconds
};

} // namespace platform
