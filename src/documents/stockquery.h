// StockQuery: the snapshots behind the stock status and the stock card, their grid columns,
// orders and totals, built in SQL so that 100,000 rows open at once.
#pragma once

#include <platform/currency.h>
#include <platform/result.h>
#include <shell/listgrid.h>

#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace platform {
class Cursor;
class DataSession;
} // namespace platform

namespace documents {

class StockQuery
{
public:
    /// Every warehouse (name, id) in Czech order of the name.
    static std::vector<std::pair<QString, qint64>> warehouses(platform::DataSession &session);
    /// `ckod_trid` of the settings row (0 without one).
    static int codeClass(platform::DataSession &session);

    /// The TEMP cursor `alias` of every balance whose item exists, with the item's code,
    /// names, unit and sort key, the warehouse name and the average unit price.
    static platform::Result<platform::Cursor *> buildStav(platform::DataSession &session,
                                                          const QString &alias);
    /// The fields of a stock-status sort tag (ask_kod, cen_kod, cen_naz).
    static QStringList stavOrder(const QString &tag);
    static std::vector<shell::ListGrid::Column> stavColumns(int codeClass);
    /// The value of the rows of `alias` in warehouse `idAsk` (0: all).
    static platform::Currency
    stavTotal(platform::DataSession &session, const QString &alias, qint64 idAsk);

    /// The TEMP cursor `alias` of every posted line of item `idCenik` joined with its
    /// document, with the balance after the line, the unit price and the names: a snapshot
    /// copied as it is read (Cursor::setSnapshotSource).
    static platform::Result<platform::Cursor *>
    buildKarta(platform::DataSession &session, const QString &alias, qint64 idCenik);
    static std::vector<shell::ListGrid::Column> kartaColumns();

    /// SQL of `value` / `quantity` to three places, half away from zero, in units of 10^-4;
    /// 0 when the quantity is not above 0.
    static QString priceSql(const QString &value, const QString &quantity);
};

} // namespace documents
