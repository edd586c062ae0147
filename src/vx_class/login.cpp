// Login: the gate before the program: who works and on which date.
#include "login.h"

#include "fm_login.h"
#include "logincheck.h"
#include "loginconfig.h"
#include "parametrs.h"
#include "tablemaintenance.h"
#include "userstable.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>

#include <QIcon>

using namespace Qt::StringLiterals;

namespace vx {

void Login::notice(const QString &text, const QString &caption)
{
    QString shown = text;
    shown.replace(u'#', u'\n');
    platform::messages().box(shown, platform::Box::Information, caption);
}

// Tells whether the users table has the structure the login works with: jm_cislo must exist as a
// number or integer column. A missing column gives false just as a text one does, so both cases
// send the table to the repair in run.
static bool numericNumberField(const platform::Cursor &users)
{
    const int index = users.fieldIndex(u"jm_cislo"_s);
    if (index < 0)
        return false;
    const char type = (*users.fields())[size_t(index)].type;
    return type == 'N' || type == 'I';
}

LoginResult Login::run(const ServiceContext &context,
                       const QString &memoField,
                       Parametrs *parameters,
                       QWidget *parent)
{
    LoginResult result;
    platform::Cursor *users = UsersTable::open(context);
    if (!users) {
        notice(u"Pravděpodobně nejste správně připojeni na síť (1)\nSoubor: "_s + context.usersPath,
               context.caption);
        return result;
    }
    if (!numericNumberField(*users)) {
        // The table is closed before the repair and the session is closed again after it. The
        // pointer from the first open must not be used past this point, so users is taken anew
        // below. The repair's own result is ignored: whether the second open succeeds decides if
        // the login goes on.
        context.session->closeAll();
        TableMaintenance maintenance(context);
        (void)maintenance.repairStructure(QString::fromLatin1(UsersTable::Alias));
        context.session->closeAll();
        users = context.session->use(QString::fromLatin1(UsersTable::Alias),
                                     context.usersPath,
                                     platform::OpenMode::Shared)
                    .value_or(nullptr);
        if (!users) {
            notice(u"Pravděpodobně nejste správně připojeni na síť (2)"_s, context.caption);
            return result;
        }
    }
    // Clear passwords are secrets in clear: none is left waiting for its user's next login.
    UsersTable::convertAllClearPasswords(*context.session, *users);

    const LoginConfig remembered = LoginConfig::load(context.workFolder);
    // The hint belongs to a start with no remembered name. The search ends at the first row whose
    // name and clear password are both blank, whether or not the box is shown for it.
    if (remembered.name.trimmed().isEmpty()) {
        for (bool on = users->first(); on; on = users->next()) {
            const platform::Record &row = users->row();
            if (!row.text(u"jm_uziv"_s).trimmed().isEmpty()
                || !row.text(u"jm_heslo"_s).trimmed().isEmpty())
                continue;
            // Clear passwords were turned into hashes above, so a blank jm_heslo alone does not
            // mean that the user has no password. ENTER is enough only when jm_hash is blank too.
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

    LoginCheck check(*context.session, *users);
    fm_login dialog(check, remembered.number, remembered.name, parent);
    if (!context.iconFile.isEmpty())
        dialog.setWindowIcon(QIcon(context.iconFile));
    if (!context.caption.isEmpty())
        dialog.setWindowTitle(context.caption);
    dialog.exec();
    // Without a login the result keeps its defaults and login.cfg stays as it was, so the next
    // start offers the same user again.
    if (!dialog.loggedIn())
        return result;

    result.loggedIn = true;
    result.number = dialog.number();
    result.name = dialog.name();
    result.date = dialog.date();
    LoginConfig config;
    config.number = result.number;
    config.name = result.name;
    config.date = result.date;
    (void)config.save(context.workFolder); // the login stands even when the cfg cannot be written

    // The order of the tests matters: seekNumber puts the cursor on the user's row before row() is
    // read, and the field is looked up before its text is asked for.
    if (parameters && !memoField.isEmpty() && UsersTable::seekNumber(*users, result.number)
        && users->fieldIndex(memoField) >= 0 && !users->row().text(memoField).isEmpty()) {
        // restoreFromMemo takes no arguments, so the memo field and the user's number are set
        // before it is called.
        parameters->setApplication(memoField);
        parameters->setLoggedUser(result.number);
        parameters->restoreFromMemo();
    }
    return result;
}

} // namespace vx
