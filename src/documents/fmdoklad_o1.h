// FMDOKLAD_O1: the line dialog of the correction form, one line's quantity, price and amount.
#pragma once

#include <platform/currency.h>
#include <vx_class/forms/frmmodal.h>

#include <QString>

class QPushButton;

namespace vx {
class MaskBox;
}

namespace documents {

/// What the correction form hands the dialog and gets back.
struct LineEdit
{
    QString lcKod, lcNazev, lcJm;
    platform::Currency lnMnozst, lnCena, lnCastka;
    int lnSmer = 1;
    int volba = 2; // 1 when confirmed with " opravit"
};

class FmDokladO1 : public vx::FrmModal
{
    Q_OBJECT

public:
    /// Reads the caller's `DOKLADP` at its current line for the stock before the line and the
    /// line as stored; `pocdesNak` rounds the amount.
    FmDokladO1(platform::DataSession &callerSession,
               vx::FormManager *manager,
               LineEdit &line,
               int pocdesNak,
               QWidget *parent = nullptr);

    /// The arithmetic on leaving a box ("MNOZST", "CENA", "CASTKA").
    void valid(const QString &box);
    /// " opravit": refused for an issue above the stock before the line.
    void opravit();

    vx::MaskBox *mnozst() const { return m_mnozst; }
    vx::MaskBox *cena() const { return m_cena; }
    vx::MaskBox *castka() const { return m_castka; }
    QPushButton *opravitButton() const { return m_opravit; }
    QPushButton *zpetButton() const { return m_zpet; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::Currency value(vx::MaskBox *box) const;
    void setValue(vx::MaskBox *box, platform::Currency value) const;

    LineEdit &m_line;
    int m_pocdesNak;
    platform::Currency m_pmnozst;
    platform::Currency m_computed; // the amount last computed from quantity and price
    vx::MaskBox *m_mnozst;
    vx::MaskBox *m_cena;
    vx::MaskBox *m_castka;
    QPushButton *m_opravit;
    QPushButton *m_zpet;
};

} // namespace documents
