// Pohyb: the names and abbreviations of the kinds of stock movement.
#pragma once

#include <QString>

#include <utility>
#include <vector>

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

    /// Values of the kind filter that stand for a whole direction.
    static constexpr int VsePrijmy = 1001;
    static constexpr int VseVydaje = 1002;
    /// The kind filter list of the document list and the stock card: "VŠE" 0, "Příjmy" 1001,
    /// "Výdaje" 1002, then the kinds 1-6 and 11-19 by name, as (text, value).
    static std::vector<std::pair<QString, int>> druhy();
    /// Whether a row of `kind` passes the kind filter `filter` (0 everything, 1001 receipts,
    /// 1002 issues, any other value that kind only).
    static bool vyhovuje(int kind, int filter);
    /// The same test as a condition on a `druh` column (empty for 0); the value is an integer,
    /// so the text holds no outside input.
    static QString podminka(int filter);
};

} // namespace model
