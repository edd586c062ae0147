// menutvl: the application's menu bar of four menus under the user's rights.
#pragma once

#include <QString>

#include <functional>

class QMenuBar;

namespace shell {

/// What the entries do: open a registered screen by name, the exit command, the password
/// change and the environment window. `right` gives the level of a right (1 forbidden).
struct MenuActions
{
    std::function<void(const QString &screen)> open;
    std::function<void()> konec;
    std::function<void()> zmenheslo;
    std::function<void()> prostrw;
    std::function<int(int right)> right;
};

/// Clears `bar` and fills it with "Konec", "Sestavy", "Nastavení" and "Správa". Every entry
/// with a right is enabled only while that right is 2 or more, evaluated each time its menu
/// opens. Each action's objectName is the screen it opens (or its command's name).
void menutvl(QMenuBar &bar, const MenuActions &actions);

/// Re-evaluates the entries' rights at once (what opening a menu does).
void refreshMenuRights(QMenuBar &bar, const MenuActions &actions);

} // namespace shell
