// ReportValue: one value a layout reads or computes: nothing, text, exact number, date, logical.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

class Currency;
class Date;
class DateTime;
class Decimal;

class ReportValue
{
public:
    enum class Type { Null, Text, Number, Date, DateTime, Bool };

    static constexpr int MaxScale = 8;

    ReportValue() = default; // Null
    static ReportValue text(const QString &text);
    /// `units` counts 10^-scale; scale 0..MaxScale.
    static ReportValue number(std::int64_t units, int scale = 0);
    static ReportValue date(QDate date); // an invalid QDate is the empty date
    static ReportValue dateTime(QDateTime value);
    static ReportValue boolean(bool value);
    static ReportValue fromCurrency(Currency value);
    static ReportValue fromDecimal(const Decimal &value);
    static ReportValue fromDate(const Date &value);
    static ReportValue fromDateTime(const DateTime &value);
    /// Parses a number written with a decimal point or comma ("12.5", "-3", "0,25").
    static std::optional<ReportValue> parseNumber(QStringView text);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumber() const { return m_type == Type::Number; }
    bool isText() const { return m_type == Type::Text; }
    bool isDate() const { return m_type == Type::Date; }

    const QString &textValue() const { return m_text; }
    std::int64_t units() const { return m_units; }
    int scale() const { return m_scale; }
    QDate dateValue() const { return m_date; }
    QDateTime dateTimeValue() const { return m_dateTime; }
    bool boolValue() const { return m_units != 0; }

    /// True for Null, blank text, zero, the empty date and false.
    bool isEmpty() const;
    /// The number at `scale`, rounded half away from zero; nullopt when it would overflow.
    std::optional<std::int64_t> unitsAt(int scale) const;
    /// The plain form without a mask: numbers with a decimal comma and their own decimals,
    /// dates dd.mm.yyyy (empty date blank), logicals "ANO"/"NE".
    QString toText() const;

    /// Equality of two values of one kind; numbers compare by value whatever their scales.
    bool operator==(const ReportValue &o) const;

private:
    Type m_type = Type::Null;
    QString m_text;
    std::int64_t m_units = 0;
    int m_scale = 0;
    QDate m_date;
    QDateTime m_dateTime;
};

} // namespace platform
