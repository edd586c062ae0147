/*
 * Stores and looks up values under upper-case names, so a value set as Name is found as NAME, and
 * a second set replaces the first.
 */
#include "reportmapobject.h"

namespace platform {

void ReportMapObject::set(const QString &name, const ReportValue &value)
{
    m_values.insert(name.toUpper(), value);
}

std::optional<ReportValue> ReportMapObject::property(QStringView name) const
{
    const auto it = m_values.constFind(name.toString().toUpper());
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace platform
