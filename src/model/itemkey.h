// ItemKey: the sort key of an item code, so that codes order as the code rule of the settings
// wants (plain text, or the leading number first).
#pragma once

#include <QString>

namespace model {

class ItemKey
{
public:
    /// The key stored in `klic` of CENIK for `code` under the sort mode `ckodTrid` of NAST:
    /// in mode 1 or less the trimmed code; otherwise 16 characters, the leading digits of the
    /// first 8 characters padded to 8 with zeros ("99999999" without any) and the rest padded
    /// with blanks to 8.
    static QString genKlic(const QString &code, int ckodTrid);
};

} // namespace model
