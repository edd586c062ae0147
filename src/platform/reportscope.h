// ReportScope: where an expression looks up the names it reads.
#pragma once

#include "reportvalue.h"

#include <QStringView>

#include <optional>

namespace platform {

class ReportScope
{
public:
    virtual ~ReportScope() = default;

    /// The value of `qualifier.name`, or of the bare `name` when `qualifier` is empty;
    /// nullopt when nothing of that name is known. Names are case-blind.
    virtual std::optional<ReportValue> lookup(QStringView qualifier, QStringView name) const = 0;
};

} // namespace platform
