/*
 * Finds layouts and their user variants, turns a layout and data into a paginated document, and
 * passes that document to a printer or an export writer. Folders come from the globals of the
 * VxProc object at each call, so the service keeps no paths of its own. The proposed printer is
 * read from a small file in the working folder, while the printer last used lives in one variable
 * shared by all instances. Print errors are handed back as results; export errors are reduced to
 * the numeric codes that exportMessage() turns into text.
 */
#include "printservice.h"

#include "fm_mail.h"
#include "printerbackend.h"
#include "vxproc.h"

#include <platform/datasession.h>
#include <platform/query.h>
#include <platform/reporthtmlwriter.h>
#include <platform/reportpaginator.h>
#include <platform/reportpdfwriter.h>
#include <platform/reportrtfwriter.h>
#include <platform/reporttextwriter.h>
#include <platform/savefile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace vx {

namespace {
// Empty stands for the default printer. print() sets it before the backend answers, so a failed
// job changes it too.
QString lastPrinter;
}

PrintHost &printHost()
{
    static PrintHost host;
    return host;
}

PrintService::PrintService(VxProc &vx)
    : m_vx(vx)
{}

PrinterBackend &PrintService::printers() const
{
    return printerBackend();
}

QStringList PrintService::variantFolders() const
{
    const Globals &g = m_vx.globals();
    return {g.workFolder, g.dataFolder()};
}

QStringList PrintService::layoutFolders() const
{
    QStringList folders = variantFolders();
    folders << QCoreApplication::applicationDirPath() + u"/layouts"_s;
#ifdef TAVRO_LAYOUT_DIR
    // A folder fixed at build time comes last, after the one beside the program.
    folders << QStringLiteral(TAVRO_LAYOUT_DIR);
#endif
    return folders;
}

// Finds the file whatever the case of its name, so an existing TISKW.CFG is used on a
// case-sensitive file system too. Reading and saving both go through here; otherwise a save could
// create a second file beside the first. With no match the lower-case name is returned.
static QString configPath(const QString &workFolder)
{
    const QDir dir(workFolder);
    const QString wanted = QLatin1String(PrintService::ConfigFile);
    for (const QString &entry : dir.entryList(QDir::Files)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(wanted);
}

QString PrintService::initialPrinter() const
{
    QString printer = printers().defaultPrinterName();
    QFile file(configPath(m_vx.globals().workFolder));
    if (file.open(QIODevice::ReadOnly)) {
        // Only the first line counts, and a blank one leaves the system's default in place. The
        // name is not compared with the installed printers.
        const QString saved = QString::fromUtf8(file.readLine()).trimmed();
        if (!saved.isEmpty())
            printer = saved;
    }
    // Only presence is tested, so a host value that is set but empty still replaces the others.
    if (printHost().zvol_tiskarnu)
        printer = *printHost().zvol_tiskarnu;
    return printer;
}

void PrintService::rememberPrinter(const QString &printer) const
{
    if (printHost().zvol_tiskarnu)
        return;
    QSaveFile file(configPath(m_vx.globals().workFolder));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(printer.toUtf8() + '\n');
    // A setting that cannot be kept costs the user one choice next time, nothing more.
    (void)platform::commitSaveFile(file);
}

QString PrintService::currentPrinter()
{
    return lastPrinter;
}

platform::Result<void>
PrintService::printText(const QString &path, const QByteArray &bytes, const QString &printer) const
{
    // The file must be complete before it is sent. If writing fails, nothing is printed and the
    // current printer stays as it was; once sending is tried, it is reset whatever the outcome.
    if (auto written = CharPrinter::write(path, bytes); !written)
        return written;
    auto printed = printers().printRaw(path, printer);
    resetCurrentPrinter();
    return printed;
}

void PrintService::resetCurrentPrinter()
{
    lastPrinter.clear();
}

QString PrintService::printerTextFile() const
{
    return QDir(m_vx.globals().workFolder).filePath(u"PRINTER.TXT"_s);
}

QList<PrintVariant> PrintService::variants(const QString &name, int *mainRow) const
{
    // Row 0 is in place before the database is touched, so a missing session, a missing table or a
    // failed query still gives a usable list.
    QList<PrintVariant> rows{{u"Základní sestava"_s, name}};
    if (mainRow)
        *mainRow = 0;
    platform::DataSession *session = m_vx.sessions().current();
    if (!session || !session->tableExists(u"UREPORTY"_s))
        return rows;
    const QString key = platform::ReportLibrary::baseName(name).toUpper();
    // The rowid settles equal poradi values, which keeps the row order the same from call to call.
    platform::Query query = session->query(
        u"SELECT report, ureport, upopis, uhlavni FROM UREPORTY ORDER BY poradi, rowid"_s);
    if (!query.isValid() || !query.exec())
        return rows;
    // Searches the user folders only, so a variant whose layout exists just among the shipped ones
    // is left out.
    const platform::ReportLibrary variantsLibrary(variantFolders());
    int main = 0;
    while (true) {
        const auto more = query.next();
        // An error while reading ends the loop like the last row does; the variants gathered so
        // far are kept.
        if (!more || !more.value())
            break;
        const QString report = query.value(0).toString().trimmed().toUpper();
        const QString layout = query.value(1).toString().trimmed();
        if (layout.isEmpty() || report != key || !variantsLibrary.exists(layout))
            continue;
        rows.append({query.value(2).toString().trimmed(), layout});
        // Variants start at row 1, so 0 can mean that no main one was found yet. If the second and
        // third variants are both marked, the second wins and the result is 2.
        if (main == 0 && query.value(3).toLongLong() != 0)
            main = int(rows.size()) - 1;
    }
    if (mainRow)
        *mainRow = main;
    return rows;
}

void PrintService::useCallerSession() const
{
    // Values of 1 or less leave the current session alone.
    if (m_vx.datses > 1)
        m_vx.sessions().makeCurrent(m_vx.datses);
}

platform::Result<platform::ReportDocument>
PrintService::render(const QString &name, const platform::ReportData &data) const
{
    // The library is built anew for each call, so a changed working or data folder takes effect at
    // once. A layout that fails to load returns its own error and nothing is paginated.
    const auto layout = library().load(name);
    if (!layout)
        return layout.error();
    return platform::ReportPaginator::paginate(layout.value(), data);
}

platform::Result<void> PrintService::print(const platform::ReportDocument &doc,
                                           const QString &printer,
                                           const platform::ReportPageRange &range) const
{
    lastPrinter = printer;
    return printers().print(doc, printer, range);
}

QString PrintService::exportType(const QString &path)
{
    // Cutting off the folders first keeps a dot in a folder name from counting. "a.b/list" gives
    // an empty type, "list.2.htm" gives "HTML".
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    const QString type = name.mid(dot + 1).toUpper();
    return type == u"HTM"_s ? u"HTML"_s : type;
}

// A text export for people: lines without trailing blanks, no form feeds, no empty lines,
// each ended by CR LF.
static platform::Result<void> writeText(const platform::ReportDocument &doc,
                                        const QString &path,
                                        const platform::ReportPageRange &range,
                                        const PrintService::ExportStatus &status)
{
    const auto tell = [&status](const QString &text, int percent) {
        // Calling an empty std::function would throw, and the callback is optional.
        if (status)
            status(text, percent);
    };
    tell(u"Načítám textový soubor ... "_s, 0);
    const auto text = platform::ReportTextWriter::render(doc, range);
    if (!text)
        return text.error();
    QByteArray bytes("\xEF\xBB\xBF");
    const QStringList lines = text.value().split(u'\n');
    const qsizetype count = lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Splitting always yields at least one line, so count is never 0. Three lines report 33,
        // 66 and 100 percent.
        tell(u"Generování sestavy "_s, int((i + 1) * 100 / count));
        QString line = lines[i];
        while (line.endsWith(u' '))
            line.chop(1);
        // Goes before the empty test, so a line holding only a form feed is dropped as well.
        line.remove(u'\f');
        if (!line.isEmpty())
            bytes += line.toUtf8() + "\r\n";
    }
    tell(u"Zápis na disk ... "_s, 100);
    return platform::saveFile(path, bytes);
}

int PrintService::exportFile(const platform::ReportDocument &doc,
                             const QString &path,
                             const QString &type,
                             const platform::ReportPageRange &range,
                             const platform::ReportProgress &progress,
                             const ExportStatus &status)
{
    // The result starts as an error, so a type that matches no branch ends as -4. The comparison
    // is exact: "pdf" in lower case is unknown, which is why types should come from exportType().
    platform::Result<void> result
        = platform::makeError(platform::ErrorCode::Invalid, u"neznámý typ"_s);
    if (type == u"PDF"_s)
        result = platform::ReportPdfWriter::write(doc, path, range, progress);
    else if (type == u"HTML"_s)
        result = platform::ReportHtmlWriter::write(doc, path, range);
    else if (type == u"DOC"_s)
        result = platform::ReportRtfWriter::write(doc, path, range);
    else if (type == u"TXT"_s)
        result = writeText(doc, path, range, status);
    // A writer's success is believed only when the file is really there.
    if (result.ok())
        return QFileInfo::exists(path) ? 0 : -4;
    return result.error().code == platform::ErrorCode::Storage ? -3 : -4;
}

QString PrintService::exportMessage(int code)
{
    switch (code) {
    case -1:
        return u"Nepodařilo se otevřít instanci aplikace MS Word. Export nebyl proveden."_s;
    case -2:
        return u"Pro export tiskové sestavy do MS Wordu je třeba vlastnit alespoň MS Word 2000 "
               u"nebo vyšší.\rExport nebyl proveden."_s;
    case -3:
        return u"Cílový soubor není přístupný. Export nebyl proveden."_s;
    // Takes -4 and every other code, 0 included, so ask for a message only after a failure.
    default:
        return u"Neznámé chyba během exportu tiskové sestavy do souboru. Export nebyl proveden."_s;
    }
}

void PrintService::mailExport(const QString &path, const QString &address, QWidget *parent) const
{
    const QString full = QFileInfo(path).absoluteFilePath();
    // Only the subject and the text use the name cut to 40 characters; the attachment keeps its
    // full path.
    const QString name = QFileInfo(full).fileName().left(40);
    FM_MAIL mail(m_vx.globals().workFolder, parent);
    mail.addr_to = address.trimmed();
    mail.att_add(full);
    mail.subject = name;
    mail.text = u"V příloze je připojený soubor: "_s + name;
    if (mail.nezobrazovat)
        mail.send();
    else
        mail.exec();
}

} // namespace vx
