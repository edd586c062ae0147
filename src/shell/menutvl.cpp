/*
 * Builds the menu bar from short tables of caption, right and target. addEntries() turns a table
 * row into an action that carries the target as its objectName and the right as a dynamic
 * property, and the later enabling reads that property alone. The callbacks are copied into each
 * connection, so the caller's MenuActions may go away, but whatever they refer to must outlive the
 * menus. Rights are applied once after building, again whenever a menu is about to show, and on
 * request through refreshMenuRights().
 */
#include "menutvl.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// Key of the dynamic property that links addEntries() with both places that enable actions.
constexpr const char *RightProperty = "tavroRight";

// One table row; an empty caption stands for a separator, whose other two values are not used.
struct Entry
{
    const char16_t *caption;
    int right;              // 0: always available
    const char16_t *target; // screen name, or a command
};

void addEntries(QMenu *menu, std::initializer_list<Entry> entries, const MenuActions &actions)
{
    for (const Entry &entry : entries) {
        const QString caption = QString::fromUtf16(entry.caption);
        if (caption.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(caption);
        const QString target = QString::fromUtf16(entry.target);
        action->setObjectName(target);
        action->setProperty(RightProperty, entry.right);
        // Three targets are commands with their own callbacks; any other text is handed to open()
        // as a screen name. A new command therefore needs a branch here, or it would be opened as
        // a screen.
        if (target == u"konec"_s)
            QObject::connect(action, &QAction::triggered, menu, [actions] {
                // An entry whose callback is not set stays visible and does nothing.
                if (actions.konec)
                    actions.konec();
            });
        else if (target == u"zmenheslo"_s)
            QObject::connect(action, &QAction::triggered, menu, [actions] {
                if (actions.zmenheslo)
                    actions.zmenheslo();
            });
        else if (target == u"prostrw"_s)
            QObject::connect(action, &QAction::triggered, menu, [actions] {
                if (actions.prostrw)
                    actions.prostrw();
            });
        else
            QObject::connect(action, &QAction::triggered, menu, [actions, target] {
                if (actions.open)
                    actions.open(target);
            });
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, actions] {
        for (QAction *action : menu->actions()) {
            // A separator has no such property and reads as 0, so it is skipped just like an entry
            // without a right.
            const int right = action->property(RightProperty).toInt();
            // Level 1 disables the entry and level 2 enables it. With no right callback, every
            // entry that needs a right is disabled.
            if (right > 0)
                action->setEnabled(actions.right && actions.right(right) >= 2);
        }
    });
}

} // namespace

void menutvl(QMenuBar &bar, const MenuActions &actions)
{
    bar.clear();
    bar.setVisible(true);
    QMenu *konec = bar.addMenu(u"&Konec"_s);
    konec->setObjectName(u"menuKonec"_s);
    addEntries(konec, {{u"Konec", 0, u"konec"}}, actions);
    QMenu *sestavy = bar.addMenu(u"&Sestavy"_s);
    sestavy->setObjectName(u"menuSestavy"_s);
    addEntries(
        sestavy, {{u"Tisky sestav", 15, u"FMTISKY"}, {u"Zaúčtování", 15, u"FMUCTO"}}, actions);
    QMenu *nastaveni = bar.addMenu(u"&Nastavení"_s);
    nastaveni->setObjectName(u"menuNastaveni"_s);
    addEntries(nastaveni,
               {{u"Ceník položek", 21, u"FMCENIK"},
                {u"Adresář", 22, u"FMAFM"},
                {u"Seznam středisek", 23, u"FMSTR"},
                {u"Seznam zakázek", 23, u"FMZAK"},
                {u"Seznam skladů", 24, u"FMASK"},
                {u"Účetní skupiny", 25, u"FMUSKUP"},
                {u"", 0, u""},
                {u"Firma", 31, u"FMINFO"},
                {u"Nastavení programu", 32, u"FMNAST"},
                {u"Číselné řady", 33, u"FMCRADY"},
                {u"Měny", 34, u"FMMENY"}},
               actions);
    // "Správa" shares Alt+S with "Sestavy", as it always has.
    QMenu *sprava = bar.addMenu(u"&Správa"_s);
    sprava->setObjectName(u"menuSprava"_s);
    // Right 34 also governs FMMENY in the menu before, so both entries are enabled or disabled
    // together.
    addEntries(sprava,
               {{u"Změna hesla uživatele", 0, u"zmenheslo"},
                {u"", 0, u""},
                {u"Administrátorské činnosti", 41, u"FMADMIN"},
                {u"Nastavení importů", 34, u"FMNAST_IMP"},
                {u"Prostředí", 42, u"prostrw"}},
               actions);
    // New actions start enabled, so the rights are applied now rather than at the first opening of
    // each menu.
    refreshMenuRights(bar, actions);
}

void refreshMenuRights(QMenuBar &bar, const MenuActions &actions)
{
    // The menus are found as children of the bar, which addMenu() makes them.
    for (QMenu *menu : bar.findChildren<QMenu *>()) {
        for (QAction *action : menu->actions()) {
            const int right = action->property(RightProperty).toInt();
            if (right > 0)
                action->setEnabled(actions.right && actions.right(right) >= 2);
        }
    }
}

} // namespace shell
