// fm_zheslo: the logged user replaces his own password.
#include "fm_zheslo.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/controls/enterkey.h>
#include <vx_class/controls/passwordbox.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/forms/vxform.h>
#include <vx_class/tables/passwordhash.h>
#include <vx_class/tables/userstable.h>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

// Lets the logged user replace his password after proving the old one. zmenheslo switches to data
// session 1, opens the users table, runs the dialog and puts session, alias and table back as they
// were. The button calls save, which lets ulozeni_hesla find the user's row, check and write, and
// then shows the outcome, worded by refusal when it failed. The number and name come from the
// globals and cannot be edited, so the dialog works only on the logged user's row.
fm_zheslo::fm_zheslo(VxProc &vx, QWidget *parent)
    : QDialog(parent)
    , m_vx(vx)
{
    setObjectName(u"fm_zheslo"_s);
    VxForm::modalFrame(*this, true);
    const Globals &globals = vx.globals();

    auto *grid = new QGridLayout;
    auto *cislo = new QLineEdit(QString::number(globals.uz_cislo), this);
    cislo->setObjectName(u"uz_cislo"_s);
    cislo->setEnabled(false);
    auto *jmeno = new QLineEdit(globals.uz_jmeno.trimmed(), this);
    jmeno->setObjectName(u"uz_jmeno"_s);
    jmeno->setReadOnly(true);
    jmeno->setFocusPolicy(Qt::NoFocus);
    m_heslo = new PasswordBox(u"heslo"_s, this);
    m_heslo1 = new PasswordBox(u"heslo1"_s, this);
    m_heslo2 = new PasswordBox(u"heslo2"_s, this);
    // Lets eventFilter below see the focus events of the old password box.
    m_heslo->installEventFilter(this);
    const QList<std::pair<QString, QWidget *>> rows{{u"Číslo uživatele:"_s, cislo},
                                                    {u"Jméno uživatele:"_s, jmeno},
                                                    {u"Původní heslo:"_s, m_heslo},
                                                    {u"Nové heslo:"_s, m_heslo1},
                                                    {u"Zopakovat nové heslo:"_s, m_heslo2}};
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(new QLabel(rows[i].first, this), i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    const auto buttons = VxForm::footButtons(*this, u"ulozit"_s, u"ULOŽIT"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);
    connect(buttons.action, &QPushButton::clicked, this, &fm_zheslo::save);
    EnterKey::install(this);
    m_heslo->setFocus();
}

bool fm_zheslo::eventFilter(QObject *watched, QEvent *event)
{
    // The box is emptied whenever it gets the focus, so a new try is not appended to hidden
    // characters. The event is still passed on, and the box takes the focus normally.
    if (watched == m_heslo && event->type() == QEvent::FocusIn)
        m_heslo->clear();
    return QDialog::eventFilter(watched, event);
}

// The reason for each failed outcome of ulozeni_hesla; Stored has no text, and save does not ask
// for one.
QString fm_zheslo::refusal(int outcome)
{
    switch (outcome) {
    case TableNotOpen:
        return u"Soubor 'UZIVATEL' není otevřen."_s;
    case UserNotFound:
        return u"Aktuální uživatel nebyl nalezen v souboru 'UZIVATEL'."_s;
    case WrongOldPassword:
        return u"Nesprávně zadané původní heslo."_s;
    case RepeatDiffers:
        return u"Nové heslo nebylo zadáno 2x stejně."_s;
    case RowLocked:
        return u"Záznam uživatele právě upravuje jiná stanice."_s;
    default:
        return {};
    }
}

// Returns at the first check that fails; the new password is written only after all of them pass,
// so a refusal leaves the new password unstored.
int fm_zheslo::ulozeni_hesla()
{
    platform::DataSession *session = m_vx.sessions().current();
    // Works in whichever session is current, so zmenheslo must have switched sessions before. No
    // session and an alias that is not open both end as TableNotOpen.
    platform::Cursor *users
        = session ? session->cursor(QString::fromLatin1(UsersTable::Alias)) : nullptr;
    if (!users)
        return TableNotOpen;
    const Globals &globals = m_vx.globals();
    const QString wanted = globals.uz_jmeno.trimmed().toUpper();
    std::int64_t rowid = 0;
    for (bool on = users->first(); on; on = users->next()) {
        // Number and name must both match. Names are compared without outer blanks and regardless
        // of case, so "Novak " in the table matches "NOVAK".
        if (users->row().integer(u"jm_cislo"_s) == globals.uz_cislo
            && users->row().text(u"jm_uziv"_s).trimmed().toUpper() == wanted) {
            rowid = users->row().rowid();
            break;
        }
    }
    // 0 is the starting value and means that the loop ended without a match.
    if (rowid == 0)
        return UserNotFound;
    // The old password is compared with what this call returns, not with a field read during the
    // search above.
    const QString stored = UsersTable::convertClearPassword(*session, *users, rowid);
    if (!PasswordHash::matches(m_heslo->text(), stored))
        return WrongOldPassword;
    if (m_heslo1->text().trimmed() != m_heslo2->text().trimmed())
        return RepeatDiffers;
    // Hashed before the update starts, so the callback has only fields to set.
    const QString hash = PasswordHash::of(m_heslo1->text());
    const auto written = UsersTable::updateRow(*session, *users, rowid, [&](platform::Record &row) {
        row.setText(u"jm_hash"_s, hash);
        // Emptied in the same update that stores the hash, so no earlier content of this field
        // stays beside the new password.
        row.setText(u"jm_heslo"_s, QString());
    });
    return written ? Stored : RowLocked;
}

void fm_zheslo::save()
{
    const int outcome = ulozeni_hesla();
    if (outcome == Stored) {
        platform::messages().box(
            u"Bylo uloženo nové heslo."_s, platform::Box::Information, u"Změna hesla"_s);
    } else {
        platform::messages().box(refusal(outcome) + u"\n\nHeslo nebylo změněno."_s,
                                 platform::Box::Stop,
                                 u"Změna hesla"_s);
    }
    // The passwords never outlive the dialog.
    m_heslo->clear();
    m_heslo1->clear();
    m_heslo2->clear();
    // The dialog closes after a refusal too: one opening gives one try, and the user has to open
    // it again for another.
    accept();
}

// Returns true when the dialog was shown, even if it was cancelled or the change refused; false
// means only that the table did not open.
bool zmenheslo(VxProc &vx, QWidget *parent)
{
    const int datsesBefore = vx.datses;
    const int currentBefore = vx.sessions().currentNumber();
    platform::DataSession *before = vx.sessions().current();
    const QString selected = before ? before->currentAlias() : QString();
    // Called on both ways out. The session comes back first, because the alias is then selected in
    // whichever session is current. With no session number noted (0), the switch back is left out.
    const auto restore = [&] {
        vx.datses = datsesBefore;
        if (currentBefore != 0)
            vx.sessions().makeCurrent(currentBefore);
        if (platform::DataSession *session = vx.sessions().current();
            session && !selected.isEmpty() && session->isOpen(selected))
            session->select(selected);
    };

    // Both the number in vx and the current session are set to 1 before the table is opened, since
    // ulozeni_hesla later looks for the table in the current session.
    vx.datses = 1;
    vx.sessions().makeCurrent(1);
    platform::DataSession *session = vx.sessions().current();
    const QString alias = QString::fromLatin1(UsersTable::Alias);
    // Whether the table was open is asked of the session it is closed in.
    const bool wasOpen = session && session->isOpen(alias);
    if (!UsersTable::open(vx)) {
        vx.oznam(u"Pravděpodobně nejste správně připojeni na síť"_s);
        restore();
        return false;
    }
    {
        // The inner block destroys the dialog before the table may be closed below.
        fm_zheslo dialog(vx, parent);
        if (!vx.FMIkona.isEmpty())
            dialog.setWindowIcon(QIcon(vx.FMIkona));
        if (!vx.FMText.isEmpty())
            dialog.setWindowTitle(vx.FMText);
        dialog.exec();
    }
    // The table is closed only if it was opened here; a caller that already had it open keeps it.
    // Session 1 is named by number, so this does not depend on which session is current after the
    // dialog.
    if (!wasOpen)
        vx.sessions().find(1)->close(alias);
    restore();
    return true;
}

} // namespace vx
