/*
 * Runs printing of a report layout, either through a modal dialog or at once when the command
 * starts with "!" or "\". Every route follows the same line: choose the layout, render it over the
 * caller's data, then send the document to a printer, the text-mode path, the preview or an export
 * file. The dialog's state lives in `report`, the printer row and the page boxes, which its button
 * handlers read at the moment of the click. While it is open the dialog holds the main toolbar
 * disabled and must give it back. Errors go to the user from here, so callers get little back.
 */
#include "fm_tiskw.h"

#include "layouteditor.h"
#include "printerbackend.h"
#include "reportpreview.h"

#include <platform/messages.h>
#include <platform/reportlibrary.h>
#include <platform/reporttextwriter.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/core/formmanager.h>
#include <vx_class/core/vxproc.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryFile>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

// Item data that marks the export row. Printer rows carry an empty string instead, so the row is
// recognised by this code and not by its visible text or its position.
static const char16_t ExportCode[] = u"vx_exp";

// Fills the form from the service and the options, and connects the signals only after the
// starting values are set. The service and the data are kept as references, and the destructor
// still uses the service, so both must outlive the dialog.
FM_TISKW::FM_TISKW(PrintService &service,
                   const QString &reportName,
                   const platform::ReportData &data,
                   const PrintOptions &options,
                   QWidget *parent)
    : QDialog(parent)
    , m_service(service)
    , m_data(data)
{
    report = reportName;
    label = options.label;
    // "TISK" prints the prepared PRINTER.TXT instead of rendering a layout.
    negenerovat = reportName.trimmed().compare(u"TISK"_s, Qt::CaseInsensitive) == 0;
    // The prepared file is plain text, so "TISK" forces text mode whatever the options say. That
    // sends printing to printText() and the preview to the text viewer, the two places that can
    // work without a rendered document.
    lDOS = options.lDOS || negenerovat;
    lKODY = options.lKODY;
    to = options.xxMail;
    xx_soubor = options.xxSoubor;
    tiskarna = service.initialPrinter();
    // Stays 0, the basic layout, unless variants() puts another row here.
    int mainRow = 0;
    polerep = service.variants(reportName, &mainRow);

    setObjectName(u"FM_TISKW"_s);
    setWindowTitle(u"Tisk sestavy"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    const QString icon = service.vx().FMIkona;
    if (!icon.isEmpty())
        setWindowIcon(QIcon(icon));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    // Adds one borderless row to the dialog, so the order of the calls below is the order on
    // screen. The caller gets the frame as parent for its widgets and the row layout to place them
    // in.
    const auto frame = [this, layout](const QString &name, const QString &tip) {
        auto *f = new QFrame(this);
        f->setObjectName(name);
        f->setToolTip(tip);
        auto *row = new QHBoxLayout(f);
        row->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(f);
        return std::pair{f, row};
    };

    auto [printerFrame, printerRow] = frame(u"fraTiskarna"_s, u"Nastavit výchozí tiskárnu"_s);
    auto *printerLabel = new QLabel(u"Tisk na tiskárnu:"_s, printerFrame);
    printerLabel->setMinimumWidth(110);
    printerRow->addWidget(printerLabel);
    m_printers = new VxComboBox(u"cboTiskarna"_s, printerFrame);
    m_printers->setMinimumWidth(260);
    printerRow->addWidget(m_printers, 1);

    auto [variantFrame, variantRow] = frame(u"fraSestava"_s, QString());
    m_variantFrame = variantFrame;
    auto *variantLabel = new QLabel(u"Sestava:"_s, variantFrame);
    variantLabel->setMinimumWidth(110);
    variantRow->addWidget(variantLabel);
    m_variants = new VxComboBox(u"cboSestava"_s, variantFrame);
    variantRow->addWidget(m_variants, 1);
    m_edit = new CmdButton(u"cmdEditace"_s,
                           u"document-edit"_s,
                           QStyle::SP_FileDialogDetailedView,
                           u"Editace vybrané uživatelské sestavy."_s,
                           variantFrame);
    m_edit->setEnabled(false);
    variantRow->addWidget(m_edit);

    auto [copiesFrame, copiesRow] = frame(u"fraKopie"_s, u"Nastavit počet kopií sestavy"_s);
    auto *copiesLabel = new QLabel(u"Kopie:"_s, copiesFrame);
    copiesLabel->setMinimumWidth(110);
    copiesRow->addWidget(copiesLabel);
    m_copies = new QSpinBox(copiesFrame);
    m_copies->setObjectName(u"spnKopie"_s);
    m_copies->setRange(1, 999);
    const auto copies = printHost().pocet_kopii;
    // A missing, zero or negative count from the host becomes 1, and one above the box's maximum
    // is cut: 1500 gives 999.
    m_copies->setValue(copies && *copies > 0 ? std::min(*copies, 999) : 1);
    copiesRow->addWidget(m_copies);
    copiesRow->addStretch();

    auto [pagesFrame, pagesRow]
        = frame(u"fraStranky"_s, u"Nastavit první a poslední stránku pro tisk"_s);
    auto *pagesLabel = new QLabel(u"Stránky od - do:"_s, pagesFrame);
    pagesLabel->setMinimumWidth(110);
    pagesRow->addWidget(pagesLabel);
    m_from = new QSpinBox(pagesFrame);
    m_from->setObjectName(u"spnOd"_s);
    m_from->setRange(1, 9999);
    m_from->setValue(1);
    m_to = new QSpinBox(pagesFrame);
    m_to->setObjectName(u"spnDo"_s);
    m_to->setRange(1, 9999);
    // With 1 to 9999 untouched the range stands for the whole report; label layouts use the same
    // pair.
    m_to->setValue(9999);
    pagesRow->addWidget(m_from);
    pagesRow->addWidget(new QLabel(u"-"_s, pagesFrame));
    pagesRow->addWidget(m_to);
    pagesRow->addStretch();

    auto *buttons = new QHBoxLayout;
    m_print = new QPushButton(u"Tisk"_s, this);
    m_print->setObjectName(u"cmdTisk"_s);
    m_print->setToolTip(u"Vytisknout sestavu na tiskárně"_s);
    m_print->setStatusTip(u"Tisk sestavy podle zadaných podmínek:"_s);
    m_print->setDefault(true);
    m_preview = new QPushButton(u"Náhled"_s, this);
    m_preview->setObjectName(u"cmdNahled"_s);
    m_preview->setToolTip(u"Zobrazit sestavu na obrazovce"_s);
    m_close = new QPushButton(u"Konec"_s, this);
    m_close->setObjectName(u"cmdKonec"_s);
    m_close->setToolTip(u"Vrátit se do předcházející nabídky"_s);
    buttons->addWidget(m_print);
    buttons->addWidget(m_preview);
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    // The printers, each with a leading blank, then the export row.
    const QStringList names = service.printers().printerNames();
    // Rows below this count are printers. The export row, when present, comes right after them, so
    // its index equals the count and printToPrinter() turns it away.
    m_printerCount = int(names.size());
    for (const QString &name : names)
        m_printers->addItem(u' ' + name, QString());
    if (!printHost().pr_pdf || *printHost().pr_pdf)
        m_printers->addItem(QString::fromLatin1(PrintService::ExportRow),
                            QString::fromUtf16(ExportCode));
    // Falls back to the first row when the proposed printer is not in the list. With no printers
    // at all that row is the export row, or nothing is selected if export is switched off too.
    int chosen = 0;
    QString wanted = tiskarna;
    while (wanted.endsWith(u' '))
        wanted.chop(1);
    // Trailing blanks and letter case are ignored on both sides, so a stored "Laser  " still finds
    // "LASER". The names in the list itself are left untouched, because the row text is later used
    // as the printer's name.
    for (int i = 0; i < names.size(); ++i) {
        QString name = names[i];
        while (name.endsWith(u' '))
            name.chop(1);
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            chosen = i;
            break;
        }
    }
    m_printers->setCurrentIndex(chosen);

    for (const PrintVariant &v : polerep)
        m_variants->addItem(v.description, v.layout);
    // With one variant or none there is nothing to choose: the row is hidden, `report` stays the
    // name passed in and the edit button stays disabled.
    if (polerep.size() <= 1) {
        m_variantFrame->hide();
        setFixedHeight(180);
    } else {
        m_variants->setCurrentIndex(mainRow);
        // Called directly because the signal is not connected yet, and setting row 0 when it is
        // already current would emit nothing anyway.
        chooseVariant(mainRow);
    }
    connect(
        m_variants, &QComboBox::currentIndexChanged, this, [this](int row) { chooseVariant(row); });
    // Only locks the boxes on screen; printing and export test `label` themselves and take pages 1
    // to 9999.
    if (label) {
        m_from->setEnabled(false);
        m_to->setEnabled(false);
    }

    chooseFile = [this](const QString &proposed, const QString &filters) {
        return QFileDialog::getSaveFileName(this, u"Vyberte soubor"_s, proposed, filters);
    };
    connect(m_print, &QPushButton::clicked, this, [this] { tisk(); });
    connect(m_preview, &QPushButton::clicked, this, [this] { nahled(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { editace(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // The main toolbar is out of use while the dialog is open.
    if (FormManager *manager = m_service.vx().frm_app; manager && manager->hasToolbar()) {
        // The earlier state is remembered so that a toolbar already disabled before the dialog
        // opened is not enabled when it closes.
        tool_enabled = manager->toolbarEnabled();
        manager->setToolbarEnabled(false);
    }
    if (printHost().tiskw_tisk && *printHost().tiskw_tisk)
        m_print->setFocus();
}

FM_TISKW::~FM_TISKW()
{
    // Covers a dialog destroyed without passing through done(); after done() this call does
    // nothing.
    giveToolbarBack();
}

void FM_TISKW::done(int result)
{
    // Accepting, rejecting and closing the window all end in done(), so the toolbar is usable
    // again before exec() returns to the caller.
    giveToolbarBack();
    QDialog::done(result);
}

void FM_TISKW::giveToolbarBack()
{
    if (!tool_enabled)
        return;
    // Cleared before the toolbar is touched, which makes a second call harmless.
    tool_enabled = false;
    if (FormManager *manager = m_service.vx().frm_app; manager && manager->hasToolbar())
        manager->setToolbarEnabled(true);
}

void FM_TISKW::chooseVariant(int row)
{
    // The combo box reports -1 when it has no current row, which must not reach the list below.
    if (row < 0 || row >= polerep.size())
        return;
    vyberrep = row;
    report = polerep[row].layout;
    // Row 0 is the basic layout and cannot be edited here; editace() checks the same rule again.
    m_edit->setEnabled(row > 0);
}

bool FM_TISKW::exportChosen() const
{
    return m_printers->currentData().toString() == QString::fromUtf16(ExportCode);
}

void FM_TISKW::reportError(const platform::Error &error)
{
    // The layout is named in the message source, for example "tiskw DL2", so the variant chosen at
    // that moment can be told from the others.
    m_service.vx().chyba(0, error.text, u"tiskw "_s + report, true);
}

// Renders the chosen layout anew on each call and reports a failure itself, so callers just return
// on false. `doc` is assigned only on success.
bool FM_TISKW::renderReport(platform::ReportDocument &doc)
{
    m_service.useCallerSession();
    auto rendered = m_service.render(report, m_data);
    if (!rendered) {
        reportError(rendered.error());
        return false;
    }
    doc = rendered.value();
    return true;
}

void FM_TISKW::tisk()
{
    if (exportChosen())
        exportToFile();
    else
        printToPrinter();
}

void FM_TISKW::printToPrinter()
{
    // Stops when no row is selected (-1) and when the row is not a printer, since the text of the
    // export row must not be remembered or used as a printer name.
    if (m_printers->currentIndex() < 0 || m_printers->currentIndex() >= m_printerCount)
        return;
    m_service.useCallerSession();
    // Drops the one leading blank that the constructor put before each name: " Laser" gives
    // "Laser".
    const QString printer = m_printers->currentText().mid(1);
    m_service.rememberPrinter(printer);
    // A reversed range is raised to the first page, and the form shows it: from 5 to 3 becomes 5
    // to 5, so page 5 is printed.
    if (m_from->value() > m_to->value())
        m_to->setValue(m_from->value());
    const platform::ReportPageRange range
        = label ? platform::ReportPageRange(1, 9999, m_copies->value())
                : platform::ReportPageRange(m_from->value(), m_to->value(), m_copies->value());
    // Text mode branches off before rendering, because a prepared file has no layout to render.
    if (lDOS) {
        printText(printer, range);
        return;
    }
    platform::ReportDocument doc;
    if (!renderReport(doc))
        return;
    if (auto printed = m_service.print(doc, printer, range); !printed)
        reportError(printed.error());
}

void FM_TISKW::printText(const QString &printer, const platform::ReportPageRange &range)
{
    // A character printer takes the text in its code page, in one raw job.
    const CharPrinterSettings &settings = printHost().text;
    // In the "TISK" case this path is the source of the text, and in both cases it is passed on to
    // the service's printText() together with the finished bytes.
    const QString file = m_service.printerTextFile();
    platform::Result<QByteArray> bytes = QByteArray();
    // The prepared file goes out whole: `range` is used only in the other branch. It is read
    // completely and closed at the end of this block, before its path is handed on for printing.
    if (negenerovat) {
        QFile prepared(file);
        if (!prepared.open(QIODevice::ReadOnly)) {
            platform::messages().box(u"Nebyl nalezen soubor PRINTER.TXT pro tisk !"_s,
                                     platform::Box::Stop,
                                     u"Upozornění ... "_s);
            return;
        }
        // A prepared text is only moved into the printer's code page, letters as they are.
        CharPrinterSettings asPrepared = settings;
        // Changed in a copy, because `settings` refers to the host's own settings, which later
        // jobs read too.
        asPrepared.ctfCESKY = false;
        bytes = CharPrinter::encode(CharPrinter::decode(prepared.readAll()), asPrepared);
    } else {
        platform::ReportDocument doc;
        if (!renderReport(doc))
            return;
        const auto text = platform::ReportTextWriter::render(doc, range);
        if (!text) {
            reportError(text.error());
            return;
        }
        // The last argument is false, so the host's control codes are not put around a text
        // printed from the dialog; printTextAtOnce() passes them on request.
        bytes = CharPrinter::job(text.value(), settings, CharPrinter::End::FormFeed, false);
    }
    // Both branches leave their result in `bytes`, so a failed encoding, such as a code page the
    // system cannot convert to, is reported here once for either.
    if (!bytes) {
        reportError(bytes.error());
        return;
    }
    if (auto printed = m_service.printText(file, bytes.value(), printer); !printed)
        reportError(printed.error());
}

// An export under the thermometer "Export tiskové sestavy do souboru"; its result code.
static int exportWithThermometer(const platform::ReportDocument &doc,
                                 const QString &path,
                                 const QString &type,
                                 const platform::ReportPageRange &range,
                                 QWidget *parent)
{
    // The null string for the button text leaves the window without a cancel button, and the zero
    // duration below shows it without Qt's usual delay.
    QProgressDialog progress(u"Strana č. 1"_s, QString(), 0, 100, parent);
    progress.setObjectName(u"Teplomer"_s);
    progress.setWindowTitle(u"Export tiskové sestavy do souboru"_s);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    return PrintService::exportFile(
        doc,
        path,
        type,
        range,
        [&progress](int page, int percent) {
            progress.setLabelText(u"Strana č. %1"_s.arg(page));
            progress.setValue(percent);
        },
        [&progress](const QString &text, int percent) {
            // Label and bar are set only when they differ from what is shown, so repeated reports
            // of the same state cause no redrawing.
            if (progress.labelText() != text)
                progress.setLabelText(text);
            if (progress.value() != percent)
                progress.setValue(percent);
        });
}

void FM_TISKW::exportToFile()
{
    m_service.useCallerSession();
    // A blank proposal becomes "EXPORT". QDir::filePath() below puts a relative name into the work
    // folder and returns an absolute one unchanged.
    const QString proposed = xx_soubor.trimmed().isEmpty() ? u"EXPORT"_s : xx_soubor.trimmed();
    const QString filters = lDOS ? u"TXT (*.txt)"_s : u"PDF (*.pdf);;HTM (*.htm);;DOC (*.doc)"_s;
    QString path
        = chooseFile(QDir(m_service.vx().globals().workFolder).filePath(proposed), filters);
    if (path.isEmpty())
        return;
    QString type = PrintService::exportType(path);
    const QStringList allowed
        = lDOS ? QStringList{u"TXT"_s} : QStringList{u"PDF"_s, u"HTML"_s, u"DOC"_s};
    // The ending is added, not exchanged. In text mode "list" becomes "list.txt", and "list.pdf"
    // becomes "list.pdf.txt", because PDF is not allowed there.
    if (!allowed.contains(type)) {
        // A name typed without one of the offered types gets the first of them.
        path += lDOS ? u".txt"_s : u".pdf"_s;
        type = lDOS ? u"TXT"_s : u"PDF"_s;
    }
    platform::ReportDocument doc;
    if (!renderReport(doc))
        return;
    // Taken off so the dialog does not stay above the windows opened during export. Each early
    // return lies before this line; a new one added after it would have to restore the flag and
    // show the dialog again.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    // The range goes to the export as the user gave it; "5-3" means page 5, as in print.
    const platform::ReportPageRange range(
        label ? 1 : m_from->value(), label ? 9999 : m_to->value(), 1);
    const int code = exportWithThermometer(doc, path, type, range, this);
    if (code != 0) {
        platform::messages().box(
            PrintService::exportMessage(code), platform::Box::Warning, u"Upozornění ... "_s);
    } else {
        // Reached only after code 0, so the mail is offered for a finished file. The proposed
        // address may be empty here, while the route without the dialog mails only when it has an
        // address.
        m_service.mailExport(path, to, this);
    }
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Qt hides a window when its flags change, so it has to be shown again explicitly.
    show();
    m_print->setFocus();
}

void FM_TISKW::nahled()
{
    platform::ReportDocument doc;
    // Rendering comes before hiding, so after a failure the dialog is still on screen. For "TISK"
    // `doc` stays empty, which is fine because text mode never reads it.
    if (!negenerovat && !renderReport(doc))
        return;
    hide();
    if (lDOS) {
        const QString file = m_service.printerTextFile();
        // A rendered report is first written to the printer text file and then read back, so the
        // viewer below serves both cases with the same code. A prepared file is shown without
        // being overwritten.
        if (!negenerovat) {
            platform::messages().wait(u"Generuji textový soubor ... "_s);
            auto written = platform::ReportTextWriter::write(doc, file, {}, false);
            if (!written) {
                // The dialog returns before the error is reported, as this path leaves without
                // reaching the show() at the end.
                show();
                reportError(written.error());
                return;
            }
        }
        QDialog viewer(this);
        viewer.setObjectName(u"TextPreview"_s);
        viewer.setWindowTitle(u"Náhled tiskové sestavy - "_s + report);
        auto *layout = new QVBoxLayout(&viewer);
        auto *text = new QPlainTextEdit(&viewer);
        text->setObjectName(u"edtText"_s);
        text->setReadOnly(true);
        // Wrapping would break the columns of a text report, which also rely on the fixed-width
        // font set below.
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        QFile in(file);
        if (in.open(QIODevice::ReadOnly))
            text->setPlainText(CharPrinter::decode(in.readAll()));
        layout->addWidget(text);
        viewer.resize(1000, 700);
        viewer.exec();
    } else {
        ReportPreview preview(doc, report, this);
        preview.setWindowState(Qt::WindowMaximized);
        preview.exec();
    }
    show();
}

void FM_TISKW::editace()
{
    // Editing needs a user variant: row 0 is the basic layout, and an index past the list has no
    // layout behind it.
    if (vyberrep <= 0 || vyberrep >= polerep.size())
        return;
    const QString name = polerep[vyberrep].layout;
    // The editor works on a file, so the variant's name is looked up in the variant folders; when
    // none of them has it, nothing opens.
    const QString path = platform::ReportLibrary(m_service.variantFolders()).find(name);
    if (path.isEmpty())
        return;
    hide();
    {
        // The inner block destroys the editor before the dialog is shown again.
        LayoutEditor editor(path, name, m_data, this);
        editor.setWindowState(Qt::WindowMaximized);
        editor.exec();
    }
    show();
}

// A text-mode report printed at once on the current printer: ended by a form feed or CR LF,
// with the host's control codes around it when asked.
static void printTextAtOnce(PrintService &service,
                            const QString &layout,
                            const platform::ReportDocument &doc,
                            bool formFeed,
                            bool codes)
{
    const CharPrinterSettings &settings = printHost().text;
    const auto text = platform::ReportTextWriter::render(doc);
    // Either step may fail. A rendering error is carried over into the same result type as the
    // encoding, so one check below handles both.
    platform::Result<QByteArray> bytes
        = text ? CharPrinter::job(text.value(),
                                  settings,
                                  formFeed ? CharPrinter::End::FormFeed
                                           : CharPrinter::End::LineBreak,
                                  codes)
               : platform::Result<QByteArray>(text.error());
    if (!bytes) {
        service.vx().chyba(0, bytes.error().text, u"tiskw "_s + layout, true);
        return;
    }
    // These two layouts get two extra line breaks at the very end, after the closing control codes
    // if there are any, and with `ctfdl` a form feed as well.
    const bool delivery = layout.compare(u"DL2"_s, Qt::CaseInsensitive) == 0
                          || layout.compare(u"DD2"_s, Qt::CaseInsensitive) == 0;
    QByteArray job = bytes.value();
    if (delivery)
        job += "\r\n\r\n";
    // The current printer comes first; the initial one is used only when no current printer is
    // set.
    QString printer = PrintService::currentPrinter();
    if (printer.isEmpty())
        printer = service.initialPrinter();
    auto printed = service.printText(service.printerTextFile(), job, printer);
    if (printed && delivery && settings.ctfdl) {
        QTemporaryFile feed;
        if (feed.open()) {
            feed.write("\f");
            // Closing flushes the single byte to disk, so printing by file name finds it. The
            // temporary file itself lasts until `feed` leaves this block.
            feed.close();
            // Sent as a second raw job, only after the first succeeded. Its result replaces the
            // first one, so the check below reports a failure of either.
            printed = service.printers().printRaw(feed.fileName(), printer);
        }
    }
    if (!printed)
        service.vx().chyba(0, printed.error().text, u"tiskw "_s + layout, true);
}

bool tiskw(const QString &prikaz,
           const platform::ReportData &data,
           const PrintOptions &options,
           QWidget *parent)
{
    // Calls the overload below with the program-wide service object, so both entry points behave
    // alike.
    return tiskw(vx(), prikaz, data, options, parent);
}

void installPrintDialog()
{
    // The lambda captures nothing and receives the service object on each call, so the hook stays
    // valid however long it is installed.
    VxProc::setPrintDialog([](VxProc &vx,
                              const QString &prikaz,
                              const platform::ReportData &data,
                              const PrintOptions &options,
                              QWidget *parent) { return tiskw(vx, prikaz, data, options, parent); });
}

bool tiskw(VxProc &vx,
           const QString &prikaz,
           const platform::ReportData &data,
           const PrintOptions &options,
           QWidget *parent)
{
    PrintService service(vx);
    // Done once here for the routes without a dialog; the dialog's own actions repeat it before
    // they render.
    service.useCallerSession();
    QString name = prikaz.trimmed();
    // Must be tested before the general "!" case, which would otherwise take "TISK" for a layout
    // name.
    if (name.compare(u"!TISK"_s, Qt::CaseInsensitive) == 0) {
        const QString file = QDir(vx.globals().workFolder).filePath(u"PRINTER.TXT"_s);
        if (!QFileInfo::exists(file)) {
            platform::messages().box(u"Nebyl nalezen soubor PRINTER.TXT pro tisk !"_s,
                                     platform::Box::Stop,
                                     u"Upozornění ... "_s);
            return false;
        }
        QString printer = PrintService::currentPrinter();
        if (printer.isEmpty())
            printer = service.initialPrinter();
        // The file's bytes go to the printer as they are. The "TISK" dialog, by contrast, decodes
        // the text and converts it to the printer's code page.
        auto printed = service.printers().printRaw(file, printer);
        // Runs before the result is looked at, so the reset happens after a failed print too.
        PrintService::resetCurrentPrinter();
        if (!printed)
            vx.chyba(0, printed.error().text, u"tiskw "_s + name, true);
        return true;
    }
    if (name.startsWith(u'!') || name.startsWith(u'\\')) {
        // Output at once: the main variant when its layout exists, else the layout itself.
        const bool formFeed = name.startsWith(u'\\');
        // The first character only selects the mode: "!DL2" and "\DL2" both print DL2, and just
        // the text route ends the first with a line break and the second with a form feed.
        name = name.mid(1);
        const QString layout = service.mainLayout(name);
        auto doc = service.render(layout, data);
        if (!doc) {
            vx.chyba(0, doc.error().text, u"tiskw "_s + layout, true);
            // Still true: the error has already been shown, and false is kept for a missing
            // prepared file.
            return true;
        }
        // Text mode is decided first, so a file name given in the options has no effect together
        // with `lDOS`.
        if (options.lDOS) {
            printTextAtOnce(service, layout, doc.value(), formFeed, options.lKODY);
            return true;
        }
        if (options.xxSoubor.trimmed().isEmpty()) {
            QString printer = PrintService::currentPrinter();
            if (printer.isEmpty())
                printer = service.initialPrinter();
            if (auto printed = service.print(doc.value(), printer, {}); !printed)
                vx.chyba(0, printed.error().text, u"tiskw "_s + layout, true);
            return true;
        }
        // For example "LIST" becomes "LIST.PDF" in the work folder, while an absolute path keeps
        // its own folder.
        QString path = options.xxSoubor.trimmed() + u".PDF"_s;
        if (QFileInfo(path).isRelative())
            path = QDir(vx.globals().workFolder).filePath(path);
        const int code = exportWithThermometer(doc.value(), path, u"PDF"_s, {}, parent);
        if (code != 0) {
            platform::messages().box(
                PrintService::exportMessage(code), platform::Box::Warning, u"Upozornění ... "_s);
            return true;
        }
        if (!options.xxMail.trimmed().isEmpty())
            service.mailExport(path, options.xxMail, parent);
        return true;
    }
    // Declared after `service`, so it is destroyed first; its destructor still reaches the toolbar
    // through that service.
    FM_TISKW dialog(service, name, data, options, parent);
    dialog.exec();
    // The user's choice in the dialog, including leaving it without printing, does not change the
    // return value.
    return true;
}

} // namespace vx
