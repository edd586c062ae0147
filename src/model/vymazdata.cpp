// VymazData: empties the data tables, restarts their counters and writes the starting rows.
#include "vymazdata.h"

#include "dtavro.h"
#include "rowreader.h"
#include "schema.h"

#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/folderlock.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <platform/tabledef.h>
#include <platform/transaction.h>
#include <vx_class/core/maintenancehold.h>

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace model {

namespace {

// Brings a database to its starting state, either by emptying a used one or by filling a new one.
// Both vymazData and prepareFolder end in writeStartingRows, which inserts the same fixed rows in
// one unit of work. The reset first holds the folder and all listed tables, then empties them,
// restarts the counters and writes the rows inside its own unit, so a failure at any step undoes
// the whole. The first start instead decides by the presence of a NAST row whether anything is
// left to do.
constexpr qint64 Units = 10'000; // Y values are stored in 1/10000

// Packs a colour into one number with red in the lowest byte: (212, 255, 212) gives 212 + 65280 +
// 13893632 = 13959124.
qint64 rgb(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

} // namespace

QStringList VymazData::tables()
{
    // The reset both opens and empties by this list, so a table that is not named here keeps its
    // rows.
    return {u"NAST"_s,
            u"FIRMA"_s,
            u"CENIK"_s,
            u"CENIK_U"_s,
            u"ASK"_s,
            u"STR"_s,
            u"MENY"_s,
            u"AFM"_s,
            u"STAV"_s,
            u"STAV_O"_s,
            u"POHYB"_s,
            u"POHYBP"_s,
            u"DODAKY"_s,
            u"VFAKT"_s,
            u"CRADY"_s,
            u"UREPORTY"_s};
}

// Relies on the tables being empty, because the ids are given explicitly and would collide with
// existing rows.
platform::Result<void> VymazData::writeStartingRows(platform::DataSession &session)
{
    registerSchema();
    const QString now = platform::DateTime::now().toIso();
    platform::Transaction tx(session);
    if (!tx.isActive())
        return tx.commit();
    struct Row
    {
        const char16_t *sql;
        QVariantList values;
    };
    // Values are bound by position and must follow the column order of their statement. The
    // settings row refers to rows inserted below it: cr_prij 1 and cr_vyd 2 are the ids of PRI and
    // VYD, id_meny 1 is CZK. Amounts are scaled by Units, so the EUR rate of 25 is stored as
    // 250000.
    const Row rows[] = {
        {u"INSERT INTO NAST (obdobi, sd1, sd2, sd3, sd4, cr_prij, cr_vyd, cr_dl, id_ask, "
         u"id_ask2, id_str, id_meny, id_typp, id_typv, id_plac, c_id_ucto, c_jm, c_saz_dph, "
         u"barva_prij, barva_vyd, hot_id_afm, hot_id_str, hot_sdph, pocdes, pocdes_nak, "
         u"next_afm, next_cen, cen_cislo, ckod_num, ckod_len, ckod_trid, ckod_tridp, "
         u"uzivzal, datzal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
         u"?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {201011,
          10,
          20,
          9,
          19,
          1,
          2,
          2,
          1,
          1,
          1,
          1,
          1,
          11,
          0,
          1,
          u"ks"_s,
          20,
          rgb(212, 255, 212),
          rgb(212, 212, 255),
          1,
          1,
          true,
          2,
          3,
          1,
          u"1001"_s,
          true,
          true,
          4,
          1,
          1,
          1,
          now}},
        {u"INSERT INTO FIRMA (nazev1, uzivzal, datzal) VALUES (?, ?, ?)",
         {u"Název firmy"_s, 1, now}},
        {u"INSERT INTO MENY (id, mena, nazev, pomer, kurs, uzivzal, datzal) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?)",
         {1, u"CZK"_s, u"Koruna česká"_s, Units, Units, 1, now}},
        {u"INSERT INTO MENY (id, mena, nazev, pomer, kurs, uzivzal, datzal) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?)",
         {2, u"EUR"_s, u"Euro"_s, Units, 25 * Units, 1, now}},
        {u"INSERT INTO AFM (id, kod, nazev1, uzivzal, datzal) VALUES (?, ?, ?, ?, ?)",
         {1, 1, u"Prodej za hotové"_s, 1, now}},
        {u"INSERT INTO CRADY (id, zkratka, nazev, ncislo, icislo, uzivzal, datzal) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?)",
         {1, u"PRI"_s, u"Příjemka"_s, 1001, 1, 1, now}},
        {u"INSERT INTO CRADY (id, zkratka, nazev, ncislo, icislo, uzivzal, datzal) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?)",
         {2, u"VYD"_s, u"Výdejka"_s, 2001, 1, 1, now}},
    };
    // The first failed insert returns without a commit, so none of the rows stand on their own.
    for (const Row &row : rows)
        if (auto done = session.exec(QString::fromUtf16(row.sql), row.values); !done)
            return done.error();
    return tx.commit();
}

platform::Result<void> VymazData::prepareFolder(const QString &dataFolder)
{
    registerSchema();
    const QString container
        = QDir(dataFolder).filePath(QString::fromLatin1(platform::DataSession::ContainerFile));
    // Only a missing container is created; an existing one is opened as it is, even when its
    // tables are still empty.
    if (!QFileInfo::exists(container))
        if (auto created = DTavro::create(dataFolder); !created)
            return created;
    auto session = platform::DataSession::open(dataFolder);
    if (!session)
        return session.error();
    bool hasSettings = false;
    {
        // The inner block ends the query before the starting rows are written through the same
        // session.
        platform::Query settings = session.value()->query(u"SELECT COUNT(*) FROM NAST"_s);
        auto row = RowReader::first(settings);
        if (!row)
            return row.error();
        hasSettings = row.value() && settings.value(0).toLongLong() > 0;
    }
    // One NAST row is proof enough that the other starting rows exist, since all of them are
    // committed together.
    if (hasSettings)
        return {};
    return writeStartingRows(*session.value());
}

bool VymazData::vymazData(platform::DataSession &session, const QString &msgcap)
{
    registerSchema();
    // Another workstation on the folder would go on with the emptied tables' old rows.
    const auto hold = vx::MaintenanceHold::take(
        session.dataFolder(), {}, u"vymaz_data"_s, vx::MaintenanceHold::stopBox(msgcap));
    if (!hold)
        return false;
    const QStringList list = tables();
    // Remembers only what is opened here. Tables the caller already had exclusively are not in it
    // and stay open after a refusal.
    QStringList opened;
    QStringList refused;
    // Goes on after a refusal, so the user learns of every table that is in use and not just the
    // first.
    for (const QString &table : list) {
        if (session.isOpen(table) && !session.isExclusive(table))
            session.close(table);
        if (session.isExclusive(table))
            continue;
        if (session.use(table, table, platform::OpenMode::Exclusive))
            opened << table;
        else
            refused << table;
    }
    if (!refused.isEmpty()) {
        for (const QString &table : refused)
            platform::messages().box(u"Neotevřel soubor "_s + table, platform::Box::Ok, msgcap);
        for (const QString &table : opened)
            session.close(table);
        return false;
    }

    platform::Transaction tx(session);
    // Rolls back before showing the box, so no unit of work stays open while the user reads the
    // message.
    auto failed = [&](const platform::Error &error) {
        tx.rollback();
        platform::messages().box(u"Data nebyla vymazána, zůstala beze změny.\n"_s + error.text,
                                 platform::Box::Stop,
                                 msgcap);
        return false;
    };
    if (!tx.isActive())
        return failed(tx.commit().error());
    for (const QString &table : list) {
        // A table name cannot be bound as a parameter, so it is joined into the text; the names
        // come from the fixed list above.
        if (auto done = session.exec(u"DELETE FROM "_s + table); !done)
            return failed(done.error());
        // Only tables defined with an id have a counter to restart. This happens inside the unit
        // too, so a rollback covers it.
        const platform::TableDef *def = platform::findTable(table);
        if (def && def->hasId)
            if (auto done = session.setNextId(table, 1); !done)
                return failed(done.error());
    }
    // Must follow the loop, which would otherwise delete these rows again. It joins the unit
    // opened above, so the rows stand only once the commit below succeeds.
    if (auto done = writeStartingRows(session); !done)
        return failed(done.error());
    if (auto done = tx.commit(); !done)
        return failed(done.error());
    return true;
}

} // namespace model
