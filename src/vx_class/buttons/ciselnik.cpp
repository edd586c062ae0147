/*
 * Fills the inherited bar with the controls for editing a code list. The base constructor has
 * already made the save button and the layout, so the save button is given a new picture and
 * tooltip here, and the rest follows through addButton(). The order of those calls is the order on
 * screen from left to right. No signal is connected here.
 */
#include "ciselnik.h"

#include "cmdbutton.h"
#include "cmdrunbutton.h"

#include <vx_class/controls/maskbox.h>

#include <QFrame>
#include <QLabel>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

Ciselnik::Ciselnik(const QString &name, QWidget *parent)
    : Buttons(name, parent)
{
    // The same object as the base's save button, so it keeps the object name Cmdbutton1 and its
    // first place in the bar.
    CmdButton *byName = saveButton();
    byName->setIcon(CmdButton::picture(u"view-sort-ascending"_s, QStyle::SP_ArrowUp));
    byName->setToolTip(u"Setřídit podle abecedy."_s);
    // A click on a button without focus leaves the focus in the box the user is typing in.
    byName->setFocusPolicy(Qt::NoFocus);

    m_shape2 = new QFrame(this);
    m_shape2->setObjectName(u"Shape2"_s);
    m_shape2->setFrameShape(QFrame::VLine);
    addButton(m_shape2);

    m_sortNumber = new CmdButton(u"Cmdbutton2"_s,
                                 u"view-sort-descending"_s,
                                 QStyle::SP_ArrowDown,
                                 u"Setřídit podle čísel."_s,
                                 this);
    m_sortNumber->setFocusPolicy(Qt::NoFocus);
    addButton(m_sortNumber);

    m_number = new MaskBox(u"Tbox1"_s, u"99999"_s, platform::InputMask::Kind::Number, this);
    m_number->setNumber(0);
    // Tab skips the number box and a mouse click still enters it, so keyboard entry goes to the
    // name box.
    m_number->setFocusPolicy(Qt::ClickFocus);
    m_number->setToolTip(u"Číslo položky pro hledání nebo zavedení nové položky."_s);
    addButton(m_number);

    m_name = new TBox(u"Tbox2"_s, this);
    m_name->setToolTip(u"Název položky"_s);
    addButton(m_name);

    m_cancel = new CmdButton(u"Cmdbutton4"_s,
                             u"list-remove"_s,
                             QStyle::SP_DialogDiscardButton,
                             u"Zrušit položku."_s,
                             this);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    addButton(m_cancel);

    m_hint = new QLabel(this);
    m_hint->setObjectName(u"Image1"_s);
    // A label shows a pixmap and not an icon, so the icon is rendered once at 20 by 20, the icon
    // size of the picture buttons.
    m_hint->setPixmap(CmdButton::picture(u"dialog-information"_s, QStyle::SP_MessageBoxInformation)
                          .pixmap(20, 20));
    m_hint->setToolTip(u"Nová položka - zadejte nové číslo do pole vpravo od této pomůcky."_s);
    addButton(m_hint);

    m_print = new CmdRunButton(u"Cmdrunbutton1"_s,
                               u"document-print"_s,
                               QStyle::SP_FileDialogDetailedView,
                               QString(),
                               this);
    addButton(m_print);
}

} // namespace vx
