// The service object.
#include "vxproc.h"

#include "datadamage.h"
#include "errorlog.h"
#include "frameworktables.h"
#include "printoptions.h"
#include "programend.h"
#include "runtimeerror.h"
#include "textfunctions.h"
#include "valuekinds.h"

#include <platform/cursor.h>
#include <platform/databasefile.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/messages.h>
#include <platform/storageerror.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace vx {

// Carries out the program's shared services: opening, locking, filling and emptying tables, boxes
// and questions, creating objects by class name, and logging errors. The table services first go
// to the session datses names, work on a cursor there, and on an expected failure tell the user
// and return false. An ordinary failed open passes through chyba, which writes the log file, then
// the optional table, and may then show a dialog and end the program by throwing ProgramEnd. The
// print dialog and the pick list are process-wide hooks that have to be installed before tiskw and
// vyber can work.
static const char16_t NotGiven[] = u"Hlášení nepředáno";
static const char16_t NotSpecified[] = u"Sdělení nebylo specifikováno";
// chyba returns on this code before anything is written or shown.
static constexpr int FailedTriggerCode = 1539;

static VxProc *&currentInstance()
{
    static VxProc *current = nullptr;
    return current;
}

// Built on first use, so a class may be registered from a static initialiser, whatever order those
// run in.
static std::map<QString, VxProc::ClassFactory> &classRegistry()
{
    static std::map<QString, VxProc::ClassFactory> registry;
    return registry;
}

VxProc::VxProc(Globals &globals)
    : m_globals(globals)
{
    // A second object built while the first lives works on its own, but vx() goes on returning the
    // first.
    if (!currentInstance())
        currentInstance() = this;
    // The service object opens the framework's tables, with or without the model around it.
    FrameworkTables::registerAll();
    // The lambda holds this, so a copy of it must not outlive the object. exit only asks the event
    // loop to return; the code that called goes on running, which is why chyba throws after this.
    endProgram = [this] {
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
        m_sessions.closeAllTables();
        QCoreApplication::exit(1);
    };
}

VxProc::~VxProc()
{
    // Destroying a later object must leave the registered one in place.
    if (currentInstance() == this)
        currentInstance() = nullptr;
}

VxProc *VxProc::instance()
{
    return currentInstance();
}

VxProc &vx()
{
    VxProc *current = VxProc::instance();
    Q_ASSERT(current);
    return *current;
}

ErrorLog VxProc::log() const
{
    // Built anew on each call from the folder set at that moment.
    return ErrorLog(m_globals.workFolder);
}

// The file that a failed opening of `file` read: a free table's own file when the data folder
// has one of that name, else the container.
static QString damagedFile(const platform::DataSession &session, const QString &file)
{
    QString bare = file.trimmed();
    // QFileInfo splits at a backslash only on Windows, so the separators are unified first:
    // "data\zak.dbf" becomes "zak".
    bare.replace(u'\\', u'/');
    bare = QFileInfo(bare).completeBaseName();
    const QDir folder(session.dataFolder());
    // The name filter ignores case, and the entry comes back as it is spelled on the disk.
    const QStringList own = folder.entryList({bare + u".sqlite"_s}, QDir::Files);
    return folder.filePath(own.isEmpty() ? QString::fromLatin1(platform::DataSession::ContainerFile)
                                         : own.first());
}

bool VxProc::use(const QVariant &alias,
                 const QVariant &file,
                 const QVariant &index,
                 bool exclusive,
                 bool noupdate,
                 bool again)
{
    // A datses below 1 skips the switch and works in whatever session is current, so the test for
    // no session below is still needed.
    if (datses >= 1 && !m_sessions.makeCurrent(datses))
        throw RuntimeError(u"Datová seance %1 neexistuje."_s.arg(datses));
    platform::Messages &messages = platform::messages();
    if (!isText(alias)) {
        messages.box(u"Název alias není string."_s, 16, u"Upozornění"_s);
        return false;
    }
    if (!isText(file)) {
        messages.box(
            u"Název souboru"_s + alias.toString() + u"není string."_s, 16, u"Upozornění"_s);
        return false;
    }
    // Indexes live inside the database: the argument is read and changes nothing.
    Q_UNUSED(index);
    platform::DataSession *session = m_sessions.current();
    if (!session)
        throw RuntimeError(u"Není otevřena žádná datová seance."_s);
    const QString name = alias.toString();
    const QString fileName = file.toString();
    platform::Error failure;
    try {
        const auto opened = session->use(
            name, fileName, platform::DataSession::modeFor(exclusive, noupdate, again));
        if (opened)
            return true;
        failure = opened.error();
    } catch (const platform::StorageError &error) {
        // A storage fault while opening is a failed open like any other.
        failure = error.error();
    }
    if (platform::DatabaseFile::isDamage(failure)) {
        // Trying again later would not help: the user must learn which file and what to do.
        DataDamage::report(damagedFile(*session, fileName),
                           failure,
                           u"use "_s + name,
                           DataDamage::Restore::FromBasicMenu,
                           MaintenanceHold::stopBox(u"Upozornění"_s));
        return false;
    }
    // The show argument is left out, so this call only logs: it opens no dialog and cannot throw
    // ProgramEnd. The user sees just the box that follows.
    chyba(failure.native, failure.text);
    messages.box(u"VX.USE: Nepodařilo se otevřít soubor  "_s + fileName.toUpper()
                     + u"\nZkuste to za chvíli."_s,
                 16,
                 u"Upozornění"_s);
    return false;
}

void VxProc::oznam(const QVariant &text, const QVariant &help)
{
    Q_UNUSED(help);
    QString shown = isText(text) ? text.toString() : QString::fromUtf16(NotSpecified);
    // A "#" that came in with an inserted name breaks the line as well.
    shown = tx(shown).replace(u'#', u'\n');
    platform::messages().box(shown, 64, FMText);
}

bool VxProc::jistota(const QVariant &text, const QVariant &defaultYes, const QVariant &help)
{
    Q_UNUSED(help);
    QString shown = isText(text) ? text.toString() : QString::fromUtf16(NotSpecified);
    const bool yesFirst = isLogical(defaultYes) && defaultYes.toBool();
    shown = tx(shown).replace(u'#', u'\n');
    // Adding 256 preselects No, so a question without a default has type 292 and one with Yes
    // preselected has 36.
    const int type = 36 + (yesFirst ? 0 : 256);
    return platform::messages().box(shown, type, FMText) == 6;
}

static VxProc::PrintDialog &printDialog()
{
    static VxProc::PrintDialog dialog;
    return dialog;
}

void VxProc::setPrintDialog(PrintDialog dialog)
{
    printDialog() = std::move(dialog);
}

bool VxProc::tiskw(const QString &prikaz, const platform::ReportData &data)
{
    return tiskw(prikaz, data, {}, nullptr);
}

bool VxProc::tiskw(const QString &prikaz,
                   const platform::ReportData &data,
                   const PrintOptions &options,
                   QWidget *parent)
{
    // An empty std::function tests false; calling it would throw std::bad_function_call, which
    // names no cause.
    if (!printDialog())
        throw RuntimeError(u"Tiskový dialog není k dispozici."_s);
    return printDialog()(*this, prikaz, data, options, parent);
}

bool VxProc::nastavds(const QVariant &session)
{
    if (!isNumber(session)) {
        platform::messages().box(u"Číslo datové seance musí být numerická hodnota"_s,
                                 16,
                                 u"Chyba v metodě: vx_proc.nastavds"_s);
        return false;
    }
    // The number is not checked against the open sessions here. One that does not exist shows up
    // at the next service that switches, as a RuntimeError.
    datses = int(wholeNumber(session));
    return true;
}

void VxProc::registerClass(const QString &name, ClassFactory factory)
{
    // exist normalises the name in the same way, and the two must stay alike. Registering a name
    // again replaces its factory.
    classRegistry()[name.trimmed().toUpper()] = std::move(factory);
}

std::unique_ptr<QObject> VxProc::exist(const QVariant &className) const
{
    if (!isText(className))
        return nullptr;
    const auto found = classRegistry().find(className.toString().trimmed().toUpper());
    if (found == classRegistry().end() || !found->second)
        return nullptr;
    try {
        return found->second();
    } catch (...) {
        // Whatever fails while creating means: no object.
        return nullptr;
    }
}

void VxProc::fm_zobraz(const QVariant &className)
{
    if (!isText(className)) {
        oznam(u"Třída FM_ZOBRAZ - nepředán název vizuální třídy."_s);
        return;
    }
    std::unique_ptr<QObject> object = exist(className);
    // A QDialog is a QWidget too, so it has to be tested first. exec returns when the dialog
    // closes, and the object is destroyed at the end of the method.
    if (auto *dialog = qobject_cast<QDialog *>(object.get()))
        dialog->exec();
    else if (auto *widget = qobject_cast<QWidget *>(object.get()))
        widget->show();
}

int VxProc::mb(const QVariant &text,
               const QVariant &type,
               const QVariant &title,
               const QVariant &program)
{
    const QString shown = isText(text) ? text.toString() : u"Hlášení neuvedeno"_s;
    const int boxType = isNumber(type) ? int(wholeNumber(type)) : 0;
    const QString caption = isText(title) ? title.toString() : QString();
    // The entry is written before the box opens, so it is in the log even while the box waits for
    // an answer.
    if (isText(program))
        chyba(0, shown, program, false);
    return platform::messages().box(shown, boxType, caption);
}

// Returns the session in which the lock and row services look for their table. It may be null, and
// the callers test for that.
platform::DataSession *VxProc::lockSession()
{
    // The lock services switch only to a private session; with 1 they stay where they are.
    if (datses > 1 && !m_sessions.makeCurrent(datses))
        throw RuntimeError(u"Datová seance %1 neexistuje."_s.arg(datses));
    return m_sessions.current();
}

// A blank text counts as an argument left out. Without a session the name stays empty, and the
// notices then show it so.
QString VxProc::aliasOrCurrent(const QVariant &alias, const platform::DataSession *session)
{
    const QString name = isText(alias) ? alias.toString().trimmed() : QString();
    if (!name.isEmpty() || !session)
        return name;
    return session->currentAlias();
}

QString VxProc::tryLater()
{
    return u"Pravděpodobně s ním pracuje jiný uživatel. Zkuste za chvíli."_s;
}

bool VxProc::rlock(const QVariant &alias)
{
    platform::DataSession *session = lockSession();
    const QString name = aliasOrCurrent(alias, session);
    // Without a current table even an alias that is open counts as not found; flock has no such
    // condition.
    platform::Cursor *cursor = session && session->current() ? session->cursor(name) : nullptr;
    if (cursor && cursor->lockCurrent(platform::LockWait::Retry))
        return true;
    oznam(u"Nemohl jsem uzamknout záznam v souboru "_s + name + u".#"_s + tryLater());
    return false;
}

bool VxProc::rlock0(const QVariant &alias)
{
    platform::DataSession *session = lockSession();
    const QString name = aliasOrCurrent(alias, session);
    platform::Cursor *cursor = session && session->current() ? session->cursor(name) : nullptr;
    if (cursor && cursor->lockHeader(platform::LockWait::Retry))
        return true;
    oznam(u"Nemohl jsem uzamknout hlavičku souboru "_s + name + u".#"_s + tryLater());
    return false;
}

bool VxProc::flock(const QVariant &alias)
{
    platform::DataSession *session = lockSession();
    const QString name = aliasOrCurrent(alias, session);
    platform::Cursor *cursor = session ? session->cursor(name) : nullptr;
    if (cursor && cursor->lockTable(platform::LockWait::Retry))
        return true;
    oznam(u"VX.FLOCK: Soubor "_s + name + u" se nepodařilo uzamknout.#"_s + tryLater());
    return false;
}

bool VxProc::zap(const QVariant &alias)
{
    platform::DataSession *session = lockSession();
    // Unlike the lock services, this one does not fall back to the current alias: a call without
    // an argument must not empty whatever table happens to be selected.
    const QString name = isText(alias) ? alias.toString().trimmed() : u"NEZNAMÝ"_s;
    platform::Cursor *current = session ? session->current() : nullptr;
    if (current && current->alias().compare(name, Qt::CaseInsensitive) == 0) {
        // The cursor is known to be the named table here, so a failure is one of storage and is
        // thrown instead of shown as a notice.
        const auto removed = current->removeAll();
        if (!removed)
            throw platform::StorageError(removed.error());
        return true;
    }
    oznam(u"VX.ZAP: Soubor "_s + name.toUpper() + u" nemohu vymazat ! "_s);
    return false;
}

bool VxProc::append(const QVariant &alias)
{
    platform::DataSession *session = lockSession();
    const QString name = aliasOrCurrent(alias, session);
    platform::Cursor *cursor = session ? session->cursor(name) : nullptr;
    if (!cursor) {
        oznam(u"VX.APPEND: V oblasti "_s + name + u" není otevřena žádná tabulka."_s);
        return false;
    }
    // The table stays selected even when the insert or the lock below fails.
    session->select(cursor->alias());
    const auto added = cursor->insert(cursor->blank());
    // The value is read only after a successful insert. goTo then makes the new row the current
    // record, which is the one rlock locks.
    if (!added || !cursor->goTo(added.value())) {
        oznam(u"VX.APPEND: Záznam do tabulky "_s + name + u" nemohl být připojen."_s);
        return false;
    }
    // The row is already in the table at this point, so false from here does not mean that nothing
    // was added.
    return rlock(cursor->alias());
}

static VxProc::PickList &pickList()
{
    static VxProc::PickList list;
    return list;
}

void VxProc::setPickList(PickList list)
{
    pickList() = std::move(list);
}

QVariant VxProc::vyber(const QVariant &alias)
{
    platform::DataSession *session = lockSession();
    if (!isText(alias)) {
        oznam(u"VX.VYBER - Vstupní parametr není string."_s);
        return false;
    }
    const QString name = alias.toString().trimmed();
    platform::Cursor *cursor = session ? session->cursor(name) : nullptr;
    if (!cursor) {
        oznam(u"VX.VYBER - Alias: "_s + alias.toString() + u" není otevřeno."_s);
        return false;
    }
    if (!pickList())
        throw RuntimeError(u"Výběr ze seznamu není k dispozici."_s);
    // Selecting the table for the list changes the session's current alias, so the caller's is
    // noted first.
    const QString noted = session->currentAlias();
    session->select(cursor->alias());
    const bool chosen = pickList()(*this, *cursor);
    QVariant result = false;
    // The list leaves the cursor on the chosen row, so the value is read from the cursor itself.
    // The eof test covers an empty table.
    if (chosen && !cursor->eof())
        result = cursor->row().raw(0);
    // The noted alias is empty when nothing was selected before, and the list may have closed its
    // table; it is selected again only while open.
    if (!noted.isEmpty() && session->isOpen(noted))
        session->select(noted);
    return result;
}

QString VxProc::k_ean13(const QVariant &code)
{
    const QString trimmed = code.toString().trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && trimmed[digits].isDigit())
        ++digits;
    // all_of is true for an empty range, so a code that does not start with a digit gives an empty
    // result, just as "000" does.
    if (std::all_of(trimmed.begin(), trimmed.begin() + digits, [](QChar c) { return c == u'0'; }))
        return {};
    // Cutting to 12 drops any check digit the code came with, so it is always worked out anew.
    QString twelve = trimmed.left(12);
    twelve += QString(12 - twelve.size(), u'0');
    int sum = 0;
    // The weights alternate 1, 3 from the left. digitValue is -1 for a character that is no digit,
    // and max counts it as 0.
    for (int i = 0; i < 12; ++i)
        sum += std::max(twelve[i].digitValue(), 0) * (i % 2 == 0 ? 1 : 3);
    // The outer remainder turns 10 into 0. For "12" the twelve characters are "120000000000", the
    // sum is 1 + 2 * 3 = 7 and the digit 3, so the result is "1200000000003".
    const QString result = twelve + QString::number((10 - sum % 10) % 10);
    // The comparison is with the whole trimmed code, so a code that was only short shows the
    // message too.
    if (result != trimmed)
        platform::messages().wait(u"Opravil jsem kontrolní číslici"_s);
    return result;
}

void VxProc::zzqpck(const QVariant &outFile,
                    const QVariant &inFile,
                    const QVariant &bytesTotal,
                    const QVariant &bytesPacked,
                    const QVariant &percent)
{
    Q_UNUSED(outFile);
    Q_UNUSED(inFile);
    Q_UNUSED(bytesTotal);
    Q_UNUSED(bytesPacked);
    Q_UNUSED(percent);
}

void VxProc::chyba(const QVariant &code,
                   const QVariant &text,
                   const QVariant &program,
                   const QVariant &show)
{
    QVariant message = text;
    if (isText(code) && !isText(message))
        message = code;
    const std::int64_t number = isNumber(code) ? wholeNumber(code) : 0;
    const QString what = isText(message) ? message.toString() : QString::fromUtf16(NotGiven);
    const QString where = isText(program) ? program.toString() : QString::fromUtf16(NotGiven);
    // An error while the dialog is already up is logged; the open dialog's answer decides.
    const bool showDialog = isLogical(show) && show.toBool() && !m_dialogOpen;
    if (number == FailedTriggerCode)
        return;

    const ErrorLog file = log();
    QString entry = ErrorLog::errorLine(clock(), number, what, where);
    // The detail is gathered only when a dialog will follow; entries that are just logged stay
    // short.
    if (showDialog && xx_chyba_detail)
        entry += chyba_detail();
    file.append(entry); // a log that cannot be written is dropped, never reported
    // Both records are made before the dialog opens, so they exist whatever the user answers.
    writeTableRow(number, what, where);
    if (!showDialog)
        return;

    platform::ErrorReport report;
    report.code = QString::number(number);
    report.text = what.trimmed();
    report.program = where.trimmed();
    report.title = FMText;
    report.iconFile = FMIkona;
    // The dialog runs an event loop of its own, so other code can fail and come back into chyba
    // while it is open.
    m_dialogOpen = true;
    bool goOn = true;
    try {
        goOn = platform::messages().errorDialog(report);
    } catch (...) {
        // Were the flag left set, every later error would be logged without a dialog.
        m_dialogOpen = false;
        throw;
    }
    m_dialogOpen = false;
    file.append(ErrorLog::outcomeLine(clock(), goOn));
    if (goOn)
        return;
    // The function may have been set empty; the throw below still keeps chyba from returning to a
    // caller that expects to go on.
    if (endProgram)
        endProgram();
    throw ProgramEnd{};
}

QString VxProc::chyba_detail() const
{
    QString detail;
    if (!m_screenLister)
        return detail;
    const std::vector<ScreenEntry> screens = m_screenLister();
    // Going by session number lists each session once with its screens together, as in
    // "Datasession = 2: FIRMY, ZAK, Formuláře: F1 - aktivní, ". A session without a named screen
    // is left out.
    for (const int number : m_sessions.numbers()) {
        // The pointers lead into screens, which is constant and lives to the end of the method.
        std::vector<const ScreenEntry *> ofSession;
        for (const ScreenEntry &screen : screens) {
            if (screen.session == number && !screen.name.isEmpty())
                ofSession.push_back(&screen);
        }
        if (ofSession.empty())
            continue;
        detail += u"\r\nDatasession = "_s + QString::number(number) + u": "_s;
        QStringList aliases = m_sessions.find(number)->aliases();
        std::sort(aliases.begin(), aliases.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        for (const QString &alias : aliases)
            detail += alias + u", "_s;
        detail += u"Formuláře: "_s;
        for (const ScreenEntry *screen : ofSession)
            detail += screen->name + (screen->active ? u" - aktivní"_s : QString()) + u", "_s;
    }
    return detail;
}

// The optional table `chyby` is used only where its file exists; nothing creates it.
static QString findTableFile(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    // Names are compared one by one so that the file is found in any case, also where the file
    // system tells cases apart. The path keeps the spelling of the disk.
    for (const QString &entry : dir.entryList(QDir::Files)) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

void VxProc::writeTableRow(std::int64_t code, const QString &text, const QString &program)
{
    platform::DataSession *session = m_sessions.current();
    if (!session)
        return;
    // The working folder comes first; a table in the data folder is used only when the working
    // folder has none.
    QString path = findTableFile(m_globals.workFolder, u"chyby.sqlite"_s);
    if (path.isEmpty())
        path = findTableFile(m_globals.dataFolder(), u"chyby.sqlite"_s);
    if (path.isEmpty())
        return;
    const QString remembered = session->currentAlias();
    const QString alias = u"chyby"_s;
    // Decides at the end whether the table is closed again: one that somebody else had open must
    // stay open.
    const bool wasOpen = session->isOpen(alias);
    try {
        // The session is asked directly, because VxProc::use reports a failed open through chyba,
        // which would lead back here.
        const auto opened = session->use(
            alias, path.chopped(int(qstrlen(".sqlite"))), platform::OpenMode::Shared);
        if (opened) {
            platform::Cursor *table = opened.value();
            platform::Record row = table->blank();
            // Each column is looked up and filled only when present, so a table with fewer columns
            // still gets a row.
            const int version = row.indexOf(u"verze"_s);
            if (version >= 0 && row.field(version).type == 'C')
                row.setText(version, m_globals.vx_verze);
            const int moment = row.indexOf(u"datum"_s);
            // The moment is written in the form the column's type takes: date and time, date
            // alone, or ISO text in a character column.
            if (moment >= 0 && row.field(moment).type == 'T')
                row.setDateTime(moment, platform::DateTime(clock()));
            else if (moment >= 0 && row.field(moment).type == 'D')
                row.setDate(moment, platform::Date(clock().date()));
            else if (moment >= 0 && row.field(moment).type == 'C')
                row.setRaw(moment, platform::DateTime(clock()).toIso()); // a T read as stored
            if (const int index = row.indexOf(u"cislo"_s); index >= 0)
                row.setInteger(index, code);
            if (const int index = row.indexOf(u"text"_s); index >= 0)
                row.setText(index, text);
            if (const int index = row.indexOf(u"program"_s); index >= 0)
                row.setText(index, program);
            if (const int index = row.indexOf(u"uzivatel"_s); index >= 0)
                row.setInteger(index, m_globals.uz_cislo);
            (void)table->insert(row);
        }
    } catch (...) {
        // An error while logging is dropped: logging it would recurse.
    }
    // Stands after the try block so that it also runs when writing failed.
    if (!wasOpen)
        session->close(alias);
    // chyba can be called in the middle of table work, so the current alias has to be as the
    // caller left it.
    session->select(remembered);
}

} // namespace vx
