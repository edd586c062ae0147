// Stav: the balance of one warehouse and item, as the item lookup and the entry screen show it.
#pragma once

#include <platform/currency.h>

namespace platform {
class DataSession;
}

namespace model {

class Stav
{
public:
    explicit Stav(platform::DataSession &session)
        : m_session(session)
    {}

    /// Reads the balance of the warehouse and item: the quantity, the value, the free quantity
    /// (equal to the quantity) and the average price (value / quantity to 3 places, 0 when the
    /// quantity is 0). Without a balance row all four are 0. Never fails.
    void nacti(qint64 idAsk, qint64 idCenik);

    qint64 id_ask = 0;
    qint64 id_cenik = 0;
    platform::Currency mnozst;
    platform::Currency castka;
    platform::Currency cena;
    platform::Currency volne;

private:
    platform::DataSession &m_session;
};

} // namespace model
