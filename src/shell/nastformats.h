// NastFormats: the settings of NAST that the item and partner blocks show their values by.
#pragma once

#include <QString>

namespace platform {
class DataSession;
}

namespace shell {

struct NastFormats
{
    int ckod_len = 4;    // characters of an item code
    bool ckod_num = true; // item codes are digits only
    int pocdes = 2;      // decimals of sale prices
    int pocdes_nak = 3;  // decimals of purchase and stock prices

    /// The settings row of `session`'s NAST; the defaults above when it cannot be read.
    static NastFormats read(platform::DataSession &session);

    /// "Cena EU" of the item lookup: "999 999.99", or with `pocdes` decimals when above 2.
    QString euMask() const;
    /// The stock display's price: "99 999 999.999", or with `pocdes_nak` decimals above 3.
    QString cenaMask() const;
};

} // namespace shell
