// Doklad: a stock document in memory (header and lines), prepared, read back and posted.
#pragma once

#include "doklad_tisk.h"
#include "pohyb.h"

#include <platform/currency.h>
#include <platform/date.h>
#include <platform/record.h>
#include <platform/result.h>

#include <QSet>
#include <QString>

#include <memory>
#include <vector>

namespace platform {
class Cursor;
class DataSession;
} // namespace platform

namespace model {

class Afm;

/// The values of the start-up and the login that a document needs.
struct DokladContext
{
    int uzCislo = 0;        // number of the logged user: the stamp of new rows
    platform::Date uzDatum; // date chosen at login: the empty value of date fields
    platform::Date ddatum;  // the working date
    QString msgcap = QStringLiteral("TAVRO-win"); // title of the program's message boxes

    /// The values as start-up and the login have set them (vx::globals()).
    static DokladContext fromGlobals();
};

/// Texts that printing fills for the layouts; empty until then.
struct DokladPrint
{
    QString mena, ask_nazev, askp_nazev, str_nazev, zak_nazev, t_nazev, cr_prefix;
    QString uziv_jm, uziv_tel, uziv_email;
    QString rnazev0, rnazev1, rnazev2, rnazev3, rnazev4;
};

/// One stock document. The header is one property per field of `POHYB` (laPolozky), read and
/// set by name through header(); the lines are the session's cursor `DOKLADP` (DokladP).
/// The object works on the tables its screen has opened in the data session and lives as long
/// as the screen; the cursor outlives it.
class Doklad
{
public:
    /// Needs `POHYB` open: otherwise "Třída DOKLAD.INIT(): není otevřena tabulka POHYB.DBF."
    /// (stop icon, title "Upozornění ... ") and nullptr. Creates `DOKLADP` when the session has
    /// none (an existing one keeps its lines). The partner object needs `AFM`; without it the
    /// document is made without one, after the partner's own missing-table message.
    static std::unique_ptr<Doklad> create(platform::DataSession &session,
                                          const DokladContext &context);
    ~Doklad();

    /// The fields of `POHYB` in file order with their types.
    const std::vector<platform::FieldDef> &laPolozky() const { return *m_header.fields(); }
    platform::Record &header() { return m_header; }
    const platform::Record &header() const { return m_header; }
    qint64 id() const { return m_header.integer(m_id); }
    int smer() const { return int(m_header.integer(m_smer)); }
    int druh() const { return int(m_header.integer(m_druh)); }
    qint64 cislo() const { return m_header.integer(m_cislo); }
    platform::Currency castka() const { return m_header.currency(m_castka); }

    DokladPrint print;
    Afm *afm() const { return m_afm.get(); }
    const Pohyb &pohyb() const { return m_pohyb; }
    /// The session's `DOKLADP`.
    platform::Cursor *lines() const;
    platform::DataSession &session() const { return m_session; }
    const DokladContext &context() const { return m_context; }

    /// Prepares a new empty document of direction `smer` (1 receipt, 2 issue) from the
    /// settings `NAST` and empties the lines. The date is the working date when it lies in the
    /// open period, else the last day of the open period. True; false after a message when
    /// `NAST` is not open or has no row.
    bool novy(int smer);

    /// Reads document `id` and its lines (by position; items from `CENIK`, a missing item
    /// named "??? ID: <id>"). A stored total that differs from its lines is corrected in the
    /// property and, under the row's record lock, in `POHYB`. False, with the missing-table or
    /// not-found message, leaves the properties and the lines as they were.
    bool nacti(qint64 id);

    /// Posts the new document (id 0): number from the series of its direction, header, every
    /// line with a quantity other than 0 moved on its balance at the moving average price,
    /// the purchase history of a purchase, the total. Joins the caller's unit of work when one
    /// is open. True when stored: the header holds id, cislo, id_crady, the stamps, the cleared
    /// counterparty fields and the total, and the lines their positions and, for an issue, what
    /// was taken. False after a message when nothing is stored; then the header, the lines and
    /// every table are as before the call. Refused: an id other than 0, a line with a negative
    /// quantity or a posted line without an item.
    bool uloz();

    /// Posts a transfer entered as kind 2 (receiving warehouse id_ask, issuing id_askp) or 12
    /// (issuing id_ask, receiving id_askp) as its two halves in one unit of work: first the
    /// issue (kind 12) from the issuing warehouse, then the receipt (kind 2) into the other one
    /// of exactly the lines the issue posted, as it valued them (a value taken from a balance
    /// of quantity 0 too), so that both move the same amounts. Afterwards
    /// the object holds the half to print: the receipt for kind 2, the issue for kind 12. False
    /// when either half fails: neither is stored, the object and the lines are as before.
    /// Any other kind is refused with a message.
    bool ulozPrevod();

    /// Prints the document through the print dialog (model::tisk: the print properties, the
    /// lines with a quantity other than 0, the layout of its direction); `printer` replaces
    /// the dialog in tests.
    void tisk(const DokladPrinter &printer = {}, QWidget *parent = nullptr);

    /// The missing-table message: "Třída " + classMethod + "(): není otevřena tabulka " +
    /// table + ".DBF." (stop icon, title "Upozornění ... ").
    static void missingTable(const QString &classMethod, const QString &table);

private:
    struct PostedLine;
    Doklad(platform::DataSession &session, const DokladContext &context);
    /// The writes of uloz() inside its unit of work.
    bool write(std::vector<PostedLine> &posted);
    void setEmpty();
    bool fail(const platform::Error &error) const;
    bool refuse(const QString &text) const;

    platform::DataSession &m_session;
    DokladContext m_context;
    platform::Record m_header;
    // Positions of the header fields posting touches, looked up once.
    int m_id = 0, m_smer = 0, m_druh = 0, m_cislo = 0, m_castka = 0, m_idAsk = 0, m_idAskp = 0,
        m_idAfm = 0, m_idStr = 0, m_idCrady = 0, m_uzivzal = 0, m_datzal = 0;
    std::unique_ptr<Afm> m_afm;
    Pohyb m_pohyb;
    QSet<qint64> m_postedLines;                   // records of DOKLADP the last posting took
    const QSet<qint64> *m_receiveLines = nullptr; // set while posting a transfer's receipt
};

} // namespace model
