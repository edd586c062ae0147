// FMADMIN: administrator's tasks on the data: the decimal places of stock values.
#pragma once

#include <vx_class/forms/frmchild.h>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace shell {

class FrmReg;

/// Right 41 opens it. Shows `pocdes_nak` of NAST and switches it to 2 places (rounding every
/// stock value) or to 3 (the setting only) through model::NastavDes.
class FMADMIN : public vx::FrmChild
{
    Q_OBJECT

public:
    explicit FMADMIN(vx::FormManager &manager, QWidget *parent = nullptr);
    static void registerIn(FrmReg &registry);

    bool init(const vx::FormArgs &args) override;
    /// The switch to the chosen places (the button " nastavit").
    void nastav_des();
    /// The places chosen: 2 or 3.
    int chosen() const;

    QRadioButton *opt2 = nullptr;
    QRadioButton *opt3 = nullptr;
    QLineEdit *txtAktualni = nullptr;
    QPushButton *cmdNastavit = nullptr;

private:
    void choiceChanged();
};

} // namespace shell
