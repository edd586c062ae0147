/*
 * Clicks the buttons of a report's selection screen and checks which hooks run and in what order.
 * A click first runs qf_vyber; if that returns true, the hook of the clicked button follows, and
 * qf_close ends both paths. The test subclass logs the calls and notes whether the toolbar was
 * enabled during qf_tisk, so the test can see it switched off for printing and on again
 * afterwards.
 */
#include "support/formfixture.h"

#include <vx_class/forms/frmtisk.h>

#include <QPushButton>

#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// A report's selection screen: records which hooks ran and how it found the toolbar.
class TestTisk : public vx::frmtisk
{
public:
    using vx::frmtisk::frmtisk;
    // The answer qf_vyber gives; false plays a refused selection.
    bool agree = true;
    QStringList calls;
    // Starts as true, so it turns false only when qf_tisk really ran with the toolbar off.
    bool toolbarWhilePrinting = true;

protected:
    bool qf_vyber() override
    {
        calls << u"vyber"_s;
        return agree;
    }
    void qf_tisk() override
    {
        calls << u"tisk"_s;
        toolbarWhilePrinting = manager().toolbarEnabled();
    }
    void qf_export() override { calls << u"export"_s; }
    void qf_close() override { calls << u"close"_s; }
};

struct HookCase
{
    const char *name;
    const char *button;
    bool agree;
    QStringList calls;
};

// The same fixture serves a parameterised and a plain test; the plain one has no parameter and
// must not call GetParam().
class FrmTisk : public formtest::FormFixture, public ::testing::WithParamInterface<HookCase>
{};

} // namespace

TEST_P(FrmTisk, RunsTheHooksOfItsButtonsAndClosesAfterEither)
{
    const HookCase &c = GetParam();
    ASSERT_TRUE(m_manager->hasToolbar());
    m_manager->setToolbarEnabled(true);
    auto screen = std::make_unique<TestTisk>(*m_manager);
    screen->agree = c.agree;
    screen->findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
    EXPECT_EQ(screen->calls, c.calls);
    // Judged only if qf_tisk ran; in the export and refused cases the flag still has its initial
    // value.
    EXPECT_FALSE(screen->toolbarWhilePrinting && screen->calls.contains(u"tisk"_s));
    EXPECT_TRUE(m_manager->toolbarEnabled()); // given back
}

// The names become part of the test names, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    FrmTisk,
    ::testing::Values(HookCase{"print", "tisk", true, {u"vyber"_s, u"tisk"_s, u"close"_s}},
                      HookCase{"print_refused", "tisk", false, {u"vyber"_s, u"close"_s}},
                      HookCase{"export", "export", true, {u"vyber"_s, u"export"_s, u"close"_s}},
                      HookCase{"export_refused", "export", false, {u"vyber"_s, u"close"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FrmTisk, ItsButtonsFollowTheEnabledProperties)
{
    TestTisk screen(*m_manager);
    screen.enabled_export = false;
    // Setting the property alone is not relied on; this call carries it over to the button.
    screen.refreshControls();
    EXPECT_FALSE(screen.findChild<QPushButton *>(u"export"_s)->isEnabled());
    EXPECT_TRUE(screen.findChild<QPushButton *>(u"tisk"_s)->isEnabled());
    EXPECT_EQ(screen.qskl2, 999);
    EXPECT_EQ(screen.qdat1, platform::Date(QDate::currentDate()));
}
