// StockReports: the balances per warehouse (CSTAV), per item (ZBO), per warehouse and item
// (SKL_ZBO), all optionally taken back to a past day, and the inventory list (INV).
#pragma once

#include "reportrequest.h"
#include "reportresult.h"

#include <platform/result.h>

namespace platform {
class DataSession;
}

namespace reports {

class StockReports
{
public:
    /// Builds `alias` (RESULT) for CSTAV, ZBO or SKL_ZBO; the work cursor POM holds the
    /// balances per warehouse and item after the item conditions and the taking back.
    static platform::Result<ReportResult>
    build(platform::DataSession &session, const ReportRequest &request, const QString &alias);
    /// Builds `alias` for INV; `workDate` is what the list stands at unless it reads a
    /// closed period.
    static platform::Result<ReportResult> inventory(platform::DataSession &session,
                                                    const ReportRequest &request,
                                                    const QString &alias,
                                                    const platform::Date &workDate);
};

} // namespace reports
