// Decimal: fixed point with a run-time scale, exact in 128 bits.
#include "decimal.h"

#include "currency.h"
#include "czechformat.h"
#include "fixedpoint.h"

#include <algorithm>

namespace platform {

namespace {

using fixedpoint::Wide;

int clampScale(int scale)
{
    // Debug builds stop on a scale out of range; where the assertion is compiled out, the nearest
    // valid one is used, so 12 becomes 9.
    Q_ASSERT(scale >= 0 && scale <= Decimal::MaxScale);
    return std::clamp(scale, 0, Decimal::MaxScale);
}

/// `units` at `from` expressed at `to`, rounded half away from zero when the scale shrinks.
Wide atScale(Wide units, int from, int to)
{
    // Raising the scale is exact; only lowering it rounds: 12350 from scale 4 to 2 gives 124.
    if (to >= from)
        return units * fixedpoint::pow10(to - from);
    return fixedpoint::divideRounded(units, fixedpoint::pow10(from - to));
}

} // namespace

Decimal Decimal::fromCurrency(Currency value)
{
    // Currency counts 10^-4 as well, so nothing is rounded.
    return Decimal(value.units(), 4);
}

std::optional<Decimal> Decimal::parse(QStringView czech, int scale)
{
    scale = clampScale(scale);
    const auto units = CzechFormat::parseNumber(czech, scale, CzechFormat::ExtraDecimals::Round);
    if (!units)
        return std::nullopt;
    return Decimal(*units, scale);
}

Decimal Decimal::rescaled(int scale) const
{
    scale = clampScale(scale);
    // The limit is tested after scaling, so a value that fits at one scale can throw at a larger
    // one.
    return Decimal(fixedpoint::narrowOrThrow(atScale(m_units, m_scale, scale)), scale);
}

Currency Decimal::toCurrency() const
{
    return Currency::fromUnits(fixedpoint::narrowOrThrow(atScale(m_units, m_scale, 4)));
}

std::int64_t Decimal::toWhole() const
{
    return fixedpoint::narrowOrThrow(atScale(m_units, m_scale, 0));
}

QString Decimal::toText(int decimals, bool thousands) const
{
    return CzechFormat::number(m_units, m_scale, decimals < 0 ? m_scale : decimals, thousands);
}

Decimal Decimal::operator+(const Decimal &o) const
{
    const int scale = std::max(m_scale, o.m_scale);
    // 1.5 + 0.25 is 150 + 25 = 175 at scale 2. Both sides only move up, so sums are never rounded.
    const Wide sum = atScale(m_units, m_scale, scale) + atScale(o.m_units, o.m_scale, scale);
    return Decimal(fixedpoint::narrowOrThrow(sum), scale);
}

Decimal Decimal::operator-(const Decimal &o) const
{
    const int scale = std::max(m_scale, o.m_scale);
    const Wide difference = atScale(m_units, m_scale, scale) - atScale(o.m_units, o.m_scale, scale);
    return Decimal(fixedpoint::narrowOrThrow(difference), scale);
}

Decimal Decimal::operator*(const Decimal &o) const
{
    const int scale = std::max(m_scale, o.m_scale);
    // Widened before multiplying. The exact product has the sum of both scales and is rounded
    // once: 1.5 * 0.25 is 375 at scale 3, and 38 at scale 2, so 0.38.
    const Wide product = Wide(m_units) * Wide(o.m_units);
    return Decimal(fixedpoint::narrowOrThrow(atScale(product, m_scale + o.m_scale, scale)), scale);
}

std::strong_ordering Decimal::operator<=>(const Decimal &o) const
{
    // Compared in 128 bits without narrowing, so nothing throws here. 1.5 and 1.50 are equal
    // although their units, 15 and 150, differ.
    const int scale = std::max(m_scale, o.m_scale);
    const Wide a = atScale(m_units, m_scale, scale);
    const Wide b = atScale(o.m_units, o.m_scale, scale);
    return a < b ? std::strong_ordering::less
                 : (a > b ? std::strong_ordering::greater : std::strong_ordering::equal);
}

} // namespace platform
