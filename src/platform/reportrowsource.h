// ReportRowSource: the rows a layout prints, read in the source's own order and filter.
#pragma once

#include "reportvalue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

class ReportRowSource
{
public:
    virtual ~ReportRowSource() = default;

    /// The alias by which layouts name the source's fields ("DOKLADP.mnozstvi").
    virtual QString alias() const = 0;
    /// Field names in column order; layouts match them case-blind.
    virtual QStringList fieldNames() const = 0;
    /// Calls `visit` with each row from the first one, in the source's order and filter,
    /// until it returns false. The source's own current row is left where it was.
    virtual void forEachRow(const std::function<bool(const QList<ReportValue> &)> &visit) const = 0;
};

} // namespace platform
