// Uzaverka: the period closing and its reversal, maintenance tasks of the basic menu form.
#include "uzaverka.h"

#include "openingbalances.h"
#include "period.h"
#include "rowreader.h"

#include <platform/czechformat.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/folderlock.h>
#include <platform/messages.h>
#include <platform/transaction.h>
#include <vx_class/core/maintenancehold.h>
#include <vx_class/core/vxproc.h>

#include <QSet>

using namespace Qt::StringLiterals;

using platform::Currency;
using platform::Query;

namespace model {

namespace {

// Moves the accounting period one month on or back, as a single unit of work behind a question to
// the user. Both public tasks take the same path: openAll holds the data folder and the tables,
// the open period is read from NAST and checked, the user confirms, and close or reverse does the
// writing. Closing calls writeOpeningBalances part-way, and that step reads the periods close has
// just set in POHYB, so the order matters. Every table of the session is closed at the end, even
// after a refusal.
QString percentText(const QString &prefix, qsizetype done, qsizetype total)
{
    const qsizetype percent = total > 0 ? done * 100 / total : 100;
    return prefix + QString::number(percent).rightJustified(3, u' ') + u'%';
}

/// Shows a wait text with a percentage whenever the whole percentage changes.
class Progress
{
public:
    Progress(QString prefix, qsizetype total)
        : m_prefix(std::move(prefix))
        , m_total(total)
    {}
    // Called after each item but passes on only changed percentages: with 250 items steps 1 and 2
    // both give 0 and show one text, step 3 gives 1 and shows the next. A long run therefore shows
    // at most 101 texts.
    void step(qsizetype done)
    {
        const qsizetype percent = m_total > 0 ? done * 100 / m_total : 100;
        if (percent == m_last)
            return;
        m_last = percent;
        platform::messages().wait(percentText(m_prefix, done, m_total));
    }

private:
    QString m_prefix;
    qsizetype m_total = 0;
    // Starts at -1, which no percentage can equal, so the first step shows its text even at 0 %.
    qsizetype m_last = -1;
};

// The default opener, used when the constructor is given none. It keeps the ExclusiveOpener
// contract: a false result means the user has already seen a message naming the table, so openAll
// adds only its general notice.
bool sessionOpen(platform::DataSession &session, const QString &table)
{
    // The service object opens in its current session; use it when that is this one.
    if (vx::VxProc *service = vx::VxProc::instance();
        service && service->sessions().find(service->datses) == &session)
        return service->use(table, table, {}, true);
    if (session.use(table, table, platform::OpenMode::Exclusive))
        return true;
    platform::messages().box(u"VX.USE: Nepodařilo se otevřít soubor  "_s + table.toUpper()
                                 + u"\nZkuste to za chvíli."_s,
                             platform::Box::Stop,
                             u"Upozornění"_s);
    return false;
}

} // namespace

Uzaverka::Uzaverka(platform::DataSession &session,
                   int uzCislo,
                   QString msgcap,
                   ExclusiveOpener opener)
    : m_session(session)
    , m_uzCislo(uzCislo)
    , m_msgcap(std::move(msgcap))
    , m_opener(opener ? std::move(opener) : ExclusiveOpener(sessionOpen))
{}

QStringList Uzaverka::closingTables()
{
    // STAV, CENIK and POHYBP are only read, to work out the opening balances, yet they are held
    // exclusively too, so that the figures cannot move during the calculation.
    return {u"NAST"_s, u"CENIK"_s, u"STAV"_s, u"POHYB"_s, u"POHYBP"_s, u"STAV_O"_s, u"VFAKT"_s};
}

QStringList Uzaverka::reversalTables()
{
    // The reversal calculates no balances, so STAV, CENIK and POHYBP are not needed.
    return {u"NAST"_s, u"STAV_O"_s, u"POHYB"_s, u"VFAKT"_s};
}

void Uzaverka::notice(const QString &text) const
{
    // Texts for this method mark a line break with '#'. The service object gets the text with its
    // marks; the plain box below needs them turned into real line breaks.
    if (vx::VxProc *service = vx::VxProc::instance()) {
        service->oznam(text);
        return;
    }
    QString shown = text;
    shown.replace(u'#', u'\n');
    platform::messages().box(shown, platform::Box::Information, m_msgcap);
}

// The returned hold must stay alive for as long as the caller works on the tables. On nullptr some
// tables may already be open; the callers' closeAll takes care of them.
std::unique_ptr<platform::FolderLock> Uzaverka::openAll(const QStringList &tables,
                                                        const QString &task)
{
    const auto notOpened = [this] {
        notice(u"Nebyly otevřeny všechny soubory.#"
               u"Období nemohlo být uzavřeno. Opakujte uzávěrku později."_s);
        return nullptr;
    };
    // A workstation still on the folder would go on with the old period: none may be there.
    auto hold = vx::MaintenanceHold::take(
        m_session.dataFolder(), {}, task, vx::MaintenanceHold::stopBox(m_msgcap));
    if (!hold)
        return notOpened();
    for (const QString &table : tables) {
        // Being open shared in this session does not count: the table is opened again.
        if (m_session.isOpen(table) && !m_session.isExclusive(table))
            m_session.close(table);
        // A table the session already holds exclusively is kept as it is and not opened a second
        // time.
        if (m_session.isExclusive(table))
            continue;
        // The first refusal ends the loop, because one missing table is enough to make the task
        // impossible.
        if (!m_opener(m_session, table))
            return notOpened();
    }
    return hold;
}

// Does not undo anything itself: it clears the wait text, reports, and gives the caller a value to
// return. The undoing rests on the caller leaving its Transaction without a commit, so every
// failing step must return at once.
Uzaverka::Outcome Uzaverka::failed(const QString &text)
{
    platform::messages().clearWait();
    platform::messages().box(u"Změna období se nezdařila, data zůstala beze změny.\n"_s + text,
                             platform::Box::Stop,
                             m_msgcap);
    return Outcome::Failed;
}

Uzaverka::Outcome Uzaverka::invalidPeriod(int q) const
{
    // Without a valid open period every document would be given a period that is no month.
    platform::messages().box(u"Otevřené období v nastavení ("_s + QString::number(q)
                                 + u") není platné. Období nelze změnit."_s,
                             platform::Box::Stop,
                             m_msgcap);
    return Outcome::Failed;
}

bool Uzaverka::ask(const QString &question) const
{
    // Any answer other than Yes counts as a refusal, so closing the box without choosing changes
    // nothing.
    return platform::messages().box(
               question, platform::Box::YesNo | platform::Box::Question, m_msgcap)
           == platform::Answer::Yes;
}

/// The open period of the settings row; 0 when there is none.
static int openPeriod(platform::DataSession &session)
{
    // A failed read ends in 0 just like a missing row; the callers' isValidPeriod test then stops
    // the task before anything is written.
    Query query = session.query(u"SELECT obdobi FROM NAST"_s);
    auto row = RowReader::first(query);
    return row.ok() && row.value() ? int(query.value(0).toLongLong()) : 0;
}

// Works backwards from today's stock: current balances, less what moved after the closed period,
// give the opening state. With 100 pieces on stock now and a receipt of 30 in a later period, the
// new period opens with 70. Must run inside the unit of work of close, after POHYB has its new
// periods.
Uzaverka::Outcome Uzaverka::writeOpeningBalances(int closedPeriod, int newPeriod)
{
    auto &messages = platform::messages();
    messages.wait(u"Počítám počáteční stav v období"_s);

    OpeningBalances balances;
    Query stav = m_session.query(u"SELECT id_ask, id_cenik, mnozst, castka FROM STAV"_s);
    auto row = RowReader::first(stav);
    for (; row.ok() && row.value(); row = RowReader::next(stav))
        balances.addBalance(int(stav.value(0).toLongLong()),
                            int(stav.value(1).toLongLong()),
                            Currency::fromUnits(stav.value(2).toLongLong()),
                            Currency::fromUnits(stav.value(3).toLongLong()));
    // The loop ends both after the last row and on a read error. Only this test tells them apart;
    // without it, half-read balances would be saved as complete. The two loops below need the same
    // test.
    if (!row)
        return failed(row.error().text);

    // Used twice: to skip the movements of non-stock items, and to leave out their balances, which
    // were added above with all the others.
    QSet<int> nonStock;
    Query cenik = m_session.query(u"SELECT id FROM CENIK WHERE nesklad <> 0"_s);
    for (row = RowReader::first(cenik); row.ok() && row.value(); row = RowReader::next(cenik))
        nonStock.insert(int(cenik.value(0).toLongLong()));
    if (!row)
        return failed(row.error().text);

    // The movements of the later periods, summed per warehouse, item and direction.
    struct Movement
    {
        int idAsk, idCenik, smer;
        Currency mnozst, castka;
    };
    std::vector<Movement> movements;
    // Warehouse, direction and period stand in the document header POHYB, quantity and value in
    // its lines POHYBP, hence the join. The filter relies on close having already given documents
    // dated in the new period their new number; otherwise their movements would stay in the
    // opening balances.
    Query lines
        = m_session.query(u"SELECT d.id_ask, x.id_cenik, d.smer, SUM(x.mnozst), SUM(x.castka) "
                          u"FROM POHYBP x JOIN POHYB d ON d.id = x.id_pohyb WHERE d.obdobi > ? "
                          u"GROUP BY d.id_ask, x.id_cenik, d.smer"_s);
    for (row = RowReader::first(lines, {closedPeriod}); row.ok() && row.value();
         row = RowReader::next(lines))
        movements.push_back({int(lines.value(0).toLongLong()),
                             int(lines.value(1).toLongLong()),
                             int(lines.value(2).toLongLong()),
                             Currency::fromUnits(lines.value(3).toLongLong()),
                             Currency::fromUnits(lines.value(4).toLongLong())});
    if (!row)
        return failed(row.error().text);

    Progress counting(u"Počítám počáteční stav v období: "_s, qsizetype(movements.size()));
    for (size_t i = 0; i < movements.size(); ++i) {
        const Movement &move = movements[i];
        if (!nonStock.contains(move.idCenik))
            balances.takeBack(move.idAsk, move.idCenik, move.smer, move.mnozst, move.castka);
        counting.step(qsizetype(i + 1));
    }

    const std::vector<OpeningBalance> rows
        = balances.rows([&nonStock](int idCenik) { return nonStock.contains(idCenik); });
    // Rows go in batches of one statement each; a batch of one takes the rest.
    constexpr size_t Batch = 100;
    const QString columns = u"INSERT INTO STAV_O (obdobi, id_ask, id_cenik, mnozst, castka, "
                            u"uzivzal, uzivakt, datzal, datakt) VALUES "_s;
    // Nine marks for nine columns. A new column has to be added in the column list, here, in the
    // values of the loop and in the reserve below.
    const QString placeholders = u"(?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
    QStringList batchRows;
    for (size_t i = 0; i < Batch; ++i)
        batchRows << placeholders;
    Query insertBatch = m_session.query(columns + batchRows.join(u", "_s));
    Query insertOne = m_session.query(columns + placeholders);
    // Taken once, so all rows of one closing carry the same time stamp.
    const QString now = platform::DateTime::now().toIso();
    Progress saving(u"Zálohuji počáteční stav: "_s, qsizetype(rows.size()));
    QVariantList values;
    values.reserve(int(Batch) * 9);
    for (size_t i = 0; i < rows.size();) {
        // Full batches go first and the remainder row by row: 250 rows make two statements of 100
        // and then 50 of one row.
        const size_t count = rows.size() - i >= Batch ? Batch : 1;
        values.clear();
        for (size_t k = i; k < i + count; ++k)
            values << newPeriod << rows[k].idAsk << rows[k].idCenik
                   << qint64(rows[k].mnozst.units()) << qint64(rows[k].castka.units()) << m_uzCislo
                   << m_uzCislo << now << now;
        // The statement must match the number of values bound: 900 for a full batch, 9 for a
        // single row.
        auto done = RowReader::write(count == Batch ? insertBatch : insertOne, values);
        if (!done)
            return failed(done.error().text);
        i += count;
        saving.step(qsizetype(i));
    }
    return Outcome::Done;
}

Uzaverka::Outcome Uzaverka::uzaverka()
{
    Outcome outcome = Outcome::NotOpened;
    if (const auto hold = openAll(closingTables(), u"uzaverka"_s)) {
        // Read only once the folder and the tables are held, so the period named in the question
        // is still the open one when the answer comes.
        const int q = openPeriod(m_session);
        const int n = nextPeriod(q);
        if (!isValidPeriod(q) || !isValidPeriod(n))
            outcome = invalidPeriod(q);
        else if (ask(u"Přejete si překlopit období z "_s + platform::CzechFormat::period(q)
                     + u" na "_s + platform::CzechFormat::period(n) + u" ?"_s))
            outcome = close(q, n);
        else
            outcome = Outcome::Declined;
    }
    platform::messages().clearWait();
    // Also closes the tables that openAll managed to open before one was refused.
    m_session.closeAll();
    return outcome;
}

Uzaverka::Outcome Uzaverka::close(int q, int n)
{
    auto &messages = platform::messages();
    platform::Transaction tx(m_session);
    // When the unit could not begin, commit is called only to obtain the error to show.
    if (!tx.isActive())
        return failed(tx.commit().error().text);
    const QString firstDay = periodFirstDay(n).toIso();

    messages.wait(u"Nastavuji období v souboru POHYB"_s);
    // Goes by the document date and has no upper limit, so documents dated several months ahead
    // also get n. It has to come before the opening balances, which pick the later movements by
    // this period.
    if (auto done
        = m_session.exec(u"UPDATE POHYB SET obdobi = ? WHERE datum >= ?"_s, {n, firstDay});
        !done)
        return failed(done.error().text);
    messages.wait(u"Nastavuji období v souboru VFAKT"_s);
    // Invoices are assigned by d_uzp, not by a document date as in POHYB.
    if (auto done
        = m_session.exec(u"UPDATE VFAKT SET obdobi = ? WHERE d_uzp >= ?"_s, {n, firstDay});
        !done)
        return failed(done.error().text);

    qint64 existing = 0;
    {
        // Reset before the commit, as every statement of the unit.
        Query count = m_session.query(u"SELECT COUNT(*) FROM STAV_O WHERE obdobi = ?"_s);
        auto counted = RowReader::first(count, {n});
        if (!counted)
            return failed(counted.error().text);
        existing = count.value(0).toLongLong();
    }
    // Rows already stored for n are kept, not recalculated or doubled. After a reversal there are
    // none, so closing again computes them afresh.
    if (existing == 0) {
        if (const Outcome written = writeOpeningBalances(q, n); written != Outcome::Done)
            return written;
    }
    // Written without a condition, so every row of NAST gets the new period.
    if (auto done = m_session.exec(u"UPDATE NAST SET obdobi = ?"_s, {n}); !done)
        return failed(done.error().text);
    if (auto done = tx.commit(); !done)
        return failed(done.error().text);
    return Outcome::Done;
}

Uzaverka::Outcome Uzaverka::vratObd()
{
    Outcome outcome = Outcome::NotOpened;
    if (const auto hold = openAll(reversalTables(), u"vrat_obd"_s)) {
        const int q = openPeriod(m_session);
        const int p = previousPeriod(q);
        if (!isValidPeriod(q) || !isValidPeriod(p))
            outcome = invalidPeriod(q);
        else if (ask(u"Opravdu si přejete vrátit z období "_s + platform::CzechFormat::period(q)
                     + u" zpátky na "_s + platform::CzechFormat::period(p) + u" ?"_s))
            outcome = reverse(q, p);
        else
            outcome = Outcome::Declined;
    }
    platform::messages().clearWait();
    m_session.closeAll();
    return outcome;
}

Uzaverka::Outcome Uzaverka::reverse(int q, int p)
{
    auto &messages = platform::messages();
    platform::Transaction tx(m_session);
    if (!tx.isActive())
        return failed(tx.commit().error().text);
    // Removing the rows of q is what makes the next closing into q calculate them again, since
    // close skips the calculation when it finds any.
    if (auto done = m_session.exec(u"DELETE FROM STAV_O WHERE obdobi = ?"_s, {q}); !done)
        return failed(done.error().text);
    if (auto done = m_session.exec(u"UPDATE NAST SET obdobi = ?"_s, {p}); !done)
        return failed(done.error().text);
    messages.wait(u"Nastavuji období v souboru POHYB"_s);
    // The first p is the new value, the second the limit. Selection is by period, not by date as
    // in close: everything after p falls back to p, and the next closing sorts it out again by
    // date.
    if (auto done = m_session.exec(u"UPDATE POHYB SET obdobi = ? WHERE obdobi > ?"_s, {p, p});
        !done)
        return failed(done.error().text);
    messages.wait(u"Nastavuji období v souboru VFAKT"_s);
    if (auto done = m_session.exec(u"UPDATE VFAKT SET obdobi = ? WHERE obdobi > ?"_s, {p, p});
        !done)
        return failed(done.error().text);
    if (auto done = tx.commit(); !done)
        return failed(done.error().text);
    return Outcome::Done;
}

} // namespace model
