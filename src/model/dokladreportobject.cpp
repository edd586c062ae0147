/*
 * Looks a name up for a report layout, first among the document's print texts, ignoring case, then
 * among the fields of its header cursor, and hands back the value found.
 */
#include "dokladreportobject.h"

#include "doklad.h"

#include <platform/reportcursorsource.h>

using namespace Qt::StringLiterals;

namespace model {

std::optional<platform::ReportValue> DokladReportObject::property(QStringView name) const
{
    const DokladPrint &p = m_doklad.print;
    // Only pointers are kept, so building this table on each call copies no text.
    const std::pair<const char16_t *, const QString *> texts[] = {
        {u"mena", &p.mena},
        {u"ask_nazev", &p.ask_nazev},
        {u"askp_nazev", &p.askp_nazev},
        {u"str_nazev", &p.str_nazev},
        {u"zak_nazev", &p.zak_nazev},
        {u"t_nazev", &p.t_nazev},
        {u"cr_prefix", &p.cr_prefix},
        {u"uziv_jm", &p.uziv_jm},
        {u"uziv_tel", &p.uziv_tel},
        {u"uziv_email", &p.uziv_email},
        {u"rnazev0", &p.rnazev0},
        {u"rnazev1", &p.rnazev1},
        {u"rnazev2", &p.rnazev2},
        {u"rnazev3", &p.rnazev3},
        {u"rnazev4", &p.rnazev4},
    };
    for (const auto &[key, value] : texts) {
        if (name.compare(QStringView(key), Qt::CaseInsensitive) == 0)
            return platform::ReportValue::text(*value);
    }
    // Reached only when no print text matched, so a print text hides a header field of the same
    // name.
    const int index = m_doklad.header().indexOf(name.toString());
    if (index < 0)
        return std::nullopt;
    return platform::ReportCursorSource::valueOf(m_doklad.header(), index);
}

} // namespace model
