/*
 * Tests that user rights switch menu entries and toolbar buttons on and off. Each test supplies a
 * function that maps a right's number to a level, builds the menu or the form manager with it, and
 * looks the entries up by object name. Level 1 forbids, while 2 and 3 allow. The menu applies the
 * rights when it is built and again when a menu is about to open; chosen entries report back
 * through the hooks given in MenuActions.
 */
#include <shell/frmadmin.h>
#include <shell/mainwindow.h>
#include <shell/menutvl.h>
#include <shell/tlbhlavni.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

namespace {

// Searches the bar's descendants at any depth, so entries inside submenus are found too. Returns
// null when no action has the name.
QAction *entry(QMenuBar &bar, const QString &name)
{
    for (QAction *action : bar.findChildren<QAction *>()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

struct RightsCase
{
    const char *name;
    int forbidden; // the one right at level 1; every other right is 2
    // Object names of the entries that must be disabled; the others in the test's list must stay
    // enabled.
    std::vector<const char *> disabled;
};

class MenuRights : public ::testing::TestWithParam<RightsCase>
{};

TEST_P(MenuRights, ForbiddenRightDisablesExactlyItsEntries)
{
    QMenuBar bar;
    const int forbidden = GetParam().forbidden;
    shell::MenuActions actions;
    actions.right = [forbidden](int right) { return right == forbidden ? 1 : 2; };
    // No menu is opened in this test, so the states seen below are those set while building.
    shell::menutvl(bar, actions);
    const std::set<QString> expected = [&] {
        std::set<QString> names;
        for (const char *name : GetParam().disabled)
            names.insert(QString::fromLatin1(name));
        return names;
    }();
    // Every entry is checked in both directions, so a right that disables one entry too many fails
    // just like one that disables too few. With right 23, FMSTR and FMZAK must be off and the
    // other fifteen on.
    for (const QString &name : {u"konec"_s,
                                u"FMTISKY"_s,
                                u"FMUCTO"_s,
                                u"FMCENIK"_s,
                                u"FMAFM"_s,
                                u"FMSTR"_s,
                                u"FMZAK"_s,
                                u"FMASK"_s,
                                u"FMUSKUP"_s,
                                u"FMINFO"_s,
                                u"FMNAST"_s,
                                u"FMCRADY"_s,
                                u"FMMENY"_s,
                                u"zmenheslo"_s,
                                u"FMADMIN"_s,
                                u"FMNAST_IMP"_s,
                                u"prostrw"_s}) {
        QAction *action = entry(bar, name);
        // Stops at a missing entry, which the next line would otherwise dereference as null.
        ASSERT_NE(action, nullptr) << name.toStdString();
        EXPECT_EQ(action->isEnabled(), expected.count(name) == 0) << name.toStdString();
    }
}

// One right may govern several entries. Number 99 belongs to none of the listed ones, so
// everything stays enabled.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    MenuRights,
    ::testing::Values(RightsCase{"cost_centres_and_jobs", 23, {"FMSTR", "FMZAK"}},
                      RightsCase{"currencies_and_imports", 34, {"FMMENY", "FMNAST_IMP"}},
                      RightsCase{"reports", 15, {"FMTISKY", "FMUCTO"}},
                      RightsCase{"company", 31, {"FMINFO"}},
                      RightsCase{"environment", 42, {"prostrw"}},
                      RightsCase{"none_used", 99, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Menu, RightsAreReadAgainWhenAMenuOpensAndEntriesOpenTheirScreen)
{
    QMenuBar bar;
    int level = 1;
    QStringList opened;
    bool ended = false;
    shell::MenuActions actions;
    // Captured by reference, so that the change of level further down reaches the menu without
    // building it again.
    actions.right = [&level](int) { return level; };
    actions.open = [&opened](const QString &name) { opened << name; };
    actions.konec = [&ended] { ended = true; };
    shell::menutvl(bar, actions);
    EXPECT_FALSE(entry(bar, u"FMCENIK"_s)->isEnabled());
    // These two stay enabled although every right is at level 1, so they do not depend on the
    // rights.
    EXPECT_TRUE(entry(bar, u"konec"_s)->isEnabled());
    EXPECT_TRUE(entry(bar, u"zmenheslo"_s)->isEnabled());
    level = 3; // read-only counts as allowed
    QMenu *menu = bar.findChild<QMenu *>(u"menuNastaveni"_s);
    ASSERT_NE(menu, nullptr);
    // Emitting the signal stands for opening the menu, without showing a popup. The rights are
    // read again in response, which turns FMCENIK on.
    emit menu->aboutToShow();
    EXPECT_TRUE(entry(bar, u"FMCENIK"_s)->isEnabled());
    entry(bar, u"FMCENIK"_s)->trigger();
    entry(bar, u"konec"_s)->trigger();
    // konec has a hook of its own and must not pass through open, so only the screen's name is
    // collected.
    EXPECT_EQ(opened, QStringList{u"FMCENIK"_s});
    EXPECT_TRUE(ended);
    QStringList titles;
    for (QAction *action : bar.actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{u"&Konec"_s, u"&Sestavy"_s, u"&Nastavení"_s, u"&Správa"_s}));
}

TEST(Toolbar, ForbiddenRightsDisableTheirButtons)
{
    shell::MainWindow window;
    shell::FrmAdmin::Hooks hooks;
    hooks.right = [](int right) { return right == 21 || right == 15 ? 1 : 2; };
    // The manager is given references to the window and its area, so it is declared after the
    // window and destroyed before it.
    shell::FrmAdmin manager(window, *window.mdiArea(), QString(), hooks);
    // Right 21 governs the first button and 15 the second; 15 also disables the report entries in
    // the menu test above.
    EXPECT_FALSE(manager.tool()->button(u"cmb_cenik"_s)->isEnabled());
    EXPECT_FALSE(manager.tool()->button(u"cmb_tisky"_s)->isEnabled());
    EXPECT_TRUE(manager.tool()->button(u"cmb_prijem"_s)->isEnabled());
    EXPECT_TRUE(manager.tool()->button(u"cmb_stav"_s)->isEnabled());
}

} // namespace
