/*
 * Computes period balances in two steps. buildBilanc first gathers opening stock, movements and
 * closing stock into the temporary table BILANC, one row per warehouse, direction, item and kind,
 * with directions 0 and 9 marking the opening and closing rows. BalanceReports::build then sums
 * that table into the result cursor: by movement for BILC and BILS, or with the directions turned
 * into columns for the item reports. The SQL is put together from pieces, so bound values must
 * follow the order of their placeholders, and field lists the order of the selected columns.
 */
#include "balancereports.h"

#include "reportsql.h"

#include <platform/datasession.h>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using F = ReportSql::Field;

// Joins three selections with UNION ALL: movements from the documents, opening balances and
// closing balances. The last two get kind 0, as no movement kind applies to them.
platform::Result<void> buildBilanc(platform::DataSession &session, const ReportRequest &r)
{
    // Filled in step with the SQL text: document conditions, first period, warehouse, then the
    // closing part and the item conditions. Moving a piece of the query means moving its values as
    // well.
    QVariantList values;
    // Used in both the opening and the closing part, so a chosen warehouse is bound once for each.
    // Warehouse 0 means all of them and adds no placeholder.
    const QString warehouse = r.idAsk != 0 ? u" AND id_ask = ?"_s : QString();
    QString sql = u"SELECT b.id_ask, b.smer, b.id_cenik, b.druh, b.q, b.v FROM ("
                  "SELECT p.id_ask, p.smer, l.id_cenik, p.druh, SUM(l.mnozst) AS q, "
                  "SUM(l.castka) AS v FROM POHYB p JOIN POHYBP l ON l.id_pohyb = p.id WHERE 1"_s
                  + ReportSql::documentConditions(r, false, values)
                  + u" GROUP BY p.id_ask, l.id_cenik, p.druh, p.smer"_s
                  + u" UNION ALL SELECT id_ask, 0, id_cenik, 0, SUM(mnozst), SUM(castka) "
                    "FROM STAV_O WHERE obdobi = ?"_s
                  + warehouse + u" GROUP BY id_ask, id_cenik"_s;
    // The balance at the start of the first period is the opening balance of the whole range.
    values << r.obd1;
    if (r.idAsk != 0)
        values << r.idAsk;
    // The closing balance: the present one, or the opening of the period after the range.
    if (r.obd2 >= ReportSql::openPeriod(session)) {
        sql += u" UNION ALL SELECT id_ask, 9, id_cenik, 0, SUM(mnozst), SUM(castka) FROM STAV "
               "WHERE 1"_s
               + warehouse + u" GROUP BY id_ask, id_cenik"_s;
    } else {
        sql += u" UNION ALL SELECT id_ask, 9, id_cenik, 0, SUM(mnozst), SUM(castka) "
               "FROM STAV_O WHERE obdobi = ?"_s
               + warehouse + u" GROUP BY id_ask, id_cenik"_s;
        // STAV_O holds opening balances, so the end of one period is read as the start of the
        // next: a range ending in March takes its closing balance from the opening of April.
        values << ReportSql::nextPeriod(r.obd2);
    }
    // Serves whichever closing branch was taken, since both end with the same warehouse condition;
    // it has to come after the period bound in the second one.
    if (r.idAsk != 0)
        values << r.idAsk;
    auto items = ReportSql::itemConditions(session, r, false, values);
    if (!items)
        return items.error();
    // These conditions stand outside the union and so apply alike to opening, movements and
    // closing. Filtering just one of the parts would make the balance disagree. Items with nesklad
    // set are left out here.
    sql += u") b JOIN CENIK c ON c.id = b.id_cenik WHERE c.nesklad = 0"_s + items.value();
    // The quantity and value selected as q and v get the names mnozst and castka here, and the
    // later queries use those.
    auto bilanc = session.createTempFromQuery(u"BILANC"_s,
                                              sql,
                                              values,
                                              {{u"id_ask"_s, 'I'},
                                               {u"smer"_s, 'I'},
                                               {u"id_cenik"_s, 'I'},
                                               {u"druh"_s, 'I'},
                                               {u"mnozst"_s, 'Y', 8, 4},
                                               {u"castka"_s, 'Y', 8, 4}});
    if (!bilanc)
        return bilanc.error();
    return {};
}

// The sum of one column of BILANC over the rows of `condition`.
QString part(const QString &condition, const QString &column)
{
    // For "smer = 1" and "mnozst" this gives SUM(CASE WHEN smer = 1 THEN mnozst ELSE 0 END). The
    // ELSE 0 makes a group without such rows yield 0 and not NULL, which would spoil the
    // difference computed from these sums.
    return u"SUM(CASE WHEN %1 THEN %2 ELSE 0 END)"_s.arg(condition, column);
}

// The sums of one column into columns: every pair is (condition, alias).
QString parts(const std::vector<std::pair<QString, QString>> &columns)
{
    QStringList out;
    for (const auto &[condition, name] : columns) {
        // The pair ("smer = 0", "p") yields the columns qp and vp, which build() refers to as g.qp
        // and g.vp.
        out << part(condition, u"mnozst"_s) + u" AS q"_s + name;
        out << part(condition, u"castka"_s) + u" AS v"_s + name;
    }
    return out.join(u", "_s);
}

// BILC and BILS share one field list; BILS gets a copy with the captions emptied. The order must
// match the leading columns of each query followed by those in `named`.
const std::vector<F> &headFields(bool captions)
{
    static const std::vector<F> bilc{{u"id_ask", 'I', 0, 0, u"ID-skl."},
                                     {u"ask_zkratka", 'C', 5, 0, u"Sklad"},
                                     {u"ask_nazev", 'C', 30, 0, u"Název skladu"},
                                     {u"smer", 'I', 0, 0, u"Směr"},
                                     {u"druh", 'N', 2, 0, u"Dr."},
                                     {u"pohyb", 'C', 25, 0, u"Název pohybu"},
                                     {u"zkratka", 'C', 6, 0, u"Zkr."},
                                     {u"mnozst", 'Y', 8, 4, u"Množství"},
                                     {u"castka", 'Y', 8, 4, u"Částka", true}};
    static const std::vector<F> bils = [] {
        std::vector<F> fields = bilc;
        for (F &f : fields)
            f.caption = u"";
        return fields;
    }();
    return captions ? bilc : bils;
}

} // namespace

// 0 and 9 are the marks buildBilanc gives to the opening and closing rows; the other directions
// come from the documents.
QString BalanceReports::pohyby(int direction)
{
    switch (direction) {
    case 0:
        return u"Počáteční stav"_s;
    case 1:
        return u"Příjem"_s;
    case 2:
        return u"Výdej"_s;
    case 9:
        return u"Konečný stav"_s;
    default:
        return u"???"_s;
    }
}

platform::Result<ReportResult>
BalanceReports::build(platform::DataSession &session, const ReportRequest &r, const QString &alias)
{
    if (auto kinds = ReportSql::kindNames(session); !kinds)
        return kinds.error();
    if (auto base = buildBilanc(session, r); !base)
        return base.error();
    ReportResult result;
    // Only a starting value: each of the three branches below assigns the real outcome.
    platform::Result<platform::Cursor *> built = platform::Error{};
    // The shared middle of the BILC and BILS queries, from the movement name to the joins; callers
    // put their own leading columns before it and their grouping after it. Opening and closing
    // rows are named by literals, and the LEFT JOIN keeps rows whose kind has no entry in
    // REP_DRUH.
    const QString named = u"CASE b.smer WHEN 0 THEN 'Počáteční stav' WHEN 9 THEN 'Konečný stav' "
                          "ELSE substr(d.nazev, 1, 25) END, "
                          "CASE WHEN b.smer IN (0, 9) THEN '' ELSE substr(d.zkratka, 1, 6) END, "
                          "SUM(b.mnozst), SUM(b.castka) FROM temp.BILANC b "
                          "LEFT JOIN temp.REP_DRUH d ON d.druh = b.druh "_s;
    if (r.code == u"BILC") {
        // Without the warehouse in the grouping, the rows of all selected warehouses fall
        // together, so constants fill the three warehouse columns. Sorting by smer puts the
        // opening (0) first and the closing (9) last.
        built = ReportSql::build(session,
                                 alias,
                                 headFields(true),
                                 u"SELECT 0, '', 'Sklady celkem', b.smer, b.druh, "_s + named
                                     + u"GROUP BY b.smer, b.druh ORDER BY b.smer, b.druh"_s,
                                 {},
                                 result);
        result.trideni = {{u"Pohyby"_s, {u"smer"_s, u"druh"_s, u"ask_nazev"_s}}};
    } else if (r.code == u"BILS") {
        built = ReportSql::build(
            session,
            alias,
            headFields(false),
            u"SELECT b.id_ask, a.zkratka, a.nazev, b.smer, b.druh, "_s + named
                + u"JOIN ASK a ON a.id = b.id_ask GROUP BY b.id_ask, b.smer, b.druh "
                  "ORDER BY b.id_ask, b.smer, b.druh"_s,
            {},
            result);
        result.trideni = {{u"Sklady / Pohyby"_s, {u"ask_nazev"_s, u"smer"_s, u"druh"_s}},
                          {u"Pohyby / Sklady"_s, {u"smer"_s, u"druh"_s, u"ask_nazev"_s}}};
    } else {
        // Any document direction other than a receipt counts as an issue.
        const bool accounts = r.code == u"BILU";
        const QString issue = u"smer NOT IN (0, 1, 9)"_s;
        // Each pair is a condition and the suffix of its two sums. BILU splits receipts and issues
        // by kind: a receipt of kind 3 counts in 1a, one of kind 5 in 1, an issue of kind 13 in
        // 2a. The conditions must not overlap, or an amount would enter the difference twice.
        const std::vector<std::pair<QString, QString>> columns
            = accounts ? std::vector<
                  std::pair<QString, QString>>{{u"smer = 0"_s, u"p"_s},
                                               {u"smer = 1 AND druh IN (1, 3)"_s, u"1a"_s},
                                               {u"smer = 1 AND druh NOT IN (1, 3)"_s, u"1"_s},
                                               {issue + u" AND druh IN (11, 13, 14)"_s, u"2a"_s},
                                               {issue + u" AND druh NOT IN (11, 13, 14)"_s, u"2"_s},
                                               {u"smer = 9"_s, u"k"_s}}
                       : std::vector<std::pair<QString, QString>>{{u"smer = 0"_s, u"p"_s},
                                                                  {u"smer = 1"_s, u"1"_s},
                                                                  {issue, u"2"_s},
                                                                  {u"smer = 9"_s, u"k"_s}};
        QStringList moved, all;
        // Builds the difference: opening plus receipts minus issues minus closing. With 10 + 5 - 3
        // - 12 the result is 0 and the balance agrees; a closing of 11 leaves 1. The opening
        // starts the expression, so the loop skips "p".
        QString rq = u"g.qp"_s, rv = u"g.vp"_s;
        for (const auto &[condition, name] : columns) {
            moved << u"g.q"_s + name << u"g.v"_s + name;
            all << u"g.q"_s + name + u" <> 0"_s << u"g.v"_s + name + u" <> 0"_s;
            if (name == u"p")
                continue;
            // The suffixes 1 and 1a add; 2, 2a and k subtract. A new suffix beginning with 1 would
            // count as a receipt.
            const QString sign = name.startsWith(u'1') ? u" + "_s : u" - "_s;
            rq += sign + u"g.q"_s + name;
            rv += sign + u"g.v"_s + name;
        }
        // BILR keeps just the rows whose quantity or value does not agree. The other reports drop
        // a row only when every quantity and value in it is zero.
        QString keep
            = r.code == u"BILR" ? u"(%1) <> 0 OR (%2) <> 0"_s.arg(rq, rv) : all.join(u" OR "_s);
        // From here `fields` and `select` grow side by side; a column added to one needs its
        // partner at the same place in the other.
        std::vector<F> fields{{u"id_ask", 'I', 0, 0, u"ID-skl."},
                              {u"ask_nazev", 'C', 25, 0, u"Název skladu"}};
        QString select = u"SELECT g.id_ask, substr(COALESCE(a.nazev, ''), 1, 25), "_s;
        if (accounts) {
            fields.insert(fields.end(),
                          {{u"id_ucto", 'I', 0, 0, u"ID_USK"},
                           {u"naz_uc", 'C', 20, 0, u"Název sk."},
                           {u"ucet", 'N', 8, 0, u"Účet"}});
            select += u"COALESCE(c.id_ucto, 0), substr(COALESCE(u.nazev, ''), 1, 20), "
                      "COALESCE(u.ucet, 0), "_s;
        }
        fields.insert(fields.end(),
                      {{u"id_cenik", 'I', 0, 0, u"ID-cen."},
                       {u"kod", 'C', 15, 0, u"Kód pol."},
                       {u"nazev", 'C', 25, 0, u"Název materiálu"},
                       {u"jm", 'C', 4, 0, u"JM"},
                       {u"klic", 'C', 16},
                       {u"pmnozst", 'Y', 8, 4, u"Poč.množst."},
                       {u"pcastka", 'Y', 8, 4, u"Poč.částka", true}});
        if (accounts)
            fields.insert(fields.end(),
                          {{u"mnozst1a", 'Y', 8, 4, u"Nák./výroba"},
                           {u"castka1a", 'Y', 8, 4, u"N+V částka", true},
                           {u"mnozst1", 'Y', 8, 4, u"Ost.příjem mn."},
                           {u"castka1", 'Y', 8, 4, u"Ost.př. částka", true},
                           {u"mnozst2a", 'Y', 8, 4, u"Spotř. mn."},
                           {u"castka2a", 'Y', 8, 4, u"Spotř. částka", true},
                           {u"mnozst2", 'Y', 8, 4, u"Ost.výdej mn."},
                           {u"castka2", 'Y', 8, 4, u"Ost.výd. částka", true}});
        else
            fields.insert(fields.end(),
                          {{u"mnozst1", 'Y', 8, 4, u"Příjem mn."},
                           {u"castka1", 'Y', 8, 4, u"Příjem částka", true},
                           {u"mnozst2", 'Y', 8, 4, u"Výdej mn."},
                           {u"castka2", 'Y', 8, 4, u"Výdej částka", true}});
        fields.insert(fields.end(),
                      {{u"kmnozst", 'Y', 8, 4, u"Kon.množst."},
                       {u"kcastka", 'Y', 8, 4, u"Kon.částka", true},
                       {u"rmnozst", 'Y', 8, 4, u"Rozdíl množst."},
                       {u"rcastka", 'Y', 8, 4, u"Rozdíl částka", true}});
        // The inner query folds BILANC to one row per warehouse and item, so that the outer one
        // can use the finished sums in the difference and in WHERE. The LEFT JOINs keep amounts
        // whose warehouse has no row in ASK.
        select += u"g.id_cenik, substr(COALESCE(c.kod, ''), 1, 15), "
                  "substr(COALESCE(c.nazev, ''), 1, 25), COALESCE(c.jm, ''), "
                  "COALESCE(c.klic, ''), "_s
                  + moved.join(u", "_s) + u", "_s + rq + u", "_s + rv
                  + u" FROM (SELECT id_ask, id_cenik, "_s + parts(columns)
                  + u" FROM temp.BILANC GROUP BY id_ask, id_cenik) g "
                    "LEFT JOIN CENIK c ON c.id = g.id_cenik LEFT JOIN ASK a ON a.id = g.id_ask "_s;
        // Must follow the join of CENIK, whose id_ucto it uses. An item without a group keeps its
        // row, with 0 and an empty name from COALESCE.
        if (accounts)
            select += u"LEFT JOIN CENIK_U u ON u.id = c.id_ucto "_s;
        select += u"WHERE "_s + keep + u" ORDER BY g.id_ask, g.id_cenik"_s;
        built = ReportSql::build(session, alias, fields, select, {}, result);
        if (accounts)
            result.trideni = {
                {u"Sklad / Účet / Kód"_s, {u"ask_nazev"_s, u"ucet"_s, u"id_ucto"_s, u"klic"_s}},
                {u"Sklad / Účet / Název"_s, {u"ask_nazev"_s, u"ucet"_s, u"id_ucto"_s, u"nazev"_s}}};
        else
            result.trideni = {{u"Sklad / Kód mater."_s, {u"ask_nazev"_s, u"klic"_s}},
                              {u"Sklad / Název mater."_s, {u"ask_nazev"_s, u"nazev"_s}}};
    }
    if (!built)
        return built.error();
    return result;
}

} // namespace reports
