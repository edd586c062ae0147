// A writer of the OLE2 compound document container holding one stream (version 3, 512-byte
// sectors), as the old spreadsheet format needs.
#pragma once

#include <QByteArray>
#include <QString>

namespace vx {

class CompoundFile
{
public:
    /// Returns the bytes of a compound file whose root holds the one stream `name` with
    /// `data`. Streams shorter than 4096 bytes are padded with zeros to 4096, so that they live
    /// in ordinary sectors (no mini stream is written).
    static QByteArray build(const QString &name, QByteArray data);
};

} // namespace vx
