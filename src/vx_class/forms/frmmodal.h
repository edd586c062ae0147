// The base of modal dialogs that work on the tables of the window that opened them.
#pragma once

#include <platform/datasession.h>

#include <QDialog>

namespace vx {

class FormManager;

/// Works in its caller's session (the same cursors, so it sees and moves the caller's rows;
/// tables it opens stay open there), disables the main toolbar while open and gives it back
/// as it found it, also when loading fails. Never registered with the manager.
class FrmModal : public QDialog
{
    Q_OBJECT

public:
    /// `manager` may be null (no manager or toolbar exists yet).
    FrmModal(platform::DataSession &callerSession, FormManager *manager, QWidget *parent = nullptr);
    ~FrmModal() override;

    /// Points the service object at the session, takes the toolbar away and calls usefiles();
    /// false gives the toolbar back at once and the dialog must not be shown.
    bool load();
    /// load(), then exec(); Rejected when loading failed.
    int run();
    virtual bool usefiles() { return true; }

    platform::DataSession &session() const { return m_session; }
    bool useTable(const QString &alias,
                  const QString &file,
                  platform::OpenMode mode = platform::OpenMode::Shared);
    /// True while this dialog holds the toolbar disabled.
    bool toolEnabled() const { return m_toolEnabled; }

    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void giveToolbarBack();

    platform::DataSession &m_session;
    FormManager *m_manager;
    bool m_toolEnabled = false;
};

} // namespace vx
