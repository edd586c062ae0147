// CatalogList: the shape of the price list and the directory: a bar of " otevřít", " nová",
// " smazat" and " tisk" over a list grid, new rows and retiring under the screen's right.
#pragma once

#include <documents/fmstav.h>
#include <shell/frmreg.h>
#include <vx_class/forms/frmchild.h>

#include <initializer_list>
#include <utility>

class QHBoxLayout;
class QPushButton;

namespace platform {
class Cursor;
class Record;
} // namespace platform

namespace shell {
class ListGrid;
}

namespace catalogs {

class CatalogList : public vx::FrmChild
{
    Q_OBJECT

public:
    /// `printTip` and `printScreen`: the tooltip and the screen of " tisk".
    CatalogList(vx::FormManager &manager,
                shell::FrmReg &registry,
                int right,
                const QString &name,
                const QString &printTip,
                const QString &printScreen);

    /// Registers `Screen` under `name`: it opens for a user whose right is allowed or
    /// read-only.
    template<class Screen>
    static void registerList(shell::FrmReg &registry, const QString &name)
    {
        registry.registerScreen(name, [&registry](vx::FormManager &manager) -> vx::FrmParent * {
            if (!documents::FMSTAV::mayOpen(manager, {Screen::Right}))
                return nullptr;
            return new Screen(manager, registry);
        });
    }

    /// Opens `tables` (alias, file) for `form`, a second alias of a table as a further view;
    /// false after the first failure, the form's tables closed.
    static bool
    openTables(vx::FrmParent &form,
               std::initializer_list<std::pair<const char16_t *, const char16_t *>> tables);
    /// The background of a row: retired rows stand out.
    static QColor rowColor(const platform::Record &row);
    /// Whether the user of `manager` may change the rows under `right`.
    static bool mayWrite(vx::FormManager &manager, int right);

    /// Enables " nová" and " smazat" under the right and binds the grid.
    bool init(const vx::FormArgs &args) override;
    virtual platform::Cursor *list() const = 0;
    virtual void nastav_grid() = 0;
    /// " nová".
    virtual void nova() = 0;
    /// " smazat": asks, and on Yes marks the current row retired at once.
    void smazat();

    shell::ListGrid *grid;
    QPushButton *cmdOtevrit;
    QPushButton *cmdNova;
    QPushButton *cmdSmazat;
    QPushButton *cmdTisk;

protected:
    /// The current row's new row: written at once, listed, and its editor opened.
    bool insertAndEdit(platform::Record row, const QString &editor, const QVariant &caption);

    QHBoxLayout *m_bar;
    shell::FrmReg &m_registry;

private:
    int m_right;
};

} // namespace catalogs
