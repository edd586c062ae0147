/*
 * Gives a window its own data session and keeps the manager's record of the active window in step
 * with it. load() opens the session and the tables, activated() and deactivated() pass the
 * window's place to the manager, and closing runs either through release() or through
 * closeEvent(). Both closing ways share unregisterAndTidy(), and m_released keeps it from running
 * twice.
 */
#include "frmparent.h"


#include <platform/messages.h>

#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace Qt::StringLiterals;

namespace vx {

FrmParent::FrmParent(FormManager &manager, QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
{
    setWindowTitle(u"frmParent"_s);
}

// The session is still null when load() was not run or could not open one.
FrmParent::~FrmParent()
{
    if (m_session)
        m_manager.closeSession(m_session);
}

bool FrmParent::load()
{
    auto session = m_manager.openSession();
    if (!session) {
        platform::messages().box(session.error().text, platform::Box::Stop, u"TAVRO-win"_s);
        return false;
    }
    m_session = *session;
    m_manager.setServiceSession(m_session);
    return usefiles();
}

bool FrmParent::init(const FormArgs &)
{
    return true;
}

QMdiSubWindow *FrmParent::placeIn(QMdiArea &area)
{
    auto *window
        = area.addSubWindow(this,
                            Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Closing the sub-window deletes it, and this form with it as its child.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The size the screen gave its form, plus the sub-window's frame and title.
    if (testAttribute(Qt::WA_Resized))
        window->resize(window->sizeHint().expandedTo(size() + QSize(12, 34)));
    window->setObjectName(objectName() + u"_okno"_s);
    return window;
}

QMdiSubWindow *FrmParent::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

bool FrmParent::useTable(const QString &alias, const QString &file, platform::OpenMode mode)
{
    return m_manager.use(*m_session, alias, file, mode);
}

void FrmParent::uklid()
{
    // Only this window's own session is closed, whatever the service object points at.
    if (!m_session)
        return;
    // The cursors are closed only when the manager counts no use of the session apart from this
    // call's window.
    if (m_manager.countSession(m_session, this) == 0)
        m_session->closeAll(); // grids over its cursors let go as each alias closes
    platform::messages().clearWait();
}

// The previous form is noted before the active one is replaced, since the old number is lost
// afterwards. Painting is held back until the controls show current values.
void FrmParent::activated()
{
    setUpdatesEnabled(false);
    m_manager.setPreForm(m_manager.activeForm());
    if (const int place = m_manager.placeOf(this); place > 0) {
        m_manager.setActiveForm(place);
        m_manager.selectEntry(place);
    }
    m_manager.setServiceSession(m_session);
    refreshControls();
    setUpdatesEnabled(true);
}

void FrmParent::deactivated()
{
    m_manager.setPreForm(m_manager.placeOf(this));
}

// Only a line edit inside this form is checked, by its validator or input mask; with the focus
// elsewhere the answer is true.
bool FrmParent::validateActiveControl()
{
    QWidget *focus = focusWidget();
    if (auto *edit = qobject_cast<QLineEdit *>(focus); edit && isAncestorOf(edit))
        return edit->hasAcceptableInput();
    return true;
}

bool FrmParent::releaseForm()
{
    if (m_released)
        return true;
    if (!validateActiveControl())
        return false;
    release();
    return true;
}

void FrmParent::unregisterAndTidy()
{
    // Set before the tidying, so that a release or close arriving meanwhile returns at once.
    m_released = true;
    m_manager.unregister(this);
    uklid();
}

void FrmParent::release()
{
    if (m_released)
        return;
    unregisterAndTidy();
    // Both flags are set before close(), so closeEvent() accepts without asking queryUnload() a
    // second time.
    m_closing = true;
    if (QMdiSubWindow *window = subWindow())
        window->close();
    else
        close();
}

void FrmParent::closeEvent(QCloseEvent *event)
{
    if (m_closing || m_released) {
        event->accept();
        return;
    }
    // The close box of a window that is not the active one: its own entry and session first.
    const int place = m_manager.placeOf(this);
    if (place > 0 && m_manager.activeForm() != place) {
        m_manager.selectEntry(place);
        m_manager.setServiceSession(m_session);
    }
    // A refusal leaves the window registered and its session open, so work can go on.
    if (!queryUnload()) {
        event->ignore();
        return;
    }
    unregisterAndTidy();
    event->accept();
}

} // namespace vx
