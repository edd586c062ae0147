// fm_prvnispravce: the first administrator of a data folder that has no users yet.
#include "fm_prvnispravce.h"

#include "logincheck.h"
#include "security.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/controls/enterkey.h>
#include <vx_class/controls/passwordbox.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/forms/vxform.h>
#include <vx_class/tables/passwordhash.h>
#include <vx_class/tables/userstable.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

// Creates the first administrator when the users table is empty, so that somebody can log in. run
// opens the table, returns at once when it has rows and otherwise shows the dialog; its button
// calls create, which checks the boxes and hands name and password to createAdministrator. That
// one writes the row through UsersTable::addFirstUser, and create turns its result into a message.
// The dialog holds references to the session and the cursor, so both must outlive it.
fm_prvnispravce::fm_prvnispravce(VxProc &vx,
                                 platform::DataSession &session,
                                 platform::Cursor &users,
                                 QWidget *parent)
    : QDialog(parent)
    , m_vx(vx)
    , m_session(session)
    , m_users(users)
{
    setObjectName(u"fm_prvnispravce"_s);
    setWindowTitle(u"První správce programu"_s);
    VxForm::modalFrame(*this, true);

    auto *intro = new QLabel(u"V tabulce uživatelů není žádný uživatel.\n"
                             "Zadejte jméno a heslo prvního správce programu."_s,
                             this);
    m_jmeno = new QLineEdit(this);
    m_jmeno->setObjectName(u"jmeno"_s);
    m_jmeno->setMaxLength(20); // the login's name box takes 20 characters
    m_heslo1 = new PasswordBox(u"heslo1"_s, this);
    m_heslo2 = new PasswordBox(u"heslo2"_s, this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Jméno správce:"_s, this), 0, 0);
    grid->addWidget(m_jmeno, 0, 1);
    grid->addWidget(new QLabel(u"Heslo:"_s, this), 1, 0);
    grid->addWidget(m_heslo1, 1, 1);
    grid->addWidget(new QLabel(u"Zopakovat heslo:"_s, this), 2, 0);
    grid->addWidget(m_heslo2, 2, 1);
    const auto buttons = VxForm::footButtons(*this, u"vytvorit"_s, u"Vytvořit"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);
    connect(buttons.action, &QPushButton::clicked, this, &fm_prvnispravce::create);
    EnterKey::install(this);
    m_jmeno->setFocus();
}

void fm_prvnispravce::create()
{
    const QString title = windowTitle();
    platform::Messages &messages = platform::messages();
    const QString name = m_jmeno->text().trimmed();
    QString refusal;
    // The first rule that fails gives the message, so the later ones can rely on the earlier: the
    // two passwords are compared only once the first is known not to be blank. Blanks around the
    // name and around both passwords do not count in these checks.
    if (name.isEmpty())
        refusal = u"Jméno správce musí být vyplněno."_s;
    else if (LoginCheck::leadingNumber(name) != 0)
        refusal
            = u"Jméno správce nesmí začínat číslicí: přihlášení by je četlo jako číslo uživatele."_s;
    else if (m_heslo1->text().trimmed().isEmpty())
        refusal = u"Heslo správce musí být vyplněno."_s;
    else if (m_heslo1->text().trimmed() != m_heslo2->text().trimmed())
        refusal = u"Heslo nebylo zadáno 2x stejně."_s;
    if (!refusal.isEmpty()) {
        messages.box(refusal, platform::Box::Stop, title);
        // Both passwords must be typed again after a refusal; the name stays for correction.
        m_heslo1->clear();
        m_heslo2->clear();
        return;
    }
    // The password is read from its box here, before the boxes are emptied, and they are emptied
    // whatever the result was.
    const auto created = createAdministrator(m_session, m_users, name, m_heslo1->text());
    m_heslo1->clear();
    m_heslo2->clear();
    if (created) {
        messages.box(u"Správce byl vytvořen. Přihlaste se jeho jménem a heslem."_s,
                     platform::Box::Information,
                     title);
        accept();
    } else if (created.error().code == platform::ErrorCode::Duplicate) {
        // Losing the race to another station still closes the dialog with accept: a user exists
        // now, and that is all the login needs.
        messages.box(u"Mezitím byl na jiné stanici vytvořen uživatel. Přihlaste se jím."_s,
                     platform::Box::Information,
                     title);
        accept();
    } else {
        // Any other failure leaves the dialog open with the name still filled in, so the user can
        // type the passwords again and retry.
        messages.box(
            u"Správce se nepodařilo vytvořit. Zkuste to za chvíli."_s, platform::Box::Stop, title);
    }
}

platform::Result<std::int64_t> fm_prvnispravce::createAdministrator(platform::DataSession &session,
                                                                    platform::Cursor &users,
                                                                    const QString &name,
                                                                    const QString &password)
{
    // Checked here as well as in create, because this function is public and static and can be
    // called without the dialog.
    if (name.trimmed().isEmpty() || password.trimmed().isEmpty())
        return platform::makeError(platform::ErrorCode::Invalid, u"name or password"_s);
    // The callback only fills the row. name and password are captured by reference, which holds as
    // long as addFirstUser calls it before returning.
    return UsersTable::addFirstUser(session, users, [&](platform::Record &row) {
        row.setInteger(u"jm_cislo"_s, 1);
        row.setText(u"jm_uziv"_s, name.trimmed());
        row.setText(u"jm_hash"_s, PasswordHash::of(password));
        row.setLogical(u"admin"_s, true);
        // The rights memo is written only when the table has this field; a negative index means it
        // has not. The memo covers Rights (500) entries, all set to Allowed.
        if (users.fieldIndex(u"tavro"_s) >= 0)
            row.setText(u"tavro"_s, Security::memoOf(Rights, Security::Allowed));
    });
}

bool fm_prvnispravce::needed(VxProc &vx)
{
    // A table that does not open gives false, the same answer as a table with users, so false
    // alone does not prove that somebody can log in.
    platform::Cursor *users = UsersTable::open(vx);
    return users && users->count() == 0;
}

bool fm_prvnispravce::run(VxProc &vx, QWidget *parent)
{
    platform::Cursor *users = UsersTable::open(vx);
    // Here a table that does not open means failure, while existing rows mean success without
    // showing anything.
    if (!users)
        return false;
    if (users->count() > 0)
        return true;
    // The session is dereferenced without a test; this relies on the successful open just above.
    fm_prvnispravce dialog(vx, *UsersTable::session(vx), *users, parent);
    if (!vx.FMIkona.isEmpty())
        dialog.setWindowIcon(QIcon(vx.FMIkona));
    dialog.exec();
    // The row count decides, not the result of exec: a cancelled dialog over a table that is still
    // empty gives false.
    return users->count() > 0;
}

} // namespace vx
