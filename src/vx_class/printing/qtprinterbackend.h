// QtPrinterBackend: the system's printers through Qt's print support (CUPS on Linux).
#pragma once

#include "printerbackend.h"

namespace vx {

class QtPrinterBackend : public PrinterBackend
{
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    platform::Result<void> print(const platform::ReportDocument &doc,
                                 const QString &printer,
                                 const platform::ReportPageRange &range) override;
    /// Sends the file with `lp -d printer -o raw`, each value its own argument.
    platform::Result<void> printRaw(const QString &path, const QString &printer) override;
};

} // namespace vx
