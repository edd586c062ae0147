/*
 * Assembles SQL text while the filter values travel beside it: a condition method adds its
 * placeholders to the text and its values to the caller's list in the same step. The caller has to
 * join the pieces in the order it called the methods, or values bind to the wrong placeholders.
 * The conditions begin with " AND ", so they need a WHERE before them. build() runs the finished
 * query into a TEMP cursor.
 */
#include "reportsql.h"

#include <model/pohyb.h>
#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/query.h>

using namespace Qt::StringLiterals;

namespace reports {

platform::Result<platform::Cursor *> ReportSql::build(platform::DataSession &session,
                                                      const QString &alias,
                                                      const std::vector<Field> &fields,
                                                      const QString &sql,
                                                      const QVariantList &values,
                                                      ReportResult &result)
{
    std::vector<platform::FieldDef> defs;
    result.columns.clear();
    // The cursor definition and the grid columns come from one loop, so they can't drift apart in
    // order or number.
    for (const Field &f : fields) {
        defs.push_back({QString::fromUtf16(f.name), f.type, f.width, f.dec});
        result.columns.push_back(
            {QString::fromUtf16(f.name), QString::fromUtf16(f.caption), f.amount});
    }
    return session.createTempFromQuery(alias, sql, values, defs);
}

platform::Result<QString> ReportSql::itemConditions(platform::DataSession &session,
                                                    const ReportRequest &r,
                                                    bool group,
                                                    QVariantList &values)
{
    QString sql;
    if (group && r.idSkup != 0) {
        sql += u" AND c.id_ucto = ?"_s;
        values << r.idSkup;
    }
    if (r.zbo) {
        sql += u" AND c.kod >= ? AND c.kod <= ?"_s;
        values << r.zbo1 << r.zbo2;
    }
    if (r.naz) {
        // The table may be left from an earlier call with another name, so it is dropped and
        // filled again. A condition returned earlier reads the same table, so use it before
        // calling this with a different request.
        if (auto dropped = session.exec(u"DROP TABLE IF EXISTS temp.REP_NAZ"_s); !dropped)
            return dropped.error();
        if (auto made = session.exec(u"CREATE TEMP TABLE REP_NAZ (id INTEGER PRIMARY KEY)"_s);
            !made)
            return made.error();
        const QString needle = r.naz1.toUpper();
        // An empty name skips the scan and leaves REP_NAZ empty, so the condition below then
        // matches no item.
        if (!needle.isEmpty()) {
            platform::Query items = session.query(u"SELECT id, nazev FROM CENIK"_s);
            platform::Query add = session.query(u"INSERT INTO temp.REP_NAZ (id) VALUES (?)"_s);
            if (auto run = items.exec(); !run)
                return run.error();
            for (auto more = items.next(); more && more.value(); more = items.next())
                if (items.value(1).toString().toUpper().contains(needle))
                    if (auto added = add.exec({items.value(0)}); !added)
                        return added.error();
            items.finish();
            add.finish();
        }
        sql += u" AND c.id IN (SELECT id FROM temp.REP_NAZ)"_s;
    }
    return sql;
}

QString ReportSql::documentConditions(const ReportRequest &r, bool kind, QVariantList &values)
{
    QString sql;
    if (r.idAsk != 0) {
        sql += u" AND p.id_ask = ?"_s;
        values << r.idAsk;
    }
    // The two collective kinds test the direction, where 1 is a receipt and anything above an
    // issue; a single kind tests `druh`.
    if (kind && r.idT == model::Pohyb::VsePrijmy)
        sql += u" AND p.smer = 1"_s;
    else if (kind && r.idT == model::Pohyb::VseVydaje)
        sql += u" AND p.smer > 1"_s;
    else if (kind && r.idT != 0) {
        sql += u" AND p.druh = ?"_s;
        values << r.idT;
    }
    // Balances get the range even with the toggle off. Both ends are included.
    if (r.obd || r.isBalance()) {
        sql += u" AND p.obdobi >= ? AND p.obdobi <= ?"_s;
        values << r.obd1 << r.obd2;
    }
    if (r.dat) {
        sql += u" AND p.datum >= ? AND p.datum <= ?"_s;
        values << r.dat1.toIso() << r.dat2.toIso();
    }
    return sql;
}

platform::Result<void> ReportSql::kindNames(platform::DataSession &session)
{
    if (auto dropped = session.exec(u"DROP TABLE IF EXISTS temp.REP_DRUH"_s); !dropped)
        return dropped.error();
    if (auto made = session.exec(u"CREATE TEMP TABLE REP_DRUH "
                                 "(druh INTEGER PRIMARY KEY, nazev TEXT, zkratka TEXT)"_s);
        !made)
        return made.error();
    platform::Query add = session.query(u"INSERT INTO temp.REP_DRUH VALUES (?, ?, ?)"_s);
    // SQL can't call vratNazev(), so its texts are copied into a table that queries can join on
    // `druh`.
    for (int kind = 0; kind < 100; ++kind)
        if (auto added
            = add.exec({kind, model::Pohyb::vratNazev(kind), model::Pohyb::vratNazev(kind, true)});
            !added)
            return added.error();
    add.finish();
    return {};
}

// Both arguments are SQL expressions of the same scale, which cancels in the division. They are
// repeated in the text, so they must not contain a `?`. An amount of 100000 (10.0000) and a
// quantity of 30000 (3.0000) give (200000000 + 30000) / 60000 = 3333, times 10 is 33330, that is
// 3.3330.
QString ReportSql::price(const QString &value, const QString &quantity)
{
    // Exact integers: the magnitudes divided to 10^-3 and rounded once, the sign put back.
    return u"(CASE WHEN (%2) = 0 THEN 0 ELSE "
           "((abs(%1) * 2000 + abs(%2)) / (2 * abs(%2))) * 10 "
           "* (CASE WHEN ((%1) < 0) <> ((%2) < 0) THEN -1 ELSE 1 END) END)"_s.arg(value, quantity);
}

// SQLite cuts integer division towards zero, so the 50 is added to the magnitude and the sign is
// handled apart: 149 gives 1, 150 gives 2 and -150 gives -2.
QString ReportSql::cents(const QString &value)
{
    return u"(CASE WHEN (%1) >= 0 THEN ((%1) + 50) / 100 ELSE -((-(%1) + 50) / 100) END)"_s.arg(
        value);
}

// A period is year * 100 + month: 202403 gives 202404, and 202412 gives 202501.
int ReportSql::nextPeriod(int period)
{
    const int year = period / 100;
    const int month = period % 100;
    return month >= 12 ? (year + 1) * 100 + 1 : period + 1;
}

// A failed query gives 0 as well. No period number of 0 or more is below that, so
// StockReports::inventory() then reads the current stock.
int ReportSql::openPeriod(platform::DataSession &session)
{
    platform::Query query = session.query(u"SELECT obdobi FROM NAST LIMIT 1"_s);
    int period = 0;
    if (query.exec()) {
        if (auto row = query.next(); row && row.value())
            period = query.value(0).toInt();
        query.finish();
    }
    return period;
}

} // namespace reports
