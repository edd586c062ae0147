// Parameterised cases named by their row name in test listings.
#pragma once

#include <ostream>

namespace testsupport {

/// Prints a case by its `name`; bring it into a test's namespace with `using
/// testsupport::PrintTo;` so that the test printer finds it.
template<typename Case>
requires requires(const Case &c)
{
    c.name;
}
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

} // namespace testsupport
