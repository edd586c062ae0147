// The text functions all code may call: the translation hook tx and alltstr.
#pragma once

#include <QString>
#include <QVariant>

#include <concepts>
#include <cstdint>
#include <type_traits>

class QDate;

namespace platform {
class Date;
class Decimal;
} // namespace platform

namespace vx {

/// The translation hook: returns its first argument unchanged; the German and English
/// alternatives are ignored, so the Czech texts are always shown.
template<typename T>
T tx(const T &text, const QVariant &german = {}, const QVariant &english = {})
{
    Q_UNUSED(german);
    Q_UNUSED(english);
    return text;
}
inline QString tx(const char *text, const QVariant &german = {}, const QVariant &english = {})
{
    return tx(QString::fromUtf8(text), german, english);
}

/// Any value as trimmed text: a whole number without decimals ("-3"), a number with a
/// fractional part rounded to two places with the decimal comma ("12,50"), a text trimmed,
/// a date as dd.mm.yyyy, a logical as "ANO"/"NE", and any other type (date-time, currency,
/// objects ...) as one blank " ".
QString alltstr(const QString &text);
QString alltstr(const char *text);
QString alltstr(bool value);
QString alltstr(std::int64_t whole);
QString alltstr(const platform::Decimal &number);
QString alltstr(const platform::Date &date);
QString alltstr(const QDate &date);
/// Dispatches on the type the variant holds (a double is rounded to two places as a number).
QString alltstr(const QVariant &value);

template<typename T>
requires std::integral<T> &&(!std::same_as<T, bool>)QString alltstr(T whole)
{
    return alltstr(static_cast<std::int64_t>(whole));
}

// Money and fractions go through Decimal, never binary floating point.
template<std::floating_point T>
QString alltstr(T) = delete;

template<typename T>
requires(!std::integral<T> && !std::floating_point<T> && !std::is_convertible_v<const T &, QString>)
    QString alltstr(const T &)
{
    return QStringLiteral(" ");
}

} // namespace vx
