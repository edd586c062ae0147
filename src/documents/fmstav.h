// FMSTAV: the stock status: one row per warehouse and item with quantity, average price and
// value, a warehouse filter with the total of the rows shown, and the way to the stock card.
#pragma once

#include <platform/currency.h>
#include <vx_class/forms/frmchild.h>

#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>

class QPushButton;

namespace shell {
class ListGrid;
}

namespace vx {
class MaskBox;
class VxComboBox;
} // namespace vx

namespace documents {

/// Opens a registered screen: name, caption, id, second value (the registry's open).
using ScreenOpener = std::function<void(const QString &, const QVariant &, qint64, int)>;

class FMSTAV : public vx::FrmChild
{
    Q_OBJECT

public:
    FMSTAV(vx::FormManager &manager, ScreenOpener opener);
    ~FMSTAV() override;

    bool usefiles() override;
    bool init(const vx::FormArgs &args) override;
    /// Opens the stock card of the current row; nothing without one.
    void vyber() override;

    /// (Re)builds the snapshot `xSTAV` of the balances, keeping the order.
    bool vyber_stav();
    /// Binds the grid to `xSTAV` (its columns are made once).
    void nastav_grid();
    /// Shows only the rows of warehouse `idAsk` (0: all) and sums their value.
    void nast_filtr(qint64 idAsk);
    /// " obnov": the snapshot again under the chosen warehouse and order.
    void obnov();

    platform::Currency castka() const { return m_castka; }
    qint64 idAsk() const { return m_idAsk; }

    /// True when the user holds one of `rights` at least allowed; otherwise says so.
    static bool mayOpen(vx::FormManager &manager, std::initializer_list<int> rights);

    /// A button of a stock screen's bar: caption, control name and tooltip.
    static QPushButton *
    barButton(QWidget *parent, const QString &caption, const QString &name, const QString &tip);

    /// The report chooser of " tisk" (the reports layer sets it); nothing when unset.
    static std::function<void()> &reportChooser();

    shell::ListGrid *grid;
    QPushButton *cmdKarta;
    QPushButton *cmdTisk;
    QPushButton *cmdObnov;
    vx::MaskBox *txtCelkem;
    vx::VxComboBox *cmbSklad;

private:
    ScreenOpener m_opener;
    platform::Currency m_castka;
    qint64 m_idAsk = 0;
    int m_ckodTrid = 0;
    bool m_gridNastaven = false;
};

} // namespace documents
