// OpeningBalances: the working copy of the balances from which the closing derives the
// balances at the start of the new period.
#pragma once

#include <platform/currency.h>

#include <QHash>

#include <functional>
#include <utility>
#include <vector>

namespace model {

struct OpeningBalance
{
    int idAsk = 0;
    int idCenik = 0;
    platform::Currency mnozst;
    platform::Currency castka;
};

class OpeningBalances
{
public:
    /// Starts the row of a warehouse and item from its current balance.
    void addBalance(int idAsk, int idCenik, platform::Currency mnozst, platform::Currency castka);
    /// Takes a movement of a later period back out: a receipt (direction 1) is subtracted,
    /// any other direction added back. A key without a row starts at 0 and 0.
    void takeBack(
        int idAsk, int idCenik, int smer, platform::Currency mnozst, platform::Currency castka);
    /// The rows to store, in the order of the stock key, without the rows of items for which
    /// `skipItem` is true and without the rows whose quantity and value are both 0.
    std::vector<OpeningBalance> rows(const std::function<bool(int idCenik)> &skipItem) const;

    qsizetype size() const { return m_rows.size(); }

private:
    QHash<std::pair<int, int>, OpeningBalance> m_rows;
};

} // namespace model
