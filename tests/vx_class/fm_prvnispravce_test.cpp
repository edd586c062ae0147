// The first administrator of an empty data folder: asked once, number 1, every right allowed.
#include "support/typing.h"
#include "support/usersfixture.h"

#include <vx_class/access/fm_prvnispravce.h>
#include <vx_class/access/login.h>
#include <vx_class/access/security.h>
#include <vx_class/tables/passwordhash.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

struct AdminCase
{
    const char *name;
    const char *typedName;
    const char *password1;
    const char *password2;
    // Doubles as the switch between the two halves of the test: the exact message for a refusal,
    // or null when the account must exist afterwards.
    const char *refusal; // nullptr: created
};

class FirstAdministrator : public UsersFixture, public ::testing::WithParamInterface<AdminCase>
{
protected:
    // Opens the user table through the application object and then looks up its cursor in the
    // session, so each call works on the table under the UZIVATEL alias.
    platform::Cursor &users()
    {
        EXPECT_TRUE(m_vx->use(u"UZIVATEL"_s, vx::globals().cAppUziv));
        return *session().cursor(u"UZIVATEL"_s);
    }
};

TEST_P(FirstAdministrator, BoxesAreCheckedBeforeTheAdministratorIsCreated)
{
    const AdminCase &c = GetParam();
    ASSERT_TRUE(vx::fm_prvnispravce::needed(*m_vx));
    vx::fm_prvnispravce dialog(*m_vx, session(), users());
    typeText(dialog.findChild<QLineEdit *>(u"jmeno"_s), QString::fromUtf8(c.typedName));
    typeText(dialog.findChild<QLineEdit *>(u"heslo1"_s), QString::fromUtf8(c.password1));
    typeText(dialog.findChild<QLineEdit *>(u"heslo2"_s), QString::fromUtf8(c.password2));
    // Calls create() directly, so the checks run without a modal loop.
    dialog.create();
    // Both outcomes show a message, so this is checked before the cases part.
    ASSERT_FALSE(m_messages.shown().isEmpty());
    if (c.refusal) {
        EXPECT_EQ(m_messages.last().text, QString::fromUtf8(c.refusal));
        // A refusal may leave no half-made row, and the question must be asked again at the next
        // start.
        EXPECT_EQ(users().count(), 0);
        EXPECT_TRUE(vx::fm_prvnispravce::needed(*m_vx));
        return;
    }
    const platform::Record admin = rowOfNumber(1);
    // The name is stored trimmed: "  Eva " becomes "Eva".
    EXPECT_EQ(admin.text(u"jm_uziv"_s), QString::fromUtf8(c.typedName).trimmed());
    // Compares with a freshly computed hash, which works because the same password gives the same
    // hash.
    EXPECT_EQ(admin.text(u"jm_hash"_s), vx::PasswordHash::of(QString::fromUtf8(c.password1)));
    EXPECT_TRUE(admin.logical(u"admin"_s));
    EXPECT_FALSE(admin.logical(u"jm_zrusen"_s));
    EXPECT_FALSE(vx::fm_prvnispravce::needed(*m_vx));
    // Application and user have to be set before restoreFromMemo(), which loads the rights stored
    // for that pair. Rights are numbered from 1, so the loop runs from 1 to 500 inclusive.
    vx::Security security(*m_vx, 500);
    security.setApplication(u"tavro"_s);
    security.setUserId(1);
    ASSERT_TRUE(security.restoreFromMemo());
    for (int right = 1; right <= 500; ++right)
        ASSERT_EQ(security.level(right), vx::Security::Allowed) << right;
}

// Two empty passwords are equal, so "no_password" proves that emptiness has its own check and
// message and is not left to the comparison.
INSTANTIATE_TEST_SUITE_P(
    Boxes,
    FirstAdministrator,
    ::testing::Values(
        AdminCase{"created", "Správce", "Silne1", "Silne1", nullptr},
        AdminCase{"name_trimmed", "  Eva ", "Silne1", "Silne1", nullptr},
        AdminCase{"no_name", "", "Silne1", "Silne1", "Jméno správce musí být vyplněno."},
        AdminCase{
            "name_read_as_a_number",
            "1Eva",
            "Silne1",
            "Silne1",
            "Jméno správce nesmí začínat číslicí: přihlášení by je četlo jako číslo uživatele."},
        AdminCase{"no_password", "Správce", "", "", "Heslo správce musí být vyplněno."},
        AdminCase{
            "passwords_differ", "Správce", "Silne1", "Silne2", "Heslo nebylo zadáno 2x stejně."}),
    [](const auto &info) { return std::string(info.param.name); });

// The second call has a different name and password and still fails with Duplicate: what counts is
// that the table already has a user, not whether the names clash.
TEST_F(UsersFixture, AdministratorIsCreatedOnlyInAnEmptyTable)
{
    ASSERT_TRUE(m_vx->use(u"UZIVATEL"_s, vx::globals().cAppUziv));
    platform::Cursor &users = *session().cursor(u"UZIVATEL"_s);
    ASSERT_TRUE(vx::fm_prvnispravce::createAdministrator(session(), users, u"A"_s, u"x1"_s).ok());
    const auto second = vx::fm_prvnispravce::createAdministrator(session(), users, u"B"_s, u"x2"_s);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().code, platform::ErrorCode::Duplicate);
    EXPECT_EQ(users.count(), 1);
}

TEST_F(UsersFixture, FirstStartAsksForTheAdministratorWhoThenLogsIn)
{
    // Queued before run(), which blocks in its own event loop. The timer fires inside that loop,
    // when the dialog is the active modal window.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<vx::fm_prvnispravce *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        typeText(dialog->findChild<QLineEdit *>(u"jmeno"_s), u"Správce"_s);
        typeText(dialog->findChild<QLineEdit *>(u"heslo1"_s), u"Silne1"_s);
        typeText(dialog->findChild<QLineEdit *>(u"heslo2"_s), u"Silne1"_s);
        dialog->findChild<QPushButton *>(u"vytvorit"_s)->click();
    });
    ASSERT_TRUE(vx::fm_prvnispravce::run(*m_vx));
    // A second timer is needed for the login window, as the first one has been used up by the
    // previous dialog.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        typeText(dialog->findChild<QLineEdit *>(u"ujmeno"_s), u"Správce"_s);
        typeText(dialog->findChild<QLineEdit *>(u"heslo"_s), u"Silne1"_s);
        dialog->findChild<QPushButton *>(u"prihlasit"_s)->click();
        // If the login was refused the window is still open. Rejecting it lets Login::run()
        // return, so the test fails instead of hanging.
        if (dialog->isVisible())
            dialog->reject();
    });
    ASSERT_TRUE(vx::Login::run(*m_vx));
    EXPECT_EQ(vx::globals().uz_cislo, 1);
}

// Leaving through "konec" makes run() return false and creates nobody, so needed() still holds.
TEST_F(UsersFixture, EndingTheFirstAdministratorDialogLeavesNoUser)
{
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->findChild<QPushButton *>(u"konec"_s)->click();
    });
    EXPECT_FALSE(vx::fm_prvnispravce::run(*m_vx));
    EXPECT_TRUE(vx::fm_prvnispravce::needed(*m_vx));
}

} // namespace
