// Exact fixed-point helpers shared by the value types: 128-bit intermediates and one rounding.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::fixedpoint {

using Wide = __int128;
using UWide = unsigned __int128;

/// 10^n for n in 0..38.
constexpr Wide pow10(int n)
{
    Wide result = 1;
    for (int i = 0; i < n; ++i)
        result *= 10;
    return result;
}

/// numerator / denominator rounded half away from zero. `denominator` must not be 0; the
/// magnitudes are taken unsigned, so no intermediate can overflow.
constexpr Wide divideRounded(Wide numerator, Wide denominator)
{
    const bool negative = (numerator < 0) != (denominator < 0);
    const UWide n = numerator < 0 ? UWide(0) - UWide(numerator) : UWide(numerator);
    const UWide d = denominator < 0 ? UWide(0) - UWide(denominator) : UWide(denominator);
    UWide quotient = n / d;
    const UWide remainder = n % d;
    if (remainder >= d - remainder) // 2 * remainder >= d, written so that it cannot overflow
        ++quotient;
    return negative ? -Wide(quotient) : Wide(quotient);
}

/// `value` when it fits into 64 bits, else nullopt.
constexpr std::optional<std::int64_t> narrow(Wide value)
{
    if (value > INT64_MAX || value < INT64_MIN)
        return std::nullopt;
    return std::int64_t(value);
}

/// `value` in 64 bits; throws std::overflow_error when it does not fit. The throw reaches the
/// program's error handler, which abandons the operation and rolls its transaction back.
std::int64_t narrowOrThrow(Wide value);

/// a + b, a - b and a * b in 64 bits; throw std::overflow_error on overflow.
constexpr std::int64_t addOrThrow(std::int64_t a, std::int64_t b);
constexpr std::int64_t subtractOrThrow(std::int64_t a, std::int64_t b);
constexpr std::int64_t multiplyOrThrow(std::int64_t a, std::int64_t b);

[[noreturn]] void throwOverflow();

constexpr std::int64_t addOrThrow(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result))
        throwOverflow();
    return result;
}

constexpr std::int64_t subtractOrThrow(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        throwOverflow();
    return result;
}

constexpr std::int64_t multiplyOrThrow(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    if (__builtin_mul_overflow(a, b, &result))
        throwOverflow();
    return result;
}

} // namespace platform::fixedpoint
