// Pohyb: the names and abbreviations of the kinds of stock movement.
#pragma once

#include <QString>

namespace model {

/// The fixed kinds of movement: receipts 1-6 and issues 11-19. Created by the screens, the
/// document list, the reports and the accounting export to name a document's kind.
class Pohyb
{
public:
    /// The name of `kind`, or its abbreviation (at most 5 characters) when `abbreviated`.
    /// A kind below 10 is a receipt kind, any other an issue kind; unknown kinds give
    /// "Neznámý příjem 7" / "P?-7" and "Neznámý výdej 20" / "V?-20".
    static QString vratNazev(int kind, bool abbreviated = false);

    /// True for the kinds of a purchase (1) and a sale (11), which carry a partner.
    static bool hasPartner(int kind) { return kind == 1 || kind == 11; }
    /// True for the two halves of a transfer (2 and 12), which carry the other warehouse.
    static bool isTransfer(int kind) { return kind == 2 || kind == 12; }
};

} // namespace model
