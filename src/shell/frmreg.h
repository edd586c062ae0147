// The screen registry: opens every non-modal screen by its name, once per window title.
#pragma once

#include <vx_class/core/formmanager.h>

#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace vx {
class FrmParent;
}

namespace shell {

class FrmAdmin;

class FrmReg
{
public:
    /// Makes the screen's object (widgets only); the registry then loads and starts it.
    using Factory = std::function<vx::FrmParent *(vx::FormManager &)>;

    explicit FrmReg(FrmAdmin &manager);

    /// Gives the registered name its screen. Screens register as they are built.
    void registerScreen(const QString &name, Factory factory);

    /// The window title of `name` (trimmed, upper-cased) for the arguments, or nullopt with the
    /// refusal's text in `refusal`. `caption` is a text, or for FMAFM1 a number.
    static std::optional<QString>
    title(const QString &name, const QVariant &caption, qint64 fmid, int par1, QString *refusal);

    /// Opens the screen: an open window with the same title is shown instead; an unknown name
    /// or a bad direction is refused with a box titled "FRM_REG". Returns the window shown, or
    /// nullptr when nothing was opened (the screen refused to load and has said why).
    vx::FrmParent *
    open(const QString &name, const QVariant &caption = {}, qint64 fmid = 0, int par1 = 0);

    /// The manager the screens open in (for a screen opened outside the registry).
    FrmAdmin &manager() const { return m_manager; }

private:
    FrmAdmin &m_manager;
    QMap<QString, Factory> m_factories;
};

} // namespace shell
