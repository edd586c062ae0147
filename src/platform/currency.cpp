// Currency arithmetic: exact 128-bit intermediates, one rounding half away from zero.
#include "currency.h"

#include "czechformat.h"
#include "decimal.h"
#include "fixedpoint.h"

#include <algorithm>

namespace platform {

namespace {

using fixedpoint::Wide;

// A debug build stops on a bad argument; a release build carries on with the nearest allowed
// value, so 7 counts as 4.
int clampDecimals(int decimals)
{
    Q_ASSERT(decimals >= 0 && decimals <= 4);
    return std::clamp(decimals, 0, 4);
}

/// `value` counted in 10^-scale, as Currency units rounded to `decimals` places.
std::optional<std::int64_t> toUnits(Wide value, int scale, int decimals)
{
    decimals = clampDecimals(decimals);
    // Rounds first and scales back to 1/10000 afterwards. For 1.2345 * 1.5000 to 2 places, `value`
    // is 12345 * 15000 = 185175000 at scale 8; divided by 10^6 it rounds to 185, and times 10^2
    // gives 18500 units, or 1.85.
    const Wide rounded = scale > decimals
                             ? fixedpoint::divideRounded(value, fixedpoint::pow10(scale - decimals))
                             : value * fixedpoint::pow10(decimals - scale);
    // |rounded| stays below 2^127 / 10^4 in every caller, so this product is exact.
    return fixedpoint::narrow(rounded * fixedpoint::pow10(4 - decimals));
}

// Turns the empty result of a try... form into the overflow exception, so the throwing forms share
// their arithmetic with the others.
template<typename T>
T valueOrThrow(const std::optional<T> &value)
{
    if (!value)
        fixedpoint::throwOverflow();
    return *value;
}

} // namespace

std::optional<Currency> Currency::parse(QStringView czech)
{
    const auto units = CzechFormat::parseNumber(czech, 4);
    if (!units)
        return std::nullopt;
    return Currency(*units);
}

std::optional<Currency> Currency::tryRoundedTo(int decimals) const
{
    const auto units = toUnits(m_units, 4, decimals);
    return units ? std::optional(Currency(*units)) : std::nullopt;
}

std::optional<Currency> Currency::tryMultipliedBy(const Decimal &factor, int decimals) const
{
    // Both factors are widened before multiplying, and the scales add up: 4 for this value plus
    // the factor's own.
    const Wide product = Wide(m_units) * Wide(factor.units());
    const auto units = toUnits(product, 4 + factor.scale(), decimals);
    return units ? std::optional(Currency(*units)) : std::nullopt;
}

std::optional<Currency> Currency::tryMultipliedBy(Currency factor, int decimals) const
{
    // Two 64-bit counts multiply to at most 2^126, which fits. Each counts 10^-4, so the product
    // counts 10^-8.
    const Wide product = Wide(m_units) * Wide(factor.m_units);
    const auto units = toUnits(product, 8, decimals);
    return units ? std::optional(Currency(*units)) : std::nullopt;
}

std::optional<Currency> Currency::tryDividedBy(Currency divisor, int decimals) const
{
    if (divisor.m_units == 0)
        return std::nullopt;
    // Needed here as well as in toUnits(), because the power of ten below already uses it.
    decimals = clampDecimals(decimals);
    // Both operands count 1/10000, so the quotient in 10^-decimals is
    // units * 10^decimals / divisor, formed exactly and rounded once.
    const Wide quotient = fixedpoint::divideRounded(Wide(m_units) * fixedpoint::pow10(decimals),
                                                    Wide(divisor.m_units));
    // Scale and decimals are equal, so nothing is rounded twice. For 10 / 3 to 3 places the
    // quotient is 100000 * 1000 / 30000, rounded to 3333, which becomes 33330 units, or 3.333.
    const auto units = toUnits(quotient, decimals, decimals);
    return units ? std::optional(Currency(*units)) : std::nullopt;
}

Currency Currency::roundedTo(int decimals) const
{
    return valueOrThrow(tryRoundedTo(decimals));
}

Currency Currency::multipliedBy(const Decimal &factor, int decimals) const
{
    return valueOrThrow(tryMultipliedBy(factor, decimals));
}

Currency Currency::multipliedBy(Currency factor, int decimals) const
{
    return valueOrThrow(tryMultipliedBy(factor, decimals));
}

std::optional<Currency> Currency::dividedBy(Currency divisor, int decimals) const
{
    // tryDividedBy() returns nullopt for a zero divisor and for overflow alike. Testing zero first
    // leaves overflow as the only case that throws.
    if (divisor.m_units == 0)
        return std::nullopt;
    return valueOrThrow(tryDividedBy(divisor, decimals));
}

std::optional<Currency> Currency::unitPrice(Currency value, Currency quantity)
{
    return value.dividedBy(quantity, 3);
}

QString Currency::toText(int decimals, bool thousands) const
{
    return CzechFormat::number(m_units, 4, decimals, thousands);
}

} // namespace platform
