// ReportMemorySource: rows held in memory (a snapshot of a cursor, or a test fixture).
#pragma once

#include "reportrowsource.h"

namespace platform {

class ReportMemorySource : public ReportRowSource
{
public:
    ReportMemorySource(const QString &alias, const QStringList &fieldNames);

    /// Appends a row; missing trailing values are Null, extra ones are dropped.
    void addRow(QList<ReportValue> values);
    int rowCount() const { return int(m_rows.size()); }

    QString alias() const override { return m_alias; }
    QStringList fieldNames() const override { return m_fieldNames; }
    void forEachRow(const std::function<bool(const QList<ReportValue> &)> &visit) const override;

private:
    QString m_alias;
    QStringList m_fieldNames;
    QList<QList<ReportValue>> m_rows;
};

} // namespace platform
