// Doklad: a stock document in memory (header and lines), prepared, read back and posted.
#include "doklad.h"

#include "afm.h"
#include "dokladp.h"
#include "period.h"
#include "rowreader.h"
#include "schema.h"
#include "stockrules.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/tablebuilder.h>
#include <platform/transaction.h>
#include <vx_class/core/globals.h>

#include <QHash>
#include <QSet>

#include <unordered_map>

using namespace Qt::StringLiterals;

using platform::Currency;
using platform::DataSession;
using platform::Error;
using platform::ErrorCode;
using platform::Query;
using platform::Record;

namespace model {

namespace {

constexpr int BoxStop = platform::Box::Stop;
// Title of the boxes raised by missingTable(), novy() and nacti(); refuse() and fail() use the
// caption of the context.
const char16_t *const WarningTitle = u"Upozornění ... ";

// The insert leaves `id` out so that the database assigns it; reading a header back needs it
// included. The name is compared without regard to case.
QString fieldList(const std::vector<platform::FieldDef> &fields, bool withId)
{
    QStringList names;
    for (const platform::FieldDef &field : fields)
        if (withId || field.name.compare(u"id"_s, Qt::CaseInsensitive) != 0)
            names << platform::TableBuilder::quote(field.name);
    return names.join(u", "_s);
}

/// Restores a value when the scope ends, unless told that the work succeeded.
template<typename T>
class RestoreUnlessDone
{
public:
    explicit RestoreUnlessDone(T &target)
        : m_target(target)
        , m_saved(target)
    {}
    // Covers every early return of uloz() and ulozPrevod(), so that neither has to put the header
    // back by hand.
    ~RestoreUnlessDone()
    {
        if (!m_done)
            m_target = m_saved;
    }
    void done() { m_done = true; }

private:
    T &m_target;
    T m_saved;
    bool m_done = false;
};

/// Re-reads the current line when the scope ends. Declared before a unit of work, it runs after
/// the unit has been committed or rolled back, so the line shows what the table holds then.
class RefreshLine
{
public:
    explicit RefreshLine(platform::Cursor *cursor)
        : m_cursor(cursor)
    {}
    ~RefreshLine()
    {
        // lines() may have found no cursor, so null is accepted and does nothing.
        if (m_cursor)
            m_cursor->refresh();
    }
    RefreshLine(const RefreshLine &) = delete;
    RefreshLine &operator=(const RefreshLine &) = delete;

private:
    platform::Cursor *m_cursor;
};

/// The header insert of `POHYB`: every field but `id`, in file order.
const QString &insertHeaderSql(const std::vector<platform::FieldDef> &fields)
{
    // Built once, from the fields of the first call, so each call must pass the field list of
    // POHYB. The list leaves out `id`, hence one placeholder fewer than fields: with 20 fields, 18
    // repeated and the closing one make 19.
    static const QString sql = u"INSERT INTO POHYB ("_s + fieldList(fields, false) + u") VALUES ("_s
                               + QString(u"?, "_s).repeated(int(fields.size()) - 2) + u"?)"_s;
    return sql;
}

} // namespace

/// One line of `DOKLADP` taking part in a posting.
struct Doklad::PostedLine
{
    qint64 recno = 0; // record number of the line in DOKLADP
    int idCenik = 0;
    // Runs from 1 without gaps over the posted lines, so it can be lower than the row number shown
    // to the user.
    int pozice = 0;
    Currency mnozst, cena, castka; // as entered
    // The balance that the earlier lines of this posting left, stored with the line as pmnozst and
    // pcastka.
    StockBalance before;
    // What is really posted. write() stores this and copies it back to DOKLADP over the entered
    // values.
    LineMovement movement;
};

DokladContext DokladContext::fromGlobals()
{
    const vx::Globals &globals = vx::globals();
    DokladContext context;
    context.uzCislo = globals.uz_cislo;
    context.uzDatum = globals.uz_datum;
    context.ddatum = globals.ddatum;
    context.msgcap = globals.msgcap;
    return context;
}

Doklad::Doklad(DataSession &session, const DokladContext &context)
    : m_session(session)
    , m_context(context)
{
    const platform::TableDef *def = platform::findTable(u"POHYB"_s);
    m_header = Record(std::make_shared<const std::vector<platform::FieldDef>>(def->fields));
    // Positions are looked up once. They stay valid because setEmpty() and nacti() build each
    // later header over this same field list.
    m_id = m_header.indexOf(u"id"_s);
    m_smer = m_header.indexOf(u"smer"_s);
    m_druh = m_header.indexOf(u"druh"_s);
    m_cislo = m_header.indexOf(u"cislo"_s);
    m_castka = m_header.indexOf(u"castka"_s);
    m_idAsk = m_header.indexOf(u"id_ask"_s);
    m_idAskp = m_header.indexOf(u"id_askp"_s);
    m_idAfm = m_header.indexOf(u"id_afm"_s);
    m_idStr = m_header.indexOf(u"id_str"_s);
    m_idCrady = m_header.indexOf(u"id_crady"_s);
    m_uzivzal = m_header.indexOf(u"uzivzal"_s);
    m_datzal = m_header.indexOf(u"datzal"_s);
    setEmpty();
}

Doklad::~Doklad() = default;

void Doklad::missingTable(const QString &classMethod, const QString &table)
{
    platform::messages().box(u"Třída "_s + classMethod + u"(): není otevřena tabulka "_s + table
                                 + u".DBF."_s,
                             BoxStop,
                             QString::fromUtf16(WarningTitle));
}

std::unique_ptr<Doklad> Doklad::create(DataSession &session, const DokladContext &context)
{
    // Must precede the constructor, which takes the header's fields from the registered definition
    // of POHYB.
    registerSchema();
    if (!session.isOpen(u"POHYB"_s)) {
        missingTable(u"DOKLAD.INIT"_s, u"POHYB"_s);
        return nullptr;
    }
    if (auto lines = DokladP::ensure(session); !lines) {
        platform::messages().box(lines.error().text, BoxStop, context.msgcap);
        return nullptr;
    }
    std::unique_ptr<Doklad> doklad(new Doklad(session, context));
    // May be null: without an open AFM the user sees that class's message, and the document is
    // still created.
    doklad->m_afm = Afm::create(session);
    return doklad;
}

// Looked up by alias at each call and not kept, so the result is null when the cursor is not
// there, and callers test for that.
platform::Cursor *Doklad::lines() const
{
    return m_session.cursor(QString::fromLatin1(DokladP::Alias));
}

// Date fields start at the date of the context instead of empty; novy() then sets datum by its own
// rule.
void Doklad::setEmpty()
{
    m_header = Record(m_header.fields());
    for (int i = 0; i < m_header.count(); ++i)
        if (m_header.field(i).type == 'D')
            m_header.setDate(i, m_context.uzDatum);
}

// The result is false so that a caller can show the message and give up in one return statement.
bool Doklad::refuse(const QString &text) const
{
    platform::messages().box(text, BoxStop, m_context.msgcap);
    return false;
}

bool Doklad::fail(const Error &error) const
{
    // A lock passes by itself, so the user is told to try again; any other error is shown with its
    // own text.
    if (error.code == ErrorCode::Locked)
        return refuse(u"Doklad nebyl uložen: data právě zapisuje jiný uživatel. "
                      u"Opakujte uložení za chvíli."_s);
    return refuse(u"Doklad nebyl uložen, zápis do dat selhal: "_s + error.text);
}

// Prepares an empty document of direction `smer` from the defaults in NAST. The old header and
// lines are dropped only after the settings have been read, so a refusal leaves the previous
// document as it was.
bool Doklad::novy(int smer)
{
    Query settings
        = m_session.query(u"SELECT obdobi, id_typp, id_typv, id_meny, id_ask, id_str FROM NAST"_s);
    auto found = RowReader::first(settings);
    // Tested before the general case below, which would otherwise tell the user that the table is
    // not open when it is only busy.
    if (m_session.isOpen(u"NAST"_s) && !found.ok() && found.error().code == ErrorCode::Locked) {
        platform::messages().box(u"Třída DOKLAD.NOVY(): nastavení v tabulce NAST.DBF právě "
                                 u"zapisuje jiný uživatel. Opakujte akci za chvíli."_s,
                                 BoxStop,
                                 QString::fromUtf16(WarningTitle));
        return false;
    }
    if (!m_session.isOpen(u"NAST"_s) || !found.ok() || !found.value()) {
        missingTable(u"DOKLAD.NOVY"_s, u"NAST"_s);
        return false;
    }
    const int obdobi = int(settings.value(0).toLongLong());
    setEmpty();
    m_header.setInteger(m_smer, smer);
    m_header.setInteger(u"obdobi"_s, obdobi);
    platform::Date datum = m_context.ddatum;
    // The document must fall into the period of the settings: a working date from another period
    // is replaced by the last day of the set one.
    if (model::obdobi(datum) != obdobi)
        datum = periodLastDay(obdobi);
    m_header.setDate(u"datum"_s, datum);
    // Direction 1 takes the kind from id_typp, any other direction from id_typv.
    m_header.setInteger(m_druh, settings.value(smer == 1 ? 1 : 2).toLongLong());
    m_header.setInteger(u"id_meny"_s, settings.value(3).toLongLong());
    m_header.setCurrency(u"kurs"_s, Currency::fromWhole(1));
    m_header.setInteger(u"id_ask"_s, settings.value(4).toLongLong());
    // Both warehouses start with the same default.
    m_header.setInteger(u"id_askp"_s, settings.value(4).toLongLong());
    m_header.setInteger(u"id_str"_s, settings.value(5).toLongLong());
    if (platform::Cursor *cursor = lines())
        (void)cursor->removeAll();
    return true;
}

// Loads a stored document into the header and DOKLADP. Lines are gathered in memory first, and the
// current document is replaced only once the new header has been found and the cursor is there. As
// a side effect it can correct the stored total.
bool Doklad::nacti(qint64 id)
{
    if (!m_session.isOpen(u"POHYB"_s)) {
        missingTable(u"DOKLAD.NACTI"_s, u"POHYB"_s);
        return false;
    }
    // Stays without fields unless the header is read, which is what the count() test below relies
    // on.
    Record stored;
    {
        Query header = m_session.query(u"SELECT "_s + fieldList(laPolozky(), true)
                                       + u" FROM POHYB WHERE id = ?"_s);
        auto found = RowReader::first(header, {id});
        if (found.ok() && found.value())
            stored = header.record(m_header.fields());
    }
    if (stored.count() == 0) {
        platform::messages().box(u"Třída DOKLAD.NACTI: doklad ID = "_s + QString::number(id)
                                     + u" nebyl nalezen v seznamu dokladů."_s,
                                 BoxStop,
                                 QString::fromUtf16(WarningTitle));
        return false;
    }
    platform::Cursor *cursor = lines();
    if (!cursor)
        return false;

    std::vector<Record> lineRecords;
    Currency sum;
    {
        // Lines come in their posted order, the id deciding between equal positions. The left join
        // keeps a line whose item no longer exists.
        Query rows = m_session.query(
            u"SELECT x.id, x.id_cenik, x.mnozst, x.castka, x.pmnozst, x.pcastka, c.id, c.kod, "
            u"c.nazev, c.nazev2, c.jm FROM POHYBP x LEFT JOIN CENIK c ON c.id = x.id_cenik "
            u"WHERE x.id_pohyb = ? ORDER BY x.pozice, x.id"_s);
        for (auto row = RowReader::first(rows, {id}); row.ok() && row.value();
             row = RowReader::next(rows)) {
            Record line = cursor->blank();
            const qint64 idCenik = rows.value(1).toLongLong();
            const Currency mnozst = Currency::fromUnits(rows.value(2).toLongLong());
            const Currency castka = Currency::fromUnits(rows.value(3).toLongLong());
            line.setInteger(u"id"_s, rows.value(0).toLongLong());
            line.setInteger(u"id_cenik"_s, idCenik);
            line.setCurrency(u"mnozst"_s, mnozst);
            line.setCurrency(u"castka"_s, castka);
            line.setCurrency(u"pmnozst"_s, Currency::fromUnits(rows.value(4).toLongLong()));
            line.setCurrency(u"pcastka"_s, Currency::fromUnits(rows.value(5).toLongLong()));
            // POHYBP holds no unit price, so it is worked out again from the value and quantity of
            // the line.
            line.setCurrency(u"cena"_s, StockRules::averagePrice(castka, mnozst));
            if (rows.value(6).isNull()) {
                line.setText(u"nazev"_s, u"??? ID: "_s + QString::number(idCenik));
            } else {
                line.setText(u"kod"_s, rows.value(7).toString());
                line.setText(u"nazev"_s, rows.value(8).toString());
                line.setText(u"nazev2"_s, rows.value(9).toString());
                line.setText(u"jm"_s, rows.value(10).toString());
            }
            sum += castka;
            lineRecords.push_back(std::move(line));
        }
    }

    (void)cursor->removeAll();
    for (const Record &line : lineRecords)
        (void)cursor->insert(line);
    // Comes before the comparison below, since castka() must give the total just read and not that
    // of the previous document.
    m_header = stored;
    if (castka() != sum) {
        m_header.setCurrency(m_castka, sum);
        // The total follows its lines; when the row is locked elsewhere the stored total is
        // corrected at the next reading.
        if (m_session.lockRecord(u"POHYB"_s, id, platform::LockWait::Retry)) {
            (void)m_session.exec(u"UPDATE POHYB SET castka = ? WHERE id = ?"_s,
                                 {qint64(sum.units()), id});
            m_session.unlockRecord(u"POHYB"_s, id);
        }
    }
    cursor->first();
    return true;
}

// Posts the document in memory. It collects and checks the lines, lets write() value and store
// them in one transaction, and after the commit notes which lines were posted. Any failure shows a
// message, returns false and leaves the header as it was. ulozPrevod() calls it twice inside a
// transaction of its own.
bool Doklad::uloz()
{
    if (!m_session.isOpen(u"POHYB"_s)) {
        missingTable(u"DOKLAD.ULOZ"_s, u"POHYB"_s);
        return false;
    }
    // A non-zero id marks a stored document. ulozPrevod() sets it back to 0 before it posts the
    // second half.
    if (id() != 0)
        return refuse(u"Doklad je už uložen, znovu jej uložit nelze."_s);
    platform::Cursor *cursor = lines();
    if (!cursor)
        return refuse(u"Doklad nemá řádky (chybí kurzor DOKLADP)."_s);

    // The lines to post, in the cursor's order; lines of quantity 0 are neither numbered nor
    // stored.
    std::vector<PostedLine> posted;
    {
        // The record number of a cursor row is its rowid; lines are in entry order.
        Query entered = m_session.query(
            u"SELECT rowid, id_cenik, mnozst, cena, castka FROM DOKLADP ORDER BY rowid"_s);
        // Counts every entered line, those of quantity 0 included, so that a message names the row
        // the user sees. With quantities 5, 0 and 3 the last line is row 3 in a message but gets
        // position 2.
        int number = 0;
        auto row = RowReader::first(entered);
        for (; row.ok() && row.value(); row = RowReader::next(entered)) {
            ++number;
            PostedLine line;
            line.recno = entered.value(0).toLongLong();
            line.mnozst = Currency::fromUnits(entered.value(2).toLongLong());
            line.cena = Currency::fromUnits(entered.value(3).toLongLong());
            line.castka = Currency::fromUnits(entered.value(4).toLongLong());
            if (m_receiveLines) {
                // The receiving half of a transfer takes exactly what the issuing half moved,
                // a value taken from a balance of quantity 0 included.
                if (!m_receiveLines->contains(line.recno)
                    || (line.mnozst.isZero() && line.castka.isZero()))
                    continue;
            } else if (line.mnozst.isZero()) {
                continue;
            }
            if (line.mnozst < Currency())
                return refuse(u"Doklad nelze uložit: řádek "_s + QString::number(number)
                              + u" má záporné množství."_s);
            line.idCenik = int(entered.value(1).toLongLong());
            if (line.idCenik <= 0)
                return refuse(u"Doklad nelze uložit: řádek "_s + QString::number(number)
                              + u" nemá zadanou položku."_s);
            line.pozice = int(posted.size()) + 1;
            posted.push_back(line);
        }
        // A read error ends the loop just as the last row does. Without this test only the lines
        // read so far would be posted.
        if (!row)
            return fail(row.error());
    }

    // Saved before write() puts stamps, number, id and total into the header, so that a failed
    // posting can be tried again from the entered state.
    RestoreUnlessDone<Record> keepHeader(m_header);
    platform::Transaction tx(m_session);
    // The transaction did not start; commit() is called only to get the error for the message.
    if (!tx.isActive())
        return fail(tx.commit().error());

    // write() has shown its message already. Returning here leaves the transaction uncommitted,
    // and keepHeader puts the header back.
    if (!write(posted))
        return false;
    if (auto done = tx.commit(); !done)
        return fail(done.error());
    // Only after the commit: until then the number and id in the header belong to rows that may
    // still be undone.
    keepHeader.done();
    // Kept for ulozPrevod(), which limits the receiving half to these lines.
    m_postedLines.clear();
    for (const PostedLine &line : posted)
        m_postedLines.insert(line.recno);
    // write() changed DOKLADP by SQL, so the cursor's current line is read again.
    cursor->refresh();
    return true;
}

// Carries out the posting inside the transaction of uloz(): the series number first, then the
// value of every line, then the header with the total, and last the balances and lines. Each
// failure is reported here and gives false; undoing the changes to the header and tables is left
// to the caller.
bool Doklad::write(std::vector<PostedLine> &posted)
{
    // Every statement of the posting lives in this scope, so that all are reset before the
    // commit: one still open at COMMIT keeps a read transaction, which stops the checkpoint of
    // the write-ahead log. The settings are read here too, inside the unit of work: a statement
    // left open before BEGIN would hold an older snapshot, which can never become the writer.
    qint64 idCrady = 0;
    int decimals = 3;
    {
        Query settings = m_session.query(u"SELECT cr_prij, cr_vyd, pocdes_nak FROM NAST"_s);
        auto haveSettings = RowReader::first(settings);
        if (!haveSettings)
            return fail(haveSettings.error());
        if (haveSettings.value()) {
            // Receipts and issues are numbered from separate series, cr_prij and cr_vyd.
            idCrady = settings.value(smer() == 1 ? 0 : 1).toLongLong();
            decimals = StockRules::stockDecimals(settings.value(2).toLongLong());
        }
    }

    // Stamps and number.
    m_header.setDateTime(m_datzal, platform::DateTime::now());
    m_header.setInteger(m_uzivzal, m_context.uzCislo);
    m_header.setInteger(m_idCrady, idCrady);
    Query series = m_session.query(u"SELECT ncislo, icislo FROM CRADY WHERE id = ?"_s);
    auto haveSeries = RowReader::first(series, {idCrady});
    if (!haveSeries)
        return fail(haveSeries.error());
    if (!haveSeries.value())
        return refuse(u"Není nastavená číselná řada."_s);
    const SeriesNumber number
        = StockRules::nextNumber(series.value(0).toLongLong(), series.value(1).toLongLong());
    // The counter moves in the same transaction as the document, so a posting that is rolled back
    // gives its number back.
    if (auto done
        = m_session.exec(u"UPDATE CRADY SET ncislo = ? WHERE id = ?"_s, {number.ncislo, idCrady});
        !done)
        return fail(done.error());
    m_header.setInteger(m_cislo, number.cislo);

    // Local copies, because the rule changes the three ids in place; the result goes back into the
    // header before it is stored.
    int idAfm = int(m_header.integer(m_idAfm));
    int idAskp = int(m_header.integer(m_idAskp));
    int idStr = int(m_header.integer(m_idStr));
    StockRules::clearCounterparty(druh(), idAfm, idAskp, idStr);
    m_header.setInteger(m_idAfm, idAfm);
    m_header.setInteger(m_idAskp, idAskp);
    m_header.setInteger(m_idStr, idStr);

    // Valuation: each line sees the balance that the lines before it left.
    const qint64 idAsk = m_header.integer(m_idAsk);
    const bool receipt = smer() == 1;
    // Keeps the running balance of each item, so STAV is read only at an item's first line. With
    // 10 in stock and two issues of 4, the first line sees 10 and leaves 6, and the second sees 6
    // and leaves 2. Reading the table again would show 10 twice, as balances are written only
    // later.
    QHash<int, StockBalance> balances;
    Query readBalance
        = m_session.query(u"SELECT mnozst, castka FROM STAV WHERE id_ask = ? AND id_cenik = ?"_s);
    Currency total;
    for (PostedLine &line : posted) {
        auto known = balances.find(line.idCenik);
        if (known == balances.end()) {
            StockBalance balance;
            auto row = RowReader::first(readBalance, {idAsk, line.idCenik});
            if (!row)
                return fail(row.error());
            if (row.value()) {
                balance.exists = true;
                balance.mnozst = Currency::fromUnits(readBalance.value(0).toLongLong());
                balance.castka = Currency::fromUnits(readBalance.value(1).toLongLong());
            }
            known = balances.insert(line.idCenik, balance);
        }
        line.before = *known;
        // A receipt is valued from the entered price and value. An issue takes neither: only the
        // balance, the quantity and the price places decide its value.
        line.movement = receipt
                            ? StockRules::receipt(line.before, line.mnozst, line.cena, line.castka)
                            : StockRules::issue(line.before, line.mnozst, decimals);
        *known = line.movement.after;
        total += line.movement.castka;
    }
    // The sum of the valued movements, not of the entered values. It is needed before the insert,
    // as it is stored with the header row.
    m_header.setCurrency(m_castka, total);

    Query insertHeader = m_session.query(insertHeaderSql(laPolozky()));
    // The values must follow the column order of insertHeaderSql(), which also goes through the
    // fields in order and leaves out `id`.
    QVariantList headerValues;
    for (int i = 0; i < m_header.count(); ++i)
        if (i != m_id)
            headerValues << m_header.raw(i);
    if (auto done = RowReader::write(insertHeader, headerValues); !done)
        return fail(done.error());
    // Read before another insert runs, as the lines and the purchase history refer to it.
    const qint64 idPohyb = insertHeader.lastInsertId();
    m_header.setInteger(m_id, idPohyb);

    Query updateBalance = m_session.query(
        u"UPDATE STAV SET mnozst = ?, castka = ? WHERE id_ask = ? AND id_cenik = ?"_s);
    Query insertBalance = m_session.query(
        u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES (?, ?, ?, ?)"_s);
    Query insertLine = m_session.query(
        u"INSERT INTO POHYBP (id_pohyb, id_cenik, pozice, pmnozst, pcastka, mnozst, castka, "
        u"uzivzal, datzal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    // SQL takes the right-hand sides from the old row, so one statement can shift all three
    // places. With prices 10, 9 and 8 and a new purchase at 11 the item ends with 11, 10 and 9.
    Query shiftHistory = m_session.query(
        u"UPDATE CENIK SET id_pohybn2 = id_pohybn1, nakup2 = nakup1, id_pohybn1 = id_pohybn, "
        u"nakup1 = nakup, id_pohybn = ?, nakup = ? WHERE id = ?"_s);
    Query writeBack = m_session.query(
        u"UPDATE DOKLADP SET pozice = ?, mnozst = ?, cena = ?, castka = ? WHERE rowid = ?"_s);
    // Only kind 1 touches the purchase history; other receipts, such as the receiving half of a
    // transfer, leave it alone.
    const bool purchase = druh() == 1;
    const QVariant uzivzal = m_header.raw(m_uzivzal);
    const QVariant datzal = m_header.raw(m_datzal);
    // Tells for each item whether its STAV row exists by now. When a new item stands on two lines,
    // the first inserts the row and the second has to update it.
    std::unordered_map<int, bool> rowExists;
    for (PostedLine &line : posted) {
        const LineMovement &move = line.movement;
        if (move.writeBalance) {
            // try_emplace() keeps an entry that is already there, so line.before.exists counts
            // only at the first write for the item. The reference lets the assignment below update
            // the map.
            bool &exists = rowExists.try_emplace(line.idCenik, line.before.exists).first->second;
            auto done = exists ? RowReader::write(updateBalance,
                                                  {qint64(move.after.mnozst.units()),
                                                   qint64(move.after.castka.units()),
                                                   idAsk,
                                                   line.idCenik})
                               : RowReader::write(insertBalance,
                                                  {idAsk,
                                                   line.idCenik,
                                                   qint64(move.after.mnozst.units()),
                                                   qint64(move.after.castka.units())});
            if (!done)
                return fail(done.error());
            exists = true;
        }
        // The balance before the movement is stored with the line; the stock card works out the
        // balance after it from these columns.
        if (auto done = RowReader::write(insertLine,
                                         {idPohyb,
                                          line.idCenik,
                                          line.pozice,
                                          qint64(line.before.mnozst.units()),
                                          qint64(line.before.castka.units()),
                                          qint64(move.mnozst.units()),
                                          qint64(move.castka.units()),
                                          uzivzal,
                                          datzal});
            !done)
            return fail(done.error());
        // An item bought on two lines of one document shifts its history twice.
        if (purchase && move.mnozst > Currency()) {
            if (auto done = RowReader::write(shiftHistory,
                                             {idPohyb, qint64(move.cena.units()), line.idCenik});
                !done)
                return fail(done.error());
        }
        // The screen then shows what was posted. The receiving half of a transfer also depends on
        // this, since it reads its quantities, prices and values from DOKLADP after the issue has
        // written them.
        if (auto done = RowReader::write(writeBack,
                                         {line.pozice,
                                          qint64(move.mnozst.units()),
                                          qint64(move.cena.units()),
                                          qint64(move.castka.units()),
                                          line.recno});
            !done)
            return fail(done.error());
    }

    return true;
}

// Posts a transfer as two documents, the issue from one warehouse and then the receipt into the
// other, in one outer transaction, so that neither is stored without the other. The issue comes
// first because it sets the values that the receipt takes over.
bool Doklad::ulozPrevod()
{
    // Remembered because the kind in the header is overwritten for each half, while the end of the
    // method still needs the entered one.
    const int entered = druh();
    if (!Pohyb::isTransfer(entered))
        return refuse(u"Doklad druhu "_s + QString::number(entered)
                      + u" není převodem mezi sklady."_s);
    const qint64 first = m_header.integer(m_idAsk);
    const qint64 second = m_header.integer(m_idAskp);
    // In an entered receipt (kind 2) the document's own warehouse receives; otherwise it issues.
    // Kind 2 with id_ask 3 and id_askp 5 moves goods from 5 to 3: the issue gets 5 and 3, the
    // receipt 3 and 5.
    const qint64 issuing = entered == 2 ? second : first;
    const qint64 receiving = entered == 2 ? first : second;

    // Holds the header as entered. It goes back even when the issue has succeeded and only the
    // receipt fails.
    RestoreUnlessDone<Record> keepHeader(m_header);
    RefreshLine refresh(lines());
    platform::Transaction tx(m_session);
    if (!tx.isActive())
        return fail(tx.commit().error());

    m_header.setInteger(m_smer, 2);
    m_header.setInteger(m_druh, 12);
    m_header.setInteger(m_idAsk, issuing);
    m_header.setInteger(m_idAskp, receiving);
    if (!uloz())
        return false;
    const Record issue = m_header;
    // A copy, because the second uloz() clears and refills m_postedLines.
    const QSet<qint64> moved = m_postedLines;

    // The header still carries the id of the issue, and uloz() refuses a document that has one.
    m_header.setInteger(m_id, 0);
    m_header.setInteger(m_cislo, 0);
    m_header.setInteger(m_smer, 1);
    m_header.setInteger(m_druh, 2);
    m_header.setInteger(m_idAsk, receiving);
    m_header.setInteger(m_idAskp, issuing);
    // Switches uloz() to take exactly the lines of the issue. The pointer refers to a local set,
    // so it is cleared right after the call, whatever the result; left set, it would dangle and
    // filter later postings.
    m_receiveLines = &moved;
    const bool received = uloz();
    m_receiveLines = nullptr;
    if (!received)
        return false;

    if (auto done = tx.commit(); !done)
        return fail(done.error());
    // The header now describes the receipt. If the user entered the issue, the fields that
    // identify that half are put back, so the document on the screen is the one that was entered.
    if (entered != 2) {
        for (const QString &field :
             {u"id"_s, u"cislo"_s, u"id_crady"_s, u"smer"_s, u"druh"_s, u"id_ask"_s, u"id_askp"_s})
            m_header.setRaw(field, issue.raw(field));
    }
    keepHeader.done();
    return true;
}

} // namespace model
