// Currency: the table type Y, a signed count of 1/10000 with exact arithmetic.
#pragma once

#include <platform/fixedpoint.h>

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace platform {

class Decimal;

/// Arithmetic is exact: products and quotients are formed in 128 bits and rounded once, half
/// away from zero. A result outside 64 bits throws std::overflow_error (it reaches the error
/// handler, which abandons the operation and rolls back); the try... forms return nullopt
/// instead, for callers checking what a user typed. Parsing never throws.
class Currency
{
public:
    static constexpr std::int64_t Scale = 10'000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(std::int64_t units) { return Currency(units); }
    /// Throws std::overflow_error beyond the range of the type.
    static constexpr Currency fromWhole(std::int64_t whole)
    {
        return Currency(fixedpoint::multiplyOrThrow(whole, Scale));
    }
    /// Parses Czech text ("1.234,50", "-3", "0,1234"); nullopt on anything else or more than
    /// four decimals.
    static std::optional<Currency> parse(QStringView czech);

    constexpr std::int64_t units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }

    /// Rounds half away from zero to `decimals` places (0..4).
    Currency roundedTo(int decimals) const;
    /// this * factor, exact in 128 bits, rounded half away from zero to `decimals` places.
    Currency multipliedBy(const Decimal &factor, int decimals = 4) const;
    Currency multipliedBy(Currency factor, int decimals = 4) const;
    /// this / divisor rounded half away from zero to `decimals` places; nullopt when divisor is 0.
    std::optional<Currency> dividedBy(Currency divisor, int decimals = 4) const;
    /// Unit price: value / quantity to 3 places; nullopt when quantity is 0.
    static std::optional<Currency> unitPrice(Currency value, Currency quantity);

    /// The same operations, nullopt on overflow (and, for division, on a zero divisor).
    std::optional<Currency> tryRoundedTo(int decimals) const;
    std::optional<Currency> tryMultipliedBy(const Decimal &factor, int decimals = 4) const;
    std::optional<Currency> tryMultipliedBy(Currency factor, int decimals = 4) const;
    std::optional<Currency> tryDividedBy(Currency divisor, int decimals = 4) const;

    /// Czech text: decimal comma, thousands point when `thousands`, exactly `decimals` places
    /// (0..18; fewer than four round half away from zero, more add zeros).
    QString toText(int decimals = 2, bool thousands = true) const;

    /// Sums and differences throw std::overflow_error outside 64 bits.
    constexpr Currency operator-() const
    {
        return Currency(fixedpoint::subtractOrThrow(0, m_units));
    }
    constexpr Currency operator+(Currency o) const
    {
        return Currency(fixedpoint::addOrThrow(m_units, o.m_units));
    }
    constexpr Currency operator-(Currency o) const
    {
        return Currency(fixedpoint::subtractOrThrow(m_units, o.m_units));
    }
    constexpr Currency &operator+=(Currency o) { return *this = *this + o; }
    constexpr Currency &operator-=(Currency o) { return *this = *this - o; }
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    explicit constexpr Currency(std::int64_t units)
        : m_units(units)
    {}
    std::int64_t m_units = 0;
};

} // namespace platform
