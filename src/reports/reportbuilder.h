// ReportBuilder: builds the RESULT of a request by the report's code, reading every table
// under one snapshot, so that a posting by another workstation never shows half in a report.
#pragma once

#include "reportrequest.h"
#include "reportresult.h"

#include <platform/result.h>

namespace platform {
class DataSession;
}

namespace reports {

class ReportBuilder
{
public:
    /// Builds `alias` (TEMP, in `session`) for `request`; `workDate` is the working date of
    /// the inventory list. Unknown codes are Invalid.
    static platform::Result<ReportResult> build(platform::DataSession &session,
                                                const ReportRequest &request,
                                                const QString &alias,
                                                const platform::Date &workDate);
    /// The layout that prints the report in sort `sort` (1-based).
    static QString layout(const ReportRequest &request, int sort);
};

} // namespace reports
