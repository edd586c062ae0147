// Text in the single-byte code page of the data folder's old tables and of the files that
// other programs read from us (spreadsheets, the accounting export).
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

class Codepage1250
{
public:
    /// `text` in code page 1250; a character the code page lacks becomes "?".
    static QByteArray encode(const QString &text);
};

} // namespace platform
