/*
 * Registers the document screens; FMSTAV and FMKARTA receive a callback through which they open
 * other screens by name, while the remaining three forms register themselves.
 */
#include "documentscreens.h"

#include "fmdoklad.h"
#include "fmdoklad_o.h"
#include "fmdoklady.h"
#include "fmkarta.h"
#include "fmstav.h"

#include <shell/frmreg.h>

using namespace Qt::StringLiterals;

namespace documents {

void registerDocumentScreens(shell::FrmReg &registry)
{
    // The opener keeps a reference to the registry, so the registry must outlive each form that
    // holds a copy.
    ScreenOpener opener
        = [&registry](const QString &name, const QVariant &caption, qint64 id, int par1) {
              registry.open(name, caption, id, par1);
          };
    registry.registerScreen(u"FMSTAV"_s, [opener](vx::FormManager &manager) -> vx::FrmParent * {
        return new FMSTAV(manager, opener);
    });
    registry.registerScreen(u"FMKARTA"_s, [opener](vx::FormManager &manager) -> vx::FrmParent * {
        return new FMKARTA(manager, opener);
    });
    FmDoklady::registerIn(registry);
    FmDoklad::registerIn(registry);
    FmDokladO::registerIn(registry);
}

} // namespace documents
