/*
 * Turns the filters of a request into Czech texts and joins them into lines. compute() looks up
 * the names and copies the code, the "K datu" switch and the kind, so the other methods need
 * neither the session nor the request. The parts that follow podm_sklad bring their own leading "
 * & ", so a line starts with podm_sklad and the rest is appended as it is.
 */
#include "reportconditions.h"

#include <model/pohyb.h>
#include <platform/czechformat.h>
#include <platform/datasession.h>
#include <platform/query.h>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The trimmed name of row `id` of `table`, or nullopt when there is no such row.
std::optional<QString> nameOf(platform::DataSession &session, const QString &table, qint64 id)
{
    // A table name can't be a bound parameter, so it is put into the text; the callers pass the
    // fixed names ASK and CENIK_U.
    platform::Query query = session.query(u"SELECT nazev FROM %1 WHERE id = ?"_s.arg(table));
    std::optional<QString> name;
    // A failed query gives nullopt just like a missing row, and compute() then shows the id in
    // place of the name.
    if (query.exec({id})) {
        if (auto row = query.next(); row && row.value())
            name = query.value(0).toString().trimmed();
        query.finish();
    }
    return name;
}

} // namespace

ReportConditions ReportConditions::compute(platform::DataSession &session, const ReportRequest &r)
{
    ReportConditions c;
    c.m_code = r.code;
    c.m_datk = r.datk;
    c.m_idT = r.idT;
    if (r.idAsk == 0)
        c.podm_sklad = u"Sklad: VŠE"_s;
    else if (auto name = nameOf(session, u"ASK"_s, r.idAsk))
        c.podm_sklad = u"Sklad: "_s + *name;
    else
        c.podm_sklad = u"Sklad ID: "_s + QString::number(r.idAsk);
    if (r.idSkup == 0)
        c.podm_skup = u" & Skup.: VŠE"_s;
    else if (auto name = nameOf(session, u"CENIK_U"_s, r.idSkup))
        c.podm_skup = u" & Skup.: "_s + *name;
    else
        c.podm_skup = u" & Skup. ID: "_s + QString::number(r.idSkup);
    c.podm_zbo = r.zbo ? u" & Kód zb.: "_s + r.zbo1 + u" - "_s + r.zbo2 : u" & Kód zb.: VŠE"_s;
    c.podm_naz = r.naz ? u" & Náz.zb.: "_s + r.naz1 : u" & Náz.zb.: VŠE"_s;
    // A balance applies its period range even with the toggle off, as
    // ReportSql::documentConditions does, so the text shows the range then too.
    c.podm_obd = r.obd || r.isBalance() ? u" & Obd.: "_s + platform::CzechFormat::period(r.obd1)
                                              + u" - "_s + platform::CzechFormat::period(r.obd2)
                                        : u" & Obd.: VŠE"_s;
    c.podm_dat
        = r.dat ? u" & Dat.: "_s + r.dat1.toText() + u" - "_s + r.dat2.toText() : u" & Dat.: VŠE"_s;
    // Empty when off, so printed() can append it without a test.
    c.podm_datk = r.datk ? u" & K datu: "_s + r.datk1.toText() : QString();
    c.podm_obdk = r.obdk ? u" & Ke konci obd.: "_s + platform::CzechFormat::period(r.obdk1)
                         : u" & Akt.stav"_s;
    // No leading " & " here, because pohybNazev() returns this text by itself; resultLine() adds
    // the separator.
    if (r.idT == 0)
        c.podm_idt = u"Pohyb: VŠE"_s;
    else if (r.idT == model::Pohyb::VsePrijmy)
        c.podm_idt = u"Pohyb: Příjmy"_s;
    else if (r.idT == model::Pohyb::VseVydaje)
        c.podm_idt = u"Pohyb: Výdaje"_s;
    else
        c.podm_idt = u"Pohyb: "_s + model::Pohyb::vratNazev(r.idT);
    return c;
}

QString ReportConditions::resultLine() const
{
    QString parts;
    const QString kind = u" & "_s + podm_idt;
    if (m_code == u"CSTAV" || m_code == u"ZBO" || m_code == u"SKL_ZBO")
        parts = podm_sklad + podm_skup + podm_zbo + podm_naz + (m_datk ? podm_datk : QString());
    else if (m_code.startsWith(u"BIL"))
        parts = podm_sklad + podm_zbo + podm_naz + podm_obd;
    else if (m_code == u"INV")
        parts = podm_sklad + podm_skup + podm_zbo + podm_naz + podm_obdk;
    else if (m_code == u"POH")
        parts = podm_sklad + podm_zbo + podm_naz + podm_obd + podm_dat + kind;
    else if (m_code == u"SOUPD")
        parts = podm_sklad + podm_obd + podm_dat + kind;
    else // VYDS, VYDZ also name the group they apply
        parts = podm_sklad + podm_skup + podm_zbo + podm_naz + podm_obd + podm_dat + kind;
    return u"Podmínka pro vybraná data: "_s + parts;
}

// Keeps its own list of parts, apart from that of resultLine(), so a new part has to be added to
// both. The kind is not among them; pohybNazev() gives it separately.
QString ReportConditions::printed() const
{
    if (m_code == u"CSTAV" || m_code == u"ZBO" || m_code == u"SKL_ZBO")
        return podm_sklad + podm_skup + podm_zbo + podm_naz + podm_datk;
    if (m_code.startsWith(u"BIL"))
        return podm_sklad + podm_zbo + podm_naz + podm_obd;
    if (m_code == u"INV")
        return podm_sklad + podm_skup + podm_zbo + podm_naz;
    if (m_code == u"POH")
        return podm_sklad + podm_zbo + podm_naz + podm_obd + podm_dat;
    if (m_code == u"SOUPD")
        return podm_sklad + podm_obd + podm_dat;
    return podm_sklad + podm_skup + podm_obd + podm_dat;
}

// Just the two collective kinds get a text of their own; the others keep the one from compute(),
// such as "Pohyb: VŠE" for kind 0.
QString ReportConditions::pohybNazev() const
{
    if (m_idT == model::Pohyb::VsePrijmy)
        return u"PŘÍJMY"_s;
    if (m_idT == model::Pohyb::VseVydaje)
        return u"VÝDAJE"_s;
    return podm_idt;
}

} // namespace reports
