// The print service under test: printers of a fake backend, a fake mail composer on PATH that
// records its arguments, layouts in the working folder and the UREPORTY table.
#pragma once

#include "vxfixture.h"

#include <platform/reportdata.h>
#include <platform/reportmemorysource.h>
#include <vx_class/printing/printerbackend.h>

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class FakePrinters : public vx::PrinterBackend
{
public:
    struct Job
    {
        QString printer;
        int pages = 0; // pages of the document
        int first = 0;
        int last = 0;
        int copies = 0;
        QStringList texts; // every text of the printed pages, in order
    };

    QStringList names{u"Kancelář HP"_qs, u"Sklad Epson"_qs};
    QString defaultName = u"Sklad Epson"_qs;
    QList<Job> jobs;
    QStringList rawFiles;

    QStringList printerNames() const override { return names; }
    QString defaultPrinterName() const override { return defaultName; }
    platform::Result<void> print(const platform::ReportDocument &doc,
                                 const QString &printer,
                                 const platform::ReportPageRange &range) override;
    platform::Result<void> printRaw(const QString &path, const QString &printer) override;
};

class PrintFixture : public VxFixture
{
public:
    /// A row of UREPORTY: report, poradi, ureport, upopis, uhlavni.
    struct Variant
    {
        const char16_t *report;
        int poradi;
        const char16_t *ureport;
        const char16_t *upopis;
        bool uhlavni;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes `text` as the layout `name` into the working folder.
    void writeLayout(const QString &name, const QString &text) const;
    /// A layout of one title line `title` and one detail line per row of R (kod, nazev).
    static QString simpleLayout(const QString &title, double detailHeight = 5);
    /// Creates UREPORTY in session 1 with `rows`.
    void createVariants(const QList<Variant> &rows);
    /// The arguments the fake xdg-email got, waiting (bounded) for it to run; empty when it
    /// did not run.
    QStringList mailArguments(bool expectRun = true) const;
    QString readWorkFile(const QString &name) const;

    platform::ReportData m_data;
    std::unique_ptr<platform::ReportMemorySource> m_rows;
    FakePrinters m_printers;
    vx::PrinterBackend *m_previousPrinters = nullptr;
    QTemporaryDir m_bin;
    QByteArray m_path;
};
