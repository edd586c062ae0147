// ReportPainter: draws the pages of a ReportDocument with QPainter (printer, preview, PDF,
// images), and sets a printer up for them.
#pragma once

#include "reportdocument.h"
#include "result.h"

#include <QList>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace platform {

class ReportPainter
{
public:
    /// Draws one page; the painter's device maps millimetres through its logical DPI.
    static void paintPage(QPainter &painter, const ReportPage &page);
    /// Draws `pages` (zero-based) of `doc` onto `painter`, which is active on a paged device,
    /// starting a new device page between them; `progress` hears of each page.
    static void paintPages(QPainter &painter,
                           QPagedPaintDevice &device,
                           const ReportDocument &doc,
                           const QList<int> &pages,
                           const ReportProgress &progress = {});
    /// Gives `printer` the document's paper, orientation, no margins and its name.
    static void setUpPrinter(QPrinter &printer, const ReportDocument &doc);
};

} // namespace platform
