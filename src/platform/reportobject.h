// ReportObject: named values a layout may read as `name.property` (a document, a table row).
#pragma once

#include "reportvalue.h"

#include <QStringView>

#include <optional>

namespace platform {

class ReportObject
{
public:
    virtual ~ReportObject() = default;

    /// The property `name` (case-blind), or nullopt when the object has none of that name.
    virtual std::optional<ReportValue> property(QStringView name) const = 0;
};

} // namespace platform
