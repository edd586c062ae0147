/*
 * Turns text into the bytes of a print job, and reads bytes back into text. job runs the text
 * through lines, which settles line ends and page breaks, then through encode, which converts it
 * to the printer's code page, and puts the host's control codes around the result. decode goes the
 * other way, trying UTF-8 before code page 1250. The methods share no state; what they need comes
 * in as arguments.
 */
#include "charprinter.h"

#include <platform/savefile.h>
#include <vx_class/core/accentfolding.h>

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cerrno>

#include <iconv.h>

using namespace Qt::StringLiterals;

namespace vx {

QString CharPrinter::lines(const QString &text, bool keepBreaks, End end)
{
    // The final form feed of a job stands for the break that ends the text's last page, so
    // that a kept break never ejects an empty sheet.
    QString body = text;
    if (end == End::FormFeed && body.endsWith(u'\f'))
        body.chop(1);
    QStringList rows = body.split(u'\n');
    // A final line break leaves an empty last row, which would print as an extra blank line. With
    // a form feed as the end, "a  \nb\n\f" becomes "a\r\nb\f".
    if (rows.size() > 1 && rows.last().isEmpty())
        rows.removeLast();
    QString out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QString line = rows[i];
        while (line.endsWith(u' '))
            line.chop(1);
        if (!keepBreaks) {
            line.remove(u'\f');
            line.remove(u'\r');
        }
        out += line;
        if (i + 1 < rows.size())
            out += u"\r\n"_s;
    }
    out += end == End::FormFeed ? u"\f"_s : u"\r\n"_s;
    return out;
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
static int sequenceLength(unsigned char lead)
{
    // The tests run from the highest limit down, since a lead byte such as 0xE2 would also pass
    // the test for two bytes.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

platform::Result<QByteArray> CharPrinter::encode(const QString &text,
                                                 const CharPrinterSettings &settings)
{
    // With ctfCESKY set the page is fixed at 1250 and ctfcp is not used; the text is also folded
    // before the conversion.
    const int page = settings.ctfCESKY ? 1250 : settings.ctfcp;
    const QByteArray name = "CP" + QByteArray::number(page);
    iconv_t cd = iconv_open(name.constData(), "UTF-8");
    if (cd == iconv_t(-1))
        return platform::makeError(platform::ErrorCode::Invalid,
                                   u"Kódovou stránku %1 nelze použít pro tisk."_s.arg(page));
    QByteArray in
        = (settings.ctfCESKY ? AccentFolding::fold(text, AccentFolding::Table::Printer) : text)
              .toUtf8();
    QByteArray out;
    char *src = in.data();
    size_t left = size_t(in.size());
    char buffer[4096];
    while (left > 0) {
        char *dst = buffer;
        size_t room = sizeof buffer;
        const size_t done = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, qsizetype(dst - buffer));
        // E2BIG only means that the buffer is full: its bytes have been taken over and the next
        // pass goes on from src. On other errors src stands at the character that failed, and
        // skipping its whole sequence gives one "?" for a two-byte letter instead of two.
        if (done == size_t(-1) && errno != E2BIG) {
            // A character the printer's code page lacks (or a broken sequence) prints as "?".
            const size_t skip = std::min(size_t(sequenceLength(uchar(*src))), left);
            src += skip;
            left -= skip;
            out.append('?');
        }
    }
    iconv_close(cd);
    return out;
}

platform::Result<QByteArray>
CharPrinter::job(const QString &text, const CharPrinterSettings &settings, End end, bool codes)
{
    auto body = encode(lines(text, settings.ctfSTR, end), settings);
    if (!body)
        return body.error();
    if (!codes || !settings.ridici_kody)
        return body.value();
    // The codes go to the printer as the host gives them, outside the code-page conversion.
    return settings.ridici_kody(settings.ctfdp) + body.value()
           + settings.ridici_kody(settings.ctfds);
}

QString CharPrinter::decode(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    iconv_t cd = iconv_open("UTF-8", "CP1250");
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QByteArray in = bytes;
    // A character of page 1250 takes at most three bytes in UTF-8, as the euro sign does (0x80
    // becomes E2 82 AC), so the output fits without growing.
    QByteArray out(in.size() * 3 + 4, '\0');
    char *src = in.data();
    size_t left = size_t(in.size());
    char *dst = out.data();
    size_t room = size_t(out.size());
    // iconv stops at a byte it cannot convert and leaves src on it. Stepping over that byte lets
    // the next call go on with the rest.
    while (left > 0 && iconv(cd, &src, &left, &dst, &room) == size_t(-1)) {
        // The five bytes 1250 leaves unassigned become "?".
        ++src;
        --left;
        if (room > 0) {
            *dst++ = '?';
            --room;
        }
    }
    iconv_close(cd);
    out.truncate(qsizetype(dst - out.data()));
    return QString::fromUtf8(out);
}

platform::Result<void> CharPrinter::write(const QString &path, const QByteArray &bytes)
{
    return platform::saveFile(path, bytes);
}

} // namespace vx
