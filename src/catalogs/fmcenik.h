// FmCenik: the price list: every item in key order, new items, retiring, and the ways to the
// item editor, the print dialog and the stock card.
#pragma once

#include <vx_class/forms/frmchild.h>

class QPushButton;

namespace platform {
class Cursor;
}

namespace shell {
class FrmReg;
class ListGrid;
} // namespace shell

namespace catalogs {

class FmCenik : public vx::FrmChild
{
    Q_OBJECT

public:
    static constexpr int Right = 21;

    FmCenik(vx::FormManager &manager, shell::FrmReg &registry);

    /// Registers "FMCENIK"; it opens for a user whose right is allowed or read-only.
    static void registerIn(shell::FrmReg &registry);

    /// Opens its tables and rebuilds the item keys when the sort mode changed since.
    bool usefiles() override;
    bool init(const vx::FormArgs &args) override;
    /// The item editor of the current row; nothing without one.
    void vyber() override;
    void nastav_grid();
    /// " nová": asks, stores the item with the settings' defaults and opens its editor.
    void nova();
    /// " smazat": asks and marks the current item retired.
    void smazat();
    /// " karta": the stock card of the current item over every warehouse.
    void karta();

    platform::Cursor *cenik() const;
    shell::ListGrid *grid;
    QPushButton *cmdOtevrit;
    QPushButton *cmdNova;
    QPushButton *cmdSmazat;
    QPushButton *cmdTisk;
    QPushButton *cmdKarta;

private:
    shell::FrmReg &m_registry;
    int m_ckodTrid = 1;
};

} // namespace catalogs
