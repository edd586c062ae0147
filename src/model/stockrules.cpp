// StockRules: the arithmetic of posting, free of tables so that it can be checked on its own.
#include "stockrules.h"

#include "pohyb.h"

using platform::Currency;

namespace model {

// `cislo` goes on the document and `ncislo` is the value for the series afterwards. A counter of
// 100 with step 10 gives 100 and 110; a fresh one with 0 and 0 gives 1 and 2.
SeriesNumber StockRules::nextNumber(qint64 ncislo, qint64 icislo)
{
    SeriesNumber number;
    number.cislo = ncislo == 0 ? 1 : ncislo;
    number.ncislo = number.cislo + (icislo > 0 ? icislo : 1);
    return number;
}

// One id of the three survives: idAfm for kinds 1 and 11, idAskp for 2 and 12, idStr for the rest.
void StockRules::clearCounterparty(int druh, int &idAfm, int &idAskp, int &idStr)
{
    if (Pohyb::hasPartner(druh)) {
        idAskp = 0;
        idStr = 0;
    } else if (Pohyb::isTransfer(druh)) {
        idAfm = 0;
        idStr = 0;
    } else {
        idAskp = 0;
        idAfm = 0;
    }
}

Currency StockRules::averagePrice(Currency castka, Currency mnozst)
{
    return Currency::unitPrice(castka, mnozst).value_or(Currency());
}

LineMovement
StockRules::receipt(const StockBalance &before, Currency mnozst, Currency cena, Currency castka)
{
    LineMovement line;
    line.mnozst = mnozst;
    line.cena = cena;
    line.castka = castka;
    line.after.exists = true;
    // The value is added as given and not recomputed from `cena`: 10 pieces worth 100 plus 5 worth
    // 80 make 15 worth 180.
    line.after.mnozst = before.exists ? before.mnozst + mnozst : mnozst;
    line.after.castka = before.exists ? before.castka + castka : castka;
    line.writeBalance = true;
    return line;
}

LineMovement StockRules::issue(const StockBalance &before, Currency mnozst, int decimals)
{
    LineMovement line;
    line.after = before;
    if (!before.exists || before.mnozst < Currency())
        return line;
    line.writeBalance = true;
    // Taking all that is left takes the whole value too, so no rounding remainder stays on an
    // empty balance: 5 asked of 3 worth 10 issues 3 for 10.
    if (before.mnozst <= mnozst) {
        line.mnozst = before.mnozst;
        line.castka = before.castka;
        line.cena = averagePrice(before.castka, before.mnozst);
        line.after.mnozst = Currency();
        line.after.castka = Currency();
        return line;
    }
    line.mnozst = mnozst;
    line.cena = averagePrice(before.castka, before.mnozst);
    // Issuing 4 of 10 worth 100 costs 40 and leaves 6 worth 60.
    line.castka = line.cena.multipliedBy(mnozst, decimals);
    line.after.mnozst = before.mnozst - mnozst;
    line.after.castka = before.castka - line.castka;
    return line;
}

} // namespace model
