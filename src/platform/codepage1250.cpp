/*
 * Encodes Unicode text to single bytes by looking each non-ASCII UTF-16 unit up in a map, which
 * the first call builds by running the bytes 0x80 to 0xFF through iconv and which later calls
 * share.
 */
#include "codepage1250.h"

#include <QHash>
#include <QtEndian>

#include <iconv.h>

namespace platform {

QByteArray Codepage1250::encode(const QString &text)
{
    // The upper half of the code page, read once from the system's converter.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> map;
        iconv_t cd = iconv_open("UTF-16LE", "CP1250");
        // The empty map is kept for the rest of the run, so every non-ASCII character then becomes
        // '?'.
        if (cd == iconv_t(-1))
            return map;
        for (int code = 0x80; code <= 0xFF; ++code) {
            char in = char(code);
            char16_t out = 0;
            char *inPtr = &in;
            size_t inLeft = 1;
            char *outPtr = reinterpret_cast<char *>(&out);
            size_t outLeft = 2;
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && outLeft == 0)
                map.insert(qFromLittleEndian(out), char(code));
            // Resets the converter after a byte it may have rejected.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        iconv_close(cd);
        return map;
    }();
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code < 0x80)
            out.append(char(code));
        else
            out.append(table.value(code, '?'));
    }
    return out;
}

} // namespace platform
