// Startup: the program from its start to its end: environment, paths, login, basic menu form,
// the main window with its toolbar, menu and background, and the shutdown.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vx {
class Parametrs;
class Security;
class VxProc;
} // namespace vx

namespace shell {

class FMPODKLAD;
class FrmAdmin;
class FrmReg;
class MainWindow;
struct MenuActions;

class Startup
{
public:
    /// `workFolder` holds the log, icesty.cfg and login.cfg; `arguments` is the command line
    /// without the program's name (only the first one counts).
    Startup(QString workFolder, QStringList arguments);
    ~Startup();
    Startup(const Startup &) = delete;
    Startup &operator=(const Startup &) = delete;

    /// The start-up up to the event loop. False when the program is to end now: the login was
    /// refused or left, the basic menu form was left without its start button, the data
    /// folder could not be opened (after a message). True when the main window is up.
    bool start();

    /// The exit command: refuses with a notice while a registered window is open, otherwise
    /// ends the event loop (endLoop), after which the caller runs shutdown().
    void konec();

    /// After the event loop: releases the registered windows (stops when one refuses), writes
    /// the logout line, copies the log to the workstation's file in the help file's folder
    /// (unless tavro9.pjx is found) and releases everything. Returns the exit code.
    int shutdown();

    /// Ends the event loop; the program's is QCoreApplication::exit(0).
    std::function<void()> endLoop;
    /// Called with the registry once it exists, so that the screens register themselves.
    std::function<void(FrmReg &)> registerScreens;

    /// The program's start-up while it lives, nullptr otherwise.
    static Startup *instance();

    vx::VxProc *vx() const { return m_vx.get(); }
    MainWindow *mainWindow() const { return m_mainWindow.get(); }
    FrmAdmin *manager() const { return m_manager.get(); }
    FrmReg *registry() const { return m_registry.get(); }
    FMPODKLAD *background() const { return m_background; }
    bool loggedIn() const { return m_loggedIn; }
    bool ended() const { return m_ended; }

    /// True when the development switch file `name` is in the working or the data folder.
    bool switchFile(const QString &name) const;
    /// The name of the copy of the log at exit: the workstation's identification with every
    /// blank turned into "_", plus ".!!!".
    static QString logCopyName(const QString &identification);
    /// The folder of the help file path (up to its last "\" or "/"), the working folder when it
    /// has none.
    static QString helpFolder(const QString &ccfhlp);
    /// The help file ccfhlp under the working folder when it exists (any case), else empty.
    QString helpFile() const;

private:
    bool preparePaths();
    bool askToCreateFolder() const;
    bool openData();
    void openApplication();
    void copyLog();
    void releaseAll();

    QString m_workFolder;
    QString m_previousFolder;
    QStringList m_arguments;
    std::unique_ptr<vx::VxProc> m_vx;
    std::unique_ptr<vx::Security> m_security;
    std::unique_ptr<vx::Parametrs> m_parametrs;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<FrmAdmin> m_manager;
    std::unique_ptr<FrmReg> m_registry;
    std::unique_ptr<MenuActions> m_menu;
    FMPODKLAD *m_background = nullptr;
    QString m_dataFolder;
    bool m_presence = false;
    bool m_loggedIn = false;
    bool m_ended = false;
};

} // namespace shell
