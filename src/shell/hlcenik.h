// HlCenik: the item lookup of the item block: the price-list items that match a typed code,
// name or supplement, with their stock price and free quantity in a warehouse.
#pragma once

#include "hllookup.h"

class QLabel;

namespace shell {

class HlCenik : public HlLookup
{
    Q_OBJECT

public:
    /// Finds the items matching `value` in `field` ("KOD", "NAZEV" or "NAZEV2") that a
    /// document of direction `smer` (1 receipt, 2 issue) in warehouse `id_ask` may take, in
    /// the tables of `session`. Show it only when created().
    HlCenik(platform::DataSession &session,
            const QString &field,
            const QString &value,
            int smer,
            qint64 id_ask,
            QWidget *parent = nullptr);

    /// The chosen item's id; 0 when nothing was chosen.
    qint64 xid_cenik() const { return result(); }
    QLabel *sklad() const { return m_sklad; }

    const int smer;
    const qint64 id_ask;

private:
    QString heading() const;
    void fill(platform::Cursor &cursor, const QString &field, const QString &value);

    QLabel *m_sklad;
};

} // namespace shell
