// What the base forms need of the application's open-forms manager, implemented by the shell.
#pragma once

#include <platform/datasession.h>
#include <platform/result.h>

#include <QString>
#include <QVariant>

#include <memory>

class QMdiSubWindow;

namespace vx {

class FrmParent;

/// The open-forms manager as the base forms see it. Places are 1..count(); 0 means none. The
/// manager keeps its windows by identity (a window is found by its pointer, never by a title
/// that may have changed), and its window list has one entry per registered window at the
/// same place. The shell's manager implements it; every call runs on the GUI thread.
class FormManager
{
public:
    virtual ~FormManager() = default;

    /// A new private data session for a window (on the program's data folder), owned by the
    /// manager (the service object's session registry) until closeSession().
    virtual platform::Result<platform::DataSession *> openSession() = 0;
    /// Ends a window's session: its transactions roll back, its tables close, and a service
    /// object pointing at it goes back to the default session, so that nothing ever works in a
    /// session that no longer exists.
    virtual void closeSession(platform::DataSession *session) = 0;
    /// Points the service object at `session` (nullptr: the default session).
    virtual void setServiceSession(platform::DataSession *session) = 0;
    /// Opens a table as the service object's use does: on failure the user has been told which
    /// table failed, and the result is false.
    virtual bool use(platform::DataSession &session,
                     const QString &alias,
                     const QString &file,
                     platform::OpenMode mode)
        = 0;
    /// The logged user's number (the stamps' uzivakt), 0 before the login.
    virtual int userNumber() const = 0;

    /// Number of registered windows.
    virtual int count() const = 0;
    /// The place of the first registered window whose live title equals `title` exactly.
    virtual int index(const QString &title) const = 0;
    /// The place of `form`, 0 when it is not registered.
    virtual int placeOf(const FrmParent *form) const = 0;
    virtual FrmParent *formAt(int place) const = 0;
    virtual int activeForm() const = 0;
    virtual void setActiveForm(int place) = 0;
    virtual int preForm() const = 0;
    virtual void setPreForm(int place) = 0;
    /// Selects the window list's entry at `place` (nothing when 0).
    virtual void selectEntry(int place) = 0;
    /// Removes `form`'s registration and its own list entry, selects the last entry and
    /// refreshes the toolbar. Nothing when the form is not registered.
    virtual void unregister(const FrmParent *form) = 0;
    /// Registered windows other than `except` that work in `session`.
    virtual int countSession(const platform::DataSession *session,
                             const FrmParent *except) const = 0;

    /// The main toolbar's enabled state; false when there is no toolbar.
    virtual bool hasToolbar() const = 0;
    virtual bool toolbarEnabled() const = 0;
    virtual void setToolbarEnabled(bool enabled) = 0;

    /// Field `n` of `text` split at the one-character `separator`, trimmed: n of 1 or less the
    /// text before the first separator (the whole text without one, or when it begins with
    /// one); empty when there are fewer fields or an argument is of the wrong kind.
    static QString vrat_pole(const QVariant &text, const QVariant &n, const QVariant &separator);
};

/// Arguments a screen receives from the registry: the record id (negative for a record the
/// caller has just created) and the second value of the screens that take one.
struct FormArgs
{
    qint64 id = 0;
    int par1 = 0;
    QString caption;
};

} // namespace vx
