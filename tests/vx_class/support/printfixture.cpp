/*
 * Surrounds the print service with fakes that record instead of printing or mailing. SetUp
 * installs the fake printer backend, fills the row source R and puts a temporary folder of mail
 * scripts first on PATH. A test then writes layouts or UREPORTY rows, prints, and reads back the
 * recorded jobs, raw files or mail arguments. The backend pointer, the print host and the
 * environment are shared by the whole process, so TearDown restores or resets them before the base
 * fixture goes.
 */
#include "printfixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <vx_class/core/frameworktables.h>
#include <vx_class/printing/fm_tiskw.h>
#include <vx_class/printing/printservice.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

// The range is resolved before anything is recorded, so a refused range returns its error and
// leaves jobs as it was. The job keeps the document's full page count beside the requested first,
// last and copies.
platform::Result<void> FakePrinters::print(const platform::ReportDocument &doc,
                                           const QString &printer,
                                           const platform::ReportPageRange &range)
{
    Job job;
    job.printer = printer;
    job.pages = doc.pageCount();
    job.first = range.first();
    job.last = range.last();
    job.copies = range.copies();
    const auto pages = range.sequence(doc.pageCount());
    if (!pages)
        return pages.error();
    // These are zero-based indexes into doc.pages; a page listed twice contributes its texts
    // twice.
    for (int index : pages.value()) {
        for (const platform::ReportItem &item : doc.pages[index].items) {
            if (item.kind == platform::ReportItem::Kind::Text)
                job.texts.append(item.text.trimmed());
        }
    }
    jobs.append(job);
    return {};
}

platform::Result<void> FakePrinters::printRaw(const QString &path, const QString &)
{
    rawFiles.append(path);
    return {};
}

void PrintFixture::SetUp()
{
    VxFixture::SetUp();
    vx::installPrintDialog();
    // m_printers dies with the fixture, so the earlier backend is kept for TearDown to put back.
    m_previousPrinters = vx::setPrinterBackend(&m_printers);
    vx::printHost() = vx::PrintHost{};
    m_rows
        = std::make_unique<platform::ReportMemorySource>(u"R"_s, QStringList{u"kod"_s, u"nazev"_s});
    for (int i = 1; i <= 300; ++i)
        m_rows->addRow({platform::ReportValue::text(u"K%1"_s.arg(i)),
                        platform::ReportValue::text(u"Položka č. %1"_s.arg(i))});
    m_data.rows = m_rows.get();

    // A mail composer that writes its arguments, NUL-separated, where the test reads them.
    ASSERT_TRUE(m_bin.isValid());
    for (const char *tool : {"xdg-email", "xdg-open"}) {
        QFile script(m_bin.filePath(QString::fromLatin1(tool)));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Writing to a .tmp name and renaming it means that mailArguments, which polls for the
        // final name, finds a complete record.
        script.write("#!/bin/sh\n"
                     "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$TAVRO_TEST_MAIL.tmp\"\n"
                     "mv \"$TAVRO_TEST_MAIL.tmp\" \"$TAVRO_TEST_MAIL\"\n");
        // On Linux a file still open for writing cannot be executed, so it is closed before
        // anything can launch it.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    m_path = qgetenv("PATH");
    // The fakes are found first, while the old path still supplies the mv that the script calls.
    qputenv("PATH", m_bin.path().toLocal8Bit() + ':' + m_path);
    qputenv("TAVRO_TEST_MAIL", m_bin.filePath(u"mail.args"_s).toLocal8Bit());
    newSession();
}

void PrintFixture::TearDown()
{
    qputenv("PATH", m_path);
    qunsetenv("TAVRO_TEST_MAIL");
    vx::setPrinterBackend(m_previousPrinters);
    vx::printHost() = vx::PrintHost{};
    VxFixture::TearDown();
}

void PrintFixture::writeLayout(const QString &name, const QString &text) const
{
    QFile file(QDir(workFolder()).filePath(name + u".layout"_s));
    // A failed assertion ends this helper, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

QString PrintFixture::simpleLayout(const QString &title, double detailHeight)
{
    // The first arg fills both %1 markers with the title and the second fills %2 with the height,
    // so a title must hold no such marker itself.
    return uR"L(layout title="%1"
band title height=10
  text x=0 y=0 w=150 h=8 value="%1" size=14
end
band pageheader height=6
  field x=100 y=0 w=80 h=5 expr="'Strana ' + alltstr(_PAGE)" align=right
end
band detail height=%2
  field x=0 y=0 w=30 h=5 expr="R.kod"
  field x=30 y=0 w=120 h=5 expr="R.nazev"
end
)L"_s.arg(title)
        .arg(detailHeight);
}

void PrintFixture::createVariants(const QList<Variant> &rows)
{
    platform::DataSession *session = m_vx->sessions().find(1);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->createTable(vx::FrameworkTables::ureporty()).ok());
    auto cursor = session->use(u"UREPORTY"_s, u"UREPORTY"_s, platform::OpenMode::Shared);
    ASSERT_TRUE(cursor.ok()) << cursor.error().text.toStdString();
    for (const Variant &v : rows) {
        platform::Record row = cursor.value()->blank();
        row.setText(u"report"_s, QString::fromUtf16(v.report));
        row.setInteger(u"poradi"_s, v.poradi);
        row.setText(u"ureport"_s, QString::fromUtf16(v.ureport));
        row.setText(u"upopis"_s, QString::fromUtf16(v.upopis));
        row.setLogical(u"uhlavni"_s, v.uhlavni);
        ASSERT_TRUE(cursor.value()->insert(row).ok());
    }
    session->close(u"UREPORTY"_s);
}

QStringList PrintFixture::mailArguments(bool expectRun) const
{
    const QString path = m_bin.filePath(u"mail.args"_s);
    QElapsedTimer timer;
    timer.start();
    // The composer is started detached; give it a bounded while to write its record.
    while (expectRun && !QFile::exists(path) && timer.elapsed() < 10000)
        QTest::qWait(20);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Each argument ends in NUL, so a, NUL, b, NUL splits into a, b and an empty tail. Just that
    // one tail is dropped, which keeps a genuine empty last argument.
    QStringList args = QString::fromUtf8(file.readAll()).split(QChar(u'\0'));
    if (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();
    return args;
}

QString PrintFixture::readWorkFile(const QString &name) const
{
    QFile file(QDir(workFolder()).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
