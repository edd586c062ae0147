// The open-forms manager, the toolbar's window list and buttons, the registry's refusals and
// modal dialogs in their caller's session.
#include "support/formfixture.h"

#include <platform/cursor.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform;
using formtest::TestDialog;
using formtest::TestList;

namespace {

// Opens screens through the registry and watches what the manager, the toolbar and the window area
// make of them. The tests below for the service object and for modal dialogs build on the same
// set-up.
class ManagerTest : public formtest::FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        addItem(u"K1"_s, u"chléb"_s);
        addItem(u"K2"_s, u"cibule"_s);
        // The three names share one form class, so the different window titles the tests expect
        // come from the registered name and not from the form.
        for (const char *name : {"FMCENIK", "FMSTAV", "FMDOKLADY"})
            m_registry->registerScreen(QString::fromLatin1(name), [](vx::FormManager &manager) {
                return new TestList(manager);
            });
        // This screen also asks for a table that does not exist, which makes its loading fail
        // after the registry has already created it.
        m_registry->registerScreen(u"FMAFM"_s, [](vx::FormManager &manager) {
            return new TestList(manager, u"NENIZDE"_s);
        });
    }
    QToolButton *toolButton(const QString &name) const { return m_manager->tool()->button(name); }
    QString selected() const { return m_manager->tool()->combo1()->currentText(); }
    // Processes pending events before returning, so that activation and toolbar updates still
    // queued by the opening are done when the test looks. Returns null when the registry refuses
    // or the screen fails to load.
    vx::FrmParent *open(const char *name)
    {
        vx::FrmParent *form = m_registry->open(QString::fromLatin1(name));
        QCoreApplication::processEvents();
        return form;
    }
};

// Follows the list through three openings, a step back, a close from the side, a pick and the
// closing of the last window. Two windows of the same class are told apart by identity, so closing
// one must drop precisely its own entry.
TEST_F(ManagerTest, WindowListFollowsOpeningAndClosingByIdentity)
{
    EXPECT_FALSE(m_manager->tool()->combo1()->isEnabled());
    for (const char *name : {"cmdCloseActive", "cmdPreForm", "CmdMinAll"})
        EXPECT_FALSE(toolButton(QString::fromLatin1(name))->isEnabled()) << name;

    vx::FrmParent *cenik = open("FMCENIK");
    // With a single window the previous and the active place are the same, 1.
    EXPECT_EQ(m_manager->preForm(), 1);
    EXPECT_EQ(m_manager->activeForm(), 1);
    vx::FrmParent *stav = open("FMSTAV");
    vx::FrmParent *doklady = open("FMDOKLADY");
    ASSERT_TRUE(cenik && stav && doklady);
    EXPECT_EQ(
        m_manager->titles(),
        (QStringList{u"Ceník položek"_s, u"Stav ve skladu"_s, u"Přehled vystavených dokladů"_s}));
    EXPECT_EQ(selected(), u"Přehled vystavených dokladů"_s);
    EXPECT_TRUE(toolButton(u"cmdCloseActive"_s)->isEnabled());

    // "Zpět na předchozí formulář" shows the window active before.
    QTest::mouseClick(toolButton(u"cmdPreForm"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The windows were opened in the order cenik, stav, doklady, so the one active before doklady
    // is stav.
    EXPECT_EQ(m_main->mdiArea()->activeSubWindow(), stav->subWindow());
    EXPECT_EQ(selected(), u"Stav ve skladu"_s);

    // The close box of an inactive window removes its own entry, not the selected one.
    cenik->subWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_manager->titles(),
              (QStringList{u"Stav ve skladu"_s, u"Přehled vystavených dokladů"_s}));
    // Places count from 1 and close up after a removal: stav moves from 2 to 1 and doklady from 3
    // to 2.
    EXPECT_EQ(m_manager->placeOf(stav), 1);
    EXPECT_EQ(m_manager->placeOf(doklady), 2);

    // Picking an entry shows that window; the toolbar's close button closes the active one.
    m_manager->tool()->combo1()->activated(1);
    QCoreApplication::processEvents();
    // The combo box counts from 0 and the manager's places from 1, so activated(1) stands for
    // place 2, doklady. The test emits the signal itself because Qt sends it for a user's choice,
    // not for an index set by code.
    EXPECT_EQ(m_main->mdiArea()->activeSubWindow(), doklady->subWindow());
    QTest::mouseClick(toolButton(u"cmdCloseActive"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_manager->titles(), QStringList{u"Stav ve skladu"_s});

    // One window: "Zpět" refuses; closing the last leaves everything disabled.
    QTest::mouseClick(toolButton(u"cmdPreForm"_s), Qt::LeftButton);
    // The step back before this click had no other window to go to and left the active one in
    // place, so this click closes stav.
    QTest::mouseClick(toolButton(u"cmdCloseActive"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_manager->count(), 0);
    EXPECT_TRUE(m_manager->titles().isEmpty());
    EXPECT_FALSE(toolButton(u"cmdCloseActive"_s)->isEnabled());
    EXPECT_FALSE(m_manager->tool()->combo1()->isEnabled());
    // Neither the refused step back nor any of the closings may bother the user with a message
    // box.
    EXPECT_TRUE(m_messages.boxTexts().isEmpty());
}

// The area puts a new window beside the others; one that would stand past the edge of the
// area comes back into sight.
TEST_F(ManagerTest, NewWindowsStandInsideTheArea)
{
    // A fixed size keeps the test independent of the default window size. Events are processed so
    // that the area has its final layout before it is measured.
    m_main->resize(900, 600);
    QCoreApplication::processEvents();
    // Subwindow geometry is given in viewport coordinates, so the two rectangles can be compared
    // directly.
    const QRect room = m_main->mdiArea()->viewport()->rect();
    for (const char *name : {"FMCENIK", "FMSTAV", "FMDOKLADY"}) {
        vx::FrmParent *form = open(name);
        ASSERT_NE(form, nullptr) << name;
        const QRect placed = form->subWindow()->geometry();
        // A window larger than the area in either direction cannot be contained in it. For such a
        // window the rule is that its top left corner stands at the origin, where the title bar
        // can be reached.
        if (placed.width() <= room.width() && placed.height() <= room.height()) {
            EXPECT_TRUE(room.contains(placed)) << name;
        } else {
            EXPECT_EQ(placed.topLeft(), QPoint(0, 0)) << name;
        }
    }
}

// Activation fires while a new window is not yet in the manager's list, so the numbers for active
// and previous must come out right in spite of that order.
TEST_F(ManagerTest, FirstActivationComesBeforeTheRegistrationAndRefreshesTheScreen)
{
    // The cast holds because the factories registered in SetUp create TestList objects; it gives
    // access to the refresh counter.
    auto *cenik = static_cast<TestList *>(open("FMCENIK"));
    auto *stav = static_cast<TestList *>(open("FMSTAV"));
    ASSERT_TRUE(cenik && stav);
    // The second window's first activation saw the first window active; login then made it
    // active with the first one as the previous.
    EXPECT_EQ(m_manager->activeForm(), 2);
    EXPECT_EQ(m_manager->preForm(), 1);
    EXPECT_GE(stav->refreshes, 1);
    // Activating the first again: the previous is the second.
    const int before = cenik->refreshes;
    // The counter is compared with its value just before, because opening may already have
    // refreshed the screen more than once. No events are processed here: the activation is handled
    // within the call.
    m_main->mdiArea()->setActiveSubWindow(cenik->subWindow());
    EXPECT_EQ(m_manager->activeForm(), 1);
    EXPECT_EQ(m_manager->preForm(), 2);
    EXPECT_EQ(cenik->refreshes, before + 1);
    EXPECT_EQ(selected(), u"Ceník položek"_s);
    // The service session follows the active window, so actions started from the toolbar work on
    // the tables the user is looking at.
    EXPECT_EQ(m_manager->serviceSession(), &cenik->session());
}

TEST_F(ManagerTest, SecondOpeningShowsTheFirstWindowAndReleaseClosesItsTables)
{
    vx::FrmParent *cenik = open("FMCENIK");
    ASSERT_NE(cenik, nullptr);
    open("FMSTAV");
    // Names are trimmed and compared without regard to case, so "  fmcenik " finds the open
    // window. It is brought to the front and returned instead of a second one being made.
    EXPECT_EQ(open("  fmcenik "), cenik);
    EXPECT_EQ(m_manager->count(), 2);
    EXPECT_EQ(m_main->mdiArea()->activeSubWindow(), cenik->subWindow());

    // After the release this pointer serves for comparing addresses and must not be dereferenced,
    // as the session goes with its window.
    DataSession *session = &cenik->session();
    EXPECT_TRUE(session->isOpen(u"ZBOZI"_s));
    QPointer<vx::FrmParent> watch(cenik);
    EXPECT_TRUE(cenik->releaseForm());
    // Sends pending deferred deletions at once; Qt otherwise leaves them until control is back in
    // the event loop, and the guarded pointer might still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(m_manager->titles(), QStringList{u"Stav ve skladu"_s});
    // The service object never stays on a session that is gone.
    EXPECT_NE(m_manager->serviceSession(), session);
}

// A place of 0 means no such title. A trailing space, a mere prefix and a lower-case first letter
// each give 0, so a lookup never settles for a similar window.
TEST_F(ManagerTest, TitlesCompareExactlyAndTypedKeysPickNoWindow)
{
    vx::FrmParent *cenik = open("FMCENIK");
    open("FMSTAV");
    EXPECT_EQ(m_manager->index(u"Ceník položek"_s), 1);
    EXPECT_EQ(m_manager->index(u"Ceník položek "_s), 0);
    EXPECT_EQ(m_manager->index(u"Ceník"_s), 0);
    EXPECT_EQ(m_manager->index(u"ceník položek"_s), 0);
    QComboBox *list = m_manager->tool()->combo1();
    // In an ordinary combo box the key C would jump to "Ceník položek" and Up would move to the
    // entry above. Either would switch windows by accident, so the list must ignore both.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(selected(), u"Stav ve skladu"_s);
    EXPECT_NE(m_main->mdiArea()->activeSubWindow(), cenik->subWindow());
}

// The manager gives an unregistered window place 0, yet it can be the active one in the area. The
// toolbar must then go by the area and not by the list.
TEST_F(ManagerTest, UnregisteredWindowLeavesTheListAlone)
{
    open("FMCENIK");
    vx::FrmParent *stav = open("FMSTAV");
    // A window opened directly by a screen, never registered (as a print chooser may be).
    auto *loose = new TestList(*m_manager);
    ASSERT_TRUE(loose->load());
    QMdiSubWindow *window = loose->placeIn(*m_main->mdiArea());
    window->show();
    m_main->mdiArea()->setActiveSubWindow(window);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_manager->placeOf(loose), 0);

    // The toolbar's close button closes the window the user looks at, not the last registered.
    QTest::mouseClick(toolButton(u"cmdCloseActive"_s), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Two subwindows remain, the registered ones; with the loose one gone, the list and its
    // numbering are as before.
    EXPECT_EQ(m_main->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(m_manager->titles(), (QStringList{u"Ceník položek"_s, u"Stav ve skladu"_s}));
    EXPECT_EQ(m_manager->placeOf(stav), 2);
}

TEST_F(ManagerTest, ScreenWhoseSecondTableFailsIsNeverShownNorListed)
{
    open("FMCENIK");
    // A failed load gives null and leaves neither a list entry nor an empty subwindow in the area.
    EXPECT_EQ(open("FMAFM"), nullptr);
    ASSERT_EQ(m_messages.shown().size(), 1); // the opening failure, once
    EXPECT_EQ(m_messages.last().type, Box::Stop);
    EXPECT_EQ(m_manager->titles(), QStringList{u"Ceník položek"_s});
    EXPECT_EQ(m_main->mdiArea()->subWindowList().size(), 1);
}

// One refused opening: the name as a caller might type it, the direction passed as PAR1 and the
// exact message expected.
struct RefusalCase
{
    const char *name;
    const char *screen;
    int par1;
    const char *text;
};

// FormFixture already is a GoogleTest test class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class RegistryRefusal : public formtest::FormFixture,
                        public ::testing::WithParamInterface<RefusalCase>
{};

TEST_P(RegistryRefusal, ShowsTheReasonAndOpensNothing)
{
    EXPECT_EQ(m_registry->open(QString::fromLatin1(GetParam().screen), u"1"_s, 5, GetParam().par1),
              nullptr);
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().text, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(m_messages.last().title, u"FRM_REG"_s);
    EXPECT_EQ(m_messages.last().type, Box::Stop);
    EXPECT_EQ(m_manager->count(), 0);
}

// The unknown name is reported trimmed and in capitals: " fmfoo " becomes FMFOO. The document
// forms accept 1 and 2 as direction, as the title cases below show, so 3 and 0 are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    RegistryRefusal,
    ::testing::Values(
        RefusalCase{"unknown", " fmfoo ", 0, "Neznámý název registrovaného formuláře: FMFOO"},
        RefusalCase{
            "document_direction", "FMDOKLAD", 3, "Nesprávný parametr PAR1 formuláře FMDOKLAD"},
        RefusalCase{"correction_direction",
                    "fmdoklad_o",
                    0,
                    "Nesprávný parametr PAR1 formuláře FMDOKLAD_O"}),
    [](const auto &info) { return std::string(info.param.name); });

// The arguments of an opening together with the title they must give. The caption is a QVariant
// because callers pass either text or a number.
struct TitleCase
{
    const char *name;
    const char *screen;
    QVariant caption;
    qint64 id;
    int par1;
    const char *title;
};

class RegistryTitle : public ::testing::TestWithParam<TitleCase>
{};

TEST_P(RegistryTitle, IsBuiltFromTheArguments)
{
    const TitleCase &c = GetParam();
    // Title building is static and needs no window or database. If the registry refuses the
    // arguments, the fallback text appears in the failure message in place of the title.
    EXPECT_EQ(shell::FrmReg::title(QString::fromLatin1(c.screen), c.caption, c.id, c.par1, nullptr)
                  .value_or(u"(odmítnuto)"_s),
              QString::fromUtf8(c.title));
}

// Captions are trimmed, and a negative id, which marks a new record, is shown without its sign:
// -88 gives (88). An id of 0 leaves the caption to stand alone as in new_receipt. Directions 1 and
// 2 choose between receipt and issue wording, and a form with a fixed title ignores the caption.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    RegistryTitle,
    ::testing::Values(
        TitleCase{"new_receipt", "FMDOKLAD", QVariant(u"Nová příjemka"_s), 0, 1, "Nová příjemka"},
        TitleCase{"receipt", "FMDOKLAD", QVariant(u"  123 "_s), 456, 1, "Příjemka č. 123(456)"},
        TitleCase{"issue", "FMDOKLAD", QVariant(u"123"_s), 456, 2, "Výdejka č. 123(456)"},
        TitleCase{"new_item",
                  "FMCENIK1",
                  QVariant(u"Nová položka"_s),
                  -88,
                  0,
                  "Ceníková položka č. Nová položka(88)"},
        TitleCase{"partner_number",
                  "FMAFM1",
                  QVariant(qlonglong(1234)),
                  -9,
                  0,
                  "Editace partnera č. 1234(9)"},
        TitleCase{"correction", "FMDOKLAD_O", QVariant(u"7"_s), 8, 2, "Oprava výdejky č. 7(8)"},
        TitleCase{"fixed", "fmadmin", QVariant(), 0, 0, "Administrátorské činnosti"}),
    [](const auto &info) { return std::string(info.param.name); });

// With the service object: its numbered sessions hold the windows' sessions, its use() opens
// and tells, and it never stays pointed at a session that is gone.
class ServiceObjectTest : public ManagerTest
{
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        m_globals.workFolder = m_folder;
        m_globals.uz_cislo = 5;
        m_service = std::make_unique<vx::VxProc>(m_globals);
        auto first = DataSession::open(m_folder);
        ASSERT_TRUE(first);
        // Adding this session first gives it number 1, so the first window opened by a test gets
        // number 2.
        ASSERT_EQ(m_service->sessions().add(std::move(first).value()), 1);
    }
    // The windows' sessions are held by the service object, so the base fixture is taken down
    // first and the service object is destroyed after it.
    void TearDown() override
    {
        ManagerTest::TearDown();
        m_service.reset();
    }
    // Declared ahead of the service object built from it, so it is destroyed later and outlives
    // that object.
    vx::Globals m_globals;
    std::unique_ptr<vx::VxProc> m_service;
};

TEST_F(ServiceObjectTest, WindowSessionsAreTheServiceObjectsAndEndWithTheirWindow)
{
    vx::FrmParent *cenik = open("FMCENIK");
    ASSERT_NE(cenik, nullptr);
    EXPECT_EQ(m_service->sessions().numbers(), (std::vector<int>{1, 2}));
    // The current session number follows the active window, here the one just opened.
    EXPECT_EQ(m_service->datses, 2);
    EXPECT_EQ(m_service->sessions().find(2), &cenik->session());

    // The opening failure is told by the service object's use, once.
    EXPECT_EQ(open("FMAFM"), nullptr);
    ASSERT_EQ(m_messages.boxTexts().size(), 1);
    EXPECT_EQ(m_messages.boxTexts().at(0),
              u"VX.USE: Nepodařilo se otevřít soubor  NENIZDE\nZkuste to za chvíli."_s);
    // The failed screen had been given a session of its own; it must be gone again, or the numbers
    // would grow with every failed opening.
    EXPECT_EQ(m_service->sessions().numbers(), (std::vector<int>{1, 2}));

    m_manager->area().setActiveSubWindow(cenik->subWindow());
    EXPECT_TRUE(cenik->releaseForm());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_service->sessions().numbers(), std::vector<int>{1});
    // When the active window's session ends, the current number falls back to 1 and does not keep
    // pointing at the removed session 2.
    EXPECT_EQ(m_service->datses, 1);
}

class ModalTest : public ManagerTest
{};

// Nests one dialog in another to show that each restores the toolbar to the state it found, and
// that both work on the caller's cursors.
TEST_F(ModalTest, WorksInTheCallersSessionAndGivesTheToolbarBack)
{
    vx::FrmParent *cenik = open("FMCENIK");
    ASSERT_NE(cenik, nullptr);
    Cursor *items = cenik->session().cursor(u"ZBOZI"_s);
    ASSERT_TRUE(items->first());
    const std::int64_t firstRow = items->recno();

    // The three flags start as true, the opposite of what is expected, so the test also fails if a
    // callback never runs.
    bool toolbarWhileOpen = true;
    bool innerToolbar = true;
    bool toolbarAfterInner = true;
    TestDialog outer(cenik->session(), m_manager);
    outer.whileOpen = [&](TestDialog &dialog) {
        toolbarWhileOpen = m_manager->toolbarEnabled();
        // The dialog moves the caller's own cursor.
        dialog.session().cursor(u"ZBOZI"_s)->next();
        // The inner dialog gets the outer dialog's session, which is the caller's own, so all
        // three levels share the same cursors.
        TestDialog inner(dialog.session(), m_manager);
        inner.whileOpen = [&](TestDialog &) { innerToolbar = m_manager->toolbarEnabled(); };
        inner.run();
        toolbarAfterInner = m_manager->toolbarEnabled();
    };
    EXPECT_EQ(outer.run(), QDialog::Accepted);

    EXPECT_FALSE(toolbarWhileOpen);
    EXPECT_FALSE(innerToolbar);
    EXPECT_FALSE(toolbarAfterInner); // the inner dialog found it disabled and left it so
    EXPECT_TRUE(m_manager->toolbarEnabled());
    // The move made inside the dialog is seen through the caller's cursor: it left the first row
    // and nothing put it back.
    EXPECT_NE(items->recno(), firstRow);
    EXPECT_TRUE(cenik->session().isOpen(u"UZIVATEL"_s)); // what it opened stays open
    // Modal dialogs do not enter the list of open windows, whatever they do while they run.
    EXPECT_EQ(m_manager->titles(), QStringList{u"Ceník položek"_s});
}

TEST_F(ModalTest, FailedLoadLeavesTheToolbarAsItWas)
{
    vx::FrmParent *cenik = open("FMCENIK");
    ASSERT_NE(cenik, nullptr);
    // The last argument makes the dialog's load fail, so run must return Rejected without calling
    // whileOpen.
    TestDialog failing(cenik->session(), m_manager, true);
    bool shown = false;
    failing.whileOpen = [&](TestDialog &) { shown = true; };
    EXPECT_EQ(failing.run(), QDialog::Rejected);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(m_manager->toolbarEnabled());

    // Begins with the toolbar switched off. A dialog that simply enabled it at the end would pass
    // the check above but fail this one.
    m_manager->setToolbarEnabled(false);
    TestDialog other(cenik->session(), m_manager);
    other.run();
    EXPECT_FALSE(m_manager->toolbarEnabled());
}

} // namespace
