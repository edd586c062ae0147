// The root of every non-modal screen: a private data session, the opening of its tables and
// its bookkeeping in the open-forms manager from activation to release.
#pragma once

#include <platform/datasession.h>
#include <vx_class/core/formmanager.h>

#include <QWidget>

#include <memory>

class QMdiArea;
class QMdiSubWindow;

namespace vx {

/// A screen's life: construct (widgets only), load() (session, tables), init(args), placeIn()
/// an MDI area, show, then the registry registers it. Released through releaseForm() (the
/// toolbar's close button, the shutdown, the screen's own close button) or the close box.
class FrmParent : public QWidget
{
    Q_OBJECT

public:
    explicit FrmParent(FormManager &manager, QWidget *parent = nullptr);
    ~FrmParent() override;

    /// Opens the private session, points the service object at it and calls usefiles().
    /// False: the window must not be shown or registered (the opener deletes it); the user
    /// has been told why.
    bool load();
    /// The screen's own start-up with the registry's arguments; false refuses the window.
    virtual bool init(const FormArgs &args);
    /// Opens the screen's tables, each through useTable() in a fixed order, stopping at the
    /// first failure; on failure calls uklid() and returns false. The base opens nothing.
    virtual bool usefiles() { return true; }

    /// Puts the form into `area` as a sub-window without a maximise button, deleted on close.
    QMdiSubWindow *placeIn(QMdiArea &area);
    QMdiSubWindow *subWindow() const;

    /// The close command: validates the active control (a refusal keeps the window and gives
    /// false), then releases the window and returns true.
    virtual bool releaseForm();
    /// The action of the grid's search boxes on Enter or a double click (the current row).
    virtual void vyber() {}
    /// Reloads the controls from the current data (called on every activation).
    virtual void refreshControls() {}

    /// Closes the session's tables when no other registered window shares the session.
    void uklid();

    /// Activation and deactivation, as the MDI area reports them (the main window calls them
    /// once per change of the active sub-window).
    void activated();
    void deactivated();

    platform::DataSession &session() const { return *m_session; }
    FormManager &manager() const { return m_manager; }
    /// Opens a table for this window through the manager's use (shared unless told).
    bool useTable(const QString &alias,
                  const QString &file,
                  platform::OpenMode mode = platform::OpenMode::Shared);
    bool isReleased() const { return m_released; }

protected:
    /// The close box: whether the window may close. The record editor asks first.
    virtual bool queryUnload() { return true; }
    /// Validation of the control that has the focus; false keeps the window open.
    virtual bool validateActiveControl();
    /// Removes the window from the manager and its list, closes its tables (uklid) and closes
    /// the window.
    void release();
    void closeEvent(QCloseEvent *event) override;

private:
    void unregisterAndTidy();

    FormManager &m_manager;
    platform::DataSession *m_session = nullptr; // owned by the manager
    bool m_released = false;
    bool m_closing = false;
};

} // namespace vx
