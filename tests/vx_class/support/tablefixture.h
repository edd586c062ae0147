// A data folder with the shared goods table ZBOZI and scripted messages, for the framework's
// tests.
#pragma once

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/scriptedmessages.h>
#include <vx_class/core/formmanager.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vxtest {

/// A manager that registers nothing: enough for forms used outside the shell.
class NullManager : public vx::FormManager
{
public:
    explicit NullManager(QString folder)
        : m_folder(std::move(folder))
    {}
    // Each call opens a further session on the same folder. The manager owns it; the returned
    // pointer holds until closeSession or the manager's end.
    platform::Result<platform::DataSession *> openSession() override;
    // A pointer that this manager does not own matches nothing and is ignored.
    void closeSession(platform::DataSession *session) override;
    void setServiceSession(platform::DataSession *) override {}
    bool use(platform::DataSession &session,
             const QString &alias,
             const QString &file,
             platform::OpenMode mode) override
    {
        // Reduces the result to success or failure; the cursor and the error text are dropped.
        return session.use(alias, file, mode).ok();
    }
    int userNumber() const override { return 1; }
    // The answers agree with one another: no forms, no active form and a null form at any index.
    int count() const override { return 0; }
    int index(const QString &) const override { return 0; }
    int placeOf(const vx::FrmParent *) const override { return 0; }
    vx::FrmParent *formAt(int) const override { return nullptr; }
    int activeForm() const override { return 0; }
    void setActiveForm(int) override {}
    int preForm() const override { return 0; }
    void setPreForm(int) override {}
    void selectEntry(int) override {}
    void unregister(const vx::FrmParent *) override {}
    int countSession(const platform::DataSession *, const vx::FrmParent *) const override
    {
        return 0;
    }
    bool hasToolbar() const override { return false; }
    bool toolbarEnabled() const override { return false; }
    void setToolbarEnabled(bool) override {}

private:
    QString m_folder;
    // Held by pointer so that a session's address stays the same when the vector grows or another
    // one is erased.
    std::vector<std::unique_ptr<platform::DataSession>> m_sessions;
};

class TableFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    /// Rows (kod, nazev, mnozstvi in thousandths) in this order; returns their ids.
    std::vector<std::int64_t>
    addGoods(const std::vector<std::tuple<QString, QString, std::int64_t>> &rows);

    // Declared first and so destroyed last, after the session that works on its files.
    QTemporaryDir m_dir;
    std::unique_ptr<platform::DataSession> m_session;
    platform::Cursor *m_goods = nullptr;
    platform::ScriptedMessages m_messages;
    // Declared after m_messages, so it is gone first even when TearDown does not run.
    std::unique_ptr<platform::MessagesScope> m_scope;
};

} // namespace vxtest
