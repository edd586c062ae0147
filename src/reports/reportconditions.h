// ReportConditions: the condition texts of a request, the condition line of the result page
// and the condition printed on a report.
#pragma once

#include "reportrequest.h"

#include <QString>

namespace platform {
class DataSession;
}

namespace reports {

class ReportConditions
{
public:
    /// The texts of `request`; the warehouse and group are named from ASK and CENIK_U of
    /// `session`.
    static ReportConditions compute(platform::DataSession &session, const ReportRequest &request);

    QString podm_sklad, podm_skup, podm_zbo, podm_naz, podm_obd, podm_dat, podm_datk, podm_obdk,
        podm_idt;

    /// "Podmínka pro vybraná data: " and the parts the report shows on its result page.
    QString resultLine() const;
    /// The parts printed on the report, without a prefix.
    QString printed() const;
    /// What Rpoh1 and RSOUPD1 print as the movement: "PŘÍJMY", "VÝDAJE" or the kind's text.
    QString pohybNazev() const;

private:
    QString m_code;
    bool m_datk = false;
    int m_idT = 0;
};

} // namespace reports
