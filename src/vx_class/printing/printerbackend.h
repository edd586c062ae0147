// PrinterBackend: the printers of the system and the jobs sent to them (replaceable in tests).
#pragma once

#include <platform/reportdocument.h>
#include <platform/reportpagerange.h>
#include <platform/result.h>

#include <QString>
#include <QStringList>

namespace vx {

class PrinterBackend
{
public:
    virtual ~PrinterBackend() = default;

    /// Installed printers in the order the system lists them.
    virtual QStringList printerNames() const = 0;
    /// The system's default printer, empty when there is none.
    virtual QString defaultPrinterName() const = 0;
    /// Prints the range of `doc` on `printer` as one job with the range's copies.
    virtual platform::Result<void> print(const platform::ReportDocument &doc,
                                         const QString &printer,
                                         const platform::ReportPageRange &range)
        = 0;
    /// Sends the file `path` unchanged (raw) to `printer` as one job.
    virtual platform::Result<void> printRaw(const QString &path, const QString &printer) = 0;
};

/// The backend in force: the system's printers unless a test installed another one.
PrinterBackend &printerBackend();
/// Installs `backend` (not owned; nullptr restores the system's); returns the previous one.
PrinterBackend *setPrinterBackend(PrinterBackend *backend);

} // namespace vx
