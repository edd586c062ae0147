// MovementReports: the movements of one kind per item (POH), the list of documents with their
// counterparties (SOUPD), and the issues to cost centres (VYDS) and to jobs (VYDZ), summed or
// line by line.
#pragma once

#include "reportrequest.h"
#include "reportresult.h"

#include <platform/result.h>

namespace platform {
class DataSession;
}

namespace reports {

class MovementReports
{
public:
    /// Builds `alias` (RESULT) for POH, SOUPD, VYDS or VYDZ.
    static platform::Result<ReportResult>
    build(platform::DataSession &session, const ReportRequest &request, const QString &alias);
};

} // namespace reports
