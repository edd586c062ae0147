/*
 * Keeps the application's MDI windows in registration order and supplies the forms with sessions,
 * open tables, the user's number and rights. The form list, the caption list and the toolbar's
 * combo box run in parallel: a window's place, counted from 1, is its index plus one in all three.
 * login() appends to them and removePlace() cuts from them, so neither may touch just one.
 * Sessions belong to the service object when it exists and to the manager otherwise. Activations
 * reported by the MDI area become deactivated() and activated() calls on the forms.
 */
#include "frmadmin.h"

#include "tlbhlavni.h"

#include <platform/messages.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/forms/frmparent.h>

#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace Qt::StringLiterals;

namespace shell {

FrmAdmin::FrmAdmin(QMainWindow &mainWindow, QMdiArea &area, QString dataFolder, Hooks hooks)
    : QObject(&mainWindow)
    , m_mainWindow(mainWindow)
    , m_area(area)
    , m_dataFolder(std::move(dataFolder))
    , m_hooks(std::move(hooks))
{
    setObjectName(u"frm_app"_s);
    m_tool = new Tlbhlavni(*this, &mainWindow);
    mainWindow.addToolBar(Qt::TopToolBarArea, m_tool);
    m_tool->show();
    connect(&area, &QMdiArea::subWindowActivated, this, &FrmAdmin::subWindowActivated);
}

FrmAdmin::~FrmAdmin()
{
    // The toolbar goes with the manager; when the main window is being destroyed it may
    // have gone first.
    delete m_tool.data();
}

// The number under which the service object keeps `session`; 0 when it does not.
static int numberOf(vx::VxProc &service, const platform::DataSession *session)
{
    // The session is matched by address. Callers treat only a number above 0 as real, which leaves
    // 0 free to mean "not kept here".
    for (int number : service.sessions().numbers())
        if (service.sessions().find(number) == session)
            return number;
    return 0;
}

// The caller gets a bare pointer and owns nothing: the session lives in the service object's
// registry or in m_ownSessions, and closeSession() is the way to give it back.
platform::Result<platform::DataSession *> FrmAdmin::openSession()
{
    if (vx::VxProc *service = vx::VxProc::instance()) {
        auto number = service->sessions().create();
        if (!number) {
            // No opener set by start-up: the manager opens it and hands it to the registry.
            auto opened = platform::DataSession::open(m_dataFolder);
            if (!opened)
                return opened.error();
            number = service->sessions().add(std::move(opened).value());
        }
        return service->sessions().find(*number);
    }
    // Without a service object the manager is the owner; the map is keyed by the session's own
    // address, so closeSession() can find it from the pointer alone.
    auto opened = platform::DataSession::open(m_dataFolder);
    if (!opened)
        return opened.error();
    platform::DataSession *session = opened.value().get();
    m_ownSessions.emplace(session, std::move(opened).value());
    return session;
}

void FrmAdmin::closeSession(platform::DataSession *session)
{
    if (!session)
        return;
    // The service object is turned away from this session before it is destroyed, otherwise
    // m_serviceSession would be left dangling.
    if (m_serviceSession == session)
        setServiceSession(nullptr);
    if (vx::VxProc *service = vx::VxProc::instance()) {
        if (const int number = numberOf(*service, session); number > 0) {
            service->sessions().remove(number);
            return;
        }
    }
    // Reached when the registry does not hold the session; erasing an address that is not in the
    // map does nothing.
    m_ownSessions.erase(session);
}

void FrmAdmin::setServiceSession(platform::DataSession *session)
{
    // Recorded before the early returns, so serviceSession() reports the requested session even
    // when there is no service object to point.
    m_serviceSession = session;
    vx::VxProc *service = vx::VxProc::instance();
    if (!service)
        return;
    // No session, or one the service object does not know: the default session.
    int number = session ? numberOf(*service, session) : 0;
    // Session 1 is the fallback. If the registry does not have that one either, the service object
    // stays where it was.
    if (number == 0)
        number = service->sessions().contains(1) ? 1 : 0;
    if (number == 0)
        return;
    service->nastavds(number);
    service->sessions().makeCurrent(number);
}

bool FrmAdmin::use(platform::DataSession &session,
                   const QString &alias,
                   const QString &file,
                   platform::OpenMode mode)
{
    using platform::OpenMode;
    vx::VxProc *service = vx::VxProc::instance();
    const int number = service ? numberOf(*service, &session) : 0;
    // A session known to the service object is opened through it, after switching to that session,
    // because its use() takes no session argument. The mode is split into three independent flags:
    // ExclusiveAgain gives exclusive and again true and read-only false.
    if (number > 0) {
        service->nastavds(number);
        const bool exclusive = mode == OpenMode::Exclusive || mode == OpenMode::ExclusiveAgain;
        const bool readOnly = mode == OpenMode::ReadOnly || mode == OpenMode::ReadOnlyAgain;
        const bool again = mode == OpenMode::Again || mode == OpenMode::ExclusiveAgain
                           || mode == OpenMode::ReadOnlyAgain;
        return service->use(alias, file, {}, exclusive, readOnly, again);
    }
    // A session held only by the manager is opened directly, and a failure is shown here since the
    // caller gets just false.
    auto opened = session.use(alias, file, mode);
    if (!opened)
        platform::messages().box(opened.error().text, platform::Box::Stop, u"TAVRO-win"_s);
    return opened.ok();
}

int FrmAdmin::userNumber() const
{
    if (m_hooks.userNumber)
        return m_hooks.userNumber();
    if (vx::VxProc *service = vx::VxProc::instance())
        return service->globals().uz_cislo;
    return 0;
}

int FrmAdmin::right(int number) const
{
    // Without a hook the answer is 2, allowed, whatever the number.
    return m_hooks.right ? m_hooks.right(number) : 2;
}

int FrmAdmin::index(const QString &title) const
{
    // The match is exact, including case, and the first window wins when two share a title. Slots
    // whose window has been deleted are passed over but still count towards the place.
    for (std::size_t i = 0; i < m_forms.size(); ++i)
        if (m_forms[i] && m_forms[i]->windowTitle() == title)
            return int(i) + 1;
    return 0;
}

int FrmAdmin::placeOf(const vx::FrmParent *form) const
{
    if (!form)
        return 0;
    for (std::size_t i = 0; i < m_forms.size(); ++i)
        if (m_forms[i] == form)
            return int(i) + 1;
    return 0;
}

vx::FrmParent *FrmAdmin::formAt(int place) const
{
    // Places run from 1 to count(). A valid place can still give nullptr, when its window is
    // deleted and dropDestroyed() has not yet run.
    if (place < 1 || place > count())
        return nullptr;
    return m_forms[std::size_t(place - 1)];
}

QStringList FrmAdmin::titles() const
{
    QStringList list;
    for (int i = 0; i < m_tool->combo1()->count(); ++i)
        list << m_tool->combo1()->itemText(i);
    return list;
}

std::vector<vx::VxProc::ScreenEntry> FrmAdmin::screens() const
{
    std::vector<vx::VxProc::ScreenEntry> list;
    vx::VxProc *service = vx::VxProc::instance();
    const QString shown = m_tool ? m_tool->combo1()->currentText().trimmed() : QString();
    for (const auto &form : m_forms) {
        if (!form)
            continue;
        // Titles are compared trimmed and without regard to case, and an empty window list marks
        // nothing as active. Two windows with the same title would both be marked.
        const bool active
            = !shown.isEmpty()
              && form->windowTitle().trimmed().compare(shown, Qt::CaseInsensitive) == 0;
        list.push_back(
            {service ? numberOf(*service, &form->session()) : 0, form->objectName(), active});
    }
    return list;
}

void FrmAdmin::login(vx::FrmParent *form, const QString &title)
{
    m_forms.emplace_back(form);
    m_captions << title;
    // The first window finds m_activeForm at 0, so the previous place becomes 1, its own; after a
    // second login the previous place is 1 and the active one 2.
    m_preForm = m_activeForm != 0 ? m_activeForm : 1;
    m_activeForm = count();
    form->setWindowTitle(title);
    form->setWindowIcon(m_mainWindow.windowIcon());
    m_tool->combo1()->addItem(title);
    m_tool->combo1()->setCurrentIndex(m_tool->combo1()->count() - 1);
    m_tool->refresh();
    // A window deleted without a release (by its owner) still leaves exactly its own entry.
    connect(form, &QObject::destroyed, this, &FrmAdmin::dropDestroyed, Qt::QueuedConnection);
}

void FrmAdmin::selectEntry(int place)
{
    if (place >= 1 && place <= m_tool->combo1()->count())
        m_tool->combo1()->setCurrentIndex(place - 1);
}

void FrmAdmin::unregister(const vx::FrmParent *form)
{
    for (std::size_t i = 0; i < m_forms.size(); ++i) {
        if (form && m_forms[i].data() == form) {
            removePlace(int(i) + 1);
            return;
        }
    }
}

// Runs from the event loop after a window's destruction, when its QPointer is already null. A
// window that was unregistered earlier has no slot left, so nothing is removed for it.
void FrmAdmin::dropDestroyed()
{
    // Going from the end keeps the places still to be visited valid while entries are erased.
    for (std::size_t i = m_forms.size(); i > 0; --i)
        if (m_forms[i - 1].isNull())
            removePlace(int(i));
}

void FrmAdmin::removePlace(int place)
{
    m_forms.erase(m_forms.begin() + (place - 1));
    m_captions.removeAt(place - 1);
    QComboBox *list = m_tool->combo1();
    list->removeItem(place - 1);
    // The last remaining entry becomes the selected one; with an empty list the index is -1, which
    // means no selection.
    list->setCurrentIndex(list->count() - 1);
    m_tool->refresh();
}

// Passing a form as `except` tells whether others still share its session: with two forms on it,
// the result is 1.
int FrmAdmin::countSession(const platform::DataSession *session, const vx::FrmParent *except) const
{
    int n = 0;
    for (const auto &form : m_forms)
        if (form && form != except && &form->session() == session)
            ++n;
    return n;
}

bool FrmAdmin::toolbarEnabled() const
{
    return m_tool && m_tool->isEnabled();
}

void FrmAdmin::setToolbarEnabled(bool enabled)
{
    if (m_tool)
        m_tool->setEnabled(enabled);
}

void FrmAdmin::showForm(int place)
{
    vx::FrmParent *form = formAt(place);
    if (!form)
        return;
    if (QMdiSubWindow *window = form->subWindow()) {
        if (window->isMinimized())
            window->showNormal();
        window->show();
        m_area.setActiveSubWindow(window);
    }
}

bool FrmAdmin::releaseAll()
{
    // Counting down means that an entry vanishing during its release does not shift the windows
    // still waiting.
    for (int place = count(); place >= 1; --place) {
        vx::FrmParent *form = formAt(place);
        if (!form)
            continue;
        setServiceSession(&form->session());
        if (!form->releaseForm())
            return false;
    }
    return true;
}

void FrmAdmin::subWindowActivated(QMdiSubWindow *window)
{
    // No window: the area lost the focus to a dialog or a box; nothing changed in the MDI.
    if (!window)
        return;
    auto *form = qobject_cast<vx::FrmParent *>(window->widget());
    if (!form || form == m_lastActive)
        return;
    // The previous form is told first, and only if it still exists and is not released; the
    // QPointer turns null by itself when the form is deleted.
    if (m_lastActive && !m_lastActive->isReleased())
        m_lastActive->deactivated();
    // Set before activated(), so a repeated activation of the same form from inside that call
    // returns early.
    m_lastActive = form;
    form->activated();
}

} // namespace shell
