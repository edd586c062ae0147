// FmCenik1: the item editor: code, names, VAT rate and the two sale prices kept in step,
// accounting group and unit, a page of descriptive values and the last three purchases.
#pragma once

#include "catalogeditor.h"

#include <platform/currency.h>

#include <array>
#include <optional>

class QLabel;
class QPushButton;

namespace platform {
class Cursor;
}

namespace shell {
class FrmReg;
class VxPgfm;
} // namespace shell

namespace vx {
class MaskBox;
class TBox;
class VxCheckBox;
class VxComboBox;
} // namespace vx

namespace catalogs {

class FmCenik1 : public CatalogEditor
{
    Q_OBJECT

public:
    FmCenik1(vx::FormManager &manager, shell::FrmReg &registry);

    static void registerIn(shell::FrmReg &registry);

    /// What leaving a price box does to the other price.
    struct PriceFix
    {
        enum Action { Keep, Set, Ask } action = Keep;
        platform::Currency value;
    };
    /// Leaving the price without VAT `p`: the price with VAT in whole crowns.
    static PriceFix priceWithVat(platform::Currency p, platform::Currency withVat, int rate);
    /// Leaving the price with VAT `q`: the price without VAT to two places.
    static PriceFix priceWithoutVat(platform::Currency q, platform::Currency withoutVat, int rate);

    bool usefiles() override;
    bool init(const vx::FormArgs &args) override;
    void refreshControls() override;

    /// The duplicate-code check: true when no other stored item holds the code.
    bool kontrola();
    /// The next free code from `code`: the code itself when no other item holds it, else the
    /// code with its trailing number stepped until it is free (unchanged without one).
    QString novy_kod(const QString &code);

    /// Leaving the boxes.
    void leaveKod();
    void leaveSazDph();
    void leaveEu();
    void leaveEuSdph();
    /// An open button of the purchase panel (0 to 2): the receipt read-only.
    void openPurchase(int row);

    vx::TBox *txtKod;
    vx::TBox *txtNazev;
    vx::TBox *txtNazev2;
    vx::VxCheckBox *chkNesklad;
    vx::MaskBox *txtSazDph;
    vx::MaskBox *txtEu;
    vx::MaskBox *txtEuSdph;
    vx::VxComboBox *cmbUcto;
    vx::TBox *txtJm;
    vx::MaskBox *txtMinStav;
    vx::TBox *txtEan;
    vx::MaskBox *txtHmotn;
    vx::MaskBox *txtObjem;
    std::array<vx::MaskBox *, 3> txtNakup{};
    std::array<vx::TBox *, 3> txtCislo{};
    std::array<vx::TBox *, 3> txtDatum{};
    std::array<QPushButton *, 3> cmdPrijemka{};

protected:
    /// The duplicate check; a row that passes it gets the key of its code, however the code
    /// came into the buffer.
    bool checkBeforeSave() override;

private:
    void buildPage1(QWidget *page);
    void buildPage2(QWidget *page);
    void showPurchases();
    /// Writes a number box into its field of the buffer (nothing for a text that is no number).
    void takeNumber(vx::MaskBox *box, const QString &field, int scale);
    /// The computed price against the stored one: set when none is stored, offered when they
    /// differ by more than `tolerance`.
    static PriceFix
    compared(platform::Currency computed, platform::Currency stored, platform::Currency tolerance);
    /// Leaving a price box: takes its value and sets or offers the other price.
    void reconcile(vx::MaskBox *left,
                   const QString &leftField,
                   vx::MaskBox *other,
                   const QString &otherField,
                   PriceFix (*rule)(platform::Currency, platform::Currency, int),
                   const QString &question);

    shell::FrmReg &m_registry;
    int m_ckodTrid = 1;
    int m_ckodLen = 4;
    bool m_upperCode = false;
    std::array<int, 4> m_sazby{};
    std::array<qint64, 3> m_doklady{};
};

} // namespace catalogs
