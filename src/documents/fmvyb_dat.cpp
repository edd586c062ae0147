/*
 * Asks for two dates in a modal dialog and hands the result back through three references to the
 * caller's variables. The constructor sets the answer to "N" and fills both boxes from the
 * caller's dates. The select button runs vybrat(), which checks both boxes, writes the dates and
 * the answer "A" and closes; the other button only rejects. The caller's variables must outlive
 * the dialog, because it writes to them directly.
 */
#include "fmvyb_dat.h"

#include <platform/messages.h>
#include <vx_class/controls/vxdatum.h>
#include <vx_class/core/globals.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace documents {

FMVYB_DAT::FMVYB_DAT(platform::DataSession &callerSession,
                     vx::FormManager *manager,
                     platform::Date &ldDat1,
                     platform::Date &ldDat2,
                     QString &dotaz,
                     QWidget *parent)
    : vx::FrmModal(callerSession, manager, parent)
    , m_dat1(ldDat1)
    , m_dat2(ldDat2)
    , m_dotaz(dotaz)
{
    setObjectName(u"FMVYB_DAT"_s);
    setWindowTitle(u"Vývěr pro tisk"_s);
    // Set before anything is shown, so that every way out other than vybrat() leaves "N" with the
    // caller.
    m_dotaz = u"N"_s;
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(u"Vyberte interval datumů pro tisk"_s, this);
    text->setObjectName(u"Label1"_s);
    layout->addWidget(text);
    auto *row = new QHBoxLayout;
    auto *period = new QLabel(u"Období:"_s, this);
    period->setObjectName(u"Label2"_s);
    txtDat1 = new vx::VxDatum(u"txtDat1"_s, this);
    txtDat2 = new vx::VxDatum(u"txtDat2"_s, this);
    txtDat1->setDate(ldDat1);
    txtDat2->setDate(ldDat2);
    row->addWidget(period);
    row->addWidget(txtDat1);
    row->addWidget(new QLabel(u"-"_s, this));
    row->addWidget(txtDat2);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    cmdVybrat = new QPushButton(u" vybrat"_s, this);
    cmdVybrat->setObjectName(u"cmdVybrat"_s);
    cmdKonec = new QPushButton(u" konec"_s, this);
    cmdKonec->setObjectName(u"cmdKonec"_s);
    buttons->addStretch();
    buttons->addWidget(cmdVybrat);
    buttons->addWidget(cmdKonec);
    layout->addLayout(buttons);
    connect(cmdVybrat, &QPushButton::clicked, this, &FMVYB_DAT::vybrat);
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::reject);
}

void FMVYB_DAT::vybrat()
{
    // A box that holds no real date (31.02.) is refused, so that nothing prints by a misread.
    for (vx::VxDatum *box : {txtDat1, txtDat2}) {
        if (!box->date()) {
            platform::messages().box(
                u"Chybně zadané datum."_s, platform::Box::Stop, vx::globals().msgcap);
            box->setFocus();
            return;
        }
    }
    // Reached only when both boxes hold a date, so the caller never gets one new date beside an
    // old one.
    m_dat1 = *txtDat1->date();
    m_dat2 = *txtDat2->date();
    m_dotaz = u"A"_s;
    accept();
}

} // namespace documents
