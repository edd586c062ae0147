// The program's QApplication and its top-level error handler.
#include "application.h"

#include "fm_chyba.h"

#include <platform/czechtranslation.h>
#include <platform/datasession.h>
#include <platform/qtmessages.h>
#include <platform/storageerror.h>
#include <vx_class/core/programend.h>
#include <vx_class/core/runtimeerror.h>
#include <vx_class/core/textfunctions.h>
#include <vx_class/core/vxproc.h>

#include <QDebug>

using namespace Qt::StringLiterals;

namespace vx {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_messages(std::make_unique<platform::QtMessages>())
{
    platform::loadCzechTranslation(*this);
    m_messages->setErrorDialog(&FM_CHYBA::ask);
    // Only the raw pointer is registered; m_messages keeps the ownership, which is why the
    // destructor has to withdraw it.
    platform::setMessages(m_messages.get());
}

Application::~Application()
{
    // Withdrawn only if it is still the registered one, so a replacement set by someone else
    // stays. This runs before the member is destroyed, leaving no dangling pointer.
    if (&platform::messages() == m_messages.get())
        platform::setMessages(nullptr);
}

// Qt passes event deliveries through here, so an exception is stopped before it can unwind through
// Qt's own event loop.
bool Application::notify(QObject *receiver, QEvent *event)
{
    return deliver(receiver, [&] { return QApplication::notify(receiver, event); });
}

// A static inside a function is set up on first use, so the switch can be read or changed before
// any Application object exists. It is shared by the whole program.
static bool &handlerInstalled()
{
    static bool installed = true;
    return installed;
}

void Application::setErrorHandlerInstalled(bool installed)
{
    handlerInstalled() = installed;
}

bool Application::errorHandlerInstalled()
{
    return handlerInstalled();
}

bool Application::deliver(QObject *receiver, const std::function<bool()> &dispatch)
{
    if (!handlerInstalled())
        return dispatch();
    try {
        return dispatch();
    } catch (const ProgramEnd &) {
        return false;
    } catch (...) {
        // handle() throws ProgramEnd when the user ends the program. An exception thrown inside a
        // catch block does not reach the handlers beside it, so it needs this inner try.
        try {
            handle(std::current_exception(), receiver);
        } catch (const ProgramEnd &) {
        }
        return false;
    }
}

// Where an error without a place of its own happened: the receiving object.
static QString placeOf(QObject *receiver)
{
    if (!receiver)
        return QString();
    // Gives the class name, plus the object name if set, such as "QPushButton.cmdOdeslat".
    QString place = QString::fromLatin1(receiver->metaObject()->className());
    if (!receiver->objectName().isEmpty())
        place += u'.' + receiver->objectName();
    return place;
}

void Application::handle(std::exception_ptr error, QObject *receiver)
{
    qint64 code = RuntimeError::Unnumbered;
    QString text;
    QString program = placeOf(receiver);
    // Rethrowing is how the type behind the exception_ptr is found. The first matching handler
    // wins, so the specific types stand before std::exception. Only RuntimeError carries its own
    // place; the others keep the receiver's.
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeError &failure) {
        code = failure.code();
        text = failure.text();
        program = QString::fromUtf8(failure.where().function_name()) + u"  řádek: "_s
                  + alltstr(std::int64_t(failure.where().line()));
    } catch (const platform::StorageError &failure) {
        // A native code of 0 means there is no number to show, so the error counts as unnumbered.
        code = failure.error().native != 0 ? failure.error().native : RuntimeError::Unnumbered;
        text = failure.error().text;
    } catch (const std::exception &failure) {
        text = QString::fromUtf8(failure.what());
    } catch (...) {
        text = u"Neznámá chyba"_s;
    }

    VxProc *service = VxProc::instance();
    if (!service) {
        try {
            platform::messages().box(text, 16, u"TAVRO-win"_s);
        } catch (...) {
            qCritical().noquote() << text;
        }
        return;
    }
    // The operation is abandoned: nothing it began may be committed later.
    if (platform::DataSession *session = service->sessions().current())
        session->rollbackAll();
    try {
        service->chyba(code, text, program, true);
    } catch (const ProgramEnd &) {
        // Passed on for deliver() to end quietly; the catch-all below would otherwise swallow the
        // user's decision to end.
        throw;
    } catch (...) {
        // The handler itself failed (the dialog, say): drop it rather than recurse.
        qCritical().noquote() << text;
    }
}

} // namespace vx
