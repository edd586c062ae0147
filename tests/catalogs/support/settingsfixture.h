// A data folder with the whole container and its starting rows, a main window with the manager
// and the registry of the settings screens: the ground of the settings and small catalog tests.
#pragma once

#include <platform/datasession.h>
#include <platform/reportdata.h>
#include <platform/scriptedmessages.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/mainwindow.h>

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace settingstest {

class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void exec(const QString &sql, const QVariantList &values = {});
    /// The first column of the first row of `sql`.
    QVariant value(const QString &sql, const QVariantList &values = {});
    /// Opens a registered screen; nullptr when it did not open.
    template<class Screen>
    Screen *open(const QString &name)
    {
        return qobject_cast<Screen *>(m_registry->open(name));
    }
    /// The text output of `layout` (from the source tree's layouts) over `data`.
    static QString printedText(const QString &layout, const platform::ReportData &data);

    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<platform::DataSession> m_admin;
    platform::ScriptedMessages m_messages;
    std::unique_ptr<platform::MessagesScope> m_scope;
    std::unique_ptr<shell::MainWindow> m_main;
    shell::FrmAdmin *m_manager = nullptr;
    std::unique_ptr<shell::FrmReg> m_registry;
    QMap<int, int> m_rights; // right number -> level; unlisted rights are allowed
    int m_user = 7;
};

} // namespace settingstest
