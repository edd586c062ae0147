// The open-forms manager: the registered windows in registration order, the active and the
// previous one, and the main toolbar with its window list.
#pragma once

#include "tlbhlavni.h"

#include <vx_class/core/formmanager.h>
#include <vx_class/core/vxproc.h>

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

namespace shell {

/// Created once the user is logged in; docks its toolbar at the top of the main window and
/// follows the MDI area's activations. Windows are kept by identity: a released or deleted
/// window leaves exactly its own entry.
class FrmAdmin : public QObject, public vx::FormManager
{
    Q_OBJECT

public:
    /// What the manager takes from the rest of the program. Every member may stay empty: then
    /// sessions open on `dataFolder`, use() opens and shows the failure in a box, the service
    /// object is not told, the user number is 0 and every toolbar right is allowed.
    struct Hooks
    {
        std::function<platform::Result<std::unique_ptr<platform::DataSession>>()> openSession;
        std::function<void(platform::DataSession *)> setServiceSession;
        std::function<bool(
            platform::DataSession &, const QString &, const QString &, platform::OpenMode)>
            use;
        std::function<int()> userNumber;
        std::function<int(int)> right; // level of right n (1 forbidden, 2 allowed, 3 read only)
    };

    FrmAdmin(QMainWindow &mainWindow, QMdiArea &area, QString dataFolder, Hooks hooks = {});
    ~FrmAdmin() override;

    /// Registers a window that the registry has just created under `title`: it becomes the
    /// active window, the title goes at the end of the window list and is selected.
    void login(vx::FrmParent *form, const QString &title);
    /// The shutdown: releases every registered window from the last to the first, pointing
    /// the service object at each one's session first; false when a window refused (the
    /// shutdown stops there).
    bool releaseAll();
    /// The registered titles, in order (what the window list shows).
    QStringList titles() const;
    Tlbhlavni *tool() const { return m_tool; }
    QMdiArea &area() const { return m_area; }
    QMainWindow &mainWindow() const { return m_mainWindow; }
    /// Shows the window at `place`, restoring it when minimised; nothing for a bad place.
    void showForm(int place);
    /// The registered windows for the error log's detail: each one's session number under the
    /// service object, its name, and whether its title is the one the window list shows.
    std::vector<vx::VxProc::ScreenEntry> screens() const;
    /// The session the service object was last pointed at (nullptr: the default session).
    platform::DataSession *serviceSession() const { return m_serviceSession; }

    // vx::FormManager
    platform::Result<platform::DataSession *> openSession() override;
    void closeSession(platform::DataSession *session) override;
    void setServiceSession(platform::DataSession *session) override;
    bool use(platform::DataSession &session,
             const QString &alias,
             const QString &file,
             platform::OpenMode mode) override;
    int userNumber() const override;
    int count() const override { return int(m_forms.size()); }
    int index(const QString &title) const override;
    int placeOf(const vx::FrmParent *form) const override;
    vx::FrmParent *formAt(int place) const override;
    int activeForm() const override { return m_activeForm; }
    void setActiveForm(int place) override { m_activeForm = place; }
    int preForm() const override { return m_preForm; }
    void setPreForm(int place) override { m_preForm = place; }
    void selectEntry(int place) override;
    void unregister(const vx::FrmParent *form) override;
    int countSession(const platform::DataSession *session,
                     const vx::FrmParent *except) const override;
    bool hasToolbar() const override { return m_tool != nullptr; }
    bool toolbarEnabled() const override;
    void setToolbarEnabled(bool enabled) override;

    int right(int number) const;

private:
    void subWindowActivated(QMdiSubWindow *window);
    void dropDestroyed();
    void removePlace(int place);

    QMainWindow &m_mainWindow;
    QMdiArea &m_area;
    QString m_dataFolder;
    Hooks m_hooks;
    std::vector<QPointer<vx::FrmParent>> m_forms;
    QStringList m_captions;
    int m_activeForm = 0;
    int m_preForm = 0;
    QPointer<Tlbhlavni> m_tool;
    QPointer<vx::FrmParent> m_lastActive;
    platform::DataSession *m_serviceSession = nullptr;
    std::map<platform::DataSession *, std::unique_ptr<platform::DataSession>> m_ownSessions;
};

} // namespace shell
