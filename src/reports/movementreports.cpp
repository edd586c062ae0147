/*
 * Builds four stock movement reports by composing one SELECT each and running it through
 * ReportSql::build into the table named by the alias. Each builder pairs a field list with the
 * selected expressions, gathers the bound values alongside the conditions, and finally attaches
 * the sort choices. MovementReports::build is the entry: it prepares the movement kind names
 * first, because two of the builders join them as temp.REP_DRUH, and then picks the builder by
 * report code.
 */
#include "movementreports.h"

#include "reportsql.h"

#include <platform/datasession.h>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using F = ReportSql::Field;

// An inner join, so a movement without lines does not appear in reports built on it. The blanks at
// both ends let it be concatenated directly.
const QString Lines = u" FROM POHYB p JOIN POHYBP l ON l.id_pohyb = p.id "_s;

// Totals per stock item. The inner query sums quantity and value by item, and the outer one
// derives the price from those sums: lines of 2 for 10 and 3 for 20 hand price the value 30 and
// the quantity 5.
platform::Result<ReportResult>
poh(platform::DataSession &session, const ReportRequest &r, const QString &alias)
{
    ReportResult result;
    QVariantList values;
    // Both calls add to the same value list, so the document conditions must come before the item
    // conditions in the SQL text too; swapping them would bind values to the wrong placeholders.
    QString where = ReportSql::documentConditions(r, true, values);
    auto items = ReportSql::itemConditions(session, r, false, values);
    if (!items)
        return items.error();
    // The expressions carry no aliases, so the fields must keep the order of the SELECT.
    auto built = ReportSql::build(
        session,
        alias,
        {{u"id_cenik", 'I', 0, 0, u"ID-cen."},
         {u"kod", 'C', 8, 0, u"Kód pol."},
         {u"nazev", 'C', 40, 0, u"Název materiálu"},
         {u"jm", 'C', 4, 0, u"JM"},
         {u"klic", 'C', 16},
         {u"skl_cena", 'Y', 8, 4, u"Skl.cena/JMe", true},
         {u"mnozst", 'Y', 8, 4, u"Množství"},
         {u"castka", 'Y', 8, 4, u"Částka", true},
         {u"nazev2", 'C', 60, 0, u"Doplněk názvu"}},
        u"SELECT g.id_cenik, c.kod, c.nazev, c.jm, c.klic, "_s
            + ReportSql::price(u"g.v"_s, u"g.q"_s)
            + u", g.q, g.v, c.nazev2 FROM (SELECT l.id_cenik, SUM(l.mnozst) AS q, "
              "SUM(l.castka) AS v"_s
            + Lines + u"JOIN CENIK c ON c.id = l.id_cenik WHERE 1"_s + where + items.value()
            + u" GROUP BY l.id_cenik) g JOIN CENIK c ON c.id = g.id_cenik "
              "ORDER BY c.klic, g.id_cenik"_s,
        values,
        result);
    if (!built)
        return built.error();
    result.trideni = {{u"Kód mater."_s, {u"klic"_s}}, {u"Název mater."_s, {u"nazev"_s}}};
    return result;
}

// One row per movement, read from the header alone. The kind decides where the partner comes from:
// 1 and 11 use AFM, 2 and 12 the other stock through id_askp, the rest the cost centre. The left
// joins keep a movement whose partner is gone; kind 1 with a missing id_afm 57 shows "Neznámý
// dodavatel 57" and an empty code.
platform::Result<ReportResult>
soupd(platform::DataSession &session, const ReportRequest &r, const QString &alias)
{
    ReportResult result;
    QVariantList values;
    const QString where = ReportSql::documentConditions(r, true, values);
    auto built = ReportSql::build(
        session,
        alias,
        {{u"ID", 'I'},
         {u"DRUH", 'N', 2},
         {u"POH_NAZ", 'C', 30},
         {u"ASK_ZKR", 'C', 5},
         {u"ASK_NAZ", 'C', 30},
         {u"OBDOBI", 'N', 6},
         {u"CISLO", 'N', 10},
         {u"DATUM", 'D'},
         {u"SMER", 'I'},
         {u"P_KOD", 'C', 10},
         {u"P_NAZEV1", 'C', 30},
         {u"POZNAMKA", 'C', 60},
         {u"CASTKA", 'N', 14, 2},
         {u"DOD_DL", 'C', 12},
         {u"DOD_FA", 'C', 12}},
        u"SELECT p.id, p.druh, substr(d.nazev, 1, 30), COALESCE(a.zkratka, ''), "
        "COALESCE(a.nazev, 'SKLAD ID: ' || p.id_ask), p.obdobi, p.cislo, p.datum, p.smer, "
        "CASE WHEN p.druh IN (1, 11) THEN COALESCE(CAST(f.kod AS TEXT), '') "
        "WHEN p.druh IN (2, 12) THEN COALESCE(trim(b.zkratka), '') "
        "ELSE COALESCE(trim(s.zkratka), '') END, "
        "substr(CASE WHEN p.druh = 1 THEN COALESCE(trim(f.nazev1), 'Neznámý dodavatel ' || "
        "p.id_afm) "
        "WHEN p.druh = 11 THEN COALESCE(trim(f.nazev1), 'Neznámý odběratel ' || p.id_afm) "
        "WHEN p.druh IN (2, 12) THEN COALESCE(trim(b.nazev), 'Neznámý sklad ' || p.id_askp) "
        "ELSE COALESCE(trim(s.nazev), 'Neznámé středisko ' || p.id_str) END, 1, 30), "
        "p.poznamka, "_s
            + ReportSql::cents(u"p.castka"_s)
            + u", p.dod_dl, p.dod_fa FROM POHYB p "
              "LEFT JOIN temp.REP_DRUH d ON d.druh = p.druh LEFT JOIN ASK a ON a.id = p.id_ask "
              "LEFT JOIN AFM f ON f.id = p.id_afm LEFT JOIN ASK b ON b.id = p.id_askp "
              "LEFT JOIN STR s ON s.id = p.id_str WHERE 1"_s
            + where + u" ORDER BY p.id"_s,
        values,
        result);
    if (!built)
        return built.error();
    result.trideni
        = {{u"Pořadí"_s, {u"ID"_s}}, {u"Číslo"_s, {u"CISLO"_s}}, {u"Pohyb"_s, {u"POH_NAZ"_s}}};
    return result;
}

// VYDS (`jobs` false) and VYDZ: the issue lines to cost centres or jobs.
platform::Result<ReportResult>
issues(platform::DataSession &session, const ReportRequest &r, const QString &alias, bool jobs)
{
    // Field list and SELECT text grow side by side below; whatever is added to one must be added
    // to the other at the same place.
    ReportResult result;
    QVariantList values;
    // Only the issues that leave the stock: sales and consumptions, not transfers (kind 12).
    QString where = u" AND p.smer > 1 AND p.druh IN (11, 13, 14, 15, 16, 17, 18, 19)"_s
                    + ReportSql::documentConditions(r, true, values);
    // Zero means no restriction on the account group. The value is appended last because its
    // placeholder ends the condition text. As the condition tests the joined item, lines whose
    // item is missing from CENIK drop out when it is set.
    if (r.idSkup != 0) {
        where += u" AND c.id_ucto = ?"_s;
        values << r.idSkup;
    }
    std::vector<F> fields{{u"smer", 'I', 0, 0, u"Směr"},
                          {u"druh", 'N', 2, 0, u"Druh"},
                          {u"pohyb", 'C', 20, 0, u"Název pohybu"},
                          {u"id_ask", 'I', 0, 0, u"IDskl."},
                          {u"ask_zkr", 'C', 5, 0, u"Sklad"},
                          {u"ask_naz", 'C', 30, 0, u"Název skladu"}};
    QString select = u"SELECT p.smer, p.druh, substr(d.nazev, 1, 20), p.id_ask, "
                     "COALESCE(a.zkratka, ''), COALESCE(a.nazev, '??? ID: ' || p.id_ask), "_s;
    QString groups;
    if (jobs) {
        fields.insert(fields.end(),
                      {{u"id_zakaz", 'I', 0, 0, u"IDzak."},
                       {u"zak_zkr", 'C', 10, 0, u"Zakazka"},
                       {u"zak_naz", 'C', 30, 0, u"Název zakázky"},
                       {u"cislo", 'N', 10, 0, u"Doklad"},
                       {u"datum", 'D', 0, 0, u"Datum"}});
        select += u"p.id_zakaz, CASE WHEN p.id_zakaz = 0 THEN '' ELSE COALESCE(z.zkratka, '') END, "
                  "CASE WHEN p.id_zakaz = 0 THEN 'bez zakázky' "
                  "ELSE COALESCE(z.nazev, '??? ID: ' || p.id_zakaz) END, p.cislo, p.datum, "_s;
        // Grouping by p.id gives one total per document within a job, which is why number and date
        // can be shown. p.datum is not grouped, but is the same for one p.id.
        groups = u"p.smer, p.druh, p.id, p.cislo, p.id_ask, p.id_zakaz"_s;
    } else {
        fields.insert(fields.end(),
                      {{u"id_str", 'I', 0, 0, u"IDstr."},
                       {u"str_zkr", 'C', 5, 0, u"Str."},
                       {u"str_naz", 'C', 30, 0, u"Název střediska"}});
        select
            += u"p.id_str, COALESCE(s.zkratka, ''), COALESCE(s.nazev, '??? ID: ' || p.id_str), "_s;
        // Here documents merge: one total per direction, kind, stock and cost centre.
        groups = u"p.smer, p.druh, p.id_ask, p.id_str"_s;
    }
    // Copied before groups may be cleared, so the itemised list keeps the same sequence as the
    // totals.
    QString order = groups;
    if (r.polozky) {
        // The job variant already has number and date; adding them again would duplicate the
        // column names.
        if (!jobs) {
            fields.insert(fields.end(), {{u"cislo", 'N', 10}, {u"datum", 'D'}});
            select += u"p.cislo, p.datum, "_s;
            order += u", p.cislo"_s;
        }
        fields.insert(fields.end(),
                      {{u"id", 'I'},
                       {u"id_cenik", 'I'},
                       {u"kod", 'C', 8},
                       {u"nazev", 'C', 40},
                       {u"jm", 'C', 4},
                       {u"mnozst", 'Y', 8, 4},
                       {u"cena", 'Y', 8, 4},
                       {u"castka", 'Y', 8, 4}});
        // The id column holds the document's id for jobs but the line's id for cost centres.
        select += (jobs ? u"p.id, "_s : u"l.id, "_s)
                  + u"l.id_cenik, COALESCE(c.kod, ''), COALESCE(c.nazev, ''), "
                    "COALESCE(c.jm, ''), l.mnozst, "_s
                  + ReportSql::price(u"l.castka"_s, u"l.mnozst"_s) + u", l.castka"_s;
        order += u", l.id"_s;
        // With no GROUP BY, every movement line becomes its own row; l.id at the end of the order
        // makes the sequence definite.
        groups.clear();
    } else {
        fields.push_back({u"castka", 'Y', 8, 4, u"Částka", true});
        select += u"SUM(l.castka)"_s;
    }
    // "WHERE 1" lets the conditions start with AND. The left joins keep lines whose item, stock,
    // job or centre is missing, and the COALESCE expressions supply a substitute text.
    select += Lines
              + u"LEFT JOIN CENIK c ON c.id = l.id_cenik "
                "LEFT JOIN temp.REP_DRUH d ON d.druh = p.druh LEFT JOIN ASK a ON a.id = p.id_ask "_s
              + (jobs ? u"LEFT JOIN UZAKAZ z ON z.id = p.id_zakaz "_s
                      : u"LEFT JOIN STR s ON s.id = p.id_str "_s)
              + u"WHERE 1"_s + where + (groups.isEmpty() ? QString() : u" GROUP BY "_s + groups)
              + u" ORDER BY "_s + order;
    auto built = ReportSql::build(session, alias, fields, select, values, result);
    if (!built)
        return built.error();
    // The columns named here exist both with and without itemising, so one set of choices serves
    // both.
    if (jobs)
        result.trideni = {{u"Sklad"_s, {u"druh"_s, u"ask_naz"_s, u"zak_zkr"_s, u"cislo"_s}},
                          {u"Zakázka"_s, {u"zak_zkr"_s, u"druh"_s, u"ask_naz"_s, u"cislo"_s}}};
    else
        result.trideni = {{u"Sklad"_s, {u"druh"_s, u"ask_naz"_s, u"str_naz"_s}},
                          {u"Středisko"_s, {u"str_naz"_s, u"druh"_s, u"ask_naz"_s}}};
    return result;
}

} // namespace

platform::Result<ReportResult>
MovementReports::build(platform::DataSession &session, const ReportRequest &r, const QString &alias)
{
    // Must run before soupd and issues, whose SQL reads the kind names; a failure ends the report
    // here.
    if (auto kinds = ReportSql::kindNames(session); !kinds)
        return kinds.error();
    if (r.code == u"POH")
        return poh(session, r, alias);
    if (r.code == u"SOUPD")
        return soupd(session, r, alias);
    // Codes other than POH and SOUPD all land here, and anything but VYDZ gives the cost centre
    // variant.
    return issues(session, r, alias, r.code == u"VYDZ");
}

} // namespace reports
