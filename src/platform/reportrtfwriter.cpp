#include "reportrtfwriter.h"

#include <QSaveFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace platform {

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
    QStringList families;
    for (const ReportPage &page : doc.pages) {
        for (const ReportItem &item : page.items) {
            if (item.kind == ReportItem::Kind::Text && !families.contains(item.font.family))
                families.append(item.font.family);
        }
    }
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
    for (int index : pages.value()) {
        if (!firstPage)
            rtf += "\\pard\\plain\\fs2\\page\\par\n";
        firstPage = false;
        for (const ReportItem &item : doc.pages[index].items) {
            const QRectF r = item.rect.normalized();
            if (item.kind == ReportItem::Kind::Text) {
                const QByteArray align
                    = item.align == ReportElement::Align::Right
                          ? "\\qr"
                          : (item.align == ReportElement::Align::Center ? "\\qc" : "\\ql");
                rtf += "{\\pard\\plain\\phpg\\pvpg\\posx" + QByteArray::number(twips(r.x()))
                       + "\\posy" + QByteArray::number(twips(r.y())) + "\\absw"
                       + QByteArray::number(twips(r.width())) + "\\absh-"
                       + QByteArray::number(twips(r.height())) + "\\nowrap" + align + "\\f"
                       + QByteArray::number(families.indexOf(item.font.family)) + "\\fs"
                       + QByteArray::number(int(std::lround(item.font.size * 2)))
                       + (item.font.bold ? "\\b" : "") + (item.font.italic ? "\\i" : "") + " "
                       + rtfText(item.text) + "\\par}\n";
                continue;
            }
            // Drawing objects placed relative to the page.
            const QByteArray pos = "\\dpx" + QByteArray::number(twips(item.rect.x())) + "\\dpy"
                                   + QByteArray::number(twips(item.rect.y())) + "\\dpxsize"
                                   + QByteArray::number(twips(item.rect.width())) + "\\dpysize"
                                   + QByteArray::number(twips(item.rect.height()));
            const QByteArray pen = "\\dplinew"
                                   + QByteArray::number(std::max(1, twips(item.penWidth)))
                                   + "\\dplinecor0\\dplinecog0\\dplinecob0"
                                   + (item.penWidth > 0 ? "\\dplinesolid" : "\\dplinehollow");
            if (item.kind == ReportItem::Kind::Line) {
                rtf += "{\\*\\do\\dobxpage\\dobypage\\dpline\\dpptx0\\dppty0\\dpptx"
                       + QByteArray::number(twips(item.rect.width())) + "\\dppty"
                       + QByteArray::number(twips(item.rect.height())) + pos + pen + "}\n";
            } else {
                rtf += "{\\*\\do\\dobxpage\\dobypage\\dprect" + pos + pen
                       + (item.fill ? "\\dpfillfgcr230\\dpfillfgcg230\\dpfillfgcb230"
                                      "\\dpfillbgcr230\\dpfillbgcg230\\dpfillbgcb230\\dpfillpat1"
                                    : "\\dpfillpat0")
                       + "}\n";
            }
        }
    }
    rtf += "\\pard\\plain\\fs2\\par\n}\n";
    return rtf;
}

Result<void>
ReportRtfWriter::write(const ReportDocument &doc, const QString &path, const ReportPageRange &range)
{
    const auto rtf = render(doc, range);
    if (!rtf)
        return rtf.error();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(ErrorCode::Storage,
                         u"Soubor %1 nelze zapsat: %2."_s.arg(path, file.errorString()));
    if (file.write(rtf.value()) != rtf.value().size() || !file.commit())
        return makeError(ErrorCode::Storage,
                         u"Soubor %1 nelze zapsat: %2."_s.arg(path, file.errorString()));
    return {};
}

} // namespace platform
