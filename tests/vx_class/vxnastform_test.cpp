// The window settings of the service dialogs: colour, icon, on top, centring and stretching.
#include "support/usersfixture.h"

#include <vx_class/access/fm_login.h>
#include <vx_class/access/fm_prostrw.h>
#include <vx_class/access/logincheck.h>
#include <vx_class/controls/vxhyperlink.h>
#include <vx_class/core/globals.h>
#include <vx_class/forms/vxnastform.h>

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The process's globals as a test found them, given back when it ends.
struct GlobalsScope
{
    // Copied when the scope is declared, so it has to stand before the first change. The
    // destructor also runs when an ASSERT leaves the test early.
    vx::Globals saved = vx::globals();
    ~GlobalsScope() { vx::globals() = saved; }
};

struct StretchCase
{
    const char *name;
    QRect main;
    bool help;     // the form holds vx_help1
    QRect form;    // the geometry expected; null: not stretched
    int closeLeft; // where vx_konec1 stands afterwards
};

class VxNastFormStretch : public ::testing::TestWithParam<StretchCase>
{};

// A stretched form is 20 narrower and 40 lower than the main window, starts 10 right of its left
// edge and has its top at 10. For a main window at 50, 30 of 600 by 400 that gives 60, 10 and 580
// by 360.
TEST_P(VxNastFormStretch, CoversAMainWindowLargeEnoughAndMovesTheButtonsItHas)
{
    const StretchCase &c = GetParam();
    QWidget main;
    main.setGeometry(c.main);
    QWidget form;
    // A form that is not stretched must still have this geometry afterwards.
    form.setGeometry(300, 200, 400, 300);
    auto *close = new QPushButton(u"konec"_s, &form);
    // The object names mark the buttons that are to move; both start at height 250 on the form.
    close->setObjectName(u"vx_konec1"_s);
    close->move(20, 250);
    QPushButton *help = nullptr;
    if (c.help) {
        help = new QPushButton(u"pomoc"_s, &form);
        help->setObjectName(u"vx_help1"_s);
        help->move(120, 250);
    }
    vx::VxNastForm::apply(&form, true, &main);
    EXPECT_EQ(form.geometry(), c.form.isNull() ? QRect(300, 200, 400, 300) : c.form);
    // Only the horizontal place changes. It is the new width less 85, so 580 gives 495 and the
    // least width of 81 gives -4.
    EXPECT_EQ(close->pos(), QPoint(c.closeLeft, 250));
    if (help) {
        // The help button stands at the new width less 170, so 410 on a form 580 wide; unstretched
        // it stays at 120.
        EXPECT_EQ(help->x(), c.form.isNull() ? 120 : c.form.width() - 170);
    }
}

// The last three cases mark the limits: 101 by 151 is still stretched, while a height of 150 or a
// width of 100 leaves form and buttons alone.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    VxNastFormStretch,
    ::testing::Values(
        StretchCase{"stretched", QRect(50, 30, 600, 400), true, QRect(60, 10, 580, 360), 495},
        StretchCase{
            "without_help_button", QRect(0, 0, 300, 200), false, QRect(10, 10, 280, 160), 195},
        StretchCase{"least_size", QRect(0, 0, 101, 151), true, QRect(10, 10, 81, 111), -4},
        StretchCase{"not_tall_enough", QRect(0, 0, 600, 150), true, QRect(), 20},
        StretchCase{"not_wide_enough", QRect(0, 0, 100, 400), true, QRect(), 20}),
    [](const auto &info) { return std::string(info.param.name); });

struct CentreCase
{
    const char *name;
    bool parent;     // the form is a child window of the main window
    bool mainWindow; // the main window is given to apply
};

class VxNastFormCentre : public ::testing::TestWithParam<CentreCase>
{};

// The settings are applied while the form is still empty, so a position worked out at that moment
// would be wrong once the layout enlarges it. Centring has to wait until the form is shown.
TEST_P(VxNastFormCentre, CentresAtTheSizeTheFormHasWhenShown)
{
    QWidget main;
    main.setGeometry(40, 60, 900, 700);
    main.show();
    // Declared after main and so destroyed first; the parent never gets to delete a form that
    // lives on the stack.
    QDialog form(GetParam().parent ? &main : nullptr);
    vx::VxNastForm::apply(&form, false, GetParam().mainWindow ? &main : nullptr);
    // Built after the settings, as a form's own controls are: the size comes only now.
    auto *layout = new QVBoxLayout(&form);
    auto *big = new QWidget(&form);
    big->setMinimumSize(500, 300);
    layout->addWidget(big);
    form.show();
    // The frame geometry is compared only once the window is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The form is centred over the window given to apply or over its parent, and with neither over
    // the free area of its screen.
    const QRect over = GetParam().parent || GetParam().mainWindow
                           ? main.frameGeometry()
                           : form.screen()->availableGeometry();
    // Centres are whole pixels, so odd and even sizes can differ by a little; a combined offset of
    // 2 is allowed.
    EXPECT_LE((form.frameGeometry().center() - over.center()).manhattanLength(), 2);
    // Proves that the layout did enlarge the form, without which the centring check would say
    // little.
    EXPECT_GE(form.width(), 500);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         VxNastFormCentre,
                         ::testing::Values(CentreCase{"over_the_main_window", false, true},
                                           CentreCase{"over_its_parent", true, false},
                                           CentreCase{"on_the_screen", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(VxNastForm, GivesTheColourTheIconAndTheDarkVariant)
{
    // Declared before the widgets, so cappicon is given back whatever the test does.
    GlobalsScope globals;
    QTemporaryDir dir;
    const QString icon = dir.filePath(u"tavro.png"_s);
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(icon));

    QWidget plain;
    vx::VxNastForm::apply(&plain); // no cappicon: the form keeps the program's icon
    // windowIcon() falls back to the application's icon, so the attribute is what tells whether
    // the form was given its own.
    EXPECT_FALSE(plain.testAttribute(Qt::WA_SetWindowIcon));
    vx::globals().cappicon = icon;
    QWidget light;
    QWidget dark;
    vx::VxNastForm::apply(&light);
    // The fourth argument picks the dark variant, grey 128 instead of 240.
    vx::VxNastForm::apply(&dark, false, nullptr, true);
    EXPECT_EQ(light.palette().color(QPalette::Window), QColor(240, 240, 240));
    EXPECT_EQ(dark.palette().color(QPalette::Window), QColor(128, 128, 128));
    // Samples the middle of the icon to show that the picture came from the file named in
    // cappicon.
    EXPECT_EQ(light.windowIcon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(light.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(light.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// The two dialogs that carry the settings, as the program builds them.
struct DialogCase
{
    const char *name;
    // Takes everything either dialog needs, and each case uses its share. The caller owns the
    // result.
    std::function<std::unique_ptr<QDialog>(vx::VxProc &, vx::LoginCheck &, QWidget *)> make;
};

class ServiceDialogs : public UsersFixture, public ::testing::WithParamInterface<DialogCase>
{
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        // Has to succeed before the next line, which dereferences the cursor found under this
        // alias.
        ASSERT_TRUE(m_vx->use(u"UZIVATEL"_s, vx::globals().cAppUziv));
        m_check = std::make_unique<vx::LoginCheck>(session(), *session().cursor(u"UZIVATEL"_s));
    }
    // Held by the fixture, so it outlives the dialogs that a test builds on it.
    std::unique_ptr<vx::LoginCheck> m_check;
};

TEST_P(ServiceDialogs, CarryTheFormSettings)
{
    const QString icon = QDir(workFolder()).filePath(u"tavro.png"_s);
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(icon));
    // Set before the dialog is built, because the icon is checked before the dialog is shown.
    vx::globals().cappicon = icon;
    QWidget main;
    main.setGeometry(40, 60, 900, 700);
    main.show();
    // Destroyed before main, so the parent is left with nothing to delete.
    std::unique_ptr<QDialog> dialog = GetParam().make(*m_vx, *m_check, &main);
    EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(240, 240, 240));
    EXPECT_EQ(dialog->windowIcon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // show() returns at once where exec() would block, and the dialog must be modal all the same.
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_LE((dialog->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(),
              2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    ServiceDialogs,
    ::testing::Values(DialogCase{"login",
                                 [](vx::VxProc &, vx::LoginCheck &check, QWidget *parent) {
                                     return std::make_unique<vx::fm_login>(
                                         check, 0, QString(), parent);
                                 }},
                      DialogCase{"environment",
                                 [](vx::VxProc &vx, vx::LoginCheck &, QWidget *parent) {
                                     return std::make_unique<vx::fm_prostrw>(vx, parent);
                                 }}),
    [](const auto &info) { return std::string(info.param.name); });

// A plain TEST_F on the parameterised fixture: it runs once and must not call GetParam().
TEST_F(ServiceDialogs, LoginShowsTheSuppliersWebAndMailAsLinks)
{
    vx::fm_login dialog(*m_check, 0, QString());
    const QList<vx::VxHyperlink *> links = dialog.findChildren<vx::VxHyperlink *>();
    // Fatal, because the links are taken by index below. Their order counts too: the web link
    // first, then the mail link.
    ASSERT_EQ(links.size(), 2);
    QStringList schemes;
    for (const vx::VxHyperlink *link : links) {
        schemes << link->target().scheme();
        EXPECT_EQ(link->focusPolicy(), Qt::NoFocus); // a click leaves the name box alone
    }
    EXPECT_EQ(schemes, (QStringList{u"http"_s, u"mailto"_s}));
    EXPECT_EQ(links[0]->text(), vx::VxHyperlink::supplierWeb());
    EXPECT_EQ(links[1]->text(), vx::VxHyperlink::supplierMail());
}

} // namespace
