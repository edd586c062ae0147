/*
 * Lists the system's printers, prints paginated documents through QPrinter and sends raw files
 * through the lp command. Callers reach it through printerBackend(), which hands out a replacement
 * while one is installed. Failures come back as results whose message names the printer.
 */
#include "qtprinterbackend.h"

#include <platform/reportprintjob.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace vx {

namespace {
// Not owned: whoever installs a backend must restore the previous one before destroying its own.
PrinterBackend *installed = nullptr;
}

PrinterBackend &printerBackend()
{
    static QtPrinterBackend system;
    return installed ? *installed : system;
}

PrinterBackend *setPrinterBackend(PrinterBackend *backend)
{
    PrinterBackend *previous = installed;
    installed = backend;
    return previous;
}

QStringList QtPrinterBackend::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString QtPrinterBackend::defaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

platform::Result<void> QtPrinterBackend::print(const platform::ReportDocument &doc,
                                               const QString &printer,
                                               const platform::ReportPageRange &range)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    // An unknown name ends here, before a device is set up or a job started.
    if (info.isNull())
        return platform::makeError(platform::ErrorCode::NotFound,
                                   u"Tiskárna %1 není nainstalována."_s.arg(printer));
    QPrinter device(info, QPrinter::HighResolution);
    return platform::ReportPrintJob::print(doc, device, range);
}

platform::Result<void> QtPrinterBackend::printRaw(const QString &path, const QString &printer)
{
    QProcess lp;
    QStringList args;
    if (!printer.isEmpty())
        args << u"-d"_s << printer;
    // The double dash ends lp's options, so a path beginning with a dash is still read as a file.
    args << u"-o"_s << u"raw"_s << u"--"_s << path;
    lp.start(u"lp"_s, args);
    // A failed start, a wait beyond 60 seconds, a crash and a nonzero exit code all count as
    // failure.
    if (!lp.waitForFinished(60000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        return platform::makeError(platform::ErrorCode::Failed,
                                   u"Tisk na tiskárnu %1 se nezdařil: %2"_s.arg(
                                       printer, QString::fromLocal8Bit(lp.readAllStandardError())));
    return {};
}

} // namespace vx
