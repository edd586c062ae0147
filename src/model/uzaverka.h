// Uzaverka: the period closing and its reversal, maintenance tasks of the basic menu form.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {
class DataSession;
class FolderLock;
} // namespace platform

namespace model {

/// Opens `table` exclusively under its own name in the session; on failure it has shown its
/// own message and returns false. The program passes the service object's `use`.
using ExclusiveOpener = std::function<bool(platform::DataSession &session, const QString &table)>;

class Uzaverka
{
public:
    enum class Outcome {
        Done,      // the period was moved
        Declined,  // the user answered No; nothing changed
        NotOpened, // a table could not be had exclusively; nothing changed
        Failed     // the open period is not valid, or a write failed; nothing changed
    };

    /// `uzCislo` stamps the opening balances; `msgcap` titles the boxes. Without an opener the
    /// session's own exclusive opening is used, with the message of a failed `use`.
    Uzaverka(platform::DataSession &session,
             int uzCislo,
             QString msgcap = QStringLiteral("TAVRO-win"),
             ExclusiveOpener opener = {});

    /// Closes the open period q into the next one n after the question: documents and
    /// invoices dated in n or later move to n; unless `STAV_O` has rows of n, the opening
    /// balances of n are written (current balances less the movements of periods after q,
    /// without non-stock items and without balances of 0 and 0); `NAST` gets n. One unit of
    /// work: a failure or a crash part-way leaves everything as before. The data folder is
    /// taken first (refused, NotOpened, while another workstation runs the program on it), then
    /// the tables are opened exclusively (NAST, CENIK, STAV, POHYB, POHYBP, STAV_O, VFAKT);
    /// every table of the session is closed at the end, whatever the outcome.
    Outcome uzaverka();

    /// Reverses the last closing after the question: the opening balances of the open period
    /// q go, `NAST` gets the previous period p and every document and invoice of a period
    /// after p is moved to p. One unit of work; the data folder taken as for the closing, then
    /// NAST, STAV_O, POHYB and VFAKT exclusively; every table of the session is closed at the
    /// end.
    Outcome vratObd();

    /// The tables each task opens, in order.
    static QStringList closingTables();
    static QStringList reversalTables();

private:
    /// Takes the data folder, then every table exclusively; on failure the notice and nullptr.
    std::unique_ptr<platform::FolderLock> openAll(const QStringList &tables, const QString &task);
    void notice(const QString &text) const;
    Outcome failed(const QString &text);
    Outcome invalidPeriod(int q) const;
    bool ask(const QString &question) const;
    Outcome writeOpeningBalances(int closedPeriod, int newPeriod);
    Outcome close(int q, int n);
    Outcome reverse(int q, int p);

    platform::DataSession &m_session;
    int m_uzCislo = 0;
    QString m_msgcap;
    ExclusiveOpener m_opener;
};

} // namespace model
