/*
 * Keeps rows in the order they were added and replays them to a visitor, which stops the walk by
 * returning false.
 */
#include "reportmemorysource.h"

namespace platform {

ReportMemorySource::ReportMemorySource(const QString &alias, const QStringList &fieldNames)
    : m_alias(alias)
    , m_fieldNames(fieldNames)
{}

void ReportMemorySource::addRow(QList<ReportValue> values)
{
    // Gives each stored row the length of the field list, so a column index fits every row.
    values.resize(m_fieldNames.size());
    m_rows.append(std::move(values));
}

void ReportMemorySource::forEachRow(
    const std::function<bool(const QList<ReportValue> &)> &visit) const
{
    for (const QList<ReportValue> &row : m_rows) {
        if (!visit(row))
            return;
    }
}

} // namespace platform
