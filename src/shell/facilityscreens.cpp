/*
 * Makes ready-made framework windows reachable by name through two separate tables. Screens go
 * into the given FrmReg as factories that build a form for a form manager; modal windows go to
 * VxProc as factories that return an owned object. Nothing is created here, each window comes into
 * being when its factory is called.
 */
#include "facilityscreens.h"

#include "frmreg.h"

#include <vx_class/core/vxproc.h>
#include <vx_class/filters/fmfiltr1.h>
#include <vx_class/filters/fmfiltry.h>
#include <vx_class/filters/fmpohl1.h>
#include <vx_class/filters/fmpohledy.h>
#include <vx_class/filters/fmzmeny.h>
#include <vx_class/filters/fmzpr_pohl.h>
#include <vx_class/lists/fm_vyber.h>
#include <vx_class/lists/vx_cis.h>
#include <vx_class/net/fmftp.h>
#include <vx_class/variants/fmreporty.h>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// A list that opens its editor through the registry it was opened from.
template<typename List>
FrmReg::Factory listOpening(FrmReg &registry)
{
    // Both the factory and the list it builds hold the registry by reference, so the registry must
    // outlive them.
    return [&registry](vx::FormManager &manager) -> vx::FrmParent * {
        auto *list = new List(manager);
        // The list knows its editor by name only, and the registry turns that name into a screen.
        // The editors FMFILTR1 and FMPOHL1 are therefore registered beside the lists below.
        list->openScreen = [&registry](const QString &name, const QString &caption, qint64 id) {
            registry.open(name, caption, id);
        };
        return list;
    };
}

// For screens that need no link back to the registry.
template<typename Screen>
FrmReg::Factory plain()
{
    return [](vx::FormManager &manager) -> vx::FrmParent * { return new Screen(manager); };
}

} // namespace

void registerFacilityScreens(FrmReg &registry)
{
    registry.registerScreen(u"FMFILTRY"_s, listOpening<vx::fmfiltry>(registry));
    registry.registerScreen(u"FMFILTR1"_s, plain<vx::fmfiltr1>());
    registry.registerScreen(u"FMPOHLEDY"_s, listOpening<vx::fmpohledy>(registry));
    registry.registerScreen(u"FMPOHL1"_s, plain<vx::fmpohl1>());
    registry.registerScreen(u"FMZPR_POHL"_s, plain<vx::fmzpr_pohl>());
    registry.registerScreen(u"FMREPORTY"_s, plain<vx::fmreporty>());
    vx::VxProc::registerClass(
        u"fmftp"_s, []() -> std::unique_ptr<QObject> { return std::make_unique<vx::fmftp>(); });
    vx::VxProc::registerClass(
        u"vx_cis"_s, []() -> std::unique_ptr<QObject> { return std::make_unique<vx::vx_cis>(); });
    // This window is built by its own open() instead of a plain constructor call.
    vx::VxProc::registerClass(u"fmzmeny"_s,
                              []() -> std::unique_ptr<QObject> { return vx::fmzmeny::open(); });
    vx::fm_vyber::install();
}

} // namespace shell
