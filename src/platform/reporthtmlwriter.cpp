/*
 * Turns a laid-out report into one HTML text of CSS boxes and saves it. render() builds the whole
 * text in memory: the style sheet first, then a box for each page the range yields, then an
 * absolutely positioned div for each item on that page. Strings from the report reach the markup
 * through escaped() or family(), lengths through mm(). write() runs render() and passes the
 * encoded result to saveFile(). Nothing is kept between calls.
 */
#include "reporthtmlwriter.h"

#include "savefile.h"

using namespace Qt::StringLiterals;

namespace platform {

// QString::number() ignores the user's locale, so the decimal mark is the point that CSS requires:
// 12.5 gives "12.50mm".
static QString mm(double value)
{
    return QString::number(value, 'f', 2) + u"mm"_s;
}

// A font family goes into a style attribute: only the characters font names use.
static QString family(const QString &name)
{
    // Without quotes and semicolons a name cannot end the quoted font-family value early:
    // "Sans';x" becomes "Sansx".
    QString out;
    for (QChar c : name) {
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_')
            out += c;
    }
    return out;
}

static QString escaped(const QString &text)
{
    QString out = text.toHtmlEscaped();
    // toHtmlEscaped() leaves the apostrophe as it is. It is replaced afterwards, because the
    // ampersand of the new entity would otherwise be escaped again.
    out.replace(u'\'', u"&#39;"_s);
    return out;
}

Result<QString> ReportHtmlWriter::render(const ReportDocument &doc, const ReportPageRange &range)
{
    const auto pages = range.sequence(doc.pageCount());
    if (!pages)
        return pages.error();
    const QString title = doc.title.isEmpty() ? doc.name : doc.title;
    QString html;
    html += u"<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"_s;
    html += u"<title>"_s + escaped(title) + u"</title>\n<style>\n"_s;
    html += u"body{background:#ccc;margin:0;padding:5mm 0}\n"_s;
    html += u".page{position:relative;overflow:hidden;background:#fff;margin:0 auto 5mm;"_s
            u"page-break-after:always;width:%1;height:%2}\n"_s.arg(mm(doc.pageSize.width()),
                                                                   mm(doc.pageSize.height()));
    html += u".t{position:absolute;overflow:hidden;line-height:1.2;color:#000}\n"_s;
    html += u".n{white-space:nowrap;display:flex;align-items:center}\n"_s;
    html += u".g{position:absolute;box-sizing:border-box}\n"_s;
    html += u"@media print{body{background:none;padding:0}.page{margin:0}}\n"_s;
    html += u"</style>\n</head>\n<body>\n"_s;
    // An index that occurs twice in the sequence writes its page twice.
    for (int index : pages.value()) {
        html += u"<div class=\"page\">\n"_s;
        for (const ReportItem &item : doc.pages[index].items) {
            const QRectF &r = item.rect;
            switch (item.kind) {
            case ReportItem::Kind::Text: {
                const QString align
                    = item.align == ReportElement::Align::Right
                          ? u"right"_s
                          : (item.align == ReportElement::Align::Center ? u"center"_s : u"left"_s);
                // Unwrapped text sits in a flex container (class n), where text-align does not
                // move it along the row; justify-content does. Wrapped text is a plain block and
                // needs only text-align.
                const QString justify
                    = item.align == ReportElement::Align::Right
                          ? u"flex-end"_s
                          : (item.align == ReportElement::Align::Center ? u"center"_s
                                                                        : u"flex-start"_s);
                html += u"<div class=\"t%1\" style=\"left:%2;top:%3;width:%4;height:%5;"_s.arg(
                    item.wrap ? QString() : u" n"_s,
                    mm(r.x()),
                    mm(r.y()),
                    mm(r.width()),
                    mm(r.height()));
                // Chained arg() calls search the already replaced text again. family() drops the
                // percent sign, so a font name cannot bring in a place marker.
                html += u"font-family:'%1',sans-serif;font-size:%2pt;text-align:%3;"_s
                            .arg(family(item.font.family))
                            .arg(item.font.size)
                            .arg(align);
                if (!item.wrap)
                    html += u"justify-content:%1;"_s.arg(justify);
                if (item.font.bold)
                    html += u"font-weight:bold;"_s;
                if (item.font.italic)
                    html += u"font-style:italic;"_s;
                // The text is appended, not passed through arg(), so a "%1" in the report's data
                // stays as it is.
                html += u"\">"_s + escaped(item.text) + u"</div>\n"_s;
                break;
            }
            case ReportItem::Kind::Line: {
                // A line is drawn as one border of an empty div, so its longer side decides the
                // direction: 0 by 20 mm becomes a left border 20 mm high. The sides are compared
                // without sign, as a line may run left or up.
                const bool vertical = std::abs(r.width()) < std::abs(r.height());
                // CSS refuses negative sizes: x=50 with width -20 becomes x=30 with width 20.
                const QRectF n = r.normalized();
                // A pen of 0 still gives a visible line, 0.10mm wide.
                const QString border = mm(std::max(item.penWidth, 0.1)) + u" solid #000"_s;
                if (vertical)
                    html += u"<div class=\"g\" style=\"left:%1;top:%2;width:0;height:%3;"_s
                            u"border-left:%4\"></div>\n"_s.arg(
                                mm(n.x()), mm(n.y()), mm(n.height()), border);
                else
                    html += u"<div class=\"g\" style=\"left:%1;top:%2;width:%3;height:0;"_s
                            u"border-top:%4\"></div>\n"_s.arg(
                                mm(n.x()), mm(n.y()), mm(n.width()), border);
                break;
            }
            case ReportItem::Kind::Box:
                html += u"<div class=\"g\" style=\"left:%1;top:%2;width:%3;height:%4;"_s.arg(
                    mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()));
                // With border-box the border lies inside the rectangle, so the pen does not
                // enlarge the box. A pen of 0 means no border here, unlike for a line; the fill is
                // independent of it.
                if (item.penWidth > 0)
                    html += u"border:%1 solid #000;"_s.arg(mm(item.penWidth));
                if (item.fill)
                    html += u"background:#e6e6e6;"_s;
                html += u"\"></div>\n"_s;
                break;
            }
        }
        html += u"</div>\n"_s;
    }
    html += u"</body>\n</html>\n"_s;
    return html;
}

Result<void> ReportHtmlWriter::write(const ReportDocument &doc,
                                     const QString &path,
                                     const ReportPageRange &range)
{
    // Rendering comes first, so a bad range returns its error before saveFile() is called.
    const auto html = render(doc, range);
    if (!html)
        return html.error();
    return saveFile(path, "\xEF\xBB\xBF" + html.value().toUtf8());
}

} // namespace platform
