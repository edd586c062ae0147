// Structure repair and reindexing of catalogued tables, and the login's repair of old users.
#include "support/typing.h"
#include "support/usersfixture.h"

#include <platform/tablerebuild.h>
#include <vx_class/access/login.h>
#include <vx_class/tables/passwordhash.h>
#include <vx_class/tables/tablemaintenance.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Starts with one open session and an empty container; each test creates the users table in the
// structure it needs.
class Maintenance : public VxFixture
{
protected:
    void SetUp() override
    {
        VxFixture::SetUp();
        vx::globals().setDataFolder(dataFolder());
        m_session = &newSession();
    }

    /// A users table of an older structure: the number stored as text, fewer fields.
    void createOldUsers()
    {
        // There is no jm_hash column and jm_cislo is text, so the stored columns differ from the
        // prescribed ones until a repair has run.
        ASSERT_TRUE(
            m_session
                ->exec(u"CREATE TABLE UZIVATEL (jm_zrusen INTEGER NOT NULL DEFAULT 0, "
                       "jm_cislo TEXT NOT NULL DEFAULT '', jm_uziv TEXT NOT NULL DEFAULT '', "
                       "jm_heslo TEXT NOT NULL DEFAULT '')"_s)
                .ok());
        // The values follow the column order above: user 7 is active and 12 is retired. The blanks
        // before the 7 make the repair convert a padded number.
        ASSERT_TRUE(m_session
                        ->exec(u"INSERT INTO UZIVATEL VALUES (0, '    7', 'Novák', 'tajne'), "
                               "(1, '12', 'Starý', '')"_s)
                        .ok());
    }

    platform::DataSession *m_session = nullptr;
};

TEST_F(Maintenance, RepairKeepsEveryRowInThePrescribedStructure)
{
    createOldUsers();
    vx::TableMaintenance maintenance(*m_vx);
    ASSERT_TRUE(maintenance.repairStructure(u"UZIVATEL"_s));
    // Compares the columns really stored with the registered definition, so a repair that merely
    // reported success would fail here.
    EXPECT_TRUE(platform::TableRebuild::matches(
        platform::TableRebuild::storedColumns(*m_session, u"UZIVATEL"_s),
        *platform::findTable(u"UZIVATEL"_s)));
    auto users = m_session->use(u"u"_s, u"UZIVATEL"_s, platform::OpenMode::Shared);
    ASSERT_TRUE(users.ok());
    platform::Cursor &cursor = *users.value();
    ASSERT_TRUE(cursor.first());
    EXPECT_EQ(cursor.row().integer(u"jm_cislo"_s), 7);
    EXPECT_EQ(cursor.row().text(u"jm_uziv"_s), u"Novák"_s);
    EXPECT_EQ(cursor.row().text(u"jm_heslo"_s), u"tajne"_s);
    // The old table had no such field, so the repaired row is expected to hold it empty.
    EXPECT_EQ(cursor.row().text(u"jm_hash"_s), QString());
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(cursor.row().integer(u"jm_cislo"_s), 12);
    EXPECT_TRUE(cursor.row().logical(u"jm_zrusen"_s));
    // Two rows went in and two come out, none lost or doubled.
    EXPECT_FALSE(cursor.next());
}

TEST_F(Maintenance, MatchingStructureIsLeftAlone)
{
    ASSERT_TRUE(m_session->createTable(*platform::findTable(u"UZIVATEL"_s)).ok());
    ASSERT_TRUE(
        m_session->exec(u"INSERT INTO UZIVATEL (jm_cislo, jm_uziv) VALUES (3, 'Eva')"_s).ok());
    vx::TableMaintenance maintenance(*m_vx);
    EXPECT_TRUE(maintenance.repairStructure(u"UZIVATEL"_s));
    // A true result alone would not tell a skipped repair from a completed one; the absence of the
    // repair notice does.
    for (const auto &shown : m_messages.shown())
        EXPECT_FALSE(shown.text.startsWith(u" Opravuji soubor "_s)) << shown.text.toStdString();
    EXPECT_TRUE(maintenance.reindex(u"UZIVATEL"_s));
}

TEST_F(Maintenance, RepairFailsWhileAnotherSessionHasTheTableOpen)
{
    createOldUsers();
    // Opened directly and not through the service object's sessions, so it acts as an independent
    // user of the folder.
    auto other = platform::DataSession::open(dataFolder());
    ASSERT_TRUE(other.ok());
    // Another workstation has the table open: the repair cannot have it to itself.
    auto held = other.value()->use(u"drzi"_s, u"UZIVATEL"_s, platform::OpenMode::Shared);
    ASSERT_TRUE(held.ok());
    vx::TableMaintenance maintenance(*m_vx);
    EXPECT_FALSE(maintenance.repairStructure(u"UZIVATEL"_s));
    // A refused repair must also leave the old structure in place.
    EXPECT_FALSE(platform::TableRebuild::matches(
        platform::TableRebuild::storedColumns(*m_session, u"UZIVATEL"_s),
        *platform::findTable(u"UZIVATEL"_s)));
}

// Tells two kinds of missing apart: a registered table that is not in the container succeeds and
// is not created, while a name that no definition knows fails.
TEST_F(Maintenance, ReindexOfAMissingTableDoesNothing)
{
    vx::TableMaintenance maintenance(*m_vx);
    EXPECT_TRUE(maintenance.reindex(u"UZIVATEL"_s));
    EXPECT_FALSE(m_session->tableExists(u"UZIVATEL"_s));
    EXPECT_FALSE(maintenance.reindex(u"NIKDE"_s));
}

TEST_F(Maintenance, ReindexAnnouncesEveryTagItBuilds)
{
    ASSERT_TRUE(m_session->createTable(*platform::findTable(u"UZIVATEL"_s)).ok());
    vx::TableMaintenance maintenance(*m_vx);
    ASSERT_TRUE(maintenance.reindex(u"UZIVATEL"_s));
    QStringList waits;
    for (const auto &shown : m_messages.shown()) {
        if (shown.kind == platform::ScriptedMessages::Kind::Wait)
            waits << shown.text;
    }
    const QString path = vx::globals().dataFolder() + u"UZIVATEL"_s;
    // value() gives an empty string when there are too few notices, so a short list fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(waits.value(0), u"Čistím soubor UZIVATEL"_s);
    EXPECT_EQ(waits.value(1), u"Ruším staré indexy"_s);
    // Cleaning and dropping the old indexes have fixed places in the sequence; the order of the
    // tags after them is left open.
    EXPECT_TRUE(waits.contains(u"Indexuji UZIVATEL podle jm_cislo do souboru "_s + path))
        << waits.join(u" | "_s).toStdString();
    EXPECT_TRUE(waits.contains(u"Indexuji UZIVATEL podle jm_uziv do souboru "_s + path));
}

TEST_F(Maintenance, UnknownAliasIsRefusedWithItsNotice)
{
    vx::TableMaintenance maintenance(*m_vx);
    EXPECT_FALSE(maintenance.repairStructure(u"NIKDE"_s));
    // last() needs a non-empty list, so this has to stop the test first.
    ASSERT_FALSE(m_messages.shown().isEmpty());
    EXPECT_EQ(m_messages.last().text, u"CHYBA v PALIAS"_s);
}

TEST_F(Maintenance, LoginRepairsAnOldUsersTableAndLetsItsUserIn)
{
    createOldUsers();
    // Login::run blocks in a modal dialog, so the input is queued beforehand and runs once the
    // dialog's event loop turns.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // Typed without blanks, though the old table stores the number as padded text; the login
        // succeeds only if the two are matched as numbers.
        typeText(dialog->findChild<QLineEdit *>(u"ujmeno"_s), u"7"_s);
        typeText(dialog->findChild<QLineEdit *>(u"heslo"_s), u"tajne"_s);
        dialog->findChild<QPushButton *>(u"prihlasit"_s)->click();
        // A refused login leaves the dialog open; rejecting it lets run return, so the test fails
        // instead of hanging.
        if (dialog->isVisible())
            dialog->reject();
    });
    ASSERT_TRUE(vx::Login::run(*m_vx));
    EXPECT_EQ(vx::globals().uz_cislo, 7);
    // Again, because the login has left the table open in this session.
    auto users = m_session->use(u"u"_s, u"UZIVATEL"_s, platform::OpenMode::Again);
    ASSERT_TRUE(users.ok());
    ASSERT_TRUE(users.value()->first());
    // The login also replaces the clear password: its hash is stored and jm_heslo is emptied.
    EXPECT_EQ(users.value()->row().text(u"jm_hash"_s), vx::PasswordHash::of(u"tajne"_s));
    EXPECT_EQ(users.value()->row().text(u"jm_heslo"_s), QString());
}

} // namespace

namespace {

struct AllCase
{
    const char *name;
    bool reindexing;
    // True stands for consent given in advance, so no question is expected.
    bool yes;
    int answer; // scripted answer when asked; 0 when no question comes
    bool repaired;
};

class RepairAll : public Maintenance, public ::testing::WithParamInterface<AllCase>
{};

TEST_P(RepairAll, AsksUnlessToldAndRepairsOnlyWhenAsked)
{
    const AllCase &c = GetParam();
    createOldUsers();
    // The answer has to be queued before repairAll asks for it.
    if (c.answer)
        m_messages.answer(c.answer);
    vx::TableMaintenance maintenance(*m_vx);
    maintenance.repairAll(c.reindexing, c.yes);
    // The repair mode must be back at zero after each path, including a refusal.
    EXPECT_EQ(maintenance.opravtyp, 0);
    // The old table does not match at the start, so a match afterwards means that the structure
    // was rebuilt.
    EXPECT_EQ(platform::TableRebuild::matches(
                  platform::TableRebuild::storedColumns(*m_session, u"UZIVATEL"_s),
                  *platform::findTable(u"UZIVATEL"_s)),
              c.repaired);
    if (c.answer) {
        ASSERT_FALSE(m_messages.shown().isEmpty());
        EXPECT_EQ(m_messages.shown().first().text,
                  (c.reindexing ? u"Přejete si provést reindexaci souborů ?"_s
                                : u"Přejete si opravit struktury datových souborů ?"_s)
                      + u"\nS datovými soubory nesmí nikdo pracovat."_s);
    }
}

// With consent given the repair runs unasked; otherwise the scripted Yes or No decides, and No
// leaves the old structure. The last case has consent too, but reindexing does not touch the
// columns, so the table still does not match.
INSTANTIATE_TEST_SUITE_P(
    Questions,
    RepairAll,
    ::testing::Values(AllCase{"repair_yes_given", false, true, 0, true},
                      AllCase{"repair_answered_yes", false, false, platform::Answer::Yes, true},
                      AllCase{"repair_answered_no", false, false, platform::Answer::No, false},
                      AllCase{"reindex_changes_no_structure", true, true, 0, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
