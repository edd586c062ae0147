// Login: the gate before the program: who works and on which date.
#include "login.h"

#include "fm_login.h"
#include "logincheck.h"
#include "loginconfig.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/core/preklad.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/tables/parametrs.h>
#include <vx_class/tables/tablemaintenance.h>
#include <vx_class/tables/userstable.h>

#include <QIcon>

using namespace Qt::StringLiterals;

namespace vx {

// Takes the program from the users table to a logged user, or returns false. The table comes
// first: it is opened, repaired and reopened when its structure is older, and its clear passwords
// are hashed before anyone is asked. The dialog, pre-filled from the last login, then decides
// through LoginCheck on the same session and cursor. Only after it reports a login do the name,
// number and date reach the globals and login.cfg; the optional parameters come last, looked up by
// the number just set.
bool Login::run(VxProc &vx, const QString &memoField, Parametrs *parameters, QWidget *parent)
{
    Globals &globals = vx.globals();
    platform::Cursor *users = UsersTable::open(vx);
    if (!users) {
        vx.oznam(u"Pravděpodobně nejste správně připojeni na síť (1)\nSoubor: "_s
                 + globals.shownPath(globals.cAppUziv));
        return false;
    }
    platform::DataSession &session = *UsersTable::session(vx);
    if (UsersTable::olderStructure(session)) {
        // The session is closed before the repair and again after it, so the cursor fetched above
        // no longer stands for an open table and has to be fetched anew.
        session.closeAll();
        TableMaintenance maintenance(vx);
        (void)maintenance.repairStructure(QString::fromLatin1(UsersTable::Alias));
        session.closeAll();
        users = UsersTable::open(vx);
        if (!users) {
            vx.oznam(u"Pravděpodobně nejste správně připojeni na síť (2)"_s);
            return false;
        }
    }
    // Clear passwords are secrets in clear: none is left waiting for its user's next login.
    UsersTable::convertAllClearPasswords(session, *users);

    // Only the three values of the last login come from login.cfg; nothing else can be set.
    globals.uz_jmeno = QString(20, u' ');
    globals.uz_cislo = 0;
    globals.uz_heslo = QString(10, u' ');
    const LoginConfig remembered = LoginConfig::load(globals.workFolder);

    // With no remembered name, the first row with neither name nor clear password decides about
    // the hint: it is shown when that row has no hash either, and the search ends there in both
    // cases.
    if (remembered.name.trimmed().isEmpty()) {
        for (bool on = users->first(); on; on = users->next()) {
            const platform::Record &row = users->row();
            if (!row.text(u"jm_uziv"_s).trimmed().isEmpty()
                || !row.text(u"jm_heslo"_s).trimmed().isEmpty())
                continue;
            if (row.text(u"jm_hash"_s).trimmed().isEmpty()) {
                platform::messages().box(
                    u"Jméno ani heslo není vyplněno, jen potvrďte klávesou ENTER.\n\n\n"
                    "Pokud nechcete, aby se toto hlášení zobrazovalo,\n"
                    "vyplňte v nastavení uživatelů a právech přístupu jméno\n"
                    "nebo zadejte heslo v nabídce SPRÁVA / Změna hesla."_s,
                    platform::Box::Information,
                    u"Upozornění"_s);
            }
            break;
        }
    }

    // Made after the last possible reopening, because LoginCheck keeps references to this session
    // and cursor.
    LoginCheck check(session, *users);
    fm_login dialog(check, remembered.number, remembered.name, parent);
    if (!vx.FMIkona.isEmpty())
        dialog.setWindowIcon(QIcon(vx.FMIkona));
    if (!vx.FMText.isEmpty())
        dialog.setWindowTitle(vx.FMText);
    Preklad::preklad(&dialog);
    dialog.exec();
    if (!dialog.loggedIn())
        return false;

    globals.uz_jmeno = dialog.name();
    globals.uz_cislo = dialog.number();
    globals.uz_datum = platform::Date(dialog.date());
    LoginConfig config;
    config.number = globals.uz_cislo;
    config.name = globals.uz_jmeno;
    config.date = dialog.date();
    // The login stands even when the file cannot be written; the next start just asks anew.
    (void)config.save(globals.workFolder);

    // seekNumber puts the cursor on the logged user's row, so it has to come before the last test,
    // which reads the memo from that row.
    if (parameters && !memoField.isEmpty() && UsersTable::seekNumber(*users, globals.uz_cislo)
        && users->fieldIndex(memoField) >= 0 && !users->row().text(memoField).isEmpty()) {
        parameters->setApplication(memoField);
        parameters->setLoggedUser(globals.uz_cislo);
        parameters->restoreFromMemo();
    }
    return true;
}

} // namespace vx
