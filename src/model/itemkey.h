// ItemKey: the sort key of an item code, so that codes order as the code rule of the settings
// wants (plain text, or the leading number first), and the rebuild of every stored key.
#pragma once

#include <platform/result.h>

#include <QString>

namespace platform {
class DataSession;
}

namespace model {

class ItemKey
{
public:
    /// The key stored in `klic` of CENIK for `code` under the sort mode `ckodTrid` of NAST:
    /// in mode 1 or less the trimmed code; otherwise 16 characters, the leading digits of the
    /// first 8 characters padded to 8 with zeros ("99999999" without any) and the rest padded
    /// with blanks to 8.
    static QString genKlic(const QString &code, int ckodTrid);

    /// When the keys of CENIK were built for another mode than `ckod_trid` of NAST, writes
    /// every item's key for the current mode and then `ckod_tridp`, all in one unit of work,
    /// so that another workstation sees either the old keys or the new ones. True when it
    /// rebuilt, false when the keys were current.
    static platform::Result<bool> rebuild(platform::DataSession &session);
};

} // namespace model
