// What kind of value a loosely typed argument holds, as the services test it.
#pragma once

#include <QVariant>

#include <cstdint>

namespace vx {

/// True for a text (QString) argument.
bool isText(const QVariant &value);
/// True for a number: any integer or floating type, or a platform::Decimal.
bool isNumber(const QVariant &value);
/// True for a logical (bool) argument.
bool isLogical(const QVariant &value);
/// A number as a whole number, rounded half away from zero (0 for anything else).
std::int64_t wholeNumber(const QVariant &value);

} // namespace vx
