#include "fmuskup.h"

#include "kindaccounts.h"

#include <platform/cursor.h>
#include <platform/record.h>
#include <vx_class/controls/maskbox.h>

#include <QCheckBox>
#include <QLabel>
#include <QLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

TwoPageCatalog::Member definition()
{
    TwoPageCatalog::Member m;
    m.name = u"FMUSKUP"_s;
    m.table = u"CENIK_U"_s;
    m.otherTables = {u"NAST"_s, u"FIRMA"_s, u"CENIK"_s};
    m.right = FmUskup::Right;
    m.layout = u"r0uskup"_s;
    m.page1Caption = u"Seznam úč.sk."_s;
    m.page2Caption = u"Nastavení úč.sk."_s;
    m.orderTag = u"id"_s;
    m.columns = {TwoPageCatalog::column(u"id"_s, u"ID"_s, 40, u"id"_s, u"9999"_s, 'N'),
                 TwoPageCatalog::column(u"zkratka"_s, u"Zkratka"_s, 60),
                 TwoPageCatalog::column(u"nazev"_s, u"Název účetní skupiny"_s, 220, u"nazev"_s),
                 TwoPageCatalog::column(u"ucet"_s, u"Účet"_s, 70, {}, {}, 'N')};
    using K = TwoPageCatalog::BoxKind;
    const QString account = u"99999"_s; // set from the settings when the screen opens
    m.boxes = {{u"Kód:"_s, u"zkratka"_s, K::Upper},
               {u"Název:"_s, u"nazev"_s},
               {u"Účet zásob:"_s, u"ucet"_s, K::Account, account}};
    for (const KindAccount &kind : KindAccounts)
        m.boxes.push_back(
            {QString::fromUtf16(kind.label), QString::fromUtf16(kind.field), K::Account, account});
    m.boxes.push_back({u"Účet tržeb:"_s, u"ucet_trz"_s, K::Account, account});
    m.boxes.push_back({u"Záloha"_s, u"zaloha"_s, K::Check});
    m.boxes.push_back({u"Poštovné"_s, u"postovne"_s, K::Check});
    m.placeholder = [](platform::DataSession &, platform::Record &row) {
        row.setText(u"zkratka"_s, u"000"_s);
        row.setText(u"nazev"_s, u"Nová položka"_s);
    };
    // Retired items count; deleted ones are gone from the table.
    m.guard = [](platform::DataSession &session, const platform::Record &row) {
        const bool used = TwoPageCatalog::scalar(session,
                                                 u"SELECT count(*) FROM CENIK WHERE id_ucto = ?"_s,
                                                 {qint64(row.integer(u"id"_s))});
        return used ? u"Úč. skupina je použita v nadřazené tabulce"_s : QString();
    };
    m.question = [](const platform::Record &row) {
        return u"Vymazat z tabulky skupin "_s + QString::number(row.integer(u"id"_s)) + u" ?"_s;
    };
    return m;
}

} // namespace

FmUskup::FmUskup(vx::FormManager &manager)
    : TwoPageCatalog(manager, definition())
{
    auto *note = new QLabel(
        u"Účty pohybů je nutné vyplnit,\npouze v případě, pokud má být\nodlišné než v nastavení programu."_s,
        detailPage());
    note->setObjectName(u"lblPoznamka"_s);
    if (auto *boxes = qobject_cast<QBoxLayout *>(detailPage()->layout()))
        boxes->insertWidget(1, note);
}

bool FmUskup::prepareTables()
{
    platform::Cursor *nast = session().cursor(u"NAST"_s);
    int digits = 2;
    if (nast && nast->first()) {
        digits = int(nast->row().integer(u"au_pocet"_s));
        if (digits < 2) {
            digits = 2;
            platform::Record row = nast->row();
            row.setInteger(u"au_pocet"_s, digits);
            (void)nast->update(row);
            nast->unlock();
            nast->refresh();
        }
        digits = std::clamp(digits, 2, 4);
    }
    m_digits = digits + 3;
    const QString mask(m_digits, u'9');
    for (const Box &box : member().boxes)
        if (box.kind == BoxKind::Account)
            static_cast<vx::MaskBox *>(this->box(box.field))->setMask(mask);
    listColumns()[3].text = [width = m_digits](const platform::Record &row) {
        return QString::number(row.integer(u"ucet"_s)).rightJustified(width, u'0');
    };
    return true;
}

bool FmUskup::checkSave()
{
    auto *zaloha = static_cast<QCheckBox *>(box(u"zaloha"_s));
    if (zaloha->isChecked() && static_cast<QCheckBox *>(box(u"postovne"_s))->isChecked()) {
        stop(u"Vyberte buď ZÁLOHA nebo POŠTOVNÉ."_s);
        zaloha->setFocus();
        return false;
    }
    return true;
}

} // namespace catalogs
