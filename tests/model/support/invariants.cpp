// Checks of what posting and the closing must keep, read from the tables.
#include "invariants.h"

#include <platform/currency.h>
#include <platform/datasession.h>
#include <platform/query.h>

#include <QHash>

#include <utility>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

// Reads a whole result into memory. If the statement can't be executed, the error comes back as a
// single row with one text cell, so a check that reports the rows it receives reports the error
// too.
QList<QVariantList> rows(platform::DataSession &session, const QString &sql)
{
    QList<QVariantList> result;
    platform::Query query = session.query(sql);
    if (!query.exec().ok())
        return {{u"error: "_s + query.error().text}};
    for (auto row = query.next(); row.ok() && row.value(); row = query.next()) {
        QVariantList values;
        for (int i = 0; i < query.columnCount(); ++i)
            values << query.value(i);
        result << values;
    }
    return result;
}

// Joins the cells of a row with spaces for a message; an error row comes out as its bare text.
QString text(const QVariantList &row)
{
    QStringList parts;
    for (const QVariant &value : row)
        parts << value.toString();
    return parts.join(u' ');
}

} // namespace

// Collects every violation instead of stopping at the first. The first queries select the
// offending rows directly, so an empty result means the rule holds; after them the lines are
// replayed in memory and compared with STAV, and last the transfer halves are compared.
QStringList postingViolations(platform::DataSession &session, LineOrder order)
{
    QStringList found;
    for (const QVariantList &row :
         rows(session,
              u"SELECT id_crady, cislo FROM POHYB GROUP BY id_crady, cislo HAVING COUNT(*) > 1"_s))
        found << u"number given twice: "_s + text(row);
    // `ncislo` is the next number to give, so it must be above the highest number used: with 1001
    // as the highest, 1002 passes and 1001 is reported.
    for (const QVariantList &row :
         rows(session,
              u"SELECT r.id, r.ncislo, MAX(d.cislo) FROM CRADY r JOIN POHYB d "
              u"ON d.id_crady = r.id GROUP BY r.id, r.ncislo HAVING MAX(d.cislo) >= r.ncislo"_s))
        found << u"series behind its numbers: "_s + text(row);
    for (const QVariantList &row :
         rows(session,
              u"SELECT id_ask, id_cenik FROM STAV GROUP BY id_ask, id_cenik HAVING COUNT(*) > 1"_s))
        found << u"two balance rows: "_s + text(row);
    // The sum of the lines must equal the document total exactly; no rounding difference is
    // allowed for.
    for (const QVariantList &row :
         rows(session,
              u"SELECT d.id, d.castka, SUM(x.castka) FROM POHYB d JOIN POHYBP x "
              u"ON x.id_pohyb = d.id GROUP BY d.id, d.castka HAVING SUM(x.castka) <> d.castka"_s))
        found << u"total differs from lines: "_s + text(row);
    for (const QVariantList &row : rows(session,
                                        u"SELECT id_ask, id_cenik, mnozst FROM STAV "
                                        u"WHERE mnozst < 0"_s))
        found << u"negative balance: "_s + text(row);

    // Replay every line in posting order per warehouse and item.
    QHash<std::pair<qint64, qint64>, std::pair<qint64, qint64>> running;
    // The ORDER BY decides what "the line before" means. In Period order a document posted late
    // into an earlier period is replayed ahead of the later periods; within a period the line id
    // keeps the order of posting.
    for (const QVariantList &row :
         rows(session,
              u"SELECT x.id, d.id_ask, x.id_cenik, d.smer, x.pmnozst, x.pcastka, x.mnozst, "
              u"x.castka FROM POHYBP x JOIN POHYB d ON d.id = x.id_pohyb ORDER BY "_s
                  + (order == LineOrder::Period ? u"d.obdobi, x.id"_s : u"x.id"_s))) {
        // A normal row has eight cells, so a shorter one is the error row from rows(). It must be
        // caught before the cells are indexed below.
        if (row.size() < 8) {
            found << text(row);
            break;
        }
        // operator[] puts in 0/0 for a warehouse and item not met yet, so the first line of each
        // such pair must record a balance-before of zero. The reference is updated further down,
        // which carries the balance to the next line of the same pair.
        auto &balance = running[{row[1].toLongLong(), row[2].toLongLong()}];
        // The line's recorded balance-before must match both quantity and value. After a mismatch
        // the replay goes on from its own sum, not from the recorded figures, so one wrong record
        // doesn't shift the lines after it.
        if (balance.first != row[4].toLongLong() || balance.second != row[5].toLongLong())
            found << u"line %1 starts from %2/%3, the balance was %4/%5"_s.arg(
                row[0].toString(),
                row[4].toString(),
                row[5].toString(),
                QString::number(balance.first),
                QString::number(balance.second));
        // Direction 1 adds and any other direction subtracts: a receipt of 10 followed by an issue
        // of 3 leaves 7.
        const qint64 sign = row[3].toInt() == 1 ? 1 : -1;
        balance.first += sign * row[6].toLongLong();
        balance.second += sign * row[7].toLongLong();
    }
    QHash<std::pair<qint64, qint64>, std::pair<qint64, qint64>> stored;
    for (const QVariantList &row :
         rows(session, u"SELECT id_ask, id_cenik, mnozst, castka FROM STAV"_s))
        stored[{row[0].toLongLong(), row[1].toLongLong()}]
            = {row[2].toLongLong(), row[3].toLongLong()};
    // value() gives 0/0 for a key without a STAV row, so a missing row is accepted when the lines
    // cancel out and reported when they don't.
    for (auto it = running.cbegin(); it != running.cend(); ++it)
        if (stored.value(it.key()) != it.value())
            found << u"balance %1/%2 differs from its lines"_s.arg(it.key().first)
                         .arg(it.key().second);

    // Each issue half of a transfer is followed by its receipt half with the same lines.
    for (const QVariantList &row :
         rows(session,
              u"SELECT o.id, o.castka, i.druh, i.castka, i.id_ask, o.id_askp FROM POHYB o "
              u"LEFT JOIN POHYB i ON i.id = o.id + 1 WHERE o.druh = 12"_s))
        if (row[2].toInt() != 2 || row[1] != row[3] || row[4] != row[5])
            found << u"transfer halves differ: "_s + text(row);
    return found;
}

// Checks opening balances both ways: rows that are there must have the right amounts, and rows
// that ought to be there must not be missing.
QStringList openingViolations(platform::DataSession &session)
{
    QStringList found;
    // An opening row is compared with the sum of all lines of strictly earlier periods for its
    // warehouse and item. The LEFT JOINs and COALESCE keep an opening row without earlier lines in
    // the result with a sum of 0, so a non-zero amount there is reported.
    for (const QVariantList &row :
         rows(session,
              u"SELECT o.obdobi, o.id_ask, o.id_cenik, o.mnozst, o.castka, "
              u"COALESCE(SUM(CASE WHEN d.smer = 1 THEN x.mnozst ELSE -x.mnozst END), 0) AS q, "
              u"COALESCE(SUM(CASE WHEN d.smer = 1 THEN x.castka ELSE -x.castka END), 0) AS v "
              u"FROM STAV_O o LEFT JOIN POHYB d ON d.id_ask = o.id_ask AND d.obdobi < o.obdobi "
              u"LEFT JOIN POHYBP x ON x.id_pohyb = d.id AND x.id_cenik = o.id_cenik "
              u"GROUP BY o.obdobi, o.id_ask, o.id_cenik, o.mnozst, o.castka "
              u"HAVING q <> o.mnozst OR v <> o.castka"_s))
        found << u"opening balance differs from the lines before it: "_s + text(row);
    // Starts from the lines, because a missing row can't be found from STAV_O itself. Periods
    // without any opening row are not looked at, items marked `nesklad` are left out, and a sum of
    // 0 and 0 needs no row.
    for (const QVariantList &row :
         rows(session,
              u"SELECT p.obdobi, d.id_ask, x.id_cenik, "
              u"SUM(CASE WHEN d.smer = 1 THEN x.mnozst ELSE -x.mnozst END) AS q, "
              u"SUM(CASE WHEN d.smer = 1 THEN x.castka ELSE -x.castka END) AS v "
              u"FROM (SELECT DISTINCT obdobi FROM STAV_O) p JOIN POHYB d ON d.obdobi < p.obdobi "
              u"JOIN POHYBP x ON x.id_pohyb = d.id JOIN CENIK c ON c.id = x.id_cenik "
              u"WHERE NOT c.nesklad AND NOT EXISTS (SELECT 1 FROM STAV_O o WHERE "
              u"o.obdobi = p.obdobi AND o.id_ask = d.id_ask AND o.id_cenik = x.id_cenik) "
              u"GROUP BY p.obdobi, d.id_ask, x.id_cenik HAVING q <> 0 OR v <> 0"_s))
        found << u"opening balance missing: "_s + text(row);
    return found;
}

QString integrity(platform::DataSession &session)
{
    const QList<QVariantList> result = rows(session, u"PRAGMA integrity_check"_s);
    QStringList lines;
    for (const QVariantList &row : result)
        lines << text(row);
    return lines.join(u'\n');
}

} // namespace testsupport
