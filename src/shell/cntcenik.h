// CntCenik: the item block of a document line: code, name, supplement and unit of the chosen
// price-list item, found by code or by a part of its name through the item lookup.
#pragma once

#include "searchblock.h"

#include <functional>

class QCheckBox;
namespace vx {
class MaskBox;
class TBox;
} // namespace vx

namespace shell {

class HlCenik;

class CntCenik : public SearchBlock
{
    Q_OBJECT

public:
    /// Works on CENIK (and STAV, ASK, NAST for the lookup) of the holding screen's `session`.
    explicit CntCenik(platform::DataSession &session, QWidget *parent = nullptr);

    qint64 id_cenik = 0; // the chosen item; 0 when none
    qint64 id_ask = 0;   // the warehouse whose stock the lookup shows
    int smer = 1;        // 1 receipt (also a transfer's receiving half), 2 issue

    /// Shows item `id` without a search (0 clears the block; an id not in CENIK shows
    /// "ID: <id> ???" as the name).
    void nacti(qint64 id);
    /// Searches by "KOD", "NAZEV" or "NAZEV2" and shows the item found or chosen, or clears
    /// the block with a message; calls prepocet() in either case.
    void hledej(const QString &field) override;

    /// The holding screen's recalculation, called after every search.
    std::function<void()> prepocet;
    /// Shows a created lookup and gives the chosen id; replaceable for tests.
    std::function<qint64(HlCenik &)> showLookup;

    vx::MaskBox *kod() const { return m_kod; }
    vx::TBox *nazev() const { return m_nazev; }
    vx::TBox *nazev2() const { return m_nazev2; }
    vx::TBox *jm() const { return m_jm; }
    QCheckBox *chk_nesklad() const { return m_nesklad; }
    SearchButton *cmb_kod() const { return button(QStringLiteral("KOD")); }
    SearchButton *cmb_nazev1() const { return button(QStringLiteral("NAZEV")); }
    SearchButton *cmb_nazev2() const { return button(QStringLiteral("NAZEV2")); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clear();
    bool show(qint64 id); // false when CENIK has no such item
    qint64 exactCode(const QString &code);
    int codeLength() const;

    int m_codeLength;
    bool m_searching = false;
    vx::MaskBox *m_kod;
    vx::TBox *m_nazev;
    vx::TBox *m_nazev2;
    vx::TBox *m_jm;
    QCheckBox *m_nesklad;
};

} // namespace shell
