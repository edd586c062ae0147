// CodePage: the old single-byte code pages of the program's predecessors, decoded to Unicode.
#include "codepage.h"

#include <QHash>
#include <QtEndian>

#include <array>

#include <iconv.h>

namespace platform {

namespace {

using Table = std::array<char16_t, 128>;

// Slot n holds the character of byte 0x80 + n; in CP1250, byte 0x8A is U+0160 and lands in slot
// 10. Bytes below 0x80 are left out because both directions treat them as ASCII.
Table buildTable(const char *name)
{
    Table table;
    table.fill(u'\uFFFD');
    iconv_t cd = iconv_open("UTF-16LE", name);
    // With no converter every slot stays U+FFFD, so decode() gives U+FFFD and encode() gives '?'
    // for everything beyond ASCII.
    if (cd == iconv_t(-1))
        return table;
    for (int code = 0x80; code <= 0xFF; ++code) {
        char in = char(code);
        char16_t out = 0;
        char *inPtr = &in;
        size_t inLeft = 1;
        char *outPtr = reinterpret_cast<char *>(&out);
        size_t outLeft = 2;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && outLeft == 0)
            table[code - 0x80] = qFromLittleEndian(out);
        // Puts the converter back into its initial state, so that a byte it rejected cannot affect
        // the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return table;
}

// Both tables are built at the first call, whichever page is asked for, and then kept.
const Table &tableOf(CodePage::Id page)
{
    static const Table cp852 = buildTable("CP852");
    static const Table cp1250 = buildTable("CP1250");
    return page == CodePage::Cp852 ? cp852 : cp1250;
}

} // namespace

QByteArray CodePage::encode(const QString &text, Id page)
{
    static const auto reverse = [](Id id) {
        QHash<char16_t, char> map;
        const Table &table = tableOf(id);
        // Undefined bytes are skipped; otherwise a U+FFFD in the text would be encoded as one of
        // them instead of '?'.
        for (int code = 0x80; code <= 0xFF; ++code)
            if (table[code - 0x80] != u'\uFFFD')
                map.insert(table[code - 0x80], char(code));
        return map;
    };
    static const QHash<char16_t, char> cp852 = reverse(Cp852);
    static const QHash<char16_t, char> cp1250 = reverse(Cp1250);
    const QHash<char16_t, char> &map = page == Cp852 ? cp852 : cp1250;
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        out.append(code < 0x80 ? char(code) : map.value(code, '?'));
    }
    return out;
}

QString CodePage::decode(const QByteArray &bytes, Id page)
{
    const Table &table = tableOf(page);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = code < 0x80 ? QChar(code) : QChar(table[code - 0x80]);
    }
    return text;
}

} // namespace platform
