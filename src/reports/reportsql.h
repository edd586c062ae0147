// ReportSql: the pieces the report builders share: the RESULT fields with their captions,
// the filters of a request as bound SQL conditions, the kind names, unit prices and periods.
#pragma once

#include "reportrequest.h"
#include "reportresult.h"

#include <platform/result.h>
#include <platform/tabledef.h>

#include <QString>
#include <QVariantList>

#include <vector>

namespace platform {
class Cursor;
class DataSession;
} // namespace platform

namespace reports {

class ReportSql
{
public:
    /// One field of a RESULT: its definition and its grid column.
    struct Field
    {
        const char16_t *name;
        char type;
        int width = 0;
        int dec = 0;
        const char16_t *caption = u"";
        bool amount = false;
    };

    /// Makes the TEMP cursor `alias` of `fields` from `sql` (yielding them in order, stored
    /// values) and notes its columns in `result`.
    static platform::Result<platform::Cursor *> build(platform::DataSession &session,
                                                      const QString &alias,
                                                      const std::vector<Field> &fields,
                                                      const QString &sql,
                                                      const QVariantList &values,
                                                      ReportResult &result);

    /// " AND ..." for the item conditions of the request on CENIK `c`: the group (when
    /// `group`), the code range and the name. The name test is Unicode upper case, which
    /// SQLite lacks, so the matching ids go to the TEMP table REP_NAZ first.
    static platform::Result<QString> itemConditions(platform::DataSession &session,
                                                    const ReportRequest &request,
                                                    bool group,
                                                    QVariantList &values);
    /// " AND ..." for the document conditions on POHYB `p`: the warehouse, and when asked the
    /// kind, the period range and the date range, each only while it is on.
    static QString
    documentConditions(const ReportRequest &request, bool kind, QVariantList &values);

    /// Makes the TEMP table REP_DRUH (druh, nazev, zkratka) of the kinds 0-99.
    static platform::Result<void> kindNames(platform::DataSession &session);

    /// SQL of `value` / `quantity` rounded to 3 places half away from zero, in units of 10^-4;
    /// 0 when the quantity is 0.
    static QString price(const QString &value, const QString &quantity);
    /// SQL of a 10^-4 value rounded half away from zero to 10^-2 units.
    static QString cents(const QString &value);
    /// The period after `period` (month 12 or above goes to January of the next year).
    static int nextPeriod(int period);
    /// `obdobi` of NAST (0 without a row).
    static int openPeriod(platform::DataSession &session);
};

} // namespace reports
