/*
 * Turns the pages a range selects into one RTF document in memory and can then save it as a file.
 * The rendering first collects the font families of the text items, because an item refers to its
 * font by position in that list. Then it writes the header, the paper size and each page's items
 * as shapes at page coordinates in twips. Titles, family names and item texts go through one
 * escaping helper, so braces or backslashes in report data cannot upset the RTF groups. Saving
 * starts only after the whole text was rendered.
 */
#include "reportrtfwriter.h"

#include "savefile.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace platform {

// A twip is 1/1440 inch, so 210 mm gives 11905.5 and rounds to 11906.
static int twips(double mm)
{
    return int(std::lround(mm * 1440.0 / 25.4));
}

static QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') {
            out += "\\line ";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x20) {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

Result<QByteArray> ReportRtfWriter::render(const ReportDocument &doc, const ReportPageRange &range)
{
    const auto pages = range.sequence(doc.pageCount());
    if (!pages)
        return pages.error();
    // A family's position here is its \f number. The whole document is scanned, not just the
    // range, so indexOf() below finds the family of every text item.
    QStringList families;
    for (const ReportPage &page : doc.pages) {
        for (const ReportItem &item : page.items) {
            if (item.kind == ReportItem::Kind::Text && !families.contains(item.font.family))
                families.append(item.font.family);
        }
    }
    // A document without texts still needs a font 0, which \deff0 names as the default.
    if (families.isEmpty())
        families.append(u"DejaVu Sans"_s);

    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\uc1\\deff0\n{\\fonttbl";
    for (int i = 0; i < families.size(); ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fswiss\\fcharset238 " + rtfText(families[i])
               + ";}";
    rtf += "}\n";
    rtf += "{\\info{\\title " + rtfText(doc.title.isEmpty() ? doc.name : doc.title)
           + "}{\\author TAVRO-win}}\n";
    rtf += "\\paperw" + QByteArray::number(twips(doc.pageSize.width())) + "\\paperh"
           + QByteArray::number(twips(doc.pageSize.height())) + "\\margl0\\margr0\\margt0\\margb0"
           + (doc.landscape ? "\\landscape" : "") + "\n";
    bool firstPage = true;
    // Runs on across the pages, so no two shapes share a z-order and a later item lies above an
    // earlier one.
    int z = 0;
    for (int index : pages.value()) {
        if (!firstPage)
            rtf += "\\pard\\plain\\fs2\\page\\par\n";
        firstPage = false;
        // Every item is a shape placed on the page: text boxes without border or fill, so
        // that nothing covers the lines drawn under them, all anchored to this page by one
        // small paragraph.
        rtf += "{\\pard\\plain\\fs2 ";
        for (const ReportItem &item : doc.pages[index].items) {
            const bool text = item.kind == ReportItem::Kind::Text;
            const bool line = item.kind == ReportItem::Kind::Line;
            // The shape bounds need left before right and top before bottom, while a line's
            // rectangle may have a negative width or height. The direction lost here is restored
            // by the flip properties below.
            const QRectF n = item.rect.normalized();
            rtf += "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(twips(n.left())) + "\\shptop"
                   + QByteArray::number(twips(n.top())) + "\\shpright"
                   + QByteArray::number(twips(n.right())) + "\\shpbottom"
                   + QByteArray::number(twips(n.bottom()))
                   + "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3"
                     "\\shpwrk0\\shpfblwtxt0\\shpz"
                   + QByteArray::number(z++);
            const auto prop = [&rtf](const char *name, const QByteArray &value) {
                rtf += QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
            };
            if (text) {
                prop("shapeType", "202");
                prop("fFilled", "0");
                prop("fLine", "0");
                for (const char *margin :
                     {"dxTextLeft", "dxTextRight", "dyTextTop", "dyTextBottom"})
                    prop(margin, "0");
                // Text that does not wrap is centred vertically in its box and may run past the
                // box's width; wrapped text starts at the top.
                prop("anchorText", item.wrap ? "0" : "1");
                prop("WrapText", item.wrap ? "0" : "2");
                const QByteArray align
                    = item.align == ReportElement::Align::Right
                          ? "\\qr"
                          : (item.align == ReportElement::Align::Center ? "\\qc" : "\\ql");
                // \fs counts half points, so a size of 10.5 is written as 21.
                rtf += "{\\shptxt\\pard\\plain" + align + "\\f"
                       + QByteArray::number(families.indexOf(item.font.family)) + "\\fs"
                       + QByteArray::number(int(std::lround(item.font.size * 2)))
                       + (item.font.bold ? "\\b" : "") + (item.font.italic ? "\\i" : "") + " "
                       + rtfText(item.text) + "\\par}";
            } else {
                // The rectangle with its signs: a line with height -5 starting at y 20 has bounds
                // 15 to 20 and needs fFlipV to rise instead of fall.
                const QRectF r = item.rect;
                prop("shapeType", line ? "20" : "1");
                if (line && r.width() < 0)
                    prop("fFlipH", "1");
                if (line && r.height() < 0)
                    prop("fFlipV", "1");
                // Pen widths in EMU: 36000 per millimetre.
                prop("lineWidth", QByteArray::number(qint64(std::lround(item.penWidth * 36000))));
                // A line is drawn even with a zero pen width; a box with a zero pen has no
                // outline.
                prop("fLine", item.penWidth > 0 || line ? "1" : "0");
                prop("fFilled", item.fill ? "1" : "0");
                if (item.fill)
                    prop("fillColor", QByteArray::number(230 + 230 * 256 + 230 * 65536));
            }
            rtf += "}}\n";
        }
        rtf += "\\par}\n";
    }
    rtf += "\\pard\\plain\\fs2\\par\n}\n";
    return rtf;
}

Result<void>
ReportRtfWriter::write(const ReportDocument &doc, const QString &path, const ReportPageRange &range)
{
    // A bad range returns here, before the file at the path is touched.
    const auto rtf = render(doc, range);
    if (!rtf)
        return rtf.error();
    return saveFile(path, rtf.value());
}

} // namespace platform
