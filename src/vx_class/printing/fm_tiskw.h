// FM_TISKW: the print dialog: printer or export, the layout's user variants, copies, page
// range, print, preview, export with mail, and editing a variant.
#pragma once

#include "printservice.h"

#include <platform/reportdata.h>

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vx {

class CmdButton;
class VxComboBox;

class FM_TISKW : public QDialog
{
    Q_OBJECT

public:
    /// `data` is what the layout reads; it must outlive the dialog.
    FM_TISKW(PrintService &service,
             const QString &report,
             const platform::ReportData &data,
             const PrintOptions &options = {},
             QWidget *parent = nullptr);
    ~FM_TISKW() override;

    // The dialog's properties, named as the program has always named them.
    QString report;   // the layout that print, preview and export use
    QString tiskarna; // the printer proposed at opening
    bool label = false;
    bool lDOS = false;
    bool lKODY = false;
    bool negenerovat = false;    // "TISK": the prepared PRINTER.TXT is printed, nothing rendered
    QList<PrintVariant> polerep; // row 0: "Základní sestava"
    int vyberrep = 0;            // the chosen variant row
    QString to;                  // address proposed for the mail
    QString xx_soubor;           // file name proposed for the export
    bool tool_enabled = false;   // the main toolbar was enabled at opening

    /// Asks for the export file (proposed name, filters); empty when the user cancels.
    /// Replaceable for tests; the standard one is the save-file dialog "Vyberte soubor".
    std::function<QString(const QString &proposed, const QString &filters)> chooseFile;

    /// "Tisk": prints on the chosen printer, or exports when the export row is chosen.
    void tisk();
    /// "Náhled": all pages in the preview window.
    void nahled();
    /// The edit button: the chosen variant in the layout editor.
    void editace();

    void done(int result) override;

private:
    /// Enables the main toolbar again when it was enabled at opening (once).
    void giveToolbarBack();
    bool exportChosen() const;
    void chooseVariant(int row);
    void printToPrinter();
    void printText(const QString &printer, const platform::ReportPageRange &range);
    void exportToFile();
    bool renderReport(platform::ReportDocument &doc);
    void reportError(const platform::Error &error);

    PrintService &m_service;
    const platform::ReportData &m_data;
    VxComboBox *m_printers = nullptr;
    QFrame *m_variantFrame = nullptr;
    VxComboBox *m_variants = nullptr;
    CmdButton *m_edit = nullptr;
    QSpinBox *m_copies = nullptr;
    QSpinBox *m_from = nullptr;
    QSpinBox *m_to = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_close = nullptr;
    int m_printerCount = 0;
};

/// Prints the layout `prikaz` over `data` through the print dialog (a leading "!" or "\":
/// at once, without it). Returns true, false only when "!TISK" finds no prepared file.
bool tiskw(const QString &prikaz,
           const platform::ReportData &data,
           const PrintOptions &options = {},
           QWidget *parent = nullptr);
/// Makes VxProc::tiskw open this dialog (start-up calls it once).
void installPrintDialog();
/// The same through the service object `vx` (what VxProc::tiskw calls).
bool tiskw(VxProc &vx,
           const QString &prikaz,
           const platform::ReportData &data,
           const PrintOptions &options = {},
           QWidget *parent = nullptr);

} // namespace vx
