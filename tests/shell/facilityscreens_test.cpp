/*
 * Checks under which names the facility windows can be reached and what titles they carry. Two of
 * them are created through the service object and cast to their concrete classes, while the rest
 * are checked only through the static title function, so no screen is opened for them. Before each
 * test the fixture registers the screens in a registry built over an administrator, a main window
 * and its area.
 */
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

    // Each member is built from the ones declared above it, so the declaration order must stay:
    // the registry goes first at destruction and the window after it takes its child area along.
    QTemporaryDir m_dir;
    QMainWindow m_window;
    QMdiArea *m_area = new QMdiArea(&m_window);
    shell::FrmAdmin m_admin{m_window, *m_area, m_dir.path()};
    shell::FrmReg m_registry{m_admin};
    vx::VxProc m_vx;
};

TEST_F(FacilityScreens, TheModalOnesAreClassesOfTheServiceObject)
{
    // The name comes in upper case with spaces around it, so the lookup has to ignore both; the
    // cast fails with null for any other class.
    EXPECT_NE(qobject_cast<vx::fmftp *>(m_vx.exist(u" FMFTP "_s).get()), nullptr);
    EXPECT_NE(qobject_cast<vx::vx_cis *>(m_vx.exist(u"vx_cis"_s).get()), nullptr);
}

// The framework's screens are opened under these names with these titles.
TEST_F(FacilityScreens, TheScreensHaveTheirNamesAndTitles)
{
    const struct
    {
        const char *name;
        const char *caption;
        qint64 id;
        const char *title;
    } cases[] = {{"fmfiltry", "", 0, "Filtry"},
                 {"FMFILTR1", "Můj filtr", 4, "Filtr Můj filtr(4)"},
                 {"FMPOHLEDY", "", 0, "Pohledy"},
                 {"FMPOHL1", "Zboží", 2, "Pohled Zboží(2)"},
                 {"FMZPR_POHL", "", 0, "Výběr dat podle pohledu"},
                 {"FMREPORTY", "", 0, "Uživatelské varianty sestav"}};
    for (const auto &c : cases) {
        EXPECT_EQ(shell::FrmReg::title(
                      QString::fromUtf8(c.name), QString::fromUtf8(c.caption), c.id, 0, nullptr),
                  QString::fromUtf8(c.title))
            << c.name;
    }
}
