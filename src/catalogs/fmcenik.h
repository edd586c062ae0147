// FmCenik: the price list: every item in key order, new items, retiring, and the ways to the
// item editor, the print dialog and the stock card.
#pragma once

#include "cataloglist.h"

namespace catalogs {

class FmCenik : public CatalogList
{
    Q_OBJECT

public:
    static constexpr int Right = 21;

    FmCenik(vx::FormManager &manager, shell::FrmReg &registry);

    static void registerIn(shell::FrmReg &registry)
    {
        registerList<FmCenik>(registry, u"FMCENIK"_qs);
    }

    /// Opens its tables and rebuilds the item keys when the sort mode changed since.
    bool usefiles() override;
    /// The item editor of the current row; nothing without one.
    void vyber() override;
    void nastav_grid() override;
    /// Asks, stores the item with the settings' defaults and opens its editor.
    void nova() override;
    /// " karta": the stock card of the current item over every warehouse.
    void karta();

    platform::Cursor *list() const override;
    QPushButton *cmdKarta;

private:
    int m_ckodTrid = 1;
};

} // namespace catalogs
