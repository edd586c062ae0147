// What the program's start-up hands to the framework, seen from a screen of the running
// program: the print dialog takes the main toolbar out of use, the help buttons open the help
// file, the error log's detail lists the screens, and the development switch file on the data
// folder takes the error handler off.
#include "common/modalwatch.h"
#include "scenario/scenario.h"

#include <platform/reportdata.h>
#include <platform/reportmemorysource.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/startup.h>
#include <vx_class/buttons/vxhelp.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/forms/application.h>
#include <vx_class/forms/frmparent.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// What the probe screen saw while the program ran.
struct Seen
{
    std::optional<bool> toolbarBefore;
    std::optional<bool> toolbarWhilePrinting;
    std::optional<bool> toolbarAfter;
    QString dialog;
    QString detail;
    std::optional<bool> handlerInstalled;
};

// Runs `inspect` on the print dialog once it is the modal window, then closes it (bounded).
void onPrintDialog(std::function<void(QWidget *)> inspect)
{
    testsupport::onModal(u"FM_TISKW"_s, std::move(inspect), QDialog::Rejected);
}

// A screen with a help button and a button that prints through the service object.
class Probe : public vx::FrmParent
{
public:
    Probe(vx::FormManager &manager, Seen &seen)
        : FrmParent(manager)
        , m_seen(seen)
        , m_rows(u"R"_s, {u"kod"_s})
    {
        setObjectName(u"FMCENIK"_s);
        m_data.rows = &m_rows;
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(new vx::VxHelp(u"vx_help1"_s, this));
        auto *print = new QPushButton(u"Tisk"_s, this);
        print->setObjectName(u"cmdTiskni"_s);
        layout->addWidget(print);
        connect(print, &QPushButton::clicked, this, [this] { printAndLook(); });
    }

private:
    void printAndLook()
    {
        QWidget *toolbar = shell::Startup::instance()->manager()->tool();
        m_seen.toolbarBefore = toolbar->isEnabled();
        onPrintDialog([this, toolbar](QWidget *dialog) {
            m_seen.dialog = dialog->objectName();
            m_seen.toolbarWhilePrinting = toolbar->isEnabled();
        });
        vx::vx().tiskw(u"ZKOUSKA"_s, m_data);
        m_seen.toolbarAfter = toolbar->isEnabled();
        m_seen.detail = vx::vx().chyba_detail();
        m_seen.handlerInstalled = vx::Application::errorHandlerInstalled();
    }

    Seen &m_seen;
    platform::ReportMemorySource m_rows;
    platform::ReportData m_data;
};

class ProgramWiring : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_work.isValid());
        ASSERT_TRUE(m_bin.isValid());
        // The desktop's opener is a script that writes what it was given.
        QFile opener(m_bin.filePath(u"xdg-open"_s));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$TAVRO_TEST_OPENED.tmp\"\n"
                     "mv \"$TAVRO_TEST_OPENED.tmp\" \"$TAVRO_TEST_OPENED\"\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_path = qgetenv("PATH");
        qputenv("PATH", m_bin.path().toLocal8Bit() + ':' + m_path);
        qputenv("TAVRO_TEST_OPENED", opened().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        qunsetenv("TAVRO_TEST_OPENED");
    }
    QString opened() const { return m_bin.filePath(u"opened"_s); }
    // What the opener was given, waiting a bounded while for the detached process.
    QString openedPath() const
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(opened()) && timer.elapsed() < 10000)
            QTest::qWait(20);
        QFile file(opened());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_work;
    QTemporaryDir m_bin;
    QByteArray m_path;
};

TEST_P(ProgramWiring, ScreensOfTheRunningProgramFindWhatStartUpSet)
{
    const bool developerSwitch = GetParam();
    Seen seen;
    scenario::Runner runner(m_work.path());
    runner.registerScreens = [&seen](shell::FrmReg &registry) {
        registry.registerScreen(
            u"FMCENIK"_s, [&seen](vx::FormManager &manager) { return new Probe(manager, seen); });
    };
    QString script = u"write-file HELP/TAVRO9.CHM nápověda\n"_s;
    if (developerSwitch)
        script += u"write-file DATA/tavrow.pjx vývoj\n"_s;
    script += u"start\nwait fm_prvnispravce\nset jmeno Správce\nset heslo1 tajne123\n"
              "set heslo2 tajne123\npress vytvorit\nwait fm_login\nset ujmeno Správce\n"
              "set heslo tajne123\npress prihlasit\nwait FMMAIN\npress cmdSpustit\n"
              "expect-running\nopen FMCENIK\npress cmdTiskni\nexpect-enabled tlbhlavni\n"
              "press vx_help1\npress cmdCloseActive\npress konec\nexpect-ended\n"_s;
    ASSERT_TRUE(runner.run(script)) << runner.failures().join(u'\n').toStdString() << "\nboxes:\n"
                                    << runner.messages().boxTexts().join(u'\n').toStdString();

    EXPECT_EQ(seen.dialog, u"FM_TISKW"_s);
    EXPECT_EQ(seen.toolbarBefore, true);
    EXPECT_EQ(seen.toolbarWhilePrinting, false);
    EXPECT_EQ(seen.toolbarAfter, true);
    EXPECT_TRUE(seen.detail.startsWith(u"\r\nDatasession = "_s)) << seen.detail.toStdString();
    EXPECT_TRUE(seen.detail.endsWith(u"Formuláře: FMCENIK - aktivní, "_s))
        << seen.detail.toStdString();
    EXPECT_EQ(seen.handlerInstalled, !developerSwitch);
    EXPECT_EQ(openedPath(), QDir(m_work.path()).filePath(u"HELP/TAVRO9.CHM"_s));
    // Released with the program.
    EXPECT_TRUE(vx::Application::errorHandlerInstalled());
    EXPECT_FALSE(vx::VxHelp::opener());
}

INSTANTIATE_TEST_SUITE_P(
    Switch, ProgramWiring, ::testing::Values(false, true), [](const auto &info) {
        return std::string(info.param ? "with_switch_on_the_data_folder" : "without_switch");
    });

} // namespace
