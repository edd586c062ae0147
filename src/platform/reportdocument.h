// ReportDocument: a layout paginated once into pages of placed items. Every output (printer,
// preview, PDF, HTML, RTF, plain text) draws these same pages, so page numbers agree.
#pragma once

#include "reportlayout.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

namespace platform {

struct ReportItem
{
    enum class Kind { Text, Line, Box };

    Kind kind = Kind::Text;
    QRectF rect; // mm from the paper's top-left corner; Line: p1 to p2
    QString text;
    ReportElement::Align align = ReportElement::Align::Left;
    ReportFontSpec font;
    bool wrap = false;
    double penWidth = 0.2;
    bool fill = false;
};

struct ReportPage
{
    QList<ReportItem> items;
};

/// Told of each page an output takes: its page number (from 1) and the percentage done.
using ReportProgress = std::function<void(int page, int percent)>;

struct ReportDocument
{
    QString name; // the layout's name, the document title of every output
    QString title;
    QSizeF pageSize{210, 297}; // mm
    bool landscape = false;
    int textColumns = 0;
    QList<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
};

} // namespace platform
