// ReportMapObject: a ReportObject over a fixed set of properties (a header, a company row).
#pragma once

#include "reportobject.h"

#include <QHash>
#include <QString>

namespace platform {

class ReportMapObject : public ReportObject
{
public:
    /// Sets (or replaces) the property `name`; names are case-blind.
    void set(const QString &name, const ReportValue &value);
    void setText(const QString &name, const QString &text) { set(name, ReportValue::text(text)); }
    std::optional<ReportValue> property(QStringView name) const override;

private:
    QHash<QString, ReportValue> m_values; // keyed by upper-case name
};

} // namespace platform
