// FMVYB_DAT: the date interval of the stock card's print.
#pragma once

#include <platform/date.h>
#include <vx_class/forms/frmmodal.h>

#include <QString>

class QPushButton;

namespace vx {
class VxDatum;
}

namespace documents {

class FMVYB_DAT : public vx::FrmModal
{
    Q_OBJECT

public:
    /// Works in the caller's session; the dates are the caller's, edited in place.
    FMVYB_DAT(platform::DataSession &callerSession,
              vx::FormManager *manager,
              platform::Date &ldDat1,
              platform::Date &ldDat2,
              QString &dotaz,
              QWidget *parent = nullptr);

    vx::VxDatum *txtDat1;
    vx::VxDatum *txtDat2;
    QPushButton *cmdVybrat;
    QPushButton *cmdKonec;

private:
    void vybrat();

    platform::Date &m_dat1;
    platform::Date &m_dat2;
    QString &m_dotaz;
};

} // namespace documents
