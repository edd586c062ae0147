// ReportData: everything a layout may read while it prints: the driving rows, the caller's
// variables and named objects (the document `in`, open tables such as FIRMA).
#pragma once

#include "reportobject.h"
#include "reportrowsource.h"
#include "reportvalue.h"

#include <QHash>
#include <QString>

namespace platform {

struct ReportData
{
    const ReportRowSource *rows = nullptr;        // may be null: the layout then prints one pass
    QHash<QString, ReportValue> variables;        // keyed by upper-case name
    QHash<QString, const ReportObject *> objects; // keyed by upper-case name; not owned

    void setVariable(const QString &name, const ReportValue &value)
    {
        variables.insert(name.toUpper(), value);
    }
    void setObject(const QString &name, const ReportObject *object)
    {
        objects.insert(name.toUpper(), object);
    }
};

} // namespace platform
