// The print dialog: the printer it proposes and remembers, the user variants it offers,
// print with copies and page range, preview, export with mail, and editing a variant.
#include "common/modalwatch.h"
#include "common/pdftools.h"
#include "support/printfixture.h"
#include "support/tablefixture.h"

#include <vx_class/printing/fm_tiskw.h>
#include <vx_class/printing/layouteditor.h>
#include <vx_class/printing/reportpreview.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

using namespace vx;

namespace {

/// Runs `inspect` on the next modal window to open, then closes it.
void onNextModal(std::function<void(QWidget *)> inspect)
{
    // Has to be registered before the call that opens the window, since that call does not return
    // until the window is closed.
    testsupport::onModal(QString(), std::move(inspect), QDialog::Accepted);
}

// Finds a widget by object name and type. A missing one is reported by name, but null is still
// returned and the callers use the result unchecked.
template<typename T>
T *child(QWidget *parent, const char16_t *name)
{
    T *widget = parent->findChild<T *>(QString::fromUtf16(name));
    EXPECT_NE(widget, nullptr) << QString::fromUtf16(name).toStdString();
    return widget;
}

} // namespace

class PrintDialog : public PrintFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the RTEST layout that the tests here print unless they
        // name another one.
        PrintFixture::SetUp();
        writeLayout(u"RTEST"_qs, simpleLayout(u"Základní přehled"_qs));
    }
    std::unique_ptr<FM_TISKW> dialog(const QString &name = u"RTEST"_qs,
                                     const PrintOptions &options = {})
    {
        // The dialog gets the service by reference, so the fixture keeps the service alive. A
        // second call replaces it, and a dialog from an earlier call must be gone by then.
        m_service = std::make_unique<PrintService>(*m_vx);
        return std::make_unique<FM_TISKW>(*m_service, name, m_data, options);
    }
    std::unique_ptr<PrintService> m_service;
};

struct PrinterCase
{
    const char *name;
    const char16_t *saved;  // tiskw.cfg, nullptr: none
    const char16_t *chosen; // zvol_tiskarnu, nullptr: not set
    // Row 0 is the HP printer, row 1 the Epson, which is also the system default, and row 2 the
    // export.
    int row;                // the printer row preselected
};

class PrinterChoice : public PrintDialog, public ::testing::WithParamInterface<PrinterCase>
{};

TEST_P(PrinterChoice, ProposesTheRememberedPrinter)
{
    const PrinterCase &c = GetParam();
    // The file and the host's choice must both be in place before dialog() runs, as the
    // constructor picks the row. The block closes the file so that its text is on disk by then.
    if (c.saved) {
        QFile file(QDir(workFolder()).filePath(u"tiskw.cfg"_qs));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString::fromUtf16(c.saved).toUtf8());
    }
    if (c.chosen)
        printHost().zvol_tiskarnu = QString::fromUtf16(c.chosen);
    const auto d = dialog();
    auto *printers = child<QComboBox>(d.get(), u"cboTiskarna");
    ASSERT_EQ(printers->count(), 3);
    // Rows are shown with a leading blank that is not part of the printer's name; jobs and
    // tiskw.cfg carry the name without it.
    EXPECT_EQ(printers->itemText(0), u" Kancelář HP"_qs);
    EXPECT_EQ(printers->itemText(2), u" Export do souboru"_qs);
    EXPECT_EQ(printers->currentIndex(), c.row);
}

// The system default is proposed when nothing was saved. A saved name that no longer exists gives
// row 0, not the default in row 1, and a printer chosen by the host wins over the saved one.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PrinterChoice,
    ::testing::Values(PrinterCase{"system_default_without_file", nullptr, nullptr, 1},
                      PrinterCase{"saved_any_case_trailing_blanks", u"kancelář hp  \n", nullptr, 0},
                      PrinterCase{
                          "saved_printer_gone_takes_first_row", u"Stará tiskárna\n", nullptr, 0},
                      PrinterCase{"host_choice_wins", u"Kancelář HP\n", u"Sklad Epson", 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrintDialog, PrintsRangeAndCopiesAndRemembersThePrinter)
{
    const auto d = dialog();
    // Picks the printer that is not the system default, so the name found later in tiskw.cfg and
    // in currentPrinter() can come just from this choice.
    child<QComboBox>(d.get(), u"cboTiskarna")->setCurrentIndex(0);
    child<QSpinBox>(d.get(), u"spnKopie")->setValue(2);
    // The range is reversed on purpose: from 5 to 3 has its end raised to 5, both in the job and
    // in the spin box.
    child<QSpinBox>(d.get(), u"spnOd")->setValue(5);
    child<QSpinBox>(d.get(), u"spnDo")->setValue(3);
    d->tisk();
    ASSERT_EQ(m_printers.jobs.size(), 1);
    const FakePrinters::Job &job = m_printers.jobs[0];
    EXPECT_EQ(job.printer, u"Kancelář HP"_qs);
    EXPECT_EQ(job.first, 5);
    EXPECT_EQ(job.last, 5); // "5 to 3" prints page 5 alone
    EXPECT_EQ(job.copies, 2);
    EXPECT_GE(job.pages, 5);
    // One page in two copies, so its page number appears twice.
    EXPECT_EQ(job.texts.count(u"Strana 5"_qs), 2);
    EXPECT_EQ(job.texts.count(u"Strana 4"_qs), 0);
    EXPECT_EQ(child<QSpinBox>(d.get(), u"spnDo")->value(), 5);
    EXPECT_EQ(readWorkFile(u"tiskw.cfg"_qs), u"Kancelář HP\n"_qs);
    EXPECT_EQ(PrintService::currentPrinter(), u"Kancelář HP"_qs);
}

// The host's choice holds for its own print: the job goes out, but tiskw.cfg is not created.
TEST_F(PrintDialog, HostPrinterIsNeverSaved)
{
    printHost().zvol_tiskarnu = u"Sklad Epson"_qs;
    const auto d = dialog();
    d->tisk();
    ASSERT_EQ(m_printers.jobs.size(), 1);
    EXPECT_FALSE(QFile::exists(QDir(workFolder()).filePath(u"tiskw.cfg"_qs)));
}

TEST_F(PrintDialog, PreviewShowsAllPagesAndSavesNothing)
{
    const auto d = dialog();
    // A range of one page is set to show that the preview ignores it.
    child<QSpinBox>(d.get(), u"spnOd")->setValue(2);
    child<QSpinBox>(d.get(), u"spnDo")->setValue(2);
    // Starts at a value no page count can have, so the test also fails when the preview never
    // opens.
    int shown = -1;
    QString title;
    onNextModal([&](QWidget *w) {
        if (auto *preview = qobject_cast<ReportPreview *>(w)) {
            shown = preview->pageCount();
            title = preview->windowTitle();
        }
    });
    d->nahled();
    // Renders the same layout and data separately to learn the full page count to compare with.
    auto doc = m_service->render(u"RTEST"_qs, m_data);
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(shown, doc.value().pageCount());
    EXPECT_EQ(title, u"Náhled tiskové sestavy - RTEST"_qs);
    EXPECT_TRUE(m_printers.jobs.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(workFolder()).filePath(u"tiskw.cfg"_qs)));
}

TEST_F(PrintDialog, ExportWritesTheFileThenMailsItByArguments)
{
    QFile cfg(QDir(workFolder()).filePath(u"mail.cfg"_qs));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    // With zobrazovat off the mail form is not shown and the message goes straight to the mail
    // program, so no modal window has to be handled here. The file is closed before the dialog is
    // used.
    cfg.write("mail = mapi\r\nzobrazovat = off\r\n");
    cfg.close();
    PrintOptions options;
    options.xxMail = u" odberatel@firma.cz "_qs;
    const auto d = dialog(u"RTEST"_qs, options);
    auto *printers = child<QComboBox>(d.get(), u"cboTiskarna");
    // The export is the last row, whatever the number of printers.
    printers->setCurrentIndex(printers->count() - 1);
    child<QSpinBox>(d.get(), u"spnOd")->setValue(5);
    child<QSpinBox>(d.get(), u"spnDo")->setValue(3);
    const QString name = u"Příjemka PR000123 pro odběratele s velmi dlouhým názvem.PDF"_qs;
    const QString path = QDir(workFolder()).filePath(name);
    QString proposed;
    // Stands in for the file selection window: it receives the proposed path and the filters and
    // returns the chosen path.
    d->chooseFile = [&](const QString &p, const QString &filters) {
        proposed = p;
        EXPECT_EQ(filters, u"PDF (*.pdf);;HTM (*.htm);;DOC (*.doc)"_qs);
        return path;
    };
    d->tisk();
    EXPECT_EQ(QFileInfo(proposed).fileName(), u"EXPORT"_qs);
    ASSERT_TRUE(QFile::exists(path));
    // The range applies to exports too: 5 to 3 becomes page 5 alone, so the PDF has a single page.
    EXPECT_EQ(testsupport::pdfPageCount(path), 1);
    EXPECT_TRUE(testsupport::pdfText(path).contains(u"Strana 5"_qs));
    // Subject and body use the first 40 characters of the file name, here "Příjemka PR000123 pro
    // odběratele s velmi", while the attachment keeps its full path.
    const QString subject = name.left(40);
    EXPECT_EQ(mailArguments(),
              (QStringList{u"--utf8"_qs,
                           u"--subject"_qs,
                           subject,
                           u"--body"_qs,
                           u"V příloze je připojený soubor: "_qs + subject,
                           u"--attach"_qs,
                           path,
                           u"odberatel@firma.cz"_qs}));
    EXPECT_TRUE(m_printers.jobs.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(workFolder()).filePath(u"tiskw.cfg"_qs)));
}

TEST_F(PrintDialog, ShownMailFormSendsWhenAsked)
{
    const auto d = dialog();
    auto *printers = child<QComboBox>(d.get(), u"cboTiskarna");
    printers->setCurrentIndex(printers->count() - 1);
    const QString path = QDir(workFolder()).filePath(u"prehled.htm"_qs);
    d->chooseFile = [&](const QString &, const QString &) { return path; };
    QString listed;
    // No mail.cfg is written in this test, so the form is shown and its button has to be pressed.
    // The list is read before the click, while the form is still open.
    onNextModal([&](QWidget *w) {
        ASSERT_EQ(w->objectName(), u"FM_MAIL"_qs);
        listed = child<QPlainTextEdit>(w, u"edtSoubory")->toPlainText();
        child<QPushButton>(w, u"cmdOdeslat")->click();
    });
    d->tisk();
    // Trimmed because the form ends each attachment with a line break.
    EXPECT_EQ(listed.trimmed(), path);
    const QStringList args = mailArguments();
    ASSERT_FALSE(args.isEmpty());
    EXPECT_EQ(args.last(), path); // no address: the attachment ends the arguments
    QFile html(path);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(html.readAll()).contains(u"Základní přehled"_qs));
}

TEST_F(PrintDialog, FailedExportTellsTheUserAndOffersNoMail)
{
    const auto d = dialog();
    auto *printers = child<QComboBox>(d.get(), u"cboTiskarna");
    printers->setCurrentIndex(printers->count() - 1);
    // The folder "neni" does not exist, so the file cannot be created and the export has to fail.
    const QString path = QDir(workFolder()).filePath(u"neni/export.doc"_qs);
    d->chooseFile = [&](const QString &, const QString &) { return path; };
    d->tisk();
    ASSERT_FALSE(m_messages.shown().isEmpty());
    EXPECT_EQ(m_messages.last().text, u"Cílový soubor není přístupný. Export nebyl proveden."_qs);
    EXPECT_EQ(m_messages.last().type, 48);
    EXPECT_EQ(m_messages.last().title, u"Upozornění ... "_qs);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(mailArguments(false).isEmpty());

    m_messages.clear();
    // An empty path means that the user cancelled the selection. That is no error, so no message
    // may appear.
    d->chooseFile = [](const QString &, const QString &) { return QString(); };
    d->tisk(); // cancelled: nothing more
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

// The open-forms manager as the print dialog sees it: only its toolbar's state.
class ToolbarManager : public vxtest::NullManager
{
public:
    using NullManager::NullManager;
    bool hasToolbar() const override { return true; }
    bool toolbarEnabled() const override { return enabled; }
    void setToolbarEnabled(bool on) override { enabled = on; }
    // Public so that the test can set the state beforehand and read it while the dialog is open.
    bool enabled = true;
};

TEST_F(PrintDialog, ToolbarIsOutOfUseWhileOpenAndComesBackOnlyWhenItWasEnabled)
{
    ToolbarManager manager(workFolder());
    // The application object holds a plain pointer to this local manager, so the pointer is
    // cleared at the end of the test, before the manager goes out of scope.
    m_vx->frm_app = &manager;
    // An enabled toolbar goes true, false, true; a disabled one must stay false throughout and not
    // be switched on by the closing dialog.
    for (const bool enabled : {true, false}) {
        manager.enabled = enabled;
        // Starts as true so that the check below fails if the dialog never opened.
        bool whileOpen = true;
        onNextModal([&](QWidget *w) {
            EXPECT_EQ(w->objectName(), u"FM_TISKW"_qs);
            whileOpen = manager.enabled;
        });
        EXPECT_TRUE(m_vx->tiskw(u"RTEST"_qs, m_data));
        EXPECT_FALSE(whileOpen);
        EXPECT_EQ(manager.enabled, enabled);
    }
    // Closed by its destruction rather than by done(): the toolbar still comes back once.
    manager.enabled = true;
    dialog().reset();
    EXPECT_TRUE(manager.enabled);
    m_vx->frm_app = nullptr;
}

struct VariantCase
{
    const char *name;
    const char16_t *call;
    QList<PrintFixture::Variant> rows;
    QStringList offered; // descriptions after "Základní sestava"
    // Index in the combo box, where 0 is the base layout and the variants follow from 1.
    int chosen;
    const char16_t *report;
};

class PrintVariants : public PrintDialog, public ::testing::WithParamInterface<VariantCase>
{};

// Each row gives the layout it belongs to, its order number, the variant's file, its description
// and whether it is a main one. The dialog lists rows of its own layout whose file exists, sorted
// by number, and preselects the first main one.
TEST_P(PrintVariants, OffersExistingVariantsWithTheMainOneChosen)
{
    const VariantCase &c = GetParam();
    writeLayout(u"V1"_qs, simpleLayout(u"Varianta 1"_qs));
    // Written in lower case although the rows name V2, so the lookup has to ignore case in the
    // file name.
    writeLayout(u"v2"_qs, simpleLayout(u"Varianta 2"_qs));
    // Without rows the table is not created at all, which is a case of its own.
    if (!c.rows.isEmpty())
        createVariants(c.rows);
    const auto d = dialog(QString::fromUtf16(c.call));
    auto *variants = child<QComboBox>(d.get(), u"cboSestava");
    QStringList offered;
    for (int i = 1; i < variants->count(); ++i)
        offered.append(variants->itemText(i));
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(variants->currentIndex(), c.chosen);
    EXPECT_EQ(d->report, QString::fromUtf16(c.report));
    // The base layout cannot be edited from here, so the button works just with a variant chosen.
    EXPECT_EQ(child<QPushButton>(d.get(), u"cmdEditace")->isEnabled(), c.chosen > 0);
    // Asks isHidden() because the dialog is never shown in this test: isVisible() would be false
    // for each child, hidden or not.
    EXPECT_EQ(child<QFrame>(d.get(), u"fraSestava")->isHidden(), c.offered.isEmpty());
    if (c.offered.isEmpty()) {
        EXPECT_EQ(d->height(), 180);
    } else {
        EXPECT_EQ(variants->itemText(0), u"Základní sestava"_qs);
    }
}

// In "first_existing_main_in_order" CHYBI has no layout and drops out, so V1 moves to index 1 and
// is chosen. In the folder case the rows are matched by "rtest" without its folder; V1 is offered
// but is not a main variant, so index 0 stays and report keeps the path as it was passed.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PrintVariants,
    ::testing::Values(
        VariantCase{"no_table", u"RTEST", {}, {}, 0, u"RTEST"},
        VariantCase{"main_variant_preselected",
                    u"RTEST",
                    {{u" rtest ", 2, u"V2", u"Hlavní", true}, {u"RTEST", 1, u"V1", u"Moje", false}},
                    {u"Moje"_qs, u"Hlavní"_qs},
                    2,
                    u"V2"},
        VariantCase{"first_existing_main_in_order",
                    u"RTEST",
                    {{u"RTEST", 1, u"CHYBI", u"Chybí", true},
                     {u"RTEST", 2, u"V1", u"První", true},
                     {u"RTEST", 3, u"V2", u"Druhá", true}},
                    {u"První"_qs, u"Druhá"_qs},
                    1,
                    u"V1"},
        VariantCase{"folder_before_name_and_other_rows_ignored",
                    u"C:\\SESTAVY\\rtest",
                    {{u"RJINA", 1, u"V2", u"Jiná sestava", true},
                     {u"RTEST", 2, u"", u"Bez souboru", true},
                     {u"RTEST", 3, u"V1", u"Moje", false}},
                    {u"Moje"_qs},
                    0,
                    u"C:\\SESTAVY\\rtest"},
        VariantCase{
            "no_variant_exists", u"RTEST", {{u"RTEST", 1, u"CHYBI", u"x", true}}, {}, 0, u"RTEST"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrintDialog, EditedVariantPrintsAsEdited)
{
    writeLayout(u"V1"_qs, simpleLayout(u"Varianta 1"_qs));
    // A main variant, so the dialog preselects V1 and the edit goes to that layout.
    createVariants({{u"RTEST", 1, u"V1", u"Moje", true}});
    const auto d = dialog();
    ASSERT_EQ(d->report, u"V1"_qs);
    bool refreshed = false;
    bool refused = true;
    QString title;
    onNextModal([&](QWidget *w) {
        auto *editor = qobject_cast<LayoutEditor *>(w);
        ASSERT_NE(editor, nullptr);
        title = editor->windowTitle();
        // This layout fails on its second line, and the editor must name that line. Neither
        // refresh() nor save() may accept it, so the stored variant stays as it was.
        editor->setText(u"band detail height=5\n  text x=0 y=0 w=5 h=9\nend\n"_qs);
        EXPECT_FALSE(editor->refresh());
        EXPECT_TRUE(editor->errorText().contains(u"řádek 2"_qs));
        refused = !editor->save();
        // A valid text after the failed one shows that the editor recovers: the preview is drawn
        // again, has more than one page, and the save goes through.
        editor->setText(simpleLayout(u"Upravená varianta"_qs, 6));
        refreshed
            = editor->refresh() && !editor->previewImage().isNull() && editor->pageCount() > 1;
        EXPECT_TRUE(editor->save());
    });
    d->editace();
    EXPECT_EQ(title, u"Editace tiskové sestavy - V1"_qs);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(refreshed);
    EXPECT_TRUE(m_messages.boxTexts().join(u'|').contains(u"Sestavu nelze uložit"_qs));
    // Printed from the same dialog after the editor closed, so the job must use the saved layout
    // and not one loaded earlier.
    d->tisk();
    ASSERT_EQ(m_printers.jobs.size(), 1);
    EXPECT_EQ(m_printers.jobs[0].texts.first(), u"Upravená varianta"_qs);
}

TEST_F(PrintDialog, LayoutErrorGoesToTheErrorDialog)
{
    writeLayout(u"RVADNA"_qs,
                u"band detail height=5\n  field x=0 y=0 w=9 h=5 expr=\"R.neni\"\nend\n"_qs);
    // The answer is queued before tisk(), because the error dialog asks for it during that call.
    m_messages.answer(platform::ScriptedMessages::Continue);
    const auto d = dialog(u"RVADNA"_qs);
    d->tisk();
    EXPECT_TRUE(m_printers.jobs.isEmpty());
    ASSERT_FALSE(m_messages.shown().isEmpty());
    EXPECT_EQ(m_messages.last().kind, platform::ScriptedMessages::Kind::ErrorDialog);
    EXPECT_TRUE(m_messages.last().report.text.contains(u"„R.neni“"_qs))
        << m_messages.last().report.text.toStdString();
    // The report names the failing call by the function and the layout passed to it.
    EXPECT_EQ(m_messages.last().report.program, u"tiskw RVADNA"_qs);
}

TEST_F(PrintDialog, ImmediateOutputWritesThePdfAndMailsIt)
{
    PrintOptions options;
    // The blanks are trimmed and the extension added, so " VYSTUP " becomes VYSTUP.PDF in the work
    // folder.
    options.xxSoubor = u" VYSTUP "_qs;
    options.xxMail = u"sklad@firma.cz"_qs;
    onNextModal([](QWidget *w) {
        ASSERT_EQ(w->objectName(), u"FM_MAIL"_qs);
        child<QPushButton>(w, u"cmdOdeslat")->click();
    });
    // A leading "!" skips the print dialog, so the one modal window that opens is the mail form
    // handled above.
    EXPECT_TRUE(m_vx->tiskw(u"!RTEST"_qs, m_data, options));
    const QString path = QDir(workFolder()).filePath(u"VYSTUP.PDF"_qs);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(testsupport::pdfText(path).contains(u"Základní přehled"_qs));
    const QStringList args = mailArguments();
    ASSERT_FALSE(args.isEmpty());
    // The address closes the argument list, after the attachment.
    EXPECT_EQ(args.last(), u"sklad@firma.cz"_qs);
    EXPECT_TRUE(args.contains(path));
}

// Output at once takes the first main variant in order; when that one's layout is missing
// it falls back to the caller's layout, never to a later main variant.
struct AtOnceCase
{
    const char *name;
    QList<PrintFixture::Variant> rows;
    const char16_t *printed; // the title of the layout that came out
};

class PrintAtOnce : public PrintDialog, public ::testing::WithParamInterface<AtOnceCase>
{};

TEST_P(PrintAtOnce, PrintsTheFirstMainVariantOrTheBaseLayout)
{
    writeLayout(u"V1"_qs, simpleLayout(u"Varianta 1"_qs));
    writeLayout(u"V2"_qs, simpleLayout(u"Varianta 2"_qs));
    if (!GetParam().rows.isEmpty())
        createVariants(GetParam().rows);
    EXPECT_TRUE(m_vx->tiskw(u"!RTEST"_qs, m_data));
    ASSERT_EQ(m_printers.jobs.size(), 1);
    // The title is the first text on the page, so it tells which layout was printed.
    EXPECT_EQ(m_printers.jobs[0].texts.first(), QString::fromUtf16(GetParam().printed));
}

// In "first_main_variant_missing" row 1 is a main variant without a layout. V2 would be usable but
// is not tried, so the base layout comes out; the print dialog would have offered V2 instead. Main
// rows of another layout do not count.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PrintAtOnce,
    ::testing::Values(
        AtOnceCase{"no_variants", {}, u"Základní přehled"},
        AtOnceCase{"main_variant",
                   {{u"RTEST", 1, u"V1", u"Moje", false}, {u"rtest ", 2, u"V2", u"Hlavní", true}},
                   u"Varianta 2"},
        AtOnceCase{"first_main_variant_missing",
                   {{u"RTEST", 1, u"CHYBI", u"Chybí", true}, {u"RTEST", 2, u"V2", u"Druhá", true}},
                   u"Základní přehled"},
        AtOnceCase{"main_of_another_layout",
                   {{u"RJINA", 1, u"V1", u"Jiná", true}, {u"RTEST", 2, u"V2", u"Moje", false}},
                   u"Základní přehled"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrintDialog, PreparedTextWithoutItsFileIsRefused)
{
    // TISK is the name for printing a text prepared beforehand. It is recognised despite the
    // blanks and the lower case, and without PRINTER.TXT the call returns false and sends nothing.
    EXPECT_FALSE(tiskw(u" !tisk "_qs, m_data));
    EXPECT_EQ(m_messages.last().text, u"Nebyl nalezen soubor PRINTER.TXT pro tisk !"_qs);
    EXPECT_TRUE(m_printers.rawFiles.isEmpty());
}

// Reads the bytes undecoded, as code pages and control codes are compared exactly. A file that
// cannot be opened gives an empty result, the same as an empty file.
static QByteArray workBytes(const QString &folder, const QString &name)
{
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(PrintDialog, CharacterPrinterGetsCodePage852AsOneRawJob)
{
    PrintOptions options;
    // Selects the character mode: the output is written to PRINTER.TXT and sent as a raw file, so
    // no page job is recorded.
    options.lDOS = true;
    const auto d = dialog(u"RTEST"_qs, options);
    child<QComboBox>(d.get(), u"cboTiskarna")->setCurrentIndex(1);
    // Limits the output to page 1, which is why exactly one form feed is expected, at the very
    // end.
    child<QSpinBox>(d.get(), u"spnDo")->setValue(1);
    d->tisk();
    ASSERT_EQ(m_printers.rawFiles.size(), 1);
    EXPECT_TRUE(m_printers.jobs.isEmpty());
    const QByteArray bytes = workBytes(workFolder(), u"PRINTER.TXT"_qs);
    // The literal is split after \xFD because the "e" that follows is a hexadecimal digit and
    // would be read as part of the escape.
    EXPECT_TRUE(bytes.contains("Z\xA0kladn\xA1 p\xFD"
                               "ehled")); // "Základní přehled" in 852
    EXPECT_TRUE(bytes.contains("Polo\xA7"
                               "ka \x9F. 1\r\n"));
    // A byte order mark would be printed as stray characters, so the printer's file must not have
    // one.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes.count('\f'), 1);
    EXPECT_TRUE(bytes.endsWith('\f'));
    // The raw route remembers the chosen printer as well.
    EXPECT_EQ(readWorkFile(u"tiskw.cfg"_qs), u"Sklad Epson\n"_qs);
}

TEST_F(PrintDialog, PreparedTextIsPrintedInThePrintersCodePage)
{
    QFile prepared(QDir(workFolder()).filePath(u"PRINTER.TXT"_qs));
    ASSERT_TRUE(prepared.open(QIODevice::WriteOnly));
    prepared.write("P\xF8\xEDjemka\r\n"); // "Příjemka" as a 1250 file
    prepared.close();
    const auto d = dialog(u"TISK"_qs);
    // The name TISK alone sets both flags: nothing is generated and the character mode is on,
    // although no options were passed.
    EXPECT_TRUE(d->negenerovat);
    EXPECT_TRUE(d->lDOS);
    d->tisk();
    ASSERT_EQ(m_printers.rawFiles.size(), 1);
    // The file is converted in place: "ří" is F8 ED in 1250 and FD A1 in 852, while the plain
    // letters and the line end stay the same.
    EXPECT_EQ(workBytes(workFolder(), u"PRINTER.TXT"_qs), QByteArray("P\xFD\xA1jemka\r\n"));
}

TEST_F(PrintDialog, ImmediateTextModeSendsControlCodesAroundTheText)
{
    vx::printHost().text.ctfdp = u"start"_qs;
    vx::printHost().text.ctfds = u"konec"_qs;
    // Turns a setting's text into printer bytes, so the two sequences show which setting was used
    // at the beginning and which at the end.
    vx::printHost().text.ridici_kody = [](const QString &setting) {
        return setting == u"start"_qs ? QByteArray("\x1B@") : QByteArray("\x1B\x12");
    };
    PrintOptions options;
    options.lDOS = true;
    options.lKODY = true;
    // The backslash prints at once like "!", but ends the text differently. The closing codes come
    // after its form feed.
    EXPECT_TRUE(m_vx->tiskw(u"\\RTEST"_qs, m_data, options));
    ASSERT_EQ(m_printers.rawFiles.size(), 1);
    const QByteArray bytes = workBytes(workFolder(), u"PRINTER.TXT"_qs);
    EXPECT_TRUE(bytes.startsWith("\x1B@"));
    EXPECT_TRUE(bytes.endsWith("\f\x1B\x12")); // a backslash ends the text with a form feed
    EXPECT_EQ(bytes.count('\f'), 1);           // page breaks dropped, ctfSTR being false
}

// Just the last extension counts, in any case: a.b.PDF gives PDF, while htm and html both give
// HTML. The dot in slozka.v1/soubor belongs to the folder, so the type is empty, as for a name
// without a dot.
TEST(PrintService, ExportTypeComesFromTheLastExtension)
{
    const std::pair<const char16_t *, const char16_t *> cases[] = {{u"export.htm", u"HTML"},
                                                                   {u"EXPORT.HtM", u"HTML"},
                                                                   {u"a.b.PDF", u"PDF"},
                                                                   {u"zprava.doc", u"DOC"},
                                                                   {u"bez", u""},
                                                                   {u"slozka.v1/soubor", u""},
                                                                   {u"/tmp/x.html", u"HTML"}};
    for (const auto &[path, type] : cases)
        EXPECT_EQ(PrintService::exportType(QString::fromUtf16(path)), QString::fromUtf16(type))
            << QString::fromUtf16(path).toStdString();
}

TEST_F(PrintDialog, DeliveryNoteAtOnceGetsItsExtraLinesAndFormFeedJob)
{
    writeLayout(u"DL2"_qs, simpleLayout(u"Dodací list"_qs));
    vx::printHost().text.ctfdl = true;
    PrintOptions options;
    options.lDOS = true;
    // The lower-case dl2 must find the DL2 layout and also get the delivery note treatment
    // switched on by ctfdl.
    EXPECT_TRUE(m_vx->tiskw(u"!dl2"_qs, m_data, options));
    ASSERT_EQ(m_printers.rawFiles.size(), 2); // the text, then the extra form feed
    const QByteArray bytes = workBytes(workFolder(), u"PRINTER.TXT"_qs);
    // PRINTER.TXT still holds the text after both jobs, so the extra form feed does not overwrite
    // it.
    EXPECT_TRUE(bytes.contains("Dodac\xA1 list"));
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n\r\n")); // "!" ends with CR LF, then two more
    EXPECT_FALSE(bytes.contains('\f'));
}

TEST_F(PrintDialog, TextExportTellsItsThermometerEachStep)
{
    vx::PrintService service(*m_vx);
    const auto doc = service.render(u"RTEST"_qs, m_data);
    ASSERT_TRUE(doc.ok());
    QList<std::pair<QString, int>> steps;
    const int code = vx::PrintService::exportFile(doc.value(),
                                                  QDir(workFolder()).filePath(u"a.txt"_qs),
                                                  u"TXT"_qs,
                                                  {},
                                                  {},
                                                  [&steps](const QString &text, int percent) {
                                                      steps.append({text, percent});
                                                  });
    // Zero is the code for success.
    EXPECT_EQ(code, 0);
    // Guards the index size() - 2 below and makes sure there is a generating step between the
    // first and the last one.
    ASSERT_GE(steps.size(), 3);
    EXPECT_EQ(steps.first(), std::pair(u"Načítám textový soubor ... "_qs, 0));
    EXPECT_EQ(steps.last(), std::pair(u"Zápis na disk ... "_qs, 100));
    EXPECT_EQ(steps[steps.size() - 2], std::pair(u"Generování sestavy "_qs, 100));
    // The first and last steps are left out, as they belong to reading and writing. With five
    // steps the loop compares 2 with 1 and 3 with 2, so the percentage may repeat but not fall.
    for (qsizetype i = 2; i + 1 < steps.size(); ++i)
        EXPECT_GE(steps[i].second, steps[i - 1].second);
}

TEST_F(PrintDialog, TextExportKeepsOnlyLinesWithText)
{
    PrintOptions options;
    // In character mode the export offers plain text as its sole format, which the filter check
    // confirms.
    options.lDOS = true;
    const auto d = dialog(u"RTEST"_qs, options);
    auto *printers = child<QComboBox>(d.get(), u"cboTiskarna");
    printers->setCurrentIndex(printers->count() - 1);
    const QString path = QDir(workFolder()).filePath(u"sestava.txt"_qs);
    d->chooseFile = [&](const QString &, const QString &filters) {
        EXPECT_EQ(filters, u"TXT (*.txt)"_qs);
        return path;
    };
    // The mail form still opens after the export; it is closed here without sending.
    onNextModal([](QWidget *w) { child<QPushButton>(w, u"cmdKonec")->click(); });
    d->tisk();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Unlike the printer's file, the exported text is UTF-8 with a byte order mark.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Form feeds, empty lines and blanks at line ends are all dropped, yet the file still ends
    // with a complete line.
    EXPECT_FALSE(bytes.contains('\f'));
    EXPECT_FALSE(bytes.contains("\r\n\r\n"));
    EXPECT_FALSE(bytes.contains(" \r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Counts the data lines to prove that dropping empty ones and page breaks lost none of the 300
    // items.
    EXPECT_EQ(bytes.count("Položka č."), 300);
}
