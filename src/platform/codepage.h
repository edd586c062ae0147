// CodePage: the old single-byte code pages of the program's predecessors, decoded to Unicode.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

class CodePage
{
public:
    enum Id { Cp852, Cp1250 };
    /// `bytes` read in code page `page`; bytes the page leaves undefined become U+FFFD.
    static QString decode(const QByteArray &bytes, Id page);
    /// `text` in code page `page`; characters the page lacks become '?'.
    static QByteArray encode(const QString &text, Id page);
};

} // namespace platform
