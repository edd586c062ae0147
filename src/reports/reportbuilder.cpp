/*
 * Picks a builder by the code of the request and runs it between beginRead() and commit(). The
 * builder fills the cursor `alias` and hands back the columns and sort choices; if it or the
 * commit fails, the cursor is closed before the error is returned. The sort picked from those
 * choices then goes to layout(), which turns code and sort into the name of a print layout.
 */
#include "reportbuilder.h"

#include "balancereports.h"
#include "movementreports.h"
#include "stockreports.h"

#include <platform/datasession.h>
#include <platform/transaction.h>

using namespace Qt::StringLiterals;

namespace reports {

platform::Result<ReportResult> ReportBuilder::build(platform::DataSession &session,
                                                    const ReportRequest &r,
                                                    const QString &alias,
                                                    const platform::Date &workDate)
{
    platform::Transaction snapshot = session.beginRead();
    if (!snapshot.isActive())
        return snapshot.commit().error();
    // Starts as an error so that there is a value to overwrite; each branch assigns it or returns.
    platform::Result<ReportResult> built = platform::Error{};
    if (r.code == u"CSTAV" || r.code == u"ZBO" || r.code == u"SKL_ZBO")
        built = StockReports::build(session, r, alias);
    else if (r.code == u"INV")
        built = StockReports::inventory(session, r, alias, workDate);
    else if (r.isBalance())
        built = BalanceReports::build(session, r, alias);
    else if (r.code == u"POH" || r.code == u"SOUPD" || r.code == u"VYDS" || r.code == u"VYDZ")
        built = MovementReports::build(session, r, alias);
    else
        return platform::makeError(platform::ErrorCode::Invalid,
                                   u"Neznámá sestava %1."_s.arg(r.code));
    if (!built) {
        session.close(alias);
        return built;
    }
    if (auto done = snapshot.commit(); !done) {
        session.close(alias);
        return done.error();
    }
    return built;
}

QString ReportBuilder::layout(const ReportRequest &r, int sort)
{
    const QString p = r.polozky ? u"p"_s : QString();
    if (r.code == u"CSTAV")
        return u"Rstav1"_s;
    if (r.code == u"ZBO")
        return u"Rstav2"_s;
    // Sorts 1 and 2 lead with the warehouse, 3 and 4 with the item, as StockReports::build lists
    // them, so a change of that list has to be followed here.
    if (r.code == u"SKL_ZBO")
        return sort <= 2 ? u"Rstav3"_s : u"Rstav4"_s;
    if (r.code == u"BILC")
        return u"RBILANC1"_s;
    if (r.code == u"BILS")
        return sort == 2 ? u"RBILANC3"_s : u"RBILANC1"_s;
    if (r.code == u"BILZ" || r.code == u"BILR")
        return u"RBILANC2"_s;
    if (r.code == u"BILU")
        return u"RBILANCU"_s;
    if (r.code == u"INV")
        return u"Rinvent1"_s;
    if (r.code == u"POH")
        return u"Rpoh1"_s;
    if (r.code == u"SOUPD")
        return u"RSOUPD1"_s;
    if (r.code == u"VYDS")
        return (sort == 2 ? u"RVYDS2"_s : u"RVYDS1"_s) + p;
    // Also reached by a code not named above. Sort 2 with item lines gives "RVYDZ2p".
    return (sort == 2 ? u"RVYDZ2"_s : u"RVYDZ1"_s) + p;
}

} // namespace reports
