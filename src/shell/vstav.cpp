// VStav: the stock display beside the item block: the quantity and average price of the
// holding screen's balance.
#include "vstav.h"

#include "nastformats.h"

#include <model/stav.h>
#include <vx_class/controls/maskbox.h>

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace shell {

// The boxes are created without a parent and handed over in the loop below, so the widget owns
// them. The price mask is read once here; a later change of that setting does not reach an
// existing display.
VStav::VStav(platform::DataSession &session, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"vstav"_s);
    m_mnozst = new vx::MaskBox(u"mnozst"_s, u"999 999 999.99"_s);
    m_cena = new vx::MaskBox(u"cena"_s, NastFormats::read(session).cenaMask());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(u"Stav:"_s, this));
    layout->addWidget(m_mnozst);
    layout->addWidget(new QLabel(u"Cena:"_s, this));
    layout->addWidget(m_cena);
    for (vx::MaskBox *box : {m_mnozst, m_cena}) {
        box->setParent(this);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
}

void VStav::refresh()
{
    // The balance is read through the stored pointer, so it must still exist at each refresh. With
    // no balance set, both boxes get 0.
    m_mnozst->setNumber(m_stav ? m_stav->mnozst.units() : 0, 4);
    m_cena->setNumber(m_stav ? m_stav->cena.units() : 0, 4);
}

} // namespace shell
