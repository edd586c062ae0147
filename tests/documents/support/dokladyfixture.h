// A data folder with the whole container, a main window with the manager and the registry,
// and the document list opened through the registry: the ground of the document list tests.
#pragma once

#include <documents/fmdoklady.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/scriptedmessages.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/mainwindow.h>
#include <vx_class/forms/frmchild.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace doctest {

/// A stand-in for the screens the list opens: remembers what the registry gave it.
class OpenedScreen : public vx::FrmChild
{
    Q_OBJECT

public:
    using FrmChild::FrmChild;
    bool init(const vx::FormArgs &args) override
    {
        this->args = args;
        return FrmChild::init(args);
    }
    vx::FormArgs args;
};

/// One document header to store.
struct Header
{
    int druh = 1;
    platform::Date datum;
    qint64 cislo = 0;
    int idAsk = 1;
    int idAskp = 0;
    int idStr = 0;
    int idAfm = 0;
    const char *castka = "0";
    int obdobi = 0; // 0: the period of the date
};

class DokladyFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Sets the open period and the decimals of purchase prices in NAST.
    void setSettings(int obdobi, int pocdesNak = 2);
    /// Stores a document header (the period from its date) and returns its id.
    qint64 addDocument(const Header &header);
    void exec(const QString &sql, const QVariantList &values = {});
    /// Registers the stand-ins for the entry and the correction form.
    void registerDocumentForms();
    /// Opens the list through the registry; nullptr when it did not open.
    documents::FmDoklady *openList();
    /// The numbers ("Číslo") of the grid's rows, top to bottom.
    QList<qint64> shownNumbers(documents::FmDoklady &list);

    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<platform::DataSession> m_admin;
    platform::ScriptedMessages m_messages;
    std::unique_ptr<platform::MessagesScope> m_scope;
    std::unique_ptr<shell::MainWindow> m_main;
    shell::FrmAdmin *m_manager = nullptr;
    std::unique_ptr<shell::FrmReg> m_registry;
    int m_right = 2;
    int m_deniedRight = 0; // a right other than the list's that the user lacks

};

} // namespace doctest
