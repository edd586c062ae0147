// Decimal: a fixed-point number with a run-time scale, for the table type N(w,d).
#pragma once

#include <platform/fixedpoint.h>

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace platform {

class Currency;

/// Arithmetic is exact in 128 bits with one rounding half away from zero; a result outside 64
/// bits throws std::overflow_error, as Currency's does. Parsing never throws.
class Decimal
{
public:
    static constexpr int MaxScale = 9;

    constexpr Decimal() = default;
    /// `units` counts 10^-scale; scale 0..9.
    static constexpr Decimal fromUnits(std::int64_t units, int scale)
    {
        return Decimal(units, scale);
    }
    static Decimal fromCurrency(Currency value);
    /// Parses Czech text to the given scale, rounding half away from zero; nullopt on bad text.
    static std::optional<Decimal> parse(QStringView czech, int scale);

    constexpr std::int64_t units() const { return m_units; }
    constexpr int scale() const { return m_scale; }
    /// The same number at another scale, rounded half away from zero when the scale shrinks.
    Decimal rescaled(int scale) const;
    Currency toCurrency() const;  // rounded to 4 places
    std::int64_t toWhole() const; // rounded half away from zero

    QString toText(int decimals = -1, bool thousands = false) const; // -1: own scale

    Decimal operator-() const { return Decimal(fixedpoint::subtractOrThrow(0, m_units), m_scale); }
    Decimal operator+(const Decimal &o) const;
    Decimal operator-(const Decimal &o) const;
    /// Product at the larger scale of the two, rounded half away from zero.
    Decimal operator*(const Decimal &o) const;
    /// Compares the values, whatever the scales.
    std::strong_ordering operator<=>(const Decimal &o) const;
    bool operator==(const Decimal &o) const { return (*this <=> o) == 0; }

private:
    constexpr Decimal(std::int64_t units, int scale)
        : m_units(units)
        , m_scale(scale)
    {}
    std::int64_t m_units = 0;
    int m_scale = 0;
};

} // namespace platform
