// OpeningBalances: the working copy of the balances from which the closing derives the
// balances at the start of the new period.
#include "openingbalances.h"

#include <algorithm>

using platform::Currency;

namespace model {

// Calls for the same key accumulate: a missing row is created with 0 and 0 and the amounts are
// added, so takeBack() can use it with negated values, and balances and movements may come in any
// order.
void OpeningBalances::addBalance(int idAsk, int idCenik, Currency mnozst, Currency castka)
{
    OpeningBalance &row = m_rows[{idAsk, idCenik}];
    row.idAsk = idAsk;
    row.idCenik = idCenik;
    row.mnozst += mnozst;
    row.castka += castka;
}

void OpeningBalances::takeBack(int idAsk, int idCenik, int smer, Currency mnozst, Currency castka)
{
    if (smer == 1)
        addBalance(idAsk, idCenik, -mnozst, -castka);
    else
        addBalance(idAsk, idCenik, mnozst, castka);
}

std::vector<OpeningBalance>
OpeningBalances::rows(const std::function<bool(int idCenik)> &skipItem) const
{
    std::vector<OpeningBalance> result;
    result.reserve(m_rows.size());
    for (const OpeningBalance &row : m_rows) {
        // Both must be 0: a row with quantity 0 but a remaining value is still kept.
        if (row.mnozst.isZero() && row.castka.isZero())
            continue;
        if (skipItem && skipItem(row.idCenik))
            continue;
        result.push_back(row);
    }
    // QHash iterates in no defined order, so the stock key order has to be made here.
    std::sort(result.begin(), result.end(), [](const OpeningBalance &a, const OpeningBalance &b) {
        return std::pair(a.idAsk, a.idCenik) < std::pair(b.idAsk, b.idCenik);
    });
    return result;
}

} // namespace model
