// Oprava: the correction of a posted receipt or issue and the re-valuation of the later
// movements of its items.
#pragma once

#include <platform/currency.h>
#include <platform/result.h>

#include <QString>

#include <functional>
#include <vector>

namespace model {

class Doklad;

/// Works on the document that `doklad` has read (nacti) and on the corrected lines of its
/// `DOKLADP` (mnozst, castka against puv_mnozst, puv_castka). The replay of an item starts at
/// the opening balances of the document's period and runs over every warehouse, the lines in
/// the order of their period and then of their id; each issue is valued at the running average
/// price (an issue of the whole quantity takes the whole value), the receiving half of a
/// transfer follows its issuing half, and the later lines, document totals, current balances
/// and the opening balances of every later period up to the open one are written back.
class Oprava
{
public:
    explicit Oprava(Doklad &doklad);

    /// Reads document `id` into `doklad` (Doklad::nacti) and keeps each line's stored quantity,
    /// price and value in puv_mnozst, puv_cena and puv_castka; false when it was not read.
    bool nacti(qint64 id);

    /// Receives each progress note ("Kontrola...", "Uložení...", "Připravuje pohyby",
    /// "Ukládá pohyby"); the passing wait window by default.
    void setNote(std::function<void(const QString &)> note) { m_note = std::move(note); }

    /// The check alone: true when the corrections may be saved, false after the refusal
    /// message (a line missing from `POHYBP`, or a balance of an item that would fall below
    /// zero at some line from the document on, with every corrected line of the document).
    bool kontrola();

    /// The whole save as one unit of work: the check, the header (date, kind, note, delivery
    /// note, invoice, job and the counterparty of the kind), then the re-valuation of every item
    /// with a changed line. True when stored; false after a message, every table as before.
    bool uloz();

private:
    struct Row;
    struct Opening;
    struct Replay;

    platform::Result<bool> check(std::vector<Replay> &replays);
    platform::Result<void> readReplay(Replay &replay);
    void run(Replay &replay) const;
    platform::Result<void> writeHeader();
    platform::Result<void> write(const Replay &replay);
    bool refuse(const QString &text) const;
    bool fail(const platform::Error &error) const;
    void note(const QString &text) const;

    Doklad &m_doklad;
    std::function<void(const QString &)> m_note;
    int m_decimals = 3;
    int m_openPeriod = 0;
};

} // namespace model
