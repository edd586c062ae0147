#include <shell/facilityscreens.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/lists/vx_cis.h>
#include <vx_class/net/fmftp.h>

#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The framework's windows that no screen opens are reached by their names, as a host would.
class FacilityScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        shell::registerFacilityScreens(m_registry);
    }

    QTemporaryDir m_dir;
    QMainWindow m_window;
    QMdiArea *m_area = new QMdiArea(&m_window);
    shell::FrmAdmin m_admin{m_window, *m_area, m_dir.path()};
    shell::FrmReg m_registry{m_admin};
    vx::VxProc m_vx;
};

TEST_F(FacilityScreens, TheModalOnesAreClassesOfTheServiceObject)
{
    EXPECT_NE(qobject_cast<vx::fmftp *>(m_vx.exist(u" FMFTP "_s).get()), nullptr);
    EXPECT_NE(qobject_cast<vx::vx_cis *>(m_vx.exist(u"vx_cis"_s).get()), nullptr);
}
