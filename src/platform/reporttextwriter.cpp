/*
 * Draws each selected page into a grid of characters and joins the pages into one text. Positions
 * in millimetres become cells by dividing by the column width and the line height. Texts are
 * placed before lines and box edges, because an edge is drawn only where its whole run is still
 * free. Saving renders first, then changes the line ends and encodes the text.
 */
#include "reporttextwriter.h"

#include "savefile.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace platform {

static constexpr double LineHeightMm = 25.4 / 6;

static QString renderPage(const ReportDocument &doc, const ReportPage &page)
{
    // Without a column count of its own the page gets one column per 2.54 mm: a width of 210 mm
    // gives 82.7, rounded to 83.
    const int columns = doc.textColumns > 0
                            ? doc.textColumns
                            : std::max(1, int(std::lround(doc.pageSize.width() / 2.54)));
    const double columnMm = doc.pageSize.width() / columns;
    const int rows = std::max(1, int(doc.pageSize.height() / LineHeightMm));
    QList<QString> grid(rows, QString(columns, u' '));
    // The result may equal the column count, one past the last cell, because it also serves as an
    // exclusive right end. Rows stop at the last valid index instead.
    const auto col
        = [&](double x) { return std::clamp(int(std::lround(x / columnMm)), 0, columns); };
    const auto row = [&](double y) { return std::clamp(int(y / LineHeightMm), 0, rows - 1); };
    // Texts first; a line or box edge then takes only a row free of text where it runs, so
    // that decoration never overwrites a value.
    for (const ReportItem &item : page.items) {
        if (item.kind != ReportItem::Kind::Text)
            continue;
        const QRectF r = item.rect.normalized();
        const int c0 = col(r.left());
        const int width = std::max(1, col(r.right()) - c0);
        // Line breaks and runs of blanks collapse to single spaces, so even a wrapped text takes
        // one row, and no newline or form feed from the data gets into the output. Text too long
        // for its width loses its end, whatever the alignment.
        QString text = item.text.simplified();
        if (text.size() > width)
            text = text.left(width);
        int start = c0;
        if (item.align == ReportElement::Align::Right)
            start = c0 + width - int(text.size());
        else if (item.align == ReportElement::Align::Center)
            start = c0 + (width - int(text.size())) / 2;
        const int y = row(r.center().y());
        for (int i = 0; i < text.size(); ++i) {
            const int c = start + i;
            // An item at the right page edge can start at the column count, so each cell is
            // checked.
            if (c >= 0 && c < columns)
                grid[y][c] = text[i];
        }
    }
    // All or nothing: the run is tested first, and one foreign character in it leaves the whole
    // line undrawn. Existing dashes do not count, so edges may overlap.
    const auto hline = [&](double y, double x1, double x2) {
        const int r = row(y);
        const int a = col(std::min(x1, x2));
        const int b = std::min(columns, std::max(a + 1, col(std::max(x1, x2))));
        for (int c = a; c < b; ++c) {
            if (grid[r][c] != u' ' && grid[r][c] != u'-')
                return;
        }
        for (int c = a; c < b; ++c)
            grid[r][c] = u'-';
    };
    for (const ReportItem &item : page.items) {
        const QRectF r = item.rect.normalized();
        // Only nearly level lines are shown; steeper and vertical ones have no place in the grid.
        if (item.kind == ReportItem::Kind::Line && r.height() < 0.5)
            hline(r.y(), r.left(), r.right());
        if (item.kind == ReportItem::Kind::Box && !item.fill && item.penWidth > 0) {
            hline(r.top(), r.left(), r.right());
            // A bottom edge exactly on a row boundary belongs to the row above: at two line
            // heights it would fall in row 2, and the 0.01 mm keeps it in row 1.
            hline(r.bottom() - 0.01, r.left(), r.right());
        }
    }
    // Blank rows at the end are cut, so a page without output is only its form feed.
    while (!grid.isEmpty() && grid.last().trimmed().isEmpty())
        grid.removeLast();
    QString out;
    for (QString &line : grid) {
        while (line.endsWith(u' '))
            line.chop(1);
        out += line + u'\n';
    }
    return out;
}

Result<QString> ReportTextWriter::render(const ReportDocument &doc, const ReportPageRange &range)
{
    const auto pages = range.sequence(doc.pageCount());
    if (!pages)
        return pages.error();
    QString out;
    for (int index : pages.value())
        out += renderPage(doc, doc.pages[index]) + u'\f';
    return out;
}

Result<void> ReportTextWriter::write(const ReportDocument &doc,
                                     const QString &path,
                                     const ReportPageRange &range,
                                     bool bom)
{
    const auto text = render(doc, range);
    if (!text)
        return text.error();
    QString crlf = text.value();
    crlf.replace(u"\n"_s, u"\r\n"_s);
    return saveFile(path, (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + crlf.toUtf8());
}

} // namespace platform
