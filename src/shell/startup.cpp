/*
 * Takes the program from its working folder to a running main window and back down again. start()
 * settles the paths, opens or creates the database, runs the login and the basic menu form, and
 * then builds the main window, the window manager, the screen registry and the menu, each resting
 * on the one before. konec() only ends the event loop, and shutdown() has to follow it to write
 * the logout line and copy the log. Abandoned starts, shutdown() and the destructor share
 * releaseAll(), which takes the objects apart in an order that respects their references to each
 * other.
 */
#include "startup.h"

#include "fmcesty.h"
#include "fmmain.h"
#include "fmpodklad.h"
#include "frmadmin.h"
#include "frmprava.h"
#include "frmreg.h"
#include "icestycfg.h"
#include "mainwindow.h"
#include "menutvl.h"
#include "shellglobals.h"
#include "tlbhlavni.h"

#include <model/dtavro.h>
#include <model/oprstru.h>
#include <model/period.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/databasefile.h>
#include <platform/datasession.h>
#include <platform/folderlock.h>
#include <platform/messages.h>
#include <vx_class/access/fm_prostrw.h>
#include <vx_class/access/fm_prvnispravce.h>
#include <vx_class/access/fm_zheslo.h>
#include <vx_class/access/login.h>
#include <vx_class/access/security.h>
#include <vx_class/buttons/vxhelp.h>
#include <vx_class/core/datadamage.h>
#include <vx_class/core/errorlog.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/core/workstation.h>
#include <vx_class/forms/application.h>
#include <vx_class/printing/fm_tiskw.h>
#include <vx_class/tables/parametrs.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

Startup *g_instance = nullptr;

// The main window closes only through the exit command.
class CloseGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            // Returning true stops the event here, and ignoring it tells Qt that the window stays
            // open. The way out is konec(), which ends the loop without closing the window.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

int rightLevel(int number)
{
    const vx::Security *security = vx::Security::current();
    // While no security object is current, that is before start() installs one and after
    // releaseAll() removes it, each right reads as Forbidden.
    return security ? security->level(number) : vx::Security::Forbidden;
}

} // namespace

Startup::Startup(QString workFolder, QStringList arguments)
    : endLoop([] { QCoreApplication::exit(0); })
    , m_workFolder(std::move(workFolder))
    , m_arguments(std::move(arguments))
{
    g_instance = this;
    // Relative paths of the settings (DATA\UZIVATEL ...) are taken from the working folder.
    m_previousFolder = QDir::currentPath();
    QDir::setCurrent(m_workFolder);
}

Startup::~Startup()
{
    // This may be a repeated call, after shutdown() or an abandoned start(). The released pointers
    // are null and m_presence is false by then, so nothing is given back twice.
    releaseAll();
    QDir::setCurrent(m_previousFolder);
    // A newer Startup may have registered itself in the meantime, and its pointer must stay.
    if (g_instance == this)
        g_instance = nullptr;
}

Startup *Startup::instance()
{
    return g_instance;
}

bool Startup::switchFile(const QString &name) const
{
    // QDir's name filter ignores case, so the file is found however its name is written, also on a
    // file system that tells case apart. The data folder is empty until openData() sets it and is
    // skipped, since an empty path would mean the current folder.
    for (const QString &folder : {m_workFolder, m_dataFolder}) {
        if (!folder.isEmpty() && !QDir(folder).entryList({name}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

QString Startup::logCopyName(const QString &identification)
{
    QString name = identification;
    name.replace(u' ', u'_');
    // The name comes from the system: it names a file in the folder, never another path.
    name.replace(u'/', u'_');
    // For example, "PC 01/jan" becomes "PC_01_jan.!!!".
    return name + u".!!!"_s;
}

QString Startup::helpFolder(const QString &ccfhlp)
{
    // In "HELP\TAVRO9.CHM" the last separator is at index 4, so the first five characters,
    // "HELP\", are returned. Without a separator both searches give -1 and the result is empty,
    // which copyLog() resolves to the working folder.
    const qsizetype cut = std::max(ccfhlp.lastIndexOf(u'\\'), ccfhlp.lastIndexOf(u'/'));
    return cut < 0 ? QString() : ccfhlp.left(cut + 1);
}

QString Startup::helpFile() const
{
    QString path = vx::globals().ccfhlp.trimmed();
    path.replace(u'\\', u'/');
    const QFileInfo file(QDir(m_workFolder).absoluteFilePath(path));
    // Listing the folder with the name as a filter finds the file in any case and returns its real
    // spelling. The folder part of the path is used as written.
    const QStringList found = file.dir().entryList({file.fileName()}, QDir::Files);
    return found.isEmpty() ? QString() : file.dir().filePath(found.first());
}

bool Startup::preparePaths()
{
    vx::Globals &g = vx::globals();
    g.workFolder = m_workFolder;
    m_vx = std::make_unique<vx::VxProc>(g);
    vx::installPrintDialog();
    m_vx->FMIkona = QString();
    m_vx->FMText = u"TAVRO-win"_s;
    m_vx->xx_vyvoj_pr = false;
    g.msgcap = u"TAVRO-win"_s;
    g.vx_verze = exe_verze();
    ShellGlobals &s = shellGlobals();
    // The values live as long as the process, so they are put back to their defaults here.
    // Otherwise a second Startup would begin with the paths and the choice of the first.
    s = ShellGlobals();
    g.setDataFolder(u"DATA\\"_s);
    s.ccfzal = u"ZAL\\"_s;
    g.ccfhlp = u"HELP\\TAVRO9.CHM"_s;
    (void)IcestyCfg::read(QDir(m_workFolder).filePath(QString::fromLatin1(IcestyCfg::FileName)));

    // Without arguments value(0) gives an empty string and the test fails. Only the beginning is
    // compared, so "/i" and "/I:x" both lead to the question.
    const QString parameter = m_arguments.value(0);
    if (parameter.startsWith(u"/I"_s, Qt::CaseInsensitive)
        && platform::messages().box(u"Nastavit cesty k souborům ?"_s,
                                    platform::Box::YesNo | platform::Box::Question
                                        | platform::Box::DefaultSecond,
                                    u"Nastavení cest"_s)
               == platform::Answer::Yes) {
        // Preset to 1, so the paths are written after the dialog unless something sets another
        // value while it runs.
        s.volba = 1;
        FMCESTY dialog;
        dialog.exec();
        if (s.volba == 1)
            (void)IcestyCfg::write(
                QDir(m_workFolder).filePath(QString::fromLatin1(IcestyCfg::FileName)));
    }
    g.ddatum = platform::Date::today();
    // The data folder is set for the second time, now from ccfcis as it stands after the settings
    // file and the dialog. openData() takes m_dataFolder from these same globals.
    g.setDataFolder(g.ccfcis.trimmed());
    // An existing help file is what F1 and the help buttons open, in the desktop's viewer.
    if (const QString help = helpFile(); !help.isEmpty())
        vx::VxHelp::opener() = [help] { QProcess::startDetached(u"xdg-open"_s, {help}); };
    g.cappicon = m_vx->FMIkona;
    g.uz_datum = platform::Date::today();
    g.uz_jmeno = QString(10, u' ');
    g.uz_heslo = QString(10, u' ');
    g.uz_cislo = 0;
    return true;
}

bool Startup::askToCreateFolder() const
{
    const vx::Globals &g = vx::globals();
    const QString shown = QDir::toNativeSeparators(m_dataFolder);
    auto &messages = platform::messages();
    // The login could not open the users table there; the folder missing is what to say.
    messages.box(u"Pravděpodobně nejste správně připojeni na síť (1)"_s + u'\n' + u"Soubor: "_s
                     + g.shownPath(g.cAppUziv) + u"\n\n"_s + u"Složka s daty "_s + shown
                     + u" neexistuje."_s,
                 platform::Box::Stop,
                 g.msgcap);
    // The second button, No, is the default, so pressing Enter by habit does not create an empty
    // database at a mistyped path.
    return messages.box(u"Založit ve složce"_s + u'\n' + shown + u'\n'
                            + u"novou, prázdnou databázi?"_s + u"\n\n"_s
                            + u"Pokud tam mají být vaše data, odpovězte Ne: připojte síťový "
                              u"disk, nebo opravte cestu k datům spuštěním programu s parametrem "
                              u"/I."_s,
                        platform::Box::YesNo | platform::Box::Question
                            | platform::Box::DefaultSecond,
                        g.msgcap)
           == platform::Answer::Yes;
}

bool Startup::openData()
{
    const vx::Globals &g = vx::globals();
    m_dataFolder = g.dataFolder();
    const QString container
        = QDir(m_dataFolder).filePath(QString::fromLatin1(platform::DataSession::ContainerFile));
    // A folder that is not there is a mistyped path or a drive not connected, not a new start.
    if (!QFileInfo(m_dataFolder).isDir()) {
        if (!askToCreateFolder())
            return false;
        // The folder has no container file yet, so the test further down goes on to create the
        // database in it.
        QDir().mkpath(m_dataFolder);
    }
    // Maintenance of another workstation (closing, restore, repair) has the folder for itself.
    if (auto presence = platform::FolderLock::holdPresence(m_dataFolder); !presence) {
        // Only Locked stops the start. After another error the start goes on with m_presence
        // false, and releaseAll() then has no presence to give back.
        if (presence.error().code == platform::ErrorCode::Locked) {
            platform::messages().box(u"S daty ve složce "_s + QDir::toNativeSeparators(m_dataFolder)
                                         + u" právě probíhá údržba z jiné stanice (uzávěrka, "
                                           u"obnovení ze zálohy nebo oprava struktur)."_s
                                         + u'\n' + u"Spusťte program znovu, až skončí."_s,
                                     platform::Box::Stop,
                                     g.msgcap);
            return false;
        }
    } else {
        m_presence = true;
    }
    // The first start on an empty data folder makes the database with its starting rows.
    if (!QFileInfo::exists(container)) {
        auto made = model::DTavro::create(m_dataFolder);
        platform::messages().clearWait();
        if (!made) {
            platform::messages().box(
                u"Databázi nelze vytvořit: "_s + made.error().text, platform::Box::Stop, g.msgcap);
            return false;
        }
        // This session is separate from the session manager, which gets its opener only further
        // down, and it ends with this block. The conditions run in order and stop at the first
        // failure, so the version and period are written only after the starting rows are in.
        auto session = platform::DataSession::open(m_dataFolder);
        // A database made now has the current structure, and its open period is this month's.
        if (!session || !model::VymazData::writeStartingRows(*session.value())
            || !session.value()->exec(
                u"UPDATE NAST SET ver_stru = ?, obdobi = ?"_s,
                {model::verze_struktur(), model::obdobi(platform::Date::today())})) {
            platform::messages().box(u"Databázi nelze vytvořit: "_s
                                         + QDir::toNativeSeparators(m_dataFolder),
                                     platform::Box::Stop,
                                     g.msgcap);
            return false;
        }
    }
    const QString work = m_workFolder;
    const QString folder = m_dataFolder;
    // The opener is kept by the session manager and used for later sessions too, so it holds its
    // own copies of both folders instead of reading this object's members.
    m_vx->sessions().setOpener([folder, work] {
        platform::SessionOptions options;
        options.searchPath = {work};
        return platform::DataSession::open(folder, options);
    });
    // Creating the first session now brings a database that cannot be opened to light before the
    // login. Damage goes to the damage report, and other errors get the message about the network.
    auto first = m_vx->sessions().create();
    if (!first) {
        if (platform::DatabaseFile::isDamage(first.error()))
            vx::DataDamage::report(container,
                                   first.error(),
                                   u"start"_s,
                                   vx::DataDamage::Restore::ByHand,
                                   vx::MaintenanceHold::stopBox(g.msgcap));
        else
            platform::messages().box(u"Pravděpodobně nejste správně připojeni na síť (1)"_s + u'\n'
                                         + u"Soubor: "_s + QDir::toNativeSeparators(container),
                                     platform::Box::Stop,
                                     g.msgcap);
        return false;
    }
    m_vx->datses = first.value();
    m_vx->sessions().makeCurrent(first.value());
    return true;
}

bool Startup::start()
{
    model::registerSchema();
    FRMPRAVA::registerClass(); // the users form opens the rights editor by this name
    if (!preparePaths() || !openData())
        return false;
    if (!vx::fm_prvnispravce::run(*m_vx))
        return false;
    if (!vx::Login::run(*m_vx, u"p_tavro"_s, nullptr))
        return false;
    // Stays true when the basic menu form is left below, so after a false result loggedIn() tells
    // that case from a refused login.
    m_loggedIn = true;
    vx::Globals &g = vx::globals();
    m_vx->chyba(0,
                u"Přihlášení uživatele "_s + QString::number(g.uz_cislo) + u' ' + g.uz_jmeno,
                QVariant(),
                false);
    // preparePaths() set both dates to today. From here the working date follows whatever uz_datum
    // holds after the login.
    g.ddatum = g.uz_datum;
    // Blanked just before the basic menu form, so that only an "A" set while the form runs passes
    // the test below.
    shellGlobals().dotaz1 = u" "_s;

    m_security = std::make_unique<vx::Security>(*m_vx, 500);
    m_security->setLoggedUser(g.uz_cislo);
    m_security->setUserId(g.uz_cislo);
    m_security->setApplication(u"tavro"_s);
    m_security->restoreFromMemo();
    // Made current after the user, the application and the stored rights are in place, because
    // rightLevel() answers from this object as soon as it is current.
    vx::Security::setCurrent(m_security.get());

    {
        // The inner scope destroys the form before releaseAll() or openApplication() runs.
        FMMAIN basic;
        basic.exec();
    }
    if (shellGlobals().dotaz1 != u"A"_s) {
        // The login has already been logged, but this way out writes no logout line and copies no
        // log. It does give back the presence on the data folder.
        releaseAll();
        return false;
    }
    openApplication();
    return true;
}

void Startup::openApplication()
{
    vx::Globals &g = vx::globals();
    m_mainWindow = std::make_unique<MainWindow>();
    // The guard is a child of the main window, which deletes it, so no member keeps it.
    m_mainWindow->installEventFilter(new CloseGuard(m_mainWindow.get()));
    vx::VxProc *vx = m_vx.get();
    FrmAdmin::Hooks hooks;
    hooks.openSession = [vx, this]() -> platform::Result<std::unique_ptr<platform::DataSession>> {
        platform::SessionOptions options;
        options.searchPath = {m_workFolder};
        return platform::DataSession::open(m_dataFolder, options);
    };
    hooks.userNumber = [] { return vx::globals().uz_cislo; };
    // Answers from the security object that start() made current before this call. That order
    // matters because the toolbar reads the rights once, when it is made.
    hooks.right = [](int number) { return rightLevel(number); };
    m_manager
        = std::make_unique<FrmAdmin>(*m_mainWindow, *m_mainWindow->mdiArea(), m_dataFolder, hooks);
    m_registry = std::make_unique<FrmReg>(*m_manager);
    if (registerScreens)
        registerScreens(*m_registry);
    // The callbacks below hold this as a raw pointer. It stays valid until releaseAll() resets the
    // registry, and the manager and the menu go in the same pass.
    FrmReg *registry = m_registry.get();
    m_manager->tool()->setOpener(
        [registry](const QString &name, const QString &caption, qint64 id, int direction) {
            // An empty caption is passed on as an invalid QVariant, so a screen can tell "no
            // caption given" from a text. The price list button, whose caption is "", takes this
            // path.
            registry->open(name, caption.isEmpty() ? QVariant() : QVariant(caption), id, direction);
        });
    m_manager->setToolbarEnabled(true);
    m_vx->frm_app = m_manager.get();
    FrmAdmin *manager = m_manager.get();
    m_vx->setScreenLister([manager] { return manager->screens(); });

    m_menu = std::make_unique<MenuActions>();
    m_menu->open = [registry](const QString &name) { registry->open(name); };
    m_menu->konec = [this] { konec(); };
    m_menu->zmenheslo = [vx, this] { vx::zmenheslo(*vx, m_mainWindow.get()); };
    m_menu->prostrw = [vx, this] { vx::prostrw(*vx, m_mainWindow.get()); };
    m_menu->right = [](int number) { return rightLevel(number); };
    menutvl(*m_mainWindow->menuBar(), *m_menu);

    m_parametrs = std::make_unique<vx::Parametrs>(*m_vx, 100);
    m_parametrs->setLoggedUser(g.uz_cislo);
    m_parametrs->setApplication(u"p_tavro"_s);
    m_vx->datses = 1;
    m_parametrs->restoreFromMemo();

    // The error handler is left out when the switch file tavrow.pjx is in the working or the data
    // folder. releaseAll() installs it again.
    vx::Application::setErrorHandlerInstalled(!switchFile(u"tavrow.pjx"_s));
    m_vx->xx_vyvoj_pr = false;

    // The opener exists only if preparePaths() found the help file, so without one F1 gets no
    // shortcut. The handler tests it again because releaseAll() empties it.
    if (vx::VxHelp::opener()) {
        auto *f1 = new QShortcut(QKeySequence::HelpContents, m_mainWindow.get());
        QObject::connect(f1, &QShortcut::activated, m_mainWindow.get(), [] {
            if (vx::VxHelp::opener())
                vx::VxHelp::opener()();
        });
    }

    m_background = new FMPODKLAD(m_mainWindow->mdiArea()->viewport());
    m_mainWindow->setWindowTitle(u"TAVRO-win"_s);
    // Filling the screen also where no window manager maximises (a bare X server).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        m_mainWindow->setGeometry(screen->availableGeometry());
    m_mainWindow->showMaximized();
    m_background->setGeometry(m_mainWindow->mdiArea()->viewport()->rect());
    m_background->show();
    // The sub-windows share the viewport with the background, so it goes to the bottom of the
    // stack and they cover it.
    m_background->lower();
}

void Startup::konec()
{
    if (m_manager && m_manager->count() > 0) {
        platform::messages().box(u"Nejprve uzavřete všechny okna aplikace !"_s,
                                 platform::Box::Information,
                                 vx::globals().msgcap);
        return;
    }
    // Tells an exit through this command from a loop that was ended in some other way, for which
    // ended() stays false.
    m_ended = true;
    if (endLoop)
        endLoop();
}

void Startup::copyLog()
{
    const vx::ErrorLog log(m_workFolder);
    const QString folder
        = QDir(m_workFolder)
              .absoluteFilePath(QString(helpFolder(vx::globals().ccfhlp)).replace(u'\\', u'/'));
    const QString target = QDir(folder).filePath(logCopyName(vx::Workstation::identification()));
    const QString temp = target + u".tmp"_s;
    // QFile::copy() does not overwrite, so a temporary file left by an earlier run would make the
    // copy fail.
    QFile::remove(temp);
    // The log is copied under the temporary name first, so a failed copy leaves the previous file
    // untouched. QFile::rename() does not overwrite either, hence the old target is removed just
    // before it. Each step runs only if the one before it succeeded.
    if (!QFile::copy(log.path(), temp) || (QFile::exists(target) && !QFile::remove(target))
        || !QFile::rename(temp, target)) {
        QFile::remove(temp);
        m_vx->chyba(1, u"Soubor "_s + target + u" nelze zapsat."_s, u"konec"_s, true);
    }
}

// To be called once, after a start() that returned true: m_vx is used without a test, and
// releaseAll() resets it.
int Startup::shutdown()
{
    // When a window refuses, the logout line and the log copy are left out, and the rest is
    // released by the destructor.
    if (m_manager && !m_manager->releaseAll())
        return 0;
    if (m_mainWindow)
        m_mainWindow->menuBar()->clear();
    const vx::Globals &g = vx::globals();
    // Written before copyLog(), so that the copy contains the logout line too.
    m_vx->chyba(0,
                u"Odhlášen uživatel: "_s + QString::number(g.uz_cislo) + u' '
                    + g.uz_jmeno.trimmed(),
                QVariant(),
                false);
    if (!switchFile(u"tavro9.pjx"_s))
        copyLog();
    releaseAll();
    return 0;
}

void Startup::releaseAll()
{
    m_background = nullptr;
    if (m_vx) {
        // m_vx outlives the manager here, so its pointer to it and the lister that captured it are
        // cut first.
        m_vx->frm_app = nullptr;
        m_vx->setScreenLister({});
    }
    // The opener and the error handler setting are shared by the process and outlast this object,
    // so both are put back here.
    vx::VxHelp::opener() = {};
    vx::Application::setErrorHandlerInstalled(true);
    // Forms still open (the loop was ended from the error dialog, say) give their data
    // sessions back to the manager, so they go before it.
    if (m_mainWindow) {
        // Closed windows wait for their deferred delete, and are no longer listed by the area.
        for (QMdiSubWindow *window : m_mainWindow->findChildren<QMdiSubWindow *>())
            delete window;
    }
    // The registry was built on the manager, and the manager on the main window and its area, so
    // they go in the reverse order of their making.
    m_registry.reset();
    m_manager.reset();
    m_mainWindow.reset();
    m_menu.reset();
    m_parametrs.reset();
    // Withdrawn before it is destroyed, so that rightLevel() meets a null pointer and not a dead
    // object. A security object installed by someone else stays current.
    if (vx::Security::current() == m_security.get())
        vx::Security::setCurrent(nullptr);
    m_security.reset();
    if (m_presence) {
        platform::FolderLock::releasePresence(m_dataFolder);
        m_presence = false;
    }
    // Goes last, because the security and parameter objects were built on a reference to it.
    m_vx.reset();
}

} // namespace shell
