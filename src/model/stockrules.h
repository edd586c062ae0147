// StockRules: the arithmetic of posting, free of tables so that it can be checked on its own.
#pragma once

#include <platform/currency.h>

namespace model {

/// A balance of one warehouse and item as posting sees it: a row may be missing.
struct StockBalance
{
    bool exists = false;
    platform::Currency mnozst;
    platform::Currency castka;
};

/// What one line moves and what it leaves on the balance.
struct LineMovement
{
    platform::Currency mnozst; // quantity moved, as stored in the line
    platform::Currency cena;   // unit price of the line
    platform::Currency castka; // value moved, as stored in the line
    StockBalance after;        // the balance after the line
    bool writeBalance = false; // the balance row is created or changed
};

/// A number taken from a number series and the series' next number after it.
struct SeriesNumber
{
    qint64 cislo = 0;
    qint64 ncislo = 0;
};

class StockRules
{
public:
    /// The number a series with next number `ncislo` and step `icislo` gives (0 reads as 1),
    /// and the next number it holds afterwards (a step of 0 or less counts as 1).
    static SeriesNumber nextNumber(qint64 ncislo, qint64 icislo);

    /// Clears the counterparty fields that the kind does not use: kinds 1 and 11 keep the
    /// partner, 2 and 12 the other warehouse, every other kind the cost centre.
    static void clearCounterparty(int druh, int &idAfm, int &idAskp, int &idStr);

    /// A receipt adds what was entered; a missing balance row is created.
    static LineMovement receipt(const StockBalance &before,
                                platform::Currency mnozst,
                                platform::Currency cena,
                                platform::Currency castka);

    /// An issue of `mnozst` valued at the balance's moving average price (3 places) times the
    /// quantity, rounded to `decimals` places. An issue of the whole balance or more takes the
    /// whole balance, value included, so that no residue stays on a quantity of 0. A missing
    /// balance, or one whose quantity is below 0, gives the line nothing and stays as it is:
    /// an issue never increases stock.
    static LineMovement issue(const StockBalance &before, platform::Currency mnozst, int decimals);

    /// The decimals of stock values; outside 2..4 the settings are read as 3, as the basic
    /// menu form brings them into range.
    static int stockDecimals(qint64 pocdesNak)
    {
        return pocdesNak >= 2 && pocdesNak <= 4 ? int(pocdesNak) : 3;
    }

    /// Average unit price of a value and a quantity, 3 places; 0 when the quantity is 0.
    static platform::Currency averagePrice(platform::Currency castka, platform::Currency mnozst);
};

} // namespace model
