// Oprava: the correction of a posted receipt or issue and the re-valuation of the later
// movements of its items.
#include "oprava.h"

#include "doklad.h"
#include "period.h"
#include "rowreader.h"
#include "stockrules.h"

#include <platform/cursor.h>
#include <platform/czechformat.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/messages.h>
#include <platform/transaction.h>

#include <QHash>

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

using namespace Qt::StringLiterals;

using platform::Currency;
using platform::Error;
using platform::ErrorCode;
using platform::Query;
using platform::Result;

namespace model {

namespace {

const QString NotSaved = u"Oprava nebyla uložena."_s;

using Amount = std::pair<Currency, Currency>; // quantity, value

// The raw whole number as the tables store it; money() is the way back. Every amount written here
// goes through it.
qint64 units(Currency value)
{
    return qint64(value.units());
}

Currency money(const QVariant &value)
{
    return Currency::fromUnits(value.toLongLong());
}

} // namespace

/// One line of the item from the document's period on, with its document.
struct Oprava::Row
{
    qint64 id = 0;
    qint64 idPohyb = 0;
    int druh = 0;
    int idAsk = 0;
    int obdobi = 0;
    int smer = 0;
    qint64 cislo = 0;
    QString datum;
    Amount before, moved;       // as stored
    // run() fills these from the replay; the stored pair above stays untouched, because zmena and
    // the change of the document total are worked out from the difference.
    Amount newBefore, newMoved; // as replayed
    bool zmena = false;
};

/// A recomputed opening balance of a later period.
struct Oprava::Opening
{
    int obdobi = 0;
    int idAsk = 0;
    Amount balance;
};

/// The replay of one item of the document.
struct Oprava::Replay
{
    int idCenik = 0;
    QString itemText;
    std::vector<qint64> lineIds;         // the document's lines of the item
    // Holds just the lines whose quantity or value differs from the puv_ columns. An empty hash
    // means that the item needs no write at all.
    QHash<qint64, Amount> corrections;   // changed lines: corrected quantity and value
    std::map<int, Amount> periodOpening; // STAV_O of the document's period by warehouse
    std::vector<Row> rows;               // by period, then by line id
    // Results of run().
    std::map<int, Amount> balances; // running balance by warehouse at the end
    std::vector<Opening> openings;  // every later period up to the open one
    // Set by run() at the first row with a correction; -1 means that no line of the item was
    // changed, and uloz() then skips the item.
    qsizetype firstChanged = -1;    // the first row written back
    // Once this is set, run() has stopped in the middle, so balances and openings are incomplete
    // and must not be written.
    qsizetype refusedAt = -1;       // the row whose balance falls below zero
    bool missingLine = false;
};

Oprava::Oprava(Doklad &doklad)
    : m_doklad(doklad)
    , m_note([](const QString &text) { platform::messages().wait(text); })
{}

void Oprava::note(const QString &text) const
{
    if (m_note)
        m_note(text);
}

bool Oprava::refuse(const QString &text) const
{
    platform::messages().box(text, platform::Box::Stop, m_doklad.context().msgcap);
    return false;
}

// A lock held by another user gets its own text, since trying again can help there; any other
// error is shown with its cause. The result is false in both cases, so callers can return it
// directly.
bool Oprava::fail(const Error &error) const
{
    if (error.code == ErrorCode::Locked)
        return refuse(NotSaved
                      + u" Data právě zapisuje jiný uživatel, opakujte uložení za chvíli."_s);
    return refuse(NotSaved + u" Zápis do dat selhal: "_s + error.text);
}

// Loads the document and copies the loaded quantities, prices and values into the puv_ columns.
// check() later finds the corrected lines by comparing against this copy, so it has to be made
// before any editing.
bool Oprava::nacti(qint64 id)
{
    if (!m_doklad.nacti(id))
        return false;
    if (auto done = m_doklad.session().exec(u"UPDATE DOKLADP SET puv_mnozst = mnozst, "
                                            u"puv_cena = cena, puv_castka = castka"_s);
        !done)
        return fail(done.error());
    // The UPDATE went past the cursor, which has to read its rows again to show the puv_ values.
    if (platform::Cursor *lines = m_doklad.lines()) {
        lines->refresh();
        lines->first();
    }
    return true;
}

// A dry run of the check that uloz() makes: the replays are thrown away and nothing is written.
bool Oprava::kontrola()
{
    std::vector<Replay> replays;
    auto passed = check(replays);
    if (!passed)
        return fail(passed.error());
    return passed.value();
}

// Three outcomes: an error when reading failed, which the caller has to tell; false when the
// correction was refused, which has been told here already; true when each item can be replayed.
// It only reads, and fills `replays` for write().
Result<bool> Oprava::check(std::vector<Replay> &replays)
{
    platform::DataSession &session = m_doklad.session();
    {
        Query settings = session.query(u"SELECT pocdes_nak, obdobi FROM NAST"_s);
        auto found = RowReader::first(settings);
        if (!found)
            return found.error();
        if (found.value()) {
            m_decimals = StockRules::stockDecimals(settings.value(0).toLongLong());
            m_openPeriod = int(settings.value(1).toLongLong());
        }
    }

    // The items in the order of their first line; every corrected line counts.
    {
        Query lines = session.query(u"SELECT id, id_cenik, mnozst, castka, puv_mnozst, puv_castka "
                                    u"FROM DOKLADP ORDER BY rowid"_s);
        auto row = RowReader::first(lines);
        for (; row.ok() && row.value(); row = RowReader::next(lines)) {
            const int idCenik = int(lines.value(1).toLongLong());
            // A line of an item already seen joins its replay, so each item is replayed once with
            // all its corrections together. Two replays of one item would each write balances that
            // ignore the other.
            auto replay = std::find_if(replays.begin(), replays.end(), [&](const Replay &r) {
                return r.idCenik == idCenik;
            });
            if (replay == replays.end()) {
                replays.emplace_back();
                replay = replays.end() - 1;
                replay->idCenik = idCenik;
            }
            const qint64 id = lines.value(0).toLongLong();
            replay->lineIds.push_back(id);
            const Amount corrected{money(lines.value(2)), money(lines.value(3))};
            if (corrected != Amount{money(lines.value(4)), money(lines.value(5))})
                replay->corrections.insert(id, corrected);
        }
        // The loop ends both at the last row and on a read error; only this test tells them apart.
        if (!row)
            return row.error();
    }

    for (Replay &replay : replays) {
        if (auto read = readReplay(replay); !read)
            return read.error();
        if (replay.missingLine) {
            refuse(replay.itemText + u"Nebyl nalezen řádek v souboru POHYBP.\r"_s + NotSaved);
            return false;
        }
        // The first item that is refused ends the check, so one message is shown even when several
        // items would fail.
        run(replay);
        if (replay.refusedAt >= 0) {
            const Row &row = replay.rows[size_t(replay.refusedAt)];
            const auto datum = platform::Date::fromIso(row.datum);
            refuse(replay.itemText + u"\rDoklad "_s + QString::number(row.cislo) + u" ze dne "_s
                   + platform::CzechFormat::date(datum ? datum->qdate() : QDate())
                   + u"\rStav položky se dostane pod nulu.\r"_s + NotSaved);
            return false;
        }
    }
    return true;
}

// Gathers what run() needs for one item: its text for messages, the opening balances of the
// document's period and every line of the item from that period on, in all warehouses.
Result<void> Oprava::readReplay(Replay &replay)
{
    platform::DataSession &session = m_doklad.session();
    const int period = int(m_doklad.header().integer(u"obdobi"_s));

    {
        Query item = session.query(u"SELECT kod, nazev FROM CENIK WHERE id = ?"_s);
        auto found = RowReader::first(item, {replay.idCenik});
        if (!found)
            return found.error();
        replay.itemText = found.value()
                              ? u"Položka: "_s + item.value(0).toString().trimmed() + u" "_s
                                    + item.value(1).toString()
                              : u"Položka: ID: "_s + QString::number(replay.idCenik) + u" "_s;
    }
    {
        // Each line of the document must still exist in POHYBP; otherwise its correction would
        // match no row in the replay and be lost silently.
        Query line = session.query(u"SELECT 1 FROM POHYBP WHERE id = ?"_s);
        for (qint64 id : replay.lineIds) {
            auto found = RowReader::first(line, {id});
            if (!found)
                return found.error();
            if (!found.value()) {
                replay.missingLine = true;
                return {};
            }
        }
    }
    {
        Query opening = session.query(
            u"SELECT id_ask, mnozst, castka FROM STAV_O WHERE obdobi = ? AND id_cenik = ?"_s);
        auto row = RowReader::first(opening, {period, replay.idCenik});
        for (; row.ok() && row.value(); row = RowReader::next(opening))
            replay.periodOpening[int(opening.value(0).toLongLong())]
                = {money(opening.value(1)), money(opening.value(2))};
        if (!row)
            return row.error();
    }
    {
        // The order decides the result, because each balance builds on the row before it. The
        // period comes first, so a line entered late into an older period is replayed within that
        // period, even though its id is higher.
        Query lines = session.query(
            u"SELECT x.id, x.id_pohyb, d.druh, d.id_ask, d.obdobi, d.smer, d.cislo, d.datum, "
            u"x.pmnozst, x.pcastka, x.mnozst, x.castka FROM POHYBP x "
            u"JOIN POHYB d ON d.id = x.id_pohyb WHERE x.id_cenik = ? AND d.obdobi >= ? "
            u"ORDER BY d.obdobi, x.id"_s);
        auto row = RowReader::first(lines, {replay.idCenik, period});
        for (; row.ok() && row.value(); row = RowReader::next(lines)) {
            Row r;
            r.id = lines.value(0).toLongLong();
            r.idPohyb = lines.value(1).toLongLong();
            r.druh = int(lines.value(2).toLongLong());
            r.idAsk = int(lines.value(3).toLongLong());
            r.obdobi = int(lines.value(4).toLongLong());
            r.smer = int(lines.value(5).toLongLong());
            r.cislo = lines.value(6).toLongLong();
            r.datum = lines.value(7).toString();
            r.before = {money(lines.value(8)), money(lines.value(9))};
            r.moved = {money(lines.value(10)), money(lines.value(11))};
            replay.rows.push_back(std::move(r));
        }
        if (!row)
            return row.error();
    }
    return {};
}

// Replays the rows in order, keeping a running quantity and value per warehouse. For example, an
// opening of 5 worth 50 and a receipt corrected from 10 for 100 to 10 for 120 give 15 worth 170.
// The next row had 15 worth 150 stored before it, so it is marked as changed, and if it is an
// issue it is valued again from the new balance.
void Oprava::run(Replay &replay) const
{
    const qint64 idPohyb = m_doklad.id();
    std::map<int, Amount> &running = replay.balances;
    running = replay.periodOpening;
    replay.openings.clear();
    int current = int(m_doklad.header().integer(u"obdobi"_s));
    // Records the running balances as the opening of each period entered on the way to `until`.
    // Periods without movements are included: when the next row lies three periods ahead, the same
    // balances are recorded three times.
    auto recordOpenings = [&](int until) {
        while (until > current) {
            current = nextPeriod(current);
            for (const auto &[idAsk, balance] : running)
                replay.openings.push_back({current, idAsk, balance});
        }
    };

    // Stays true from the document's first row on. A balance below zero before that point is not
    // caused by the correction and does not refuse it.
    bool fromDocument = false;
    // The issuing half of a transfer and what its lines moved, for its receiving half.
    qint64 transferIssue = 0;
    // Amounts wait here in line order, first in, first out, so that the receiving lines are paired
    // with the issuing lines by their position.
    std::deque<Amount> transferred;

    for (qsizetype i = 0; i < qsizetype(replay.rows.size()); ++i) {
        Row &row = replay.rows[size_t(i)];
        // Has to come before the row is applied: the opening of a period must not contain that
        // period's own movements.
        recordOpenings(row.obdobi);
        fromDocument = fromDocument || row.idPohyb == idPohyb;
        const auto correction = replay.corrections.constFind(row.id);
        // The correction's own row counts as the first changed one, so it is already replayed with
        // the new values.
        if (replay.firstChanged < 0 && correction != replay.corrections.cend())
            replay.firstChanged = i;
        const bool replayed = replay.firstChanged >= 0;

        // A warehouse without an opening row in STAV_O starts from the balance stored before its
        // first line here.
        auto balance = running.find(row.idAsk);
        if (balance == running.end())
            balance = running.emplace(row.idAsk, row.before).first;
        row.newBefore = balance->second;
        row.newMoved = correction != replay.corrections.cend() ? *correction : row.moved;

        // Lines before the first corrected one stand as stored: their balances follow them.
        auto &[q, v] = balance->second;
        // q and v are references into the running balance, so the additions and subtractions below
        // carry over to the next row of the same warehouse.
        if (row.smer > 1) {
            // An issue is valued again only when the balance covers its quantity. A larger
            // quantity keeps the value it has, and the subtraction below then takes q under zero,
            // where the refusal catches it from the document on.
            if (replayed && row.newMoved.first <= q) {
                const LineMovement issue
                    = StockRules::issue({true, q, v}, row.newMoved.first, m_decimals);
                row.newMoved.second = issue.castka;
            }
            if (row.druh == 12) {
                // Amounts left over from another transfer must not reach this one, so the queue is
                // emptied when a new issuing document begins.
                if (transferIssue != row.idPohyb)
                    transferred.clear();
                transferIssue = row.idPohyb;
                // A line stored with quantity and value 0 puts nothing into the queue. The test
                // looks at the stored amounts, but the replayed ones are queued.
                if (row.moved != Amount{})
                    transferred.push_back(row.newMoved);
            }
            q -= row.newMoved.first;
            v -= row.newMoved.second;
        } else {
            // The receiving half takes exactly what its issuing half moved.
            if (row.druh == 2 && row.idPohyb == transferIssue + 1 && !transferred.empty()) {
                row.newMoved = transferred.front();
                transferred.pop_front();
            }
            q += row.newMoved.first;
            v += row.newMoved.second;
        }
        // The balance before counts as well: a row whose own movement is unchanged still has to be
        // written when an earlier row shifted its balance.
        row.zmena = row.newBefore != row.before || row.newMoved != row.moved;
        if (fromDocument && q < Currency()) {
            replay.refusedAt = i;
            return;
        }
    }
    // After the last row the balances still have to be carried through the remaining periods up to
    // the open one.
    recordOpenings(m_openPeriod);
}

Result<void> Oprava::writeHeader()
{
    const platform::Record &header = m_doklad.header();
    int idAfm = int(header.integer(u"id_afm"_s));
    int idAskp = 0;
    int idStr = int(header.integer(u"id_str"_s));
    // Works on local copies and may clear the ones that do not suit the document's kind; the
    // loaded header itself stays as it is.
    StockRules::clearCounterparty(int(header.integer(u"druh"_s)), idAfm, idAskp, idStr);
    // The total of the document is not set here: write() adjusts it by the changes of the lines.
    auto done = m_doklad.session().exec(
        u"UPDATE POHYB SET datum = ?, druh = ?, poznamka = ?, dod_dl = ?, dod_fa = ?, "
        u"id_zakaz = ?, id_afm = ?, id_askp = 0, id_str = ? WHERE id = ?"_s,
        {header.raw(u"datum"_s),
         qint64(header.integer(u"druh"_s)),
         header.text(u"poznamka"_s),
         header.text(u"dod_dl"_s),
         header.text(u"dod_fa"_s),
         qint64(header.integer(u"id_zakaz"_s)),
         idAfm,
         idStr,
         m_doklad.id()});
    if (!done)
        return done.error();
    return {};
}

// Stores one replayed item: lines, document totals, current balances and later openings. It
// expects a replay that run() finished and whose firstChanged is not negative, and it has to run
// inside the transaction of uloz(), since a part of these writes alone would leave the tables
// disagreeing.
Result<void> Oprava::write(const Replay &replay)
{
    platform::DataSession &session = m_doklad.session();
    std::map<qint64, Currency> totals; // change of each document's total
    {
        Query line = session.query(u"UPDATE POHYBP SET pmnozst = ?, pcastka = ?, mnozst = ?, "
                                   u"castka = ? WHERE id = ?"_s);
        for (size_t i = size_t(replay.firstChanged); i < replay.rows.size(); ++i) {
            const Row &row = replay.rows[i];
            if (!row.zmena)
                continue;
            auto done = RowReader::write(line,
                                         {units(row.newBefore.first),
                                          units(row.newBefore.second),
                                          units(row.newMoved.first),
                                          units(row.newMoved.second),
                                          row.id});
            if (!done)
                return done.error();
            // Only the difference is collected, because a document can hold lines of other items
            // too. A line going from 100 to 120 adds 20 to its document, and several lines of one
            // document add up.
            totals[row.idPohyb] += row.newMoved.second - row.moved.second;
        }
    }
    {
        Query total = session.query(u"UPDATE POHYB SET castka = castka + ? WHERE id = ?"_s);
        for (const auto &[idPohyb, change] : totals) {
            // Shifted balances alone, or changes that cancel out, leave the total as it is.
            if (change.isZero())
                continue;
            if (auto done = RowReader::write(total, {units(change), idPohyb}); !done)
                return done.error();
        }
    }
    {
        Query update = session.query(
            u"UPDATE STAV SET mnozst = ?, castka = ? WHERE id_ask = ? AND id_cenik = ?"_s);
        Query insert = session.query(
            u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES (?, ?, ?, ?)"_s);
        // The balances after the last replayed row are the current ones, so they replace the
        // stored values instead of being added to them.
        for (const auto &[idAsk, balance] : replay.balances) {
            auto done = RowReader::write(
                update, {units(balance.first), units(balance.second), idAsk, replay.idCenik});
            // No row updated means that this warehouse has no balance of the item yet, so one is
            // inserted.
            if (done && done.value() == 0)
                done = RowReader::write(
                    insert, {idAsk, replay.idCenik, units(balance.first), units(balance.second)});
            if (!done)
                return done.error();
        }
    }
    {
        Query update = session.query(u"UPDATE STAV_O SET mnozst = ?, castka = ? "
                                     u"WHERE obdobi = ? AND id_ask = ? AND id_cenik = ?"_s);
        Query insert = session.query(u"INSERT INTO STAV_O (obdobi, id_ask, id_cenik, mnozst, "
                                     u"castka) VALUES (?, ?, ?, ?, ?)"_s);
        // Holds only periods after the document's own; the opening of that period lies before the
        // correction and is left alone.
        for (const Opening &opening : replay.openings) {
            auto done = RowReader::write(update,
                                         {units(opening.balance.first),
                                          units(opening.balance.second),
                                          opening.obdobi,
                                          opening.idAsk,
                                          replay.idCenik});
            if (done && done.value() == 0)
                done = RowReader::write(insert,
                                        {opening.obdobi,
                                         opening.idAsk,
                                         replay.idCenik,
                                         units(opening.balance.first),
                                         units(opening.balance.second)});
            if (!done)
                return done.error();
        }
    }
    return {};
}

bool Oprava::uloz()
{
    // One unit of work from the check to the last write: the write lock is taken first, so
    // that no posting elsewhere can come between what the check saw and what is written.
    platform::Transaction tx(m_doklad.session());
    // The transaction could not begin; commit() is called here to get the reason.
    if (!tx.isActive())
        return fail(tx.commit().error());

    note(u"Kontrola..."_s);
    std::vector<Replay> replays;
    // The check runs again even after kontrola(), because the data may have changed since, and
    // because write() needs the replays it fills.
    auto passed = check(replays);
    if (!passed)
        return fail(passed.error());
    // The refusal has already been shown, and nothing has been written up to here.
    if (!passed.value())
        return false;

    // Written even when no line was corrected, so that a change of the date, note or counterparty
    // alone is saved too.
    if (auto done = writeHeader(); !done)
        return fail(done.error());

    note(u"Uložení..."_s);
    for (const Replay &replay : replays) {
        // Without a corrected line the replay changes nothing worth storing, and write() must not
        // be given a negative firstChanged.
        if (replay.firstChanged < 0)
            continue;
        note(u"Připravuje pohyby"_s);
        note(u"Ukládá pohyby"_s);
        if (auto done = write(replay); !done)
            return fail(done.error());
    }
    if (auto done = tx.commit(); !done)
        return fail(done.error());
    return true;
}

} // namespace model
