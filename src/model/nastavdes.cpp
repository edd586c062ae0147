// NastavDes: switches the decimal places of stock values between two and three.
#include "nastavdes.h"

#include "schema.h"

#include <platform/datasession.h>
#include <platform/folderlock.h>
#include <platform/messages.h>
#include <platform/transaction.h>
#include <vx_class/core/maintenancehold.h>

#include <array>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace model {

namespace {

const QString NotDone = u"Změna nebyla provedena."_s;

// `e` (in 1/10000) rounded to hundredths, halves away from zero, in whole-number arithmetic:
// SQLite's round() works on binary doubles.
QString r2(const QString &e)
{
    return u"(CASE WHEN (%1) >= 0 THEN ((%1) + 50) / 100 * 100 ELSE -((50 - (%1)) / 100 * 100) END)"_s
        .arg(e);
}

// Markers in the list of steps for the two steps done in code rather than in one statement.
const QString Pass = u"\x02pass"_s;
const QString WriteLines = u"\x02lines"_s;

// The rounding of r2() on a number.
qint64 round2(qint64 e)
{
    return e >= 0 ? (e + 50) / 100 * 100 : -((50 - e) / 100 * 100);
}

struct LineValues
{
    qint64 id;
    qint64 castka;
    qint64 pcastka;
};

struct StockKey
{
    qint64 a, c, p;
    bool operator==(const StockKey &) const = default;
};

struct StockKeyHash
{
    size_t operator()(const StockKey &k) const noexcept
    {
        return std::hash<qint64>()(k.a * 1000003 ^ k.c * 9176 ^ k.p);
    }
};

struct PeriodSums
{
    qint64 b = 0, so = 0, sn = 0;
};

// One pass over the lines in their stored order: each line's rounded value, and its balance
// before as the item's balance before its first line, rounded, plus the running sum of the
// rounded lines before it in its warehouse. Lines of no document are only rounded. Fills dec_p
// (per warehouse, item and period) and dec_d (per document, the sum of its rounded lines).
platform::Result<void> pass(platform::DataSession &session,
                            std::vector<LineValues> &lines)
{
    std::unordered_map<qint64, qint64> documentSums;
    struct Running
    {
        qint64 b, r;
    };
    std::unordered_map<StockKey, Running, StockKeyHash> running;
    std::unordered_map<StockKey, PeriodSums, StockKeyHash> periods;
    std::vector<StockKey> periodOrder;
    auto read = session.query(
        u"SELECT x.id, x.castka, x.pcastka, x.id_cenik, d.id, d.id_ask, d.obdobi, d.smer "
        u"FROM POHYBP x LEFT JOIN POHYB d ON d.id = x.id_pohyb ORDER BY x.id"_s);
    if (!read.isValid())
        return read.error();
    if (auto done = read.exec(); !done)
        return done;
    lines.clear();
    for (;;) {
        auto row = read.next();
        if (!row)
            return row.error();
        if (!row.value())
            break;
        const qint64 id = read.value(0).toLongLong();
        const qint64 castka = read.value(1).toLongLong();
        const qint64 pcastka = read.value(2).toLongLong();
        const qint64 n = round2(castka);
        if (!read.value(4).isValid()) {
            lines.push_back({id, n, round2(pcastka)});
            continue;
        }
        const qint64 c = read.value(3).toLongLong();
        const qint64 document = read.value(4).toLongLong();
        const qint64 a = read.value(5).toLongLong();
        const qint64 p = read.value(6).toLongLong();
        const qint64 s = read.value(7).toLongLong() == 1 ? 1 : -1;
        auto [item, first] = running.try_emplace({a, c, 0}, Running{pcastka, 0});
        lines.push_back({id, n, round2(item->second.b) + item->second.r});
        item->second.r += s * n;
        auto [period, fresh] = periods.try_emplace({a, c, p});
        if (fresh) {
            period->second.b = item->second.b;
            periodOrder.push_back({a, c, p});
        }
        period->second.so += s * castka;
        period->second.sn += s * n;
        documentSums[document] += n;
    }
    read.finish();
    auto insertPeriod = session.query(u"INSERT INTO dec_p VALUES (?, ?, ?, ?, ?, ?)"_s);
    if (!insertPeriod.isValid())
        return insertPeriod.error();
    for (const StockKey &key : periodOrder) {
        const PeriodSums &sums = periods.at(key);
        const std::array<QVariant, 6> values{key.a, key.c, key.p, sums.b, sums.so, sums.sn};
        if (auto done = insertPeriod.exec(values); !done)
            return done;
    }
    auto insertDocument = session.query(u"INSERT INTO dec_d VALUES (?, ?)"_s);
    if (!insertDocument.isValid())
        return insertDocument.error();
    for (const auto &[document, sum] : documentSums) {
        const std::array<QVariant, 2> values{document, sum};
        if (auto done = insertDocument.exec(values); !done)
            return done;
    }
    return {};
}

// Writes the new line values back by rowid, in the lines' stored order.
platform::Result<void> writeLines(platform::DataSession &session,
                                  const std::vector<LineValues> &lines)
{
    auto write = session.query(u"UPDATE POHYBP SET castka = ?, pcastka = ? WHERE id = ?"_s);
    if (!write.isValid())
        return write.error();
    for (const LineValues &line : lines) {
        const std::array<QVariant, 3> values{line.castka, line.pcastka, line.id};
        if (auto done = write.exec(values); !done)
            return done;
    }
    return {};
}

} // namespace

QStringList NastavDes::tables()
{
    return {u"FIRMA"_s,
            u"CENIK"_s,
            u"ASK"_s,
            u"AFM"_s,
            u"STR"_s,
            u"UZAKAZ"_s,
            u"NAST"_s,
            u"MENY"_s,
            u"CRADY"_s,
            u"UZIVATEL"_s,
            u"STAV"_s,
            u"POHYB"_s,
            u"POHYBP"_s,
            u"STAV_O"_s,
            u"NASTIMP"_s};
}

bool NastavDes::nastavDes(platform::DataSession &session, int places, const QString &msgcap)
{
    registerSchema();
    auto &messages = platform::messages();
    const auto hold = vx::MaintenanceHold::take(
        session.dataFolder(), {}, u"nastav_des"_s, [&msgcap](const QString &text) {
            platform::messages().box(NotDone + u'\n' + text, platform::Box::Stop, msgcap);
        });
    if (!hold)
        return false;
    QStringList opened;
    const auto closeOpened = [&] {
        for (const QString &table : opened)
            session.close(table);
    };
    // The tables it changes it holds alone; the others it only keeps from being taken away.
    const QStringList changed{u"STAV_O"_s, u"STAV"_s, u"POHYBP"_s, u"POHYB"_s, u"NAST"_s};
    for (const QString &table : tables()) {
        const bool exclusive = changed.contains(table);
        if (exclusive && session.isOpen(table) && !session.isExclusive(table))
            session.close(table);
        if (session.isOpen(table))
            continue;
        if (!session.use(table,
                         table,
                         exclusive ? platform::OpenMode::Exclusive : platform::OpenMode::Shared)) {
            closeOpened();
            messages.box(NotDone, platform::Box::Stop, msgcap);
            return false;
        }
        opened << table;
    }

    platform::Transaction tx(session);
    const auto failed = [&](const platform::Error &error) {
        tx.rollback();
        closeOpened();
        messages.box(NotDone + u'\n' + error.text, platform::Box::Stop, msgcap);
        return false;
    };
    if (!tx.isActive())
        return failed(tx.commit().error());
    QStringList steps;
    // The running sums and the new line values, worked out in one pass over the lines.
    std::vector<LineValues> lines;
    if (places == 2) {
        // Per warehouse, item and period: the balance before the item's first line (b) and the
        // signed sums of the old (so) and the rounded (sn) line values.
        steps << u"DROP TABLE IF EXISTS temp.dec_k"_s << u"DROP TABLE IF EXISTS temp.dec_p"_s
              << u"DROP TABLE IF EXISTS temp.dec_d"_s
              << u"CREATE TEMP TABLE dec_p (a INTEGER, c INTEGER, p INTEGER, b INTEGER, "
                 u"so INTEGER, sn INTEGER)"_s
              << u"CREATE TEMP TABLE dec_d (d INTEGER PRIMARY KEY, s INTEGER)"_s << Pass
              << u"CREATE INDEX temp.dec_p_acp ON dec_p (a, c, p)"_s
              << u"CREATE TEMP TABLE dec_k AS SELECT a, c, MAX(b) AS b, SUM(so) AS so, "
                 u"SUM(sn) AS sn FROM dec_p GROUP BY a, c"_s
              << u"CREATE UNIQUE INDEX temp.dec_k_ac ON dec_k (a, c)"_s;
        const QString before = u"COALESCE((SELECT SUM(q.%1) FROM dec_p q WHERE q.a = k.a AND "
                               u"q.c = k.c AND q.p < STAV_O.obdobi), 0)"_s;
        const QString unexplained
            = u"NOT EXISTS (SELECT 1 FROM dec_k k WHERE k.a = %1.id_ask AND k.c = %1.id_cenik)"_s;
        steps << u"\x01STAV_O"_s
              << u"UPDATE STAV_O SET castka = "_s + r2(u"castka"_s) + u" WHERE "_s
                     + unexplained.arg(u"STAV_O"_s)
              << u"UPDATE STAV_O SET castka = "_s
                     + r2(u"STAV_O.castka - k.b - "_s + before.arg(u"so"_s)) + u" + "_s
                     + r2(u"k.b"_s) + u" + "_s + before.arg(u"sn"_s)
                     + u" FROM dec_k k WHERE k.a = STAV_O.id_ask AND k.c = STAV_O.id_cenik"_s
              << u"\x01STAV"_s
              << u"UPDATE STAV SET castka = "_s + r2(u"castka"_s) + u" WHERE "_s
                     + unexplained.arg(u"STAV"_s)
              << u"UPDATE STAV SET castka = "_s + r2(u"STAV.castka - k.b - k.so"_s) + u" + "_s
                     + r2(u"k.b"_s)
                     + u" + k.sn FROM dec_k k WHERE k.a = STAV.id_ask AND k.c = STAV.id_cenik"_s
              << u"\x01POHYBP"_s << WriteLines << u"\x01POHYB"_s
              << u"UPDATE POHYB SET castka = t.s FROM dec_d t WHERE POHYB.id = t.d"_s
              << u"UPDATE POHYB SET castka = "_s + r2(u"castka"_s)
                     + u" WHERE NOT EXISTS (SELECT 1 FROM POHYBP x WHERE x.id_pohyb = POHYB.id)"_s
              << u"DROP TABLE temp.dec_k"_s << u"DROP TABLE temp.dec_p"_s
              << u"DROP TABLE temp.dec_d"_s;
    }
    steps << u"UPDATE NAST SET pocdes_nak = %1"_s.arg(places);
    for (const QString &step : steps) {
        if (step == Pass) {
            if (auto done = pass(session, lines); !done)
                return failed(done.error());
            continue;
        }
        if (step == WriteLines) {
            if (auto done = writeLines(session, lines); !done)
                return failed(done.error());
            continue;
        }
        if (step.startsWith(u'\x01')) {
            messages.wait(step.mid(1));
            continue;
        }
        if (auto done = session.exec(step); !done)
            return failed(done.error());
    }
    messages.clearWait();
    if (auto done = tx.commit(); !done)
        return failed(done.error());
    closeOpened();
    return true;
}

} // namespace model
