// Stav: the balance of one warehouse and item, as the item lookup and the entry screen show it.
#include "stav.h"

#include "stockrules.h"

#include <platform/datasession.h>

using namespace Qt::StringLiterals;

using platform::Currency;

namespace model {

void Stav::nacti(qint64 idAsk, qint64 idCenik)
{
    id_ask = idAsk;
    id_cenik = idCenik;
    mnozst = castka = cena = volne = Currency();
    platform::Query query
        = m_session.query(u"SELECT mnozst, castka FROM STAV WHERE id_ask = ? AND id_cenik = ?"_s);
    if (!query.exec({idAsk, idCenik}))
        return;
    auto found = query.next();
    if (!found.ok() || !found.value())
        return;
    mnozst = Currency::fromUnits(query.value(0).toLongLong());
    castka = Currency::fromUnits(query.value(1).toLongLong());
    volne = mnozst;
    cena = StockRules::averagePrice(castka, mnozst);
}

} // namespace model
