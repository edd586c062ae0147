// FMKARTA: the stock card: every posted line of one item with the balance of its warehouse
// before and after, the way to the document and the prints of a document and of the card.
#pragma once

#include "fmstav.h"

#include <model/doklad_tisk.h>
#include <platform/date.h>
#include <platform/reportdata.h>

#include <functional>

class QMenu;

namespace documents {

class FMKARTA : public vx::FrmChild
{
    Q_OBJECT

public:
    FMKARTA(vx::FormManager &manager, ScreenOpener opener);
    ~FMKARTA() override;

    bool usefiles() override;
    /// The registry's id is the item, its second value the warehouse (0: all).
    bool init(const vx::FormArgs &args) override;
    /// Opens the current line's document read-only; nothing without a current line.
    void vyber() override;

    bool vyber_poh();
    void nastav_grid();
    /// The kind filter (0 every line, 1001 receipts, 1002 issues, else one kind); it
    /// replaces the warehouse of the opening.
    void nastavDruh(int value);
    /// "Opis dokladu": prints the current line's document.
    void opis();
    /// "Tisk karty": asks for the interval and prints every line of the item within it.
    void tiskKarty();

    qint64 idCenik() const { return m_idCenik; }
    qint64 idAsk() const { return m_idAsk; }

    /// What the card print hands the print service; tests replace it. Default: vx().tiskw.
    std::function<void(const QString &, const platform::ReportData &)> printer;
    /// What "Opis dokladu" hands the document's print; empty: the print dialog.
    model::DokladPrinter documentPrinter;
    /// The interval question; default: the dialog FMVYB_DAT. Sets dotaz "A" to print.
    std::function<void(platform::Date &, platform::Date &, QString &)> askDates;

    shell::ListGrid *grid;
    QPushButton *cmdOtevrit;
    QPushButton *cmdTisk;
    vx::VxComboBox *cmbDruh;
    QMenu *mnuTisk;

private:
    ScreenOpener m_opener;
    qint64 m_idCenik = 0;
    qint64 m_idAsk = 0;
    int m_idDruh = 0;
};

} // namespace documents
