/*
 * Hands the screen registry names paired with factory functions, so that a settings screen can be
 * built by name when it is asked for. No screen is constructed during registration itself.
 */
#include "settingsscreens.h"

#include "fmask.h"
#include "fmcrady.h"
#include "fminfo.h"
#include "fmmeny.h"
#include "fmnast.h"
#include "fmnast_imp.h"
#include "fmstr.h"
#include "fmuskup.h"
#include "fmzak.h"

#include <shell/frmreg.h>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

template<class Screen>
void add(shell::FrmReg &registry, const QString &name)
{
    // The lambda captures nothing, so it stays valid after this call; the new screen leaves it as
    // a raw pointer.
    registry.registerScreen(
        name, [](vx::FormManager &manager) -> vx::FrmParent * { return new Screen(manager); });
}

} // namespace

void registerSettingsScreens(shell::FrmReg &registry)
{
    add<FmNast>(registry, u"FMNAST"_s);
    add<FmInfo>(registry, u"FMINFO"_s);
    add<FmUskup>(registry, u"FMUSKUP"_s);
    add<FmCrady>(registry, u"FMCRADY"_s);
    add<FmStr>(registry, u"FMSTR"_s);
    add<FmAsk>(registry, u"FMASK"_s);
    add<FmMeny>(registry, u"FMMENY"_s);
    add<FmZak>(registry, u"FMZAK"_s);
    add<FmNastImp>(registry, u"FMNAST_IMP"_s);
}

} // namespace catalogs
