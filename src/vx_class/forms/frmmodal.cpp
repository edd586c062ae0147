/*
 * Runs a modal dialog on its caller's data session with the main toolbar switched off meanwhile.
 * run() goes through load(), which takes the toolbar and opens the tables, and reaches exec() only
 * when that succeeded. m_toolEnabled remembers that this dialog disabled the toolbar; a failed
 * load, done() and the destructor all return it through giveToolbarBack().
 */
#include "frmmodal.h"

#include <vx_class/core/formmanager.h>

#include <QEvent>

using namespace Qt::StringLiterals;

namespace vx {

FrmModal::FrmModal(platform::DataSession &callerSession, FormManager *manager, QWidget *parent)
    : QDialog(parent)
    , m_session(callerSession)
    , m_manager(manager)
{
    setWindowTitle(u"frmModal"_s);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

FrmModal::~FrmModal()
{
    giveToolbarBack();
}

bool FrmModal::load()
{
    if (m_manager) {
        m_manager->setServiceSession(&m_session);
        // A toolbar that is already disabled is not claimed, so closing a nested dialog does not
        // enable it too early.
        if (m_manager->hasToolbar() && m_manager->toolbarEnabled()) {
            m_toolEnabled = true;
            m_manager->setToolbarEnabled(false);
        }
    }
    if (!usefiles()) {
        giveToolbarBack();
        return false;
    }
    return true;
}

int FrmModal::run()
{
    if (!load())
        return QDialog::Rejected;
    return exec();
}

bool FrmModal::useTable(const QString &alias, const QString &file, platform::OpenMode mode)
{
    if (!m_manager) {
        auto opened = m_session.use(alias, file, mode);
        return opened.ok();
    }
    return m_manager->use(m_session, alias, file, mode);
}

void FrmModal::done(int result)
{
    QDialog::done(result);
    giveToolbarBack();
}

void FrmModal::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_manager)
        m_manager->setServiceSession(&m_session);
    QDialog::changeEvent(event);
}

void FrmModal::giveToolbarBack()
{
    if (!m_toolEnabled)
        return;
    // Cleared first, so the destructor finds nothing to do after done().
    m_toolEnabled = false;
    if (m_manager && m_manager->hasToolbar())
        m_manager->setToolbarEnabled(true);
}

} // namespace vx
