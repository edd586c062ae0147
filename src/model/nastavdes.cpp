// NastavDes: switches the decimal places of stock values between two and three.
#include "nastavdes.h"

#include "schema.h"

#include <platform/datasession.h>
#include <platform/folderlock.h>
#include <platform/messages.h>
#include <platform/transaction.h>
#include <vx_class/core/maintenancehold.h>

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
    if (places == 2) {
        const QString sign = u"CASE WHEN d.smer = 1 THEN 1 ELSE -1 END"_s;
        // Each line with its rounded value, its warehouse and item's balance before the first
        // line (b) and the running sum of the rounded lines before it (r); stored in line order,
        // so that writing them back walks the lines in their stored order.
        steps
            << u"DROP TABLE IF EXISTS temp.dec_l"_s << u"DROP TABLE IF EXISTS temp.dec_k"_s
            << u"DROP TABLE IF EXISTS temp.dec_p"_s
            << u"CREATE TEMP TABLE dec_l AS SELECT x.id AS id, x.id_pohyb AS d, d.id_ask AS a, "
               u"x.id_cenik AS c, d.obdobi AS p, "_s
                   + sign + u" AS s, x.castka AS o, "_s + r2(u"x.castka"_s)
                   + u" AS n, FIRST_VALUE(x.pcastka) OVER w AS b, SUM("_s + sign + u" * "_s
                   + r2(u"x.castka"_s)
                   + u") OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) AS r "
                     u"FROM POHYBP x JOIN POHYB d ON d.id = x.id_pohyb "
                     u"WINDOW w AS (PARTITION BY d.id_ask, x.id_cenik ORDER BY x.id) ORDER BY x.id"_s
            << u"CREATE TEMP TABLE dec_p AS SELECT a, c, p, MAX(b) AS b, SUM(s * o) AS so, "
               u"SUM(s * n) AS sn FROM dec_l GROUP BY a, c, p"_s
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
              << u"\x01POHYBP"_s
              << u"UPDATE POHYBP SET castka = l.n, pcastka = "_s + r2(u"l.b"_s)
                     + u" + COALESCE(l.r, 0) FROM dec_l l WHERE POHYBP.id = l.id"_s
              << u"UPDATE POHYBP SET castka = "_s + r2(u"castka"_s) + u", pcastka = "_s
                     + r2(u"pcastka"_s)
                     + u" WHERE NOT EXISTS (SELECT 1 FROM POHYB d WHERE d.id = POHYBP.id_pohyb)"_s
              << u"\x01POHYB"_s
              << u"UPDATE POHYB SET castka = t.s FROM (SELECT d, SUM(n) AS s FROM dec_l GROUP BY "
                 u"d) t WHERE POHYB.id = t.d"_s
              << u"UPDATE POHYB SET castka = "_s + r2(u"castka"_s)
                     + u" WHERE NOT EXISTS (SELECT 1 FROM POHYBP x WHERE x.id_pohyb = POHYB.id)"_s
              << u"DROP TABLE temp.dec_l"_s << u"DROP TABLE temp.dec_k"_s
              << u"DROP TABLE temp.dec_p"_s;
    }
    steps << u"UPDATE NAST SET pocdes_nak = %1"_s.arg(places);
    for (const QString &step : steps) {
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
