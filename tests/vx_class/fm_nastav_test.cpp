/*
 * Checks that the settings panel shows values from two sources and writes typed ones back to the
 * right one. SetUp() builds a one-row DOD cursor in edit mode and an ftp host, fills both and then
 * binds the panel to them. The test types into the boxes and looks in the cursor's edit buffer for
 * firm fields and in the host's members for FTP fields.
 */
#include <platform/cursor.h>
#include <platform/datasession.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcbx.h>
#include <vx_class/net/fm_nastav.h>
#include <vx_class/net/ftp.h>

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// A host's firm row DOD being edited and its FTP settings, under the settings panel.
class FmNastav : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::SessionOptions options;
        options.createContainer = true;
        auto opened = platform::DataSession::open(m_dir.path(), options);
        ASSERT_TRUE(opened);
        m_session = std::move(opened.value());
        auto dod = m_session->createTemp(
            u"DOD"_s,
            {{u"DMAIL"_s, 'C', 30, 0}, {u"DSMTP"_s, 'C', 30, 0}, {u"DWWW"_s, 'C', 30, 0}});
        ASSERT_TRUE(dod);
        m_dod = dod.value();
        // Values go in before bind(), as the test reads the boxes with no refresh in between. DWWW
        // is left blank so that a typed value can be told from the stored one.
        platform::Record row = m_dod->blank();
        row.setText(u"DMAIL"_s, u"sklad@firma.cz"_s);
        row.setText(u"DSMTP"_s, u"smtp.firma.cz"_s);
        ASSERT_TRUE(m_dod->insert(row));
        ASSERT_TRUE(m_dod->first());
        // Edit mode separates the buffer from the stored row, a difference the test relies on.
        m_dod->edit();
        m_host.xx_NAZEV_FTP = u"ftp.firma.cz"_s;
        m_host.xx_HESLO_FTP = u"heslo"_s;
        m_panel.bind(m_dod, &m_host);
    }

    // Returns null for an unknown name, and the callers use the result unchecked.
    vx::TBox *box(const char *name)
    {
        return m_panel.findChild<vx::TBox *>(QString::fromLatin1(name));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<platform::DataSession> m_session;
    platform::Cursor *m_dod = nullptr;
    vx::ftp m_host;
    // Declared last so that it is destroyed first, while the cursor and the host it is bound to
    // still exist.
    vx::fm_nastav m_panel;
};

TEST_F(FmNastav, ShowsTheBoundValuesAndWritesTypedOnesBackWithinTheirLimits)
{
    EXPECT_EQ(box("txtDMAIL")->text(), u"sklad@firma.cz"_s);
    EXPECT_EQ(box("txtDSMTP")->text(), u"smtp.firma.cz"_s);
    EXPECT_EQ(box("txtNAZEV_FTP")->text(), u"ftp.firma.cz"_s);
    EXPECT_EQ(box("txtHESLO_FTP")->echoMode(), QLineEdit::Password);
    EXPECT_NE(box("txtHESLO_FTP")->displayText(), u"heslo"_s);

    struct Typed
    {
        const char *box;
        QString text;
        QString kept; // what the limit lets through
    };
    // 40 typed characters leave 30 in txtDSMTP, the width of its field, and 25 leave 20 in
    // txtHESLO_FTP.
    const Typed typed[] = {{"txtDWWW", u"www.firma.cz"_s, u"www.firma.cz"_s},
                           {"txtDSMTP", QString(40, u'x'), QString(30, u'x')},
                           {"txtJMENO_FTP", u"sklad"_s, u"sklad"_s},
                           {"txtHESLO_FTP", QString(25, u'h'), QString(20, u'h')}};
    for (const Typed &t : typed) {
        // Emptied first, because typing would otherwise add to the bound value already shown.
        box(t.box)->clear();
        QTest::keyClicks(box(t.box), t.text);
        EXPECT_EQ(box(t.box)->text(), t.kept) << t.box;
    }
    m_panel.findChild<vx::VxCbx *>(u"chkNE_MODEM"_s)->click();

    EXPECT_EQ(m_dod->buffer().text(u"DWWW"_s), u"www.firma.cz"_s);
    EXPECT_EQ(m_dod->buffer().text(u"DSMTP"_s), QString(30, u'x'));
    EXPECT_EQ(m_dod->row().text(u"DWWW"_s), QString()); // only the buffer, until the host saves
    // Host members change directly as the boxes are edited, with no buffer in between.
    EXPECT_EQ(m_host.xx_JMENO_FTP, u"sklad"_s);
    EXPECT_EQ(m_host.xx_HESLO_FTP, QString(20, u'h'));
    EXPECT_TRUE(m_host.xx_NE_MODEM);
}
