// CntAfm: the partner block of a document header: code, IČO, names and address of the chosen
// partner, found through the partner lookup by any of its search fields.
#pragma once

#include "searchblock.h"

#include <functional>

namespace vx {
class MaskBox;
class TBox;
} // namespace vx

namespace shell {

class HlAfm;

class CntAfm : public SearchBlock
{
    Q_OBJECT

public:
    /// Works on AFM of the holding screen's `session`.
    explicit CntAfm(platform::DataSession &session, QWidget *parent = nullptr);

    qint64 id_afm = 0; // the chosen partner; 0 when none

    /// Shows partner `id` without a search (0 clears the block; an id not in AFM shows
    /// "ID: <id> ???" as the first name line).
    void nacti(qint64 id);
    /// Searches by "KOD", "ICO", "NAZEV1", "NAZEV2", "ULICE" or "MESTO": a pick fills the
    /// block and calls skip; otherwise the block is cleared silently and cleared is called.
    void hledej(const QString &field) override;

    /// The holding screen takes the chosen partner (called only after a pick).
    std::function<void()> skip;
    /// The holding screen lets go of its partner: a search ended without a pick, so the
    /// block shows none.
    std::function<void()> cleared;
    /// Shows a created lookup and gives the chosen id; replaceable for tests.
    std::function<qint64(HlAfm &)> showLookup;

    vx::MaskBox *kod() const { return m_kod; }
    vx::MaskBox *ico() const { return m_ico; }
    vx::TBox *nazev1() const { return m_nazev1; }
    vx::TBox *nazev2() const { return m_nazev2; }
    vx::TBox *ulice() const { return m_ulice; }
    vx::TBox *psc() const { return m_psc; }
    vx::TBox *mesto() const { return m_mesto; }

private:
    void clear();
    bool show(qint64 id); // false when AFM has no such partner

    vx::MaskBox *m_kod;
    vx::MaskBox *m_ico;
    vx::TBox *m_nazev1;
    vx::TBox *m_nazev2;
    vx::TBox *m_ulice;
    vx::TBox *m_psc;
    vx::TBox *m_mesto;
};

} // namespace shell
