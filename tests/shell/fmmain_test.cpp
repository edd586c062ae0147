/*
 * Tests the basic menu that comes before the main program: what it corrects and warns about when
 * it is constructed, which buttons the rights enable, and how it ends. The common fixture creates
 * a database in a temporary working folder, opens it as session 1 and installs a security object.
 * Since the form does its checks in its constructor, each test first prepares the settings row,
 * the rights or the working date and only then creates the form. The later tests import data from
 * an old version, with the password, folder and review windows replaced by functions of the test.
 */
#include "common/oldversion.h"

#include <model/dtavro.h>
#include <model/oprstru.h>
#include <model/period.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/datasession.h>
#include <platform/query.h>
#include <platform/scriptedmessages.h>
#include <shell/fmmain.h>
#include <shell/importpassword.h>
#include <shell/shellglobals.h>
#include <vx_class/access/security.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The first four values after the name go into the settings row; the rest are expected there, or
// in the mask, once the form has been constructed.
struct NastCase
{
    const char *name;
    int ckodLen;
    bool ckodNum;
    int pocdes;
    int pocdesNak;
    int storedLen;
    const char *mask;
    int storedPocdes;
    int storedPocdesNak;
};

// Builds the surroundings the form reaches through process-wide state: the globals, the current
// folder, the current session and the current security object. TearDown has to undo each of them,
// or the next test would start with leftovers.
class BasicMenuFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model::registerSchema();
        ASSERT_TRUE(m_work.isValid());
        m_saved = vx::globals();
        vx::Globals &g = vx::globals();
        g.workFolder = m_work.path();
        // Relative settings paths are taken from the working folder, as in the program.
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(m_work.path());
        // The data folder is set before the database is created, because create() and the opener
        // below take its path from the globals.
        g.setDataFolder(u"DATA\\"_s);
        g.uz_cislo = 1;
        g.ddatum = platform::Date::today();
        QDir(m_work.path()).mkpath(u"DATA"_s);
        ASSERT_TRUE(model::DTavro::create(g.dataFolder()).ok());
        m_vx = std::make_unique<vx::VxProc>(g);
        const QString folder = g.dataFolder();
        // The folder is captured by value, since the opener is called later, when the local
        // variable may be gone.
        m_vx->sessions().setOpener([folder] { return platform::DataSession::open(folder); });
        // The first session must get number 1, because session() and the lines below rely on that
        // number.
        ASSERT_EQ(m_vx->sessions().create().value(), 1);
        m_vx->datses = 1;
        m_vx->sessions().makeCurrent(1);
        ASSERT_TRUE(model::VymazData::writeStartingRows(*session()).ok());
        m_security = std::make_unique<vx::Security>(*m_vx, 500);
        // The current security object is a plain pointer to the one owned here, so it must be
        // cleared before that object is destroyed.
        vx::Security::setCurrent(m_security.get());
    }
    void TearDown() override
    {
        // Takes things down against the order of SetUp: the pointer, the object behind it, the
        // service object with its sessions, and only then the globals it was built on.
        vx::Security::setCurrent(nullptr);
        m_security.reset();
        m_vx.reset();
        vx::globals() = m_saved;
        QDir::setCurrent(m_previousFolder);
    }
    platform::DataSession *session() const { return m_vx->sessions().find(1); }
    // The column name is put into the SQL text, as a name cannot be bound like a value, so pass
    // literals only. On failure the result is an invalid QVariant, which toInt() turns into 0.
    QVariant nast(const QString &field)
    {
        auto query = session()->query(u"SELECT "_s + field + u" FROM NAST"_s);
        if (!query.exec() || !query.next().value())
            return {};
        return query.value(0);
    }

    QTemporaryDir m_work;
    QString m_previousFolder;
    vx::Globals m_saved;
    std::unique_ptr<vx::VxProc> m_vx;
    std::unique_ptr<vx::Security> m_security;
    platform::ScriptedMessages m_messages;
    platform::MessagesScope m_scope{m_messages};
};

class BasicMenu : public BasicMenuFixture, public ::testing::WithParamInterface<NastCase>
{};

TEST_P(BasicMenu, CorrectsTheSettingsRecordAndSetsTheCodeMask)
{
    const NastCase &c = GetParam();
    ASSERT_TRUE(
        session()
            ->exec(u"UPDATE NAST SET ckod_len = ?, ckod_num = ?, pocdes = ?, pocdes_nak = ?"_s,
                   {c.ckodLen, c.ckodNum ? 1 : 0, c.pocdes, c.pocdesNak})
            .ok());
    // Constructing the form is the whole action under test; it need not be shown.
    shell::FMMAIN form;
    EXPECT_EQ(nast(u"ckod_len"_s).toInt(), c.storedLen);
    EXPECT_EQ(nast(u"pocdes"_s).toInt(), c.storedPocdes);
    EXPECT_EQ(nast(u"pocdes_nak"_s).toInt(), c.storedPocdesNak);
    EXPECT_EQ(shell::shellGlobals().ckod_imask, QString::fromLatin1(c.mask));
}

// The code length is held between 3 and 8, so 2 becomes 3 and 9 becomes 8, and the mask repeats
// one sign that many times: 9 for digits, ! for text. The decimal places are not moved to the
// nearest limit: pocdes 1 and 5 both become 2, and pocdes_nak 0 and 5 both become 3.
INSTANTIATE_TEST_SUITE_P(Cases,
                         BasicMenu,
                         ::testing::Values(NastCase{"short_digits", 2, true, 1, 0, 3, "999", 2, 3},
                                           NastCase{
                                               "long_text", 9, false, 5, 5, 8, "!!!!!!!!", 2, 3},
                                           NastCase{"kept", 6, true, 4, 2, 6, "999999", 4, 2},
                                           NastCase{"kept_three", 3, false, 3, 4, 3, "!!!", 3, 4}),
                         [](const auto &info) { return std::string(info.param.name); });

// This test and the other TEST_F ones on this class run without a case, so they must not call
// GetParam().
TEST_F(BasicMenu, NewMonthAndOldStructureAreToldAndRightsDecideTheButtons)
{
    // An open period one month back calls for the new month warning, and structure version 1 for
    // the repair warning.
    const int previous = model::previousPeriod(model::obdobi(platform::Date::today()));
    ASSERT_TRUE(session()->exec(u"UPDATE NAST SET obdobi = ?, ver_stru = 1"_s, {previous}).ok());
    // The rights are set before the form exists because its constructor decides the buttons.
    m_security->setLevel(8, vx::Security::Allowed);
    m_security->setLevel(9, vx::Security::ReadOnly);
    shell::FMMAIN form;
    const QStringList boxes = m_messages.boxTexts();
    EXPECT_TRUE(boxes.contains(u"Nový měsíc.\n\nPokud máte uloženy všechny doklady za minulý "
                               "měsíc,\nspusťte uzávěrku období."_s));
    EXPECT_TRUE(boxes.contains(u"Poveďte opravu struktur."_s));
    EXPECT_TRUE(form.button(u"cmdOprstru"_s)->font().bold());
    // The warning alone does not move the period; the form still works with the open one.
    EXPECT_EQ(form.obdobi(), previous);
    // Right 3 forbidden: the closing stays disabled even in a new month.
    EXPECT_FALSE(form.button(u"cmdUzaverka"_s)->isEnabled());
    EXPECT_FALSE(form.button(u"cmdVratit"_s)->isEnabled());
    EXPECT_FALSE(form.button(u"cmdReindex"_s)->isEnabled());
    EXPECT_TRUE(form.button(u"cmdZaloha"_s)->isEnabled());
    EXPECT_TRUE(form.button(u"cmdObnova"_s)->isEnabled());
    EXPECT_TRUE(form.button(u"cmdSpustit"_s)->isEnabled());
    EXPECT_TRUE(form.button(u"cmdDos"_s)->isEnabled());
    // No users row for user 1: the users button is disabled.
    EXPECT_FALSE(form.button(u"cmdUzivatele"_s)->isEnabled());
    EXPECT_TRUE(form.button(u"cmdUzaverka"_s)->text().startsWith(u"Uzávěrka období: "_s));
}

TEST_F(BasicMenu, CurrentPeriodAndStructureShowNoWarning)
{
    // Both causes of a warning are removed, so an empty list of boxes is expected.
    ASSERT_TRUE(session()
                    ->exec(u"UPDATE NAST SET obdobi = ?, ver_stru = ?"_s,
                           {model::obdobi(platform::Date::today()), model::verze_struktur()})
                    .ok());
    m_security->setLevel(3, vx::Security::Allowed);
    shell::FMMAIN form;
    EXPECT_TRUE(m_messages.boxTexts().isEmpty()) << m_messages.boxTexts().join(u'|').toStdString();
    // With right 3 allowed the closing button is enabled, even though no new month was told.
    EXPECT_TRUE(form.button(u"cmdUzaverka"_s)->isEnabled());
}

// The new month is judged by the working date chosen at login, never by the computer's date:
// the open period lies far from today on purpose.
struct NewMonthCase
{
    const char *name;
    // Year and month as one number: 201011 is November 2010.
    int openPeriod;
    int year, month, day; // the working date
    bool warned;
};

class NewMonth : public BasicMenuFixture, public ::testing::WithParamInterface<NewMonthCase>
{};

TEST_P(NewMonth, IsToldOnlyForAWorkingDateAfterTheOpenPeriod)
{
    const NewMonthCase &c = GetParam();
    // The structure version is kept current so that its warning cannot mix in; last() below is
    // then the new month box.
    ASSERT_TRUE(session()
                    ->exec(u"UPDATE NAST SET obdobi = ?, ver_stru = ?"_s,
                           {c.openPeriod, model::verze_struktur()})
                    .ok());
    // The date must be in the globals before the form is constructed, since the constructor
    // compares it with the open period.
    vx::globals().ddatum = platform::Date(QDate(c.year, c.month, c.day));
    shell::FMMAIN form;
    const QString warning = u"Nový měsíc.\n\nPokud máte uloženy všechny doklady za minulý měsíc,\n"
                            "spusťte uzávěrku období."_s;
    EXPECT_EQ(m_messages.boxTexts().contains(warning), c.warned)
        << m_messages.boxTexts().join(u'|').toStdString();
    if (c.warned) {
        EXPECT_EQ(m_messages.last().type, platform::Box::Warning);
        EXPECT_EQ(m_messages.last().title, vx::globals().msgcap);
    }
}

// With 201011 open, 30 November is still quiet and 1 December warns, while 31 October lies before
// the period and stays quiet too. The change of year works the same way: 3 January 2011 is after
// 201012. The periods in 2099 would give other results if today's date were used.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    NewMonth,
    ::testing::Values(NewMonthCase{"first_day_of_the_open_month", 201011, 2010, 11, 1, false},
                      NewMonthCase{"last_day_of_the_open_month", 201011, 2010, 11, 30, false},
                      NewMonthCase{"month_before", 201011, 2010, 10, 31, false},
                      NewMonthCase{"first_day_of_the_next_month", 201011, 2010, 12, 1, true},
                      NewMonthCase{"next_year_january", 201012, 2011, 1, 3, true},
                      NewMonthCase{
                          "month_after_an_open_period_beyond_today", 209912, 2100, 1, 4, true},
                      NewMonthCase{"open_period_beyond_today", 209912, 2099, 12, 31, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BasicMenu, OnlyTheStartButtonLetsTheProgramGoOn)
{
    // The fixture does not save the shell globals, so the starting value is set here; a blank that
    // stays a blank shows that nothing was chosen.
    shell::shellGlobals().dotaz1 = u" "_s;
    {
        // The block destroys the rejected form before a second one is created.
        shell::FMMAIN form;
        form.reject(); // Escape and the close box
    }
    EXPECT_EQ(shell::shellGlobals().dotaz1, u" "_s);
    shell::FMMAIN form;
    form.button(u"cmdSpustit"_s)->click();
    EXPECT_EQ(shell::shellGlobals().dotaz1, u"A"_s);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

/// The import's dialogs answered from the test: the typed passwords in turn (nullopt for a
/// cancel), the folder, and the review windows counted.
class ImportFromDos : public BasicMenuFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion leaves only the function it stands in, so without this wrapper SetUp
        // would go on after a failed base or a failed writing of the old data.
        ASSERT_NO_FATAL_FAILURE(BasicMenuFixture::SetUp());
        ASSERT_TRUE(m_old.isValid());
        ASSERT_NO_FATAL_FAILURE(testsupport::writeOldVersion(m_old.path()));
        // This warehouse marks the data from before the import: it must still be there after a
        // refusal and be gone after a success.
        ASSERT_TRUE(
            session()->exec(u"INSERT INTO ASK (zkratka, nazev) VALUES ('X', 'Stávající')"_s));
        // The prompts are static members of the form's class, shared by all forms, so they are
        // saved here. This m_saved hides the base class's member of the same name, which the base
        // still uses for the globals.
        m_saved = {shell::FMMAIN::passwordPrompt,
                   shell::FMMAIN::folderPrompt,
                   shell::FMMAIN::reviewWindow};
        shell::FMMAIN::passwordPrompt = [this](QWidget *, const QString &title, const QString &) {
            titles << title;
            // An exhausted list acts like a cancel, so a prompt the test did not expect cannot
            // wait for input.
            return typed.isEmpty() ? std::nullopt : typed.takeFirst();
        };
        // The folder is read when the prompt is called, so a test may change it after SetUp.
        shell::FMMAIN::folderPrompt = [this](QWidget *, const QString &) { return folder; };
        shell::FMMAIN::reviewWindow
            = [this](platform::DataSession &, const model::ImportDos::Review &review, QWidget *) {
                  reviews << review.title;
              };
        folder = m_old.path();
    }
    void TearDown() override
    {
        // The test's functions hold a pointer to this fixture, so they must be taken out before it
        // is destroyed.
        shell::FMMAIN::passwordPrompt = std::get<0>(m_saved);
        shell::FMMAIN::folderPrompt = std::get<1>(m_saved);
        shell::FMMAIN::reviewWindow = std::get<2>(m_saved);
        BasicMenuFixture::TearDown();
    }
    // Joins the names with commas, so one comparison checks which warehouses exist and how many.
    QString warehouses() { return nastList(u"SELECT group_concat(nazev, ',') FROM ASK"_s); }
    QString nastList(const QString &sql)
    {
        auto query = session()->query(sql);
        if (!query.exec() || !query.next().value())
            return {};
        const QString value = query.value(0).toString();
        query.finish();
        return value;
    }

    QTemporaryDir m_old;
    std::tuple<shell::FMMAIN::PasswordPrompt,
               shell::FMMAIN::FolderPrompt,
               shell::FMMAIN::ReviewWindow>
        m_saved;
    QList<std::optional<QString>> typed;
    QStringList titles;
    QString folder;
    QStringList reviews;
};

// One way for the import to be refused. A typed value of nullopt means the password prompt was
// cancelled.
struct RefusalCase
{
    const char *name;
    bool passwordSet;
    int answer;
    std::optional<QString> typed;
    bool folderGiven;
    bool folderRight;
    const char *told; // the last box; empty when nothing is told
};

class ImportRefusal : public ImportFromDos, public ::testing::WithParamInterface<RefusalCase>
{};

// Whatever the reason for the refusal, the old warehouse must remain and no review window may
// open.
TEST_P(ImportRefusal, ChangesNothing)
{
    const RefusalCase &c = GetParam();
    if (c.passwordSet)
        ASSERT_TRUE(shell::ImportPassword::set(u"Heslo Žďár"_s).ok());
    typed = {c.typed};
    // An empty folder stands for a cancelled choice, and the wrong one is the CIS folder inside
    // the right one.
    if (!c.folderGiven)
        folder.clear();
    else if (!c.folderRight)
        folder = QDir(folder).filePath(u"CIS"_s);
    shell::FMMAIN form;
    // The form may show warnings while it is constructed; they are dropped so that the first box
    // is the import's question.
    m_messages.clear();
    m_messages.answer(c.answer);
    form.button(u"cmdDos"_s)->click();
    const QStringList boxes = m_messages.boxTexts();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.first().startsWith(u"Opravdu nahrát data z původní verze skladu ?\n\n"_s));
    // An empty text means the import ends silently, so the opening question must be the only box.
    if (*c.told)
        EXPECT_EQ(boxes.last(), QString::fromUtf8(c.told));
    else
        EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(warehouses(), u"Stávající"_s);
    EXPECT_TRUE(reviews.isEmpty());
}

// Each case spoils one step and leaves the others right, so the last box shows which step refused.
// The password must match exactly: neither other letter case nor one extra space at the end is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ImportRefusal,
    ::testing::Values(
        RefusalCase{"Declined",
                    true,
                    platform::Answer::No,
                    u"Heslo Žďár"_s,
                    true,
                    true,
                    "Data nebyla nahrána."},
        RefusalCase{"NoPasswordSet",
                    false,
                    platform::Answer::Yes,
                    u"Heslo Žďár"_s,
                    true,
                    true,
                    "Heslo pro nahrání dat z DOS skladu není nastaveno.\nSprávce ho nastaví "
                    "tlačítkem „Heslo pro nahrání dat z DOS skladu“."},
        RefusalCase{"WrongCase",
                    true,
                    platform::Answer::Yes,
                    u"heslo žďár"_s,
                    true,
                    true,
                    "Nebylo zadáno správné heslo."},
        RefusalCase{"Longer",
                    true,
                    platform::Answer::Yes,
                    u"Heslo Žďár "_s,
                    true,
                    true,
                    "Nebylo zadáno správné heslo."},
        RefusalCase{"Cancelled",
                    true,
                    platform::Answer::Yes,
                    std::nullopt,
                    true,
                    true,
                    "Nebylo zadáno správné heslo."},
        RefusalCase{
            "FolderCancelled", true, platform::Answer::Yes, u"Heslo Žďár"_s, false, true, ""},
        RefusalCase{"WrongFolder",
                    true,
                    platform::Answer::Yes,
                    u"Heslo Žďár"_s,
                    true,
                    false,
                    "Byla zadána nesprává cesta."}),
    [](const auto &info) { return std::string(info.param.name); });

// Goes through the whole path as an administrator: a failed and a successful setting of the
// password, the look of the stored file, then the import itself.
TEST_F(ImportFromDos, TheRightPasswordImportsAndItIsStoredOnlyAsASaltedHash)
{
    // The row makes user 1, the one in the globals, an administrator; it must exist before the
    // form is constructed for the password button to be enabled.
    ASSERT_TRUE(session()->exec(
        u"INSERT INTO UZIVATEL (jm_cislo, jm_uziv, jm_hash, admin) VALUES (1, 'Správce', 'x', 1)"_s));
    shell::FMMAIN form;
    ASSERT_TRUE(form.button(u"cmdHesloDos"_s)->isEnabled());
    ASSERT_TRUE(form.button(u"cmdDos"_s)->isEnabled());
    // A mistyped repetition sets nothing.
    typed = {u"Heslo Žďár"_s, u"Heslo Zdar"_s};
    form.button(u"cmdHesloDos"_s)->click();
    EXPECT_EQ(m_messages.boxTexts().last(), u"Hesla se neshodují, heslo nebylo změněno."_s);
    EXPECT_FALSE(shell::ImportPassword::isSet());
    typed = {u"Heslo Žďár"_s, u"Heslo Žďár"_s};
    form.button(u"cmdHesloDos"_s)->click();
    EXPECT_EQ(m_messages.boxTexts().last(),
              u"Heslo pro nahrání dat z DOS skladu bylo nastaveno."_s);
    QFile key(shell::ImportPassword::path());
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    const QByteArray stored = key.readAll();
    // The search uses the part of the password without accents, whose bytes would be the same in
    // UTF-8 and in Latin encodings.
    EXPECT_TRUE(stored.startsWith("pbkdf2-sha256$"));
    EXPECT_FALSE(stored.contains("Heslo"));
    // The key file has to lie outside the data folder; the absolute paths are compared as text.
    EXPECT_FALSE(QFileInfo(key).absolutePath().startsWith(
        QFileInfo(vx::globals().dataFolder()).absoluteFilePath()));

    // Setting the password has already asked for titles, so the list is emptied to count just the
    // import's prompt.
    titles.clear();
    typed = {u"Heslo Žďár"_s};
    m_messages.clear();
    m_messages.answer(platform::Answer::Yes);
    form.button(u"cmdDos"_s)->click();
    EXPECT_EQ(titles, QStringList{u"Zadejte heslo pro smazání:"_s});
    // The old warehouse is gone: the import replaces the data instead of adding to it.
    EXPECT_EQ(warehouses(), u"Hlavní sklad,Sklad Žďár"_s);
    EXPECT_EQ(reviews.size(), 7);
    // The open form has taken over the period of the imported data without being created again.
    EXPECT_EQ(form.obdobi(), 201011);
    // The password survives the reset the import ran.
    EXPECT_TRUE(shell::ImportPassword::matches(u"Heslo Žďár"_s));
}

TEST_F(ImportFromDos, OnlyAnAdministratorSetsThePassword)
{
    shell::FMMAIN form;
    EXPECT_FALSE(form.button(u"cmdHesloDos"_s)->isEnabled());
    // Calls the action directly, past the disabled button, to show that it checks the right
    // itself. The empty list of titles proves that it refuses before asking for a password.
    form.hesloDos();
    EXPECT_EQ(m_messages.boxTexts().last(), u"Nemáte právo přístupu."_s);
    EXPECT_TRUE(titles.isEmpty());
    EXPECT_FALSE(shell::ImportPassword::isSet());
}

} // namespace
