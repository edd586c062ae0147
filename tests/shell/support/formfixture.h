// A main window with the manager, the toolbar and the registry over a data folder holding a
// small item table, with scripted messages: the ground of the form tests.
#pragma once

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/scriptedmessages.h>
#include <platform/tabledef.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/mainwindow.h>
#include <shell/tlbhlavni.h>
#include <vx_class/buttons/buttons.h>
#include <vx_class/forms/frmchild.h>
#include <vx_class/forms/frmeditchild.h>
#include <vx_class/forms/frmmodal.h>

#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace formtest {

/// Messages that run a step when a box with a given title appears, then answer from the script.
class HookedMessages : public platform::ScriptedMessages
{
public:
    int box(const QString &text, int type, const QString &title) override;
    void onBox(const QString &title, std::function<void()> step)
    {
        m_title = title;
        m_step = std::move(step);
    }

private:
    QString m_title;
    std::function<void()> m_step;
};

/// The item editor of the tests: edits one ZBOZI row (id from the registry; a negative id is
/// a row the list has just made, id 0 a new row).
class TestEditor : public vx::FrmEditChild
{
    Q_OBJECT

public:
    explicit TestEditor(vx::FormManager &manager);
    bool usefiles() override;
    bool init(const vx::FormArgs &args) override;
    platform::Cursor *items() const { return session().cursor(QStringLiteral("ZBOZI")); }

    QLineEdit *txtKod;
    QLineEdit *txtNazev;
    QLineEdit *txtCena;
};

/// A list screen of the tests over ZBOZI; with `secondTable` set it also opens that table.
class TestList : public vx::FrmChild
{
    Q_OBJECT

public:
    TestList(vx::FormManager &manager, QString secondTable = {});
    bool usefiles() override;
    int refreshes = 0;
    void refreshControls() override { ++refreshes; }

private:
    QString m_second;
};

/// A modal dialog of the tests that opens the users table in its caller's session.
class TestDialog : public vx::FrmModal
{
    Q_OBJECT

public:
    TestDialog(platform::DataSession &session, vx::FormManager *manager, bool failLoad = false);
    bool usefiles() override;
    std::function<void(TestDialog &)> whileOpen;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_failLoad;
};

/// Types `text` into `widget` key by key, Czech letters included.
void typeText(QWidget *widget, const QString &text);

class FormFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Inserts a ZBOZI row and returns its id.
    std::int64_t addItem(const QString &kod, const QString &nazev, std::int64_t nakupUnits = 0);
    /// The stored row of `id`, read in a session of its own.
    platform::Record stored(std::int64_t id);
    std::unique_ptr<platform::DataSession> otherSession();
    TestEditor *openEditor(std::int64_t id, const QString &caption);
    /// Types `text` into the editor's box as a user does (replacing what it held).
    void type(QLineEdit *edit, const QString &text);

    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<platform::DataSession> m_admin; // the fixture's own session
    HookedMessages m_messages;
    std::unique_ptr<platform::MessagesScope> m_scope;
    std::unique_ptr<shell::MainWindow> m_main;
    shell::FrmAdmin *m_manager = nullptr;
    std::unique_ptr<shell::FrmReg> m_registry;
};

} // namespace formtest
