// BalanceReports: the period balances over a range of periods: opening balance, movements by
// kind and closing balance, in total (BILC), per warehouse (BILS), per warehouse and item
// (BILZ), only where they disagree (BILR) and by accounting group (BILU).
#pragma once

#include "reportrequest.h"
#include "reportresult.h"

#include <platform/result.h>

namespace platform {
class DataSession;
}

namespace reports {

class BalanceReports
{
public:
    /// Builds `alias` (RESULT) for one of the five; the work cursor BILANC holds the base
    /// selection (warehouse, direction 0/1/2/9, item, kind, quantity, value).
    static platform::Result<ReportResult>
    build(platform::DataSession &session, const ReportRequest &request, const QString &alias);

    /// The name of a balance direction for the layouts: 0 "Počáteční stav", 1 "Příjem",
    /// 2 "Výdej", 9 "Konečný stav", else "???".
    static QString pohyby(int direction);
};

} // namespace reports
