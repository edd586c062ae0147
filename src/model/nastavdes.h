// NastavDes: switches the decimal places of stock values between two and three.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class DataSession;
}

namespace model {

class NastavDes
{
public:
    /// The tables the switch holds, in the order it opens them.
    static QStringList tables();

    /// Sets `pocdes_nak` of NAST to `places` (2 or 3). To 2 every stored stock value is rounded
    /// to two places, halves away from zero, in one unit of work holding the data folder, the
    /// tables it changes exclusively and the others shared: each line's value is rounded, the balance-before values and the
    /// balances are the running sums of the rounded lines (what no line explains is rounded on
    /// its own), and every document's total is the sum of its lines again. Refused while
    /// another workstation works, or when a table cannot be had: "Změna nebyla provedena.",
    /// nothing changed, false. The tables opened here are closed again either way.
    static bool nastavDes(platform::DataSession &session, int places, const QString &msgcap);
};

} // namespace model
