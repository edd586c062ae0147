// VStav: the stock display beside the item block: the quantity and average price of the
// holding screen's balance.
#pragma once

#include <QWidget>

namespace model {
class Stav;
}

namespace platform {
class DataSession;
}

namespace vx {
class MaskBox;
}

namespace shell {

class VStav : public QWidget
{
    Q_OBJECT

public:
    /// The price's decimals follow NAST of `session`.
    explicit VStav(platform::DataSession &session, QWidget *parent = nullptr);

    /// The balance the display shows (the holding screen's; may be null: nothing shown).
    void setStav(const model::Stav *stav) { m_stav = stav; }
    /// Shows the balance as it is now.
    void refresh();

    vx::MaskBox *mnozst() const { return m_mnozst; }
    vx::MaskBox *cena() const { return m_cena; }

private:
    const model::Stav *m_stav = nullptr;
    vx::MaskBox *m_mnozst;
    vx::MaskBox *m_cena;
};

} // namespace shell
