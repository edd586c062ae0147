// FMADMIN: administrator's tasks on the data: the decimal places of stock values.
#include "fmadmin.h"

#include "frmadmin.h"
#include "frmreg.h"

#include <model/nastavdes.h>
#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/access/security.h>
#include <vx_class/core/globals.h>

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace shell {

// Leaves the form without data and the button disabled; the current setting and the checked option
// come from init().
FMADMIN::FMADMIN(vx::FormManager &manager, QWidget *parent)
    : vx::FrmChild(manager, parent)
{
    setObjectName(u"FMADMIN"_s);
    setWindowTitle(u"Administrátorské činnosti"_s);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"Nastavit sklad na počet míst:"_s, this), 0, 0);
    opt2 = new QRadioButton(u"2 des. místa"_s, this);
    opt2->setObjectName(u"opt2"_s);
    opt3 = new QRadioButton(u"3 des. místa"_s, this);
    opt3->setObjectName(u"opt3"_s);
    auto *group = new QButtonGroup(this);
    // The group ids 1 and 2 are not decimal places; chosen() reads the buttons themselves. The
    // group serves to report clicks of either option in one signal.
    group->addButton(opt2, 1);
    group->addButton(opt3, 2);
    layout->addWidget(opt2, 0, 1);
    layout->addWidget(opt3, 1, 1);
    layout->addWidget(new QLabel(u"aktuální nastavení:"_s, this), 2, 0);
    txtAktualni = new QLineEdit(this);
    txtAktualni->setObjectName(u"txtAktualni"_s);
    txtAktualni->setReadOnly(true);
    txtAktualni->setFocusPolicy(Qt::NoFocus);
    txtAktualni->setMaximumWidth(40);
    layout->addWidget(txtAktualni, 2, 1);
    cmdNastavit = new QPushButton(u" nastavit"_s, this);
    cmdNastavit->setObjectName(u"cmdNastavit"_s);
    cmdNastavit->setEnabled(false);
    layout->addWidget(cmdNastavit, 3, 1);
    // idClicked comes from user clicks and not from setChecked(), so the option set in init() does
    // not run choiceChanged().
    connect(group, &QButtonGroup::idClicked, this, [this] { choiceChanged(); });
    connect(cmdNastavit, &QPushButton::clicked, this, &FMADMIN::nastav_des);
}

void FMADMIN::registerIn(FrmReg &registry)
{
    registry.registerScreen(u"FMADMIN"_s, [](vx::FormManager &manager) -> vx::FrmParent * {
        return new FMADMIN(manager);
    });
}

// The base class goes first, and false from here refuses the screen. The right is asked before
// NAST is read, so a refused user causes no data access from this method.
bool FMADMIN::init(const vx::FormArgs &args)
{
    if (!vx::FrmChild::init(args))
        return false;
    // Rights are kept by FrmAdmin, so the manager must be one; any other kind is treated like a
    // missing right.
    auto *admin = dynamic_cast<FrmAdmin *>(&manager());
    if (!admin || admin->right(41) < vx::Security::Allowed) {
        platform::messages().box(
            u"Nemáte právo přístupu."_s, platform::Box::Stop, vx::globals().msgcap);
        return false;
    }
    // NAST is held open just for this read. Any stored number other than 2 checks opt3, while the
    // text shows the real value: a stored 4 shows "4" beside "3 des. místa".
    if (useTable(u"NAST"_s, u"NAST"_s)) {
        platform::Cursor *nast = session().cursor(u"NAST"_s);
        nast->first();
        const qint64 places = nast->row().integer(u"pocdes_nak"_s);
        txtAktualni->setText(QString::number(places));
        (places == 2 ? opt2 : opt3)->setChecked(true);
        session().close(u"NAST"_s);
    }
    cmdNastavit->setEnabled(false);
    return true;
}

// Anything but a checked opt2 counts as 3, also when neither option is checked.
int FMADMIN::chosen() const
{
    return opt2->isChecked() ? 2 : 3;
}

// The button is live only while the choice differs from the shown setting. With "3" shown,
// clicking opt2 enables it and clicking opt3 again disables it.
void FMADMIN::choiceChanged()
{
    cmdNastavit->setEnabled(QString::number(chosen()) != txtAktualni->text());
}

// Asks first, with a stronger warning for 2 places because that direction rounds stored amounts
// and cannot be undone. The change itself is left to model::NastavDes.
void FMADMIN::nastav_des()
{
    const QString msgcap = vx::globals().msgcap;
    auto &messages = platform::messages();
    const int places = chosen();
    const QString question = places == 2
                                 ? u"Změnit evidenci ve skladu na 2 desetinná místa?"_s + u"\n\n"_s
                                       + u"Částky dokladů a stavů na skladě budou zaokrouhleny."_s
                                       + u'\n' + u"Akce je nevratná, doporučuji zazálohovat."_s
                                       + u"\n\n"_s + u"P O K R A Č O V A T ?"_s
                                 : u"Změnit evidenci ve skladu na 3 desetinná místa?"_s + u'\n'
                                       + u"Doporučuji předem zazálohovat."_s + u"\n\n"_s
                                       + u"P O K R A Č O V A T ?"_s;
    if (messages.box(question, platform::Box::YesNo | platform::Box::Question, msgcap)
        != platform::Answer::Yes)
        return;
    // After a refusal or failure the shown setting and the button stay as they were, so the user
    // may try again.
    if (!model::NastavDes::nastavDes(session(), places, msgcap))
        return;
    // The text is the value choiceChanged() compares with, so it must follow the stored setting;
    // the button is then disabled, as choice and setting agree.
    txtAktualni->setText(QString::number(places));
    cmdNastavit->setEnabled(false);
    messages.box(u"Nastavení na zvolený počet des.míst bylo provedeno."_s,
                 platform::Box::Information,
                 msgcap);
}

} // namespace shell
