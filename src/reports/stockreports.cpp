/*
 * Builds the stock lists from balances kept by warehouse and item. build() first lets buildPom()
 * put the filtered stock, current or as of a past day, into the TEMP table POM, and then sums or
 * lists POM as the code of the request asks. inventory() goes without POM and reads STAV or, for a
 * closed period, STAV_O. Both take prices from ReportSql::price(), computed from the summed amount
 * and quantity.
 */
#include "stockreports.h"

#include "reportsql.h"

#include <platform/datasession.h>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using F = ReportSql::Field;

// Makes POM with one row per warehouse and item. The filters are applied here, so the queries of
// build() bind no values. The stock of a past day is the current one with later movements undone:
// with 10 in stock now, and a receipt of 4 and an issue of 3 after that day, the row gets 10 - 4 +
// 3 = 9.
platform::Result<void> buildPom(platform::DataSession &session, const ReportRequest &r)
{
    QVariantList values;
    // The outer SELECT adds up balance rows and, with "K datu", movement rows of the same four
    // columns. Balances of zero are skipped, yet an item used up since the chosen day comes back
    // through its movement rows.
    QString sql = u"SELECT id_ask, id_cenik, SUM(mnozst), SUM(castka) FROM ("
                  "SELECT s.id_ask, s.id_cenik, s.mnozst, s.castka FROM STAV s "
                  "JOIN CENIK c ON c.id = s.id_cenik WHERE (s.mnozst <> 0 OR s.castka <> 0)"_s;
    if (r.idAsk != 0) {
        sql += u" AND s.id_ask = ?"_s;
        values << r.idAsk;
    }
    auto items = ReportSql::itemConditions(session, r, true, values);
    if (!items)
        return items.error();
    sql += items.value();
    // UNION ALL keeps rows that are alike; a plain UNION would merge two equal issues into one and
    // spoil the sum. The date test is strict, so movements of the day itself stay in the stock.
    if (r.datk) {
        // Every line dated after the day is undone: a receipt taken off, an issue put back.
        sql += u" UNION ALL SELECT p.id_ask, l.id_cenik, "
               "CASE WHEN p.smer = 1 THEN -l.mnozst ELSE l.mnozst END, "
               "CASE WHEN p.smer = 1 THEN -l.castka ELSE l.castka END "
               "FROM POHYB p JOIN POHYBP l ON l.id_pohyb = p.id "
               "JOIN CENIK c ON c.id = l.id_cenik WHERE p.datum > ?"_s;
        values << r.datk1.toIso();
        if (r.idAsk != 0) {
            sql += u" AND p.id_ask = ?"_s;
            values << r.idAsk;
        }
        // The second half has placeholders of its own, so the item values are appended once more,
        // after its date and warehouse. REP_NAZ is made again from the same request, so the
        // condition of the first half still holds.
        auto again = ReportSql::itemConditions(session, r, true, values);
        if (!again)
            return again.error();
        sql += again.value();
    }
    sql += u") GROUP BY id_ask, id_cenik ORDER BY id_ask, id_cenik"_s;
    auto pom = session.createTempFromQuery(u"POM"_s,
                                           sql,
                                           values,
                                           {{u"id_ask"_s, 'I'},
                                            {u"id_cenik"_s, 'I'},
                                            {u"mnozst"_s, 'Y', 8, 4},
                                            {u"castka"_s, 'Y', 8, 4}});
    if (!pom)
        return pom.error();
    return {};
}

// The SELECTs of build() yield their columns in the order of these fields, so both have to change
// together. `klic` is the field that the sorts by item code use.
const std::vector<F> &itemFields(bool wide)
{
    static const std::vector<F> zbo{{u"kod", 'C', 8, 0, u"Kód pol."},
                                    {u"nazev", 'C', 40, 0, u"Název materiálu"},
                                    {u"jm", 'C', 4, 0, u"JM"},
                                    {u"skl_cena", 'Y', 8, 4, u"Skl.cena/JM", true},
                                    {u"mnozst", 'Y', 8, 4, u"Množství"},
                                    {u"castka", 'Y', 8, 4, u"Částka", true},
                                    {u"nazev2", 'C', 60, 0, u"Doplněk názvu"},
                                    {u"klic", 'C', 16}};
    // Made after `zbo`, whose fields it copies behind the warehouse name. Both are static, so the
    // returned reference stays valid after the call.
    static const std::vector<F> sklZbo = [] {
        std::vector<F> fields{{u"ask_nazev", 'C', 30, 0, u"Název skladu"}};
        fields.insert(fields.end(), zbo.begin(), zbo.end());
        return fields;
    }();
    return wide ? sklZbo : zbo;
}

} // namespace

platform::Result<ReportResult>
StockReports::build(platform::DataSession &session, const ReportRequest &r, const QString &alias)
{
    // POM has to be ready first, because the three queries below read it.
    if (auto pom = buildPom(session, r); !pom)
        return pom.error();
    ReportResult result;
    platform::Result<platform::Cursor *> built = platform::Error{};
    if (r.code == u"CSTAV") {
        // POM has one row per warehouse and item, so COUNT(*) counts items, however many movements
        // went into them.
        built = ReportSql::build(
            session,
            alias,
            {{u"zkratka", 'C', 5, 0, u"Sklad"},
             {u"nazev", 'C', 30, 0, u"Název skladu"},
             {u"pocet", 'I', 0, 0, u"Počet"},
             {u"castka", 'Y', 8, 4, u"Částka", true}},
            u"SELECT a.zkratka, a.nazev, COUNT(*), SUM(m.castka) FROM temp.POM m "
            "JOIN ASK a ON a.id = m.id_ask GROUP BY m.id_ask ORDER BY m.id_ask"_s,
            {},
            result);
        result.trideni = {{u"Zkratka"_s, {u"zkratka"_s}},
                          {u"Název skladu"_s, {u"nazev"_s}},
                          {u"Počet položek"_s, {u"pocet"_s}},
                          {u"Částka"_s, {u"castka"_s}}};
    } else if (r.code == u"ZBO") {
        // The warehouses are summed before the price is taken, which gives a weighted price: 10
        // units for 100 and 30 units for 600 make 700 / 40 = 17.5, not the mean of 10 and 20.
        built = ReportSql::build(
            session,
            alias,
            itemFields(false),
            u"SELECT c.kod, c.nazev, c.jm, "_s + ReportSql::price(u"g.v"_s, u"g.q"_s)
                + u", g.q, g.v, c.nazev2, c.klic FROM (SELECT id_cenik, SUM(mnozst) AS q, "
                  "SUM(castka) AS v FROM temp.POM GROUP BY id_cenik) g "
                  "JOIN CENIK c ON c.id = g.id_cenik ORDER BY g.id_cenik"_s,
            {},
            result);
        result.trideni = {{u"Kód mater."_s, {u"klic"_s}},
                          {u"Název mater."_s, {u"nazev"_s}},
                          {u"Množství"_s, {u"mnozst"_s}},
                          {u"Skladová cena"_s, {u"skl_cena"_s}},
                          {u"Částka"_s, {u"castka"_s}}};
    } else {
        // Undoing movements can leave a row of POM with zero quantity and zero amount; the WHERE
        // drops it from this list.
        built = ReportSql::build(
            session,
            alias,
            itemFields(true),
            u"SELECT a.nazev, c.kod, c.nazev, c.jm, "_s
                + ReportSql::price(u"m.castka"_s, u"m.mnozst"_s)
                + u", m.mnozst, m.castka, c.nazev2, c.klic FROM temp.POM m "
                  "JOIN CENIK c ON c.id = m.id_cenik JOIN ASK a ON a.id = m.id_ask "
                  "WHERE m.mnozst <> 0 OR m.castka <> 0 ORDER BY m.id_ask, m.id_cenik"_s,
            {},
            result);
        // The place in this list is the sort number that ReportBuilder::layout() tests, so the two
        // sorts led by the warehouse have to stay first.
        result.trideni = {{u"Sklad / Kód mater."_s, {u"ask_nazev"_s, u"klic"_s}},
                          {u"Sklad / Název mater."_s, {u"ask_nazev"_s, u"nazev"_s}},
                          {u"Kód mater. / Sklad"_s, {u"klic"_s, u"ask_nazev"_s}},
                          {u"Název mater. / sklad"_s, {u"nazev"_s, u"ask_nazev"_s}}};
    }
    if (!built)
        return built.error();
    return result;
}

platform::Result<ReportResult> StockReports::inventory(platform::DataSession &session,
                                                       const ReportRequest &r,
                                                       const QString &alias,
                                                       const platform::Date &workDate)
{
    ReportResult result;
    result.kDatu = workDate;
    // The closing stock of a period is read from STAV_O as the rows of the period after it.
    const int after = ReportSql::nextPeriod(r.obdk1);
    // A period counts as closed when it lies before the open one. The open period or a later one
    // gets the current stock and the working date, the same as with no period end asked for.
    const bool closed = r.obdk && r.obdk1 < ReportSql::openPeriod(session);
    QVariantList values;
    QString source;
    if (closed) {
        // The day before the first of the next period is the last day of the chosen one, whatever
        // the length of the month: 202402 leads to 202403 and so to 29 February 2024.
        const QDate first(after / 100, after % 100, 1);
        result.kDatu = platform::Date(first.addDays(-1));
        source = u"SELECT id_ask, id_cenik, SUM(mnozst) AS q, SUM(castka) AS v FROM STAV_O "
                 "WHERE obdobi = ?"_s;
        values << after;
        if (r.idAsk != 0) {
            source += u" AND id_ask = ?"_s;
            values << r.idAsk;
        }
    } else {
        source = u"SELECT id_ask, id_cenik, SUM(mnozst) AS q, SUM(castka) AS v FROM STAV"_s;
        if (r.idAsk != 0) {
            source += u" WHERE id_ask = ?"_s;
            values << r.idAsk;
        }
    }
    source += u" GROUP BY id_ask, id_cenik"_s;
    // Called after the source has added its values, because the source stands before the item
    // conditions in the final text. The conditions go to the outer query, where CENIK is joined as
    // `c`.
    auto items = ReportSql::itemConditions(session, r, true, values);
    if (!items)
        return items.error();
    // A copy, since the list behind itemFields() is shared with build() and must keep its order.
    std::vector<F> fields = itemFields(true);
    // The inventory list keeps the sort key before the price and names the price per unit.
    std::rotate(fields.begin() + 4, fields.end() - 1, fields.end());
    // The rotation moved `klic` from the last place to index 4 and the price from 4 to 5; the
    // SELECT below follows this order.
    fields[5].caption = u"Skl.cena/JMe";
    // The zero test leaves out empty balances and also supplies the WHERE that the item
    // conditions, beginning with " AND ", need before them.
    auto built = ReportSql::build(
        session,
        alias,
        fields,
        u"SELECT a.nazev, c.kod, c.nazev, c.jm, c.klic, "_s + ReportSql::price(u"m.v"_s, u"m.q"_s)
            + u", m.q, m.v, c.nazev2 FROM ("_s + source
            + u") m JOIN CENIK c ON c.id = m.id_cenik JOIN ASK a ON a.id = m.id_ask "
              "WHERE (m.q <> 0 OR m.v <> 0)"_s
            + items.value() + u" ORDER BY m.id_ask, m.id_cenik"_s,
        values,
        result);
    if (!built)
        return built.error();
    result.trideni = {{u"Sklad / Kód mater."_s, {u"ask_nazev"_s, u"klic"_s}},
                      {u"Sklad / Název mater."_s, {u"ask_nazev"_s, u"nazev"_s}}};
    return result;
}

} // namespace reports
