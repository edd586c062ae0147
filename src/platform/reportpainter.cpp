/*
 * Draws laid-out pages, measured in millimetres, on a painter's device. Each item's rectangle is
 * scaled to device dots and drawn in list order, so later items cover earlier ones. Painting
 * several pages adds the device's page breaks and progress reports around the drawing of single
 * pages. Printer setup is a separate step that belongs before the painter begins.
 */
#include "reportpainter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace platform {

// Outline fonts without hinting help keep glyph widths in proportion at different resolutions, so
// text fits its box much alike on screen and on paper.
static QFont qtFont(const ReportFontSpec &spec)
{
    QFont font(spec.family);
    font.setPointSizeF(spec.size);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void ReportPainter::paintPage(QPainter &painter, const ReportPage &page)
{
    // Devices may resolve differently across and down the page.
    const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    const double dotsPerMmY = painter.device()->logicalDpiY() / 25.4;
    // At 300 dpi a millimetre is 300 / 25.4 = 11.81 dots, so 10 mm become 118.1.
    const auto scaled = [dotsPerMm, dotsPerMmY](const QRectF &r) {
        return QRectF(
            r.x() * dotsPerMm, r.y() * dotsPerMmY, r.width() * dotsPerMm, r.height() * dotsPerMmY);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const ReportItem &item : page.items) {
        const QRectF rect = scaled(item.rect);
        switch (item.kind) {
        case ReportItem::Kind::Line: {
            // A width of 0 would give Qt's one-pixel pen, hardly visible on a printer, so a line
            // is at least 0.05 mm wide.
            QPen pen(Qt::black, std::max(item.penWidth, 0.05) * dotsPerMm);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        }
        case ReportItem::Kind::Box: {
            // Here a width of 0 means no outline, which leaves just the fill, if there is one.
            if (item.penWidth > 0) {
                QPen pen(Qt::black, item.penWidth * dotsPerMm);
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
            } else {
                painter.setPen(Qt::NoPen);
            }
            painter.setBrush(item.fill ? QBrush(QColor(230, 230, 230)) : QBrush(Qt::NoBrush));
            painter.drawRect(rect);
            break;
        }
        case ReportItem::Kind::Text: {
            const QFont font = qtFont(item.font);
            painter.setFont(font);
            painter.setPen(Qt::black);
            int flags = item.align == ReportElement::Align::Right
                            ? Qt::AlignRight
                            : (item.align == ReportElement::Align::Center ? Qt::AlignHCenter
                                                                          : Qt::AlignLeft);
            QString text = item.text;
            if (item.wrap) {
                flags |= Qt::AlignTop | Qt::TextWordWrap;
            } else {
                flags |= Qt::AlignVCenter | Qt::TextSingleLine;
                // Measured for the painter's device, as widths in dots depend on its resolution.
                // Wrapped text is not shortened.
                const QFontMetricsF metrics(font, painter.device());
                text = metrics.elidedText(text, Qt::ElideRight, rect.width());
            }
            painter.save();
            // Cuts at the sides of the box but leaves one box height free above and below, for
            // text taller than its box.
            painter.setClipRect(rect.adjusted(0, -rect.height(), 0, rect.height()));
            painter.drawText(rect, flags, text);
            painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

void ReportPainter::paintPages(QPainter &painter,
                               QPagedPaintDevice &device,
                               const ReportDocument &doc,
                               const QList<int> &pages,
                               const ReportProgress &progress)
{
    bool first = true;
    int done = 0;
    for (int index : pages) {
        ++done;
        if (index < 0 || index >= doc.pageCount())
            continue;
        // The device already has its first page, so a break comes before each later one; breaking
        // after each drawing would leave a blank page at the end.
        if (!first)
            device.newPage();
        first = false;
        paintPage(painter, doc.pages[index]);
        // Skipped indexes count towards the percentage too; the second of three gives 200 / 3 =
        // 66.
        if (progress)
            progress(index + 1, int(done * 100 / pages.size()));
    }
}

void ReportPainter::setUpPrinter(QPrinter &printer, const ReportDocument &doc)
{
    // The page size is given upright and the orientation turns it: a landscape document of 297 x
    // 210 becomes 210 x 297 plus Landscape.
    const QSizeF portrait(std::min(doc.pageSize.width(), doc.pageSize.height()),
                          std::max(doc.pageSize.width(), doc.pageSize.height()));
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                    doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0)));
    printer.setDocName(doc.name);
    printer.setCreator(QStringLiteral("TAVRO-win"));
}

} // namespace platform
