// ReportRequest: what the report chooser asks for: the report, its filters with their toggles,
// the kind and the item-lines tick. Two requests are equal when every input is, switched off
// or not, which is how the chooser knows that a result can be reused.
#pragma once

#include <platform/date.h>

#include <QString>

namespace reports {

struct ReportRequest
{
    QString code;      // CSTAV, ZBO, SKL_ZBO, BILC ... VYDZ
    qint64 idAsk = 0;  // 0: every warehouse
    qint64 idSkup = 0; // 0: every accounting group
    bool zbo = false;  // code range
    QString zbo1, zbo2;
    bool naz = false; // name filter (upper case)
    QString naz1;
    bool obd = false; // period range
    int obd1 = 0, obd2 = 0;
    bool dat = false; // date range
    platform::Date dat1, dat2;
    bool datk = false; // "K datu"
    platform::Date datk1;
    bool obdk = false; // "Ke konci období"
    int obdk1 = 0;
    int idT = 0; // kind: 0 all, 1001 receipts, 1002 issues, else one kind
    bool polozky = false;

    /// The period balances (BILC ... BILU), which always apply the period range.
    bool isBalance() const { return code.startsWith(QStringLiteral("BIL")); }

    bool operator==(const ReportRequest &other) const = default;
};

} // namespace reports
