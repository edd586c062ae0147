// The throwing side of the fixed-point helpers.
#include "fixedpoint.h"

#include <stdexcept>

namespace platform::fixedpoint {

void throwOverflow()
{
    throw std::overflow_error("fixed-point value outside 64 bits");
}

std::int64_t narrowOrThrow(Wide value)
{
    const auto narrowed = narrow(value);
    if (!narrowed)
        throwOverflow();
    return *narrowed;
}

} // namespace platform::fixedpoint
