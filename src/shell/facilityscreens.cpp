#include "facilityscreens.h"

#include "frmreg.h"

#include <vx_class/core/vxproc.h>
#include <vx_class/filters/fmzmeny.h>
#include <vx_class/lists/fm_vyber.h>
#include <vx_class/lists/vx_cis.h>
#include <vx_class/net/fmftp.h>

using namespace Qt::StringLiterals;

namespace shell {

void registerFacilityScreens(FrmReg &registry)
{
    Q_UNUSED(registry);
    vx::VxProc::registerClass(u"fmftp"_s, []() -> std::unique_ptr<QObject> {
        return std::make_unique<vx::fmftp>();
    });
    vx::VxProc::registerClass(u"vx_cis"_s, []() -> std::unique_ptr<QObject> {
        return std::make_unique<vx::vx_cis>();
    });
    vx::VxProc::registerClass(u"fmzmeny"_s, []() -> std::unique_ptr<QObject> {
        return vx::fmzmeny::open();
    });
    vx::fm_vyber::install();
}

} // namespace shell
