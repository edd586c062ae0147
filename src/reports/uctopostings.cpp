/*
 * Turns stock movements into accounting postings with one SQL statement and writes the grouped
 * result as a DBF table. postingsSql() supplies the CTEs: res1 has one row per document line with
 * both accounts and the rounded amount, and res0 splits it into a stock side and a counter side
 * with md and dal swapped. groupingSql() appends the final SELECT, whose columns build() reads by
 * position, so the two must change together. exportTable() needs the Selection the rows were built
 * with, because its texts and job column depend on the grouping.
 */
#include "uctopostings.h"

#include <model/pohyb.h>
#include <platform/czechformat.h>
#include <platform/datasession.h>
#include <platform/query.h>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The kinds whose counter posting carries the document's cost centre and job.
const char CentreKinds[] = "3, 4, 5, 6, 11, 13, 14, 15, 16, 17, 18, 19";
// The kinds that grouping 5 totals without their documents: sales, consumption, overheads.
const char TotalKinds[] = "11, 13, 14";
// Each number becomes a column ucet_N that must exist in both CENIK_U and NAST, or the statement
// cannot run. Kinds left out, such as 7 to 10, get counter-account 0.
const int Kinds[] = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// The counter-account of a line: the group's account of the kind, else the settings' one.
QString counterAccount()
{
    // NULLIF makes a group account of 0 count as not set: for kind 11 with u.ucet_11 = 0 the
    // result is n.ucet_11, and 0 if that is NULL too. An item without a group takes the same path.
    QString sql = u"CASE d.druh"_s;
    for (int kind : Kinds) {
        const QString field = u"ucet_"_s + QString::number(kind);
        sql += u" WHEN "_s + QString::number(kind) + u" THEN COALESCE(NULLIF(u."_s + field
               + u", 0), n."_s + field + u", 0)"_s;
    }
    return sql + u" ELSE 0 END"_s;
}

// The postings of every line of the selection, one row per side. The line's amount is rounded
// to whole hundredths (units of 10^-4) half away from zero, line by line.
QString postingsSql()
{
    // Integer division cuts towards zero, so the sign needs two branches: 12349 gives 12300, 12350
    // gives 12400 and -12350 gives -12400. Adding 50 and dividing directly would turn -12350 into
    // -12300.
    const QString centre = QString::fromLatin1(CentreKinds);
    // LEFT JOIN n ON 1 keeps the lines when NAST is empty, and LIMIT 1 stops a second settings row
    // from doubling them. POHYBP and CENIK are inner joins, so a document without lines or a line
    // without its item yields nothing. Kinds below 10 put the stock side in md and the counter
    // side in dal, the others the reverse, so both columns total the same. The closing space
    // separates the SELECT appended later.
    return u"WITH n AS (SELECT * FROM NAST LIMIT 1), "
           "res1 AS (SELECT d.id, d.obdobi, d.datum, d.smer, d.druh, d.cislo, "
           "COALESCE(cr.prefix, '') AS prefix, COALESCE(u.ucet, 0) AS ucet, "_s
           + counterAccount()
           + u" AS protiucet, "
             "CASE WHEN d.druh IN ("_s
           + centre
           + u") THEN COALESCE(s.stred, 0) ELSE 0 END AS str, "
             "CASE WHEN d.druh IN ("_s
           + centre
           + u") THEN COALESCE(z.zkratka, '') ELSE '' END AS zak, "
             "CASE WHEN COALESCE(x.castka, 0) >= 0 THEN (COALESCE(x.castka, 0) + 50) / 100 * 100 "
             "ELSE -((50 - x.castka) / 100 * 100) END AS amount "
             "FROM POHYB d JOIN POHYBP x ON x.id_pohyb = d.id JOIN CENIK c ON c.id = x.id_cenik "
             "LEFT JOIN CENIK_U u ON u.id = c.id_ucto LEFT JOIN n ON 1 "
             "LEFT JOIN CRADY cr ON cr.id = d.id_crady LEFT JOIN STR s ON s.id = d.id_str "
             "LEFT JOIN UZAKAZ z ON z.id = d.id_zakaz "
             "WHERE d.obdobi BETWEEN ?1 AND ?2 AND (?3 = 0 OR d.id_ask = ?3) "
             "AND (?4 = 0 OR c.id_ucto = ?4)), "
             "res0 AS (SELECT 0 AS tridit, id, obdobi, datum, prefix, cislo, smer, druh, ucet, "
             "0 AS str, '' AS zak, CASE WHEN druh < 10 THEN amount ELSE 0 END AS md, "
             "CASE WHEN druh < 10 THEN 0 ELSE amount END AS dal FROM res1 "
             "UNION ALL SELECT 1, id, obdobi, datum, '', cislo, smer, druh, protiucet, str, zak, "
             "CASE WHEN druh < 10 THEN 0 ELSE amount END, "
             "CASE WHEN druh < 10 THEN amount ELSE 0 END FROM res1) "_s;
}

// The grouped rows: part, obdobi, tridit, id, datum, prefix, cislo, smer, druh, ucet, str, zak,
// md, dal, document.
QString groupingSql(int grouping)
{
    const QString sums = u"SUM(md), SUM(dal)"_s;
    // Within one id and one side these fields have a single value, so MAX just picks it and keeps
    // them out of GROUP BY.
    const QString document = u"MAX(datum), MAX(prefix), MAX(cislo), MAX(smer), MAX(druh)"_s;
    switch (grouping) {
    case UctoPostings::PoUctech:
        return u"SELECT 0, obdobi, tridit, 0, '', '', 0, 0, 0, ucet, 0, '', "_s + sums
               + u", 0 FROM res0 GROUP BY obdobi, tridit, ucet ORDER BY obdobi, tridit, ucet"_s;
    case UctoPostings::UctyStrediska:
        return u"SELECT 0, obdobi, tridit, 0, '', '', 0, 0, 0, ucet, str, '', "_s + sums
               + u", 0 FROM res0 GROUP BY obdobi, tridit, ucet, str "
                 "ORDER BY obdobi, tridit, ucet, str"_s;
    case UctoPostings::UctyStrediskaZak:
        return u"SELECT 0, obdobi, tridit, 0, '', '', 0, 0, 0, ucet, str, zak, "_s + sums
               + u", 0 FROM res0 GROUP BY obdobi, tridit, ucet, str, zak "
                 "ORDER BY obdobi, tridit, ucet, str, zak"_s;
    case UctoPostings::PoDokladech:
        return u"SELECT 1, obdobi, tridit, id, "_s + document + u", ucet, str, zak, "_s + sums
               + u", 1 FROM res0 GROUP BY obdobi, id, tridit, ucet, str, zak "
                 "ORDER BY obdobi, id, tridit, ucet, str, zak"_s;
    // Also taken for a number outside 1 to 5. Column 16 holds the kind on total rows and the
    // document id on the others; it serves only the sorting and build() does not read it. Since
    // column 1 sorts first, the kind totals of all periods come before the first document.
    default: {
        const QString totals = QString::fromLatin1(TotalKinds);
        return u"SELECT 0 AS part, obdobi, tridit, 0, '', '', 0, MAX(smer), druh, ucet, str, "
               "zak, "_s
               + sums + u", 0, druh AS k FROM res0 WHERE druh IN ("_s + totals
               + u") GROUP BY obdobi, druh, tridit, ucet, str, zak "
                 "UNION ALL SELECT 1, obdobi, tridit, id, "_s
               + document + u", ucet, str, '', "_s + sums
               + u", 1, id FROM res0 WHERE druh NOT IN ("_s + totals
               + u") GROUP BY obdobi, id, tridit, ucet, str "
                 "ORDER BY 1, 2, 16, 3, 10, 11, 12"_s;
    }
    }
}

// A row with a blank name returns an empty text; a missing row and a failed query both return the
// number, as in "neznámé ID:7".
QString trimmedName(platform::DataSession &session, const QString &sql, qint64 id)
{
    platform::Query query = session.query(sql);
    QString name;
    bool found = false;
    if (query.exec({id})) {
        if (auto row = query.next(); row && row.value()) {
            name = query.value(0).toString();
            found = true;
        }
        query.finish();
    }
    while (name.endsWith(u' '))
        name.chop(1);
    return found ? name : u"neznámé ID:"_s + QString::number(id);
}

} // namespace

platform::Result<std::vector<UctoPostings::Row>> UctoPostings::build(platform::DataSession &session,
                                                                     const Selection &selection)
{
    platform::Query query = session.query(postingsSql() + groupingSql(selection.grouping));
    if (!query.isValid())
        return query.error();
    // Bound to ?1 to ?4 in this order; ?3 and ?4 occur twice in the SQL but take one value each.
    if (auto done = query.exec({selection.obd1, selection.obd2, selection.idAsk, selection.idSkup});
        !done)
        return done.error();
    std::vector<Row> rows;
    // next() tells apart a row, the end and an error. The loop stops on the last two, so the error
    // is checked after it, and rows read before a failure are dropped.
    auto more = query.next();
    for (; more && more.value(); more = query.next()) {
        Row row;
        row.obdobi = query.value(1).toInt();
        row.tridit = query.value(2).toInt();
        row.id = query.value(3).toLongLong();
        // Total rows carry '' here; text that is no date becomes a default Date instead of failing
        // the build.
        row.datum = platform::Date::fromIso(query.value(4).toString()).value_or(platform::Date());
        row.prefix = query.value(5).toString();
        row.cislo = query.value(6).toLongLong();
        row.smer = query.value(7).toInt();
        row.druh = query.value(8).toInt();
        row.ucet = query.value(9).toLongLong();
        row.str = query.value(10).toInt();
        row.zak = query.value(11).toString();
        row.md = platform::Currency::fromUnits(query.value(12).toLongLong());
        row.dal = platform::Currency::fromUnits(query.value(13).toLongLong());
        row.document = query.value(14).toInt() != 0;
        rows.push_back(std::move(row));
    }
    query.finish();
    if (!more)
        return more.error();
    return rows;
}

QString UctoPostings::podminka(platform::DataSession &session, const Selection &selection)
{
    QString text = u"Období: "_s + platform::CzechFormat::period(selection.obd1);
    if (selection.obd2 != selection.obd1)
        text += u" - "_s + platform::CzechFormat::period(selection.obd2);
    if (selection.idAsk != 0)
        text += u" & Sklad: "_s
                + trimmedName(session, u"SELECT nazev FROM ASK WHERE id = ?"_s, selection.idAsk);
    if (selection.idSkup != 0)
        text += u" & Skupina: "_s
                + trimmedName(
                    session, u"SELECT nazev FROM CENIK_U WHERE id = ?"_s, selection.idSkup);
    return text;
}

QString UctoPostings::lcmask(platform::DataSession &session)
{
    // Stays 0 when the settings cannot be read, which gives the mask 999. A negative au_pocet ends
    // the same way, and 6 gives nine digits.
    int digits = 0;
    platform::Query query = session.query(u"SELECT au_pocet FROM NAST LIMIT 1"_s);
    if (query.exec()) {
        if (auto row = query.next(); row && row.value())
            digits = query.value(0).toInt();
        query.finish();
    }
    return QString(qMax(digits, 0) + 3, u'9');
}

QString UctoPostings::layout(int grouping)
{
    return grouping <= UctyStrediskaZak ? u"RUCT1"_s : u"RUCT2"_s;
}

std::vector<platform::DbfField> UctoPostings::exportFields()
{
    // exportTable() fills records by position, so a field added or moved here needs the same
    // change in its addRecord list.
    return {{u"OBDOBI"_s, 'N', 6},
            {u"DATUM"_s, 'D', 8},
            {u"UCET"_s, 'N', 8},
            {u"STR"_s, 'N', 3},
            {u"STRED"_s, 'N', 3},
            {u"ZAK"_s, 'C', 10},
            {u"MD"_s, 'N', 14, 2},
            {u"DAL"_s, 'N', 14, 2},
            {u"POZN"_s, 'C', 30},
            {u"SPARZN"_s, 'C', 10},
            {u"EXPORT"_s, 'L', 1}};
}

platform::Result<platform::DbfWriter> UctoPostings::exportTable(const std::vector<Row> &rows,
                                                                const Selection &selection)
{
    using platform::CzechFormat;
    const int grouping = selection.grouping;
    // POZN holds 30 characters. The long wording with one period takes 18 + 7 = 25; with two it
    // would take 33, while the short one takes 10 + 15 = 25.
    const QString range = selection.obd1 == selection.obd2
                              ? u"Zaúčtování skladu "_s + CzechFormat::period(selection.obd1)
                              : u"Zaúčt.skl."_s + CzechFormat::period(selection.obd1) + u"-"_s
                                    + CzechFormat::period(selection.obd2);
    platform::DbfWriter table(exportFields());
    for (const Row &row : rows) {
        const std::int64_t centre = grouping == PoUctech ? 0 : row.str;
        // Total rows of grouping 5 are split by job as well, but their records leave ZAK empty.
        const bool withJob = grouping == UctyStrediskaZak || grouping == PoDokladech;
        QString pozn = range;
        QString sparzn;
        if (grouping >= PoDokladech) {
            const QString period = u"SKL."_s + CzechFormat::period(row.obdobi);
            if (row.document) {
                sparzn = QString::number(row.cislo);
                pozn = period + u' ' + model::Pohyb::vratNazev(row.druh, true) + u' ' + sparzn;
            } else if (row.druh == 11) {
                pozn = period + u" prodeje celkem"_s;
            } else if (row.druh == 13) {
                pozn = period + u" spotřeba celkem"_s;
            } else {
                // Kind 14 is what remains, as TotalKinds holds 11, 13 and 14; a kind added there
                // needs its own branch here.
                pozn = period + u" režie celkem"_s;
            }
        }
        // The centre goes into both STR and STRED, DATUM gets a default Date and EXPORT is false.
        auto added = table.addRecord({std::int64_t(row.obdobi),
                                      platform::Date(),
                                      std::int64_t(row.ucet),
                                      centre,
                                      centre,
                                      withJob ? row.zak : QString(),
                                      row.md,
                                      row.dal,
                                      pozn,
                                      sparzn,
                                      false});
        if (!added)
            return added.error();
    }
    return table;
}

} // namespace reports
