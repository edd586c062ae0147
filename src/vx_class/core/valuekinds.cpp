// What kind of value a loosely typed argument holds.
#include "valuekinds.h"

#include <platform/decimal.h>

#include <cmath>

namespace vx {

// Sorts a loosely typed argument by the type it holds, not by what it could be converted to, so
// the text "12" is no number. wholeNumber relies on isNumber to turn everything else into 0.
bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        // A user type gets its id at run time, so Decimal cannot be a case label.
        return value.metaType() == QMetaType::fromType<platform::Decimal>();
    }
}

bool isLogical(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool;
}

std::int64_t wholeNumber(const QVariant &value)
{
    if (!isNumber(value))
        return 0;
    if (value.metaType() == QMetaType::fromType<platform::Decimal>()) {
        const auto number = value.value<platform::Decimal>();
        std::int64_t step = 1;
        for (int i = 0; i < number.scale(); ++i)
            step *= 10;
        const std::int64_t half = step / 2;
        const std::int64_t units = number.units();
        // 25 units at scale 1 give (25 + 5) / 10 = 3, and -25 gives -3.
        return (units + (units < 0 ? -half : half)) / step;
    }
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return std::llround(value.toDouble());
    return value.toLongLong();
}

} // namespace vx
