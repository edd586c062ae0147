/*
 * Prints a page range, leaving the copies to the printer where it can make them. Paper and copy
 * settings come before the painter begins, since that starts the job.
 */
#include "reportprintjob.h"

#include "reportpainter.h"

#include <QPainter>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace platform {

Result<void>
ReportPrintJob::print(const ReportDocument &doc, QPrinter &printer, const ReportPageRange &range)
{
    ReportPainter::setUpPrinter(printer, doc);
    printer.setCollateCopies(true);
    Result<QList<int>> pages = range.pages(doc.pageCount());
    if (!pages)
        return pages.error();
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.supportsMultipleCopies()) {
        printer.setCopyCount(range.copies());
    } else {
        // The page list repeats the copies itself in this case; a printer count of 3 on top would
        // give 3 x 3 = 9.
        printer.setCopyCount(1);
        pages = range.sequence(doc.pageCount());
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return makeError(ErrorCode::Failed,
                         u"Tiskárna %1 tisk nepřijala."_s.arg(printer.printerName()));
    ReportPainter::paintPages(painter, printer, doc, pages.value());
    // Ending the painter finishes the job, so a failure can still show up here.
    if (!painter.end())
        return makeError(ErrorCode::Failed,
                         u"Tisk na tiskárnu %1 se nezdařil."_s.arg(printer.printerName()));
    return {};
}

} // namespace platform
