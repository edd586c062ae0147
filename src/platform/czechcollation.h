// CzechCollation: the CZECH collation of every connection, for ORDER BY in Czech order.
#pragma once

#include <QStringView>

struct sqlite3;

namespace platform {

/// Czech order from ICU through QCollator(QLocale::Czech): c < č < d, "ch" after "h", case
/// and accents as secondary differences. Registered on each connection as "CZECH"; equal
/// texts compare by code point so the order is total.
class CzechCollation
{
public:
    static constexpr const char *Name = "CZECH";
    /// Registers the collation on `db`, and the function CZUPPER(text) that upper-cases by
    /// the letters (Czech ones too); false when SQLite refuses either.
    static bool install(sqlite3 *db);
    /// <0, 0, >0 as `a` sorts before, with, after `b`.
    static int compare(QStringView a, QStringView b);
};

} // namespace platform
