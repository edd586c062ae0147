// VxProc: the service object through which all code opens tables, speaks to the user and logs.
#pragma once

#include "datasessions.h"
#include "globals.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace platform {
class Cursor;
class DataSession;
struct ReportData;
} // namespace platform

namespace vx {

class ErrorLog;
class FormManager;
struct PrintOptions;

/// The one service object of the program. The first one constructed is the process's
/// instance (VxProc::instance(), vx::vx()) until it is destroyed. Arguments that the services
/// test for their type are QVariant: a null QVariant is an argument left out.
class VxProc
{
public:
    /// A registered screen as the detail of the log lists it.
    struct ScreenEntry
    {
        int session = 0; // its data session's number
        QString name;    // the form's name
        bool active = false;
    };
    using ScreenLister = std::function<std::vector<ScreenEntry>()>;
    using ClassFactory = std::function<std::unique_ptr<QObject>()>;

    explicit VxProc(Globals &globals = vx::globals());
    ~VxProc();
    VxProc(const VxProc &) = delete;
    VxProc &operator=(const VxProc &) = delete;

    /// The process's service object, nullptr while none exists.
    static VxProc *instance();

    // Properties, public as the framework has always used them.
    QString FMText = QStringLiteral("TAVRO-win"); // title of oznam/jistota and service forms
    QString FMIkona;                              // icon file of service forms; empty: standard
    int datses = 1;                               // the data session the services work in
    bool xx_chyba_detail = false;                 // shown errors are logged with their detail
    bool xx_vyvoj_pr = false;                     // developer mode (no grid layouts)
    QString hlpole = QStringLiteral("XX_XX");     // last search: field
    QVariant hlhodnota = false;                   // last search: value
    bool hledani_nasel = false;
    bool hledani_bez_diakritiky = false;
    bool hledej_dle_pocatku = false;
    bool hlaseni_hledani = false;
    bool hledani = false;
    bool Vypni_hlaseni_hledani = false;
    bool Messagebox_Hledani = false;
    QString programCode; // short code of the program, for the logical lock table
    /// The open-forms manager while the application runs (start-up sets it, nullptr before
    /// and after); the print dialog takes its toolbar out of use while it is open.
    FormManager *frm_app = nullptr;

    Globals &globals() const { return m_globals; }
    DataSessions &sessions() { return m_sessions; }
    /// The log in the working folder.
    ErrorLog log() const;

    /// Opens table `file` under `alias` in the session `datses` names (made current first).
    /// `index` is read and has no effect (indexes live in the database). Mode: exclusive and
    /// again, exclusive, read-only and again, read-only, again, else shared. True when the
    /// alias is open on return; an alias already open is success at once, whatever its mode,
    /// with the current alias unchanged. Each failure is told to the user (and a failed open
    /// logged) here; the caller only tests the result. A `datses` naming no session is a
    /// RuntimeError.
    bool use(const QVariant &alias,
             const QVariant &file,
             const QVariant &index = {},
             bool exclusive = false,
             bool noupdate = false,
             bool again = false);
    /// Notice (type 64, titled FMText): a non-text becomes "Sdělení nebylo specifikováno";
    /// passes tx; every "#" breaks the line. `help` has no effect.
    void oznam(const QVariant &text, const QVariant &help = {});
    /// Yes/No question (type 36, titled FMText), No preselected unless `defaultYes` is true;
    /// true only for Yes.
    bool jistota(const QVariant &text, const QVariant &defaultYes = {}, const QVariant &help = {});
    /// Points the services at session `session`; not a number: a box, false, datses kept.
    /// Does not switch the current session itself.
    bool nastavds(const QVariant &session);
    int vratds() const { return datses; }
    /// Shows a form of a registered class modally and releases it; non-text: a notice.
    void fm_zobraz(const QVariant &className);
    /// A box that logs first when `program` is a text (code 0, no dialog); returns the button.
    int mb(const QVariant &text,
           const QVariant &type = {},
           const QVariant &title = {},
           const QVariant &program = {});
    /// An object of the registered class (name trimmed, any case), nullptr when none comes.
    std::unique_ptr<QObject> exist(const QVariant &className) const;
    /// Registers a class that fm_zobraz and exist can create by name.
    static void registerClass(const QString &name, ClassFactory factory);

    /// Locks the current record of the alias's table (non-text or empty alias: the current
    /// alias); fails at once when the current work area is empty. On failure a notice, false.
    bool rlock(const QVariant &alias = {});
    /// Locks the header of the alias's table (the lock adding needs), as rlock.
    bool rlock0(const QVariant &alias = {});
    /// Locks the whole table of the alias; fails at once when the alias is not open.
    bool flock(const QVariant &alias = {});
    /// Removes every row of the current table when its alias is the one named (ignoring case);
    /// otherwise a notice and false. A table not open exclusively is a StorageError.
    bool zap(const QVariant &alias);
    /// Adds a blank row to the alias's table (default: the current alias), makes it current
    /// and locks it. A notice and false when the alias is not open or the row is not added;
    /// false after rlock's notice when the lock fails.
    bool append(const QVariant &alias = {});

    /// Takes the logical lock of the alias's table (default: the current alias), named by its
    /// table name, in the current data session: an operating-system lock that dies with its
    /// holder, and a row of the data folder's VX_LOCK telling the others who holds it and
    /// since when. Renewing one's own lock succeeds. While another session or workstation
    /// holds it: false, with the holder's box unless `silent` is true. Without VX_LOCK the
    /// whole table is locked instead (its failure box is shown even when silent).
    bool z_flock(const QVariant &alias = {}, const QVariant &silent = {});
    /// Releases the logical lock of the alias's table (without VX_LOCK: its table locks). A
    /// lock another session or workstation holds stays. `silent` has no effect.
    bool z_unlock(const QVariant &alias = {}, const QVariant &silent = {});
    /// Releases every logical lock of this program, user and workstation in the current data
    /// session or, with `allsessions` true, in all of them. Always true.
    bool z_unlock_all(const QVariant &allsessions = {});
    /// The data folders whose VX_LOCK the logical locks have used, each once, never emptied.
    QStringList loSeznam_VX_Lock;

    /// The pick list over the open table `alias` (in the session datses names): its key and
    /// first description; the value of the chosen row's first field, or false when nothing was
    /// chosen, the table is empty or the argument is wrong (a notice says which). The
    /// current alias is given back. Without an installed pick list a RuntimeError.
    QVariant vyber(const QVariant &alias);
    using PickList = std::function<bool(VxProc &, platform::Cursor &)>;
    /// Sets what vyber opens (vx::fm_vyber::install()); it returns true when a row was chosen
    /// and leaves the cursor on it.
    static void setPickList(PickList pickList);
    /// `code` completed to 13 characters with its EAN-13 check digit: trimmed, padded with "0"
    /// or cut to 12, then the digit; empty for a code whose leading number is zero. A changed
    /// code shows the wait window "Opravil jsem kontrolní číslici".
    QString k_ean13(const QVariant &code);
    /// Progress of the diskette packer; the diskette backup does not exist here, so nothing.
    void zzqpck(const QVariant &outFile,
                const QVariant &inFile,
                const QVariant &bytesTotal,
                const QVariant &bytesPacked,
                const QVariant &percent);

    /// Prints the layout `prikaz` over `data` through the print dialog (vx::tiskw): a leading
    /// "!" or a backslash prints at once. True, false only when "!TISK" finds no prepared file.
    bool tiskw(const QString &prikaz, const platform::ReportData &data);
    bool tiskw(const QString &prikaz,
               const platform::ReportData &data,
               const PrintOptions &options,
               QWidget *parent = nullptr);
    using PrintDialog = std::function<bool(VxProc &,
                                           const QString &prikaz,
                                           const platform::ReportData &,
                                           const PrintOptions &,
                                           QWidget *parent)>;
    /// Sets what tiskw opens for every service object of the process; the print dialog
    /// installs itself (vx::installPrintDialog). tiskw without one is a RuntimeError.
    static void setPrintDialog(PrintDialog dialog);

    /// Logs `code`, `text` and `program` to the log (and to the optional table `chyby`); with
    /// `show` true opens the error dialog and logs the answer. A text code with no text is the
    /// text; any other non-number code is 0; a missing text or program is "Hlášení nepředáno".
    /// Code 1539 is not logged. Errors while logging are dropped. When the user ends the
    /// program it winds the program down and throws ProgramEnd.
    void chyba(const QVariant &code,
               const QVariant &text = {},
               const QVariant &program = {},
               const QVariant &show = {});
    /// The detail appended to a shown error's line: per data session of the registered
    /// screens, a new entry with its aliases and screens. (C++ keeps no routine names of the
    /// call stack, so that part is empty.)
    QString chyba_detail() const;
    /// Lists the registered screens for chyba_detail (the open-forms manager sets it).
    void setScreenLister(ScreenLister lister) { m_screenLister = std::move(lister); }
    /// Ends the program after the error dialog: hides every window, closes every table and
    /// ends the event loop. Replaceable for tests.
    std::function<void()> endProgram;
    /// The computer's date and time for the log (replaceable for tests).
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

private:
    platform::DataSession *lockSession();
    static QString aliasOrCurrent(const QVariant &alias, const platform::DataSession *session);
    static QString tryLater();
    void writeTableRow(std::int64_t code, const QString &text, const QString &program);

    Globals &m_globals;
    DataSessions m_sessions;
    ScreenLister m_screenLister;
    bool m_dialogOpen = false;
};

/// The process's service object; it must exist (start-up creates it first).
VxProc &vx();

} // namespace vx
