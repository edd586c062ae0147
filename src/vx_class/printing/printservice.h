// PrintService: what the print dialog does apart from its screen: where layouts are found,
// the remembered printer, the user variants of a layout, rendering, printing and exports.
#pragma once

#include "charprinter.h"

#include <platform/reportdata.h>
#include <platform/reportdocument.h>
#include <platform/reportlibrary.h>
#include <platform/reportpagerange.h>
#include <platform/result.h>
#include <vx_class/core/printoptions.h>

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace vx {

class PrinterBackend;
class VxProc;

/// Settings a host program may define; this program defines none, so all are unset.
struct PrintHost
{
    std::optional<QString> zvol_tiskarnu; // printer used instead of the remembered one
    std::optional<int> pocet_kopii;       // copies proposed when > 0
    std::optional<bool> pr_pdf;           // false hides the export row
    std::optional<bool> tiskw_tisk;       // true focuses "Tisk" at opening
    CharPrinterSettings text;             // how text-mode reports reach a character printer
};
PrintHost &printHost();

struct PrintVariant
{
    QString description;
    QString layout;
};

class PrintService
{
public:
    static constexpr const char *ConfigFile = "tiskw.cfg";
    static constexpr const char *ExportRow = " Export do souboru";

    explicit PrintService(VxProc &vx);

    VxProc &vx() const { return m_vx; }
    PrinterBackend &printers() const;

    /// Folders of user variants: the working folder, then the data folder.
    QStringList variantFolders() const;
    /// Variant folders, then the layouts shipped with the program.
    QStringList layoutFolders() const;
    platform::ReportLibrary library() const { return platform::ReportLibrary(layoutFolders()); }

    /// The printer the dialog proposes: the system's default, replaced by the one remembered
    /// in tiskw.cfg, replaced by zvol_tiskarnu.
    QString initialPrinter() const;
    /// Remembers `printer` in tiskw.cfg (one UTF-8 line) unless zvol_tiskarnu is set.
    void rememberPrinter(const QString &printer) const;
    /// The printer of the last print of this run (empty before the first and after a
    /// text-mode print, which leaves the default printer current).
    static QString currentPrinter();
    /// Makes the default printer the current one again.
    static void resetCurrentPrinter();
    /// Writes `bytes` as the text file `path` and sends it raw to `printer` as one job;
    /// afterwards the default printer is the current one again.
    platform::Result<void>
    printText(const QString &path, const QByteArray &bytes, const QString &printer) const;
    /// PRINTER.TXT of the working folder.
    QString printerTextFile() const;

    /// Row 0 "Základní sestava" with `name`, then each variant of UREPORTY for the name
    /// (compared trimmed, upper-cased, after any folder) whose layout exists, in `poradi`
    /// order; `mainRow` is the first such row marked `uhlavni`, 0 when none is.
    QList<PrintVariant> variants(const QString &name, int *mainRow = nullptr) const;
    /// The layout that output at once prints for `name`: the layout of the first variant in
    /// `poradi` order marked `uhlavni` when that layout exists; otherwise, also when that
    /// first main variant's layout is missing, `name` itself.
    QString mainLayout(const QString &name) const;

    /// Makes the session that `datses` names current when it is a private one (> 1).
    void useCallerSession() const;
    /// Loads and paginates the layout `name` over `data`.
    platform::Result<platform::ReportDocument> render(const QString &name,
                                                      const platform::ReportData &data) const;
    /// Prints on `printer`, remembering it as the current printer.
    platform::Result<void> print(const platform::ReportDocument &doc,
                                 const QString &printer,
                                 const platform::ReportPageRange &range) const;

    /// The export type of a file name: the text after its last ".", upper-cased, "HTM" as
    /// "HTML".
    static QString exportType(const QString &path);
    /// Writes `doc` as `type` (PDF, HTML, DOC, TXT) to `path`: 0 when the file was written,
    /// -3 when it cannot be written, -4 for any other failure (an unknown type, a range
    /// without pages). A failed export leaves no file.
    /// `status` hears a text export's steps (text and percentage for its thermometer).
    using ExportStatus = std::function<void(const QString &text, int percent)>;
    static int exportFile(const platform::ReportDocument &doc,
                          const QString &path,
                          const QString &type,
                          const platform::ReportPageRange &range,
                          const platform::ReportProgress &progress = {},
                          const ExportStatus &status = {});
    /// The message the dialog shows for an export's result code.
    static QString exportMessage(int code);
    /// Offers the exported file by mail: the mail form with the file attached, sent at once
    /// when MAIL.CFG says not to show it.
    void mailExport(const QString &path, const QString &address, QWidget *parent) const;

private:
    struct VariantRow
    {
        PrintVariant variant;
        bool main = false;
    };
    /// The rows of UREPORTY for `name` with a layout name, in `poradi` order.
    QList<VariantRow> variantRows(const QString &name) const;

    VxProc &m_vx;
};

} // namespace vx
