// CntAfm: the partner block of a document header: code, IČO, names and address of the chosen
// partner, found through the partner lookup by any of its search fields.
#include "cntafm.h"

#include "hlafm.h"
#include "searchbutton.h"

#include <platform/datasession.h>
#include <vx_class/controls/maskbox.h>

#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace shell {

// Builds the boxes first, then a search button for each field that can be searched, then the grid.
// The buttons need the boxes to exist, because addSearch() ties a field name to its box, and
// hledej() later finds the box by that name.
CntAfm::CntAfm(platform::DataSession &session, QWidget *parent)
    : SearchBlock(session, u"cnt_afm"_s, parent)
{
    m_kod = new vx::MaskBox(u"kod"_s, u"9999999999"_s, platform::InputMask::Kind::Number, this);
    m_kod->setToolTip(u"Kód partnera"_s);
    m_ico = new vx::MaskBox(u"ico"_s, u"9999999999"_s, platform::InputMask::Kind::Text, this);
    m_ico->setToolTip(u"IČO partnera"_s);
    m_nazev1 = SearchButton::field(u"nazev1"_s, u"1. část názvu"_s, this);
    m_nazev2 = SearchButton::field(u"nazev2"_s, u"2. část názvu"_s, this);
    m_ulice = SearchButton::field(u"ulice"_s, u"Ulice partnera"_s, this);
    m_psc = SearchButton::field(u"psc"_s, u"PSČ partnera"_s, this);
    m_mesto = SearchButton::field(u"mesto"_s, u"Město partnera"_s, this);

    const auto search = [this](const QString &field, QLineEdit *box, const QString &toolTip) {
        return addSearch(field, box, u"cmb_"_s + field.toLower(), toolTip, true, box == m_kod);
    };
    // The postal code has a box but no search button, so it is only filled from the partner found.
    auto *cmbKod = search(u"KOD"_s, m_kod, u"Vyhledat podle kódu partnera"_s);
    auto *cmbIco = search(u"ICO"_s, m_ico, u"Vyhledat podle IČO "_s);
    auto *cmbNazev1 = search(u"NAZEV1"_s, m_nazev1, u"Vyhledat podle 1. části názvu"_s);
    auto *cmbNazev2 = search(u"NAZEV2"_s, m_nazev2, u"Vyhledat podle 2. části názvu"_s);
    auto *cmbUlice = search(u"ULICE"_s, m_ulice, u"Vyhledat podle ulice"_s);
    auto *cmbMesto = search(u"MESTO"_s, m_mesto, u"Vyhledat podle města"_s);
    // In the tab order but the street's: the block moves the focus to them itself.
    for (SearchButton *button : {cmbKod, cmbIco, cmbNazev1, cmbNazev2, cmbMesto})
        button->setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(u"Kód:"_s, this), 0, 0);
    layout->addWidget(m_kod, 0, 1);
    layout->addWidget(cmbKod, 0, 2);
    layout->addWidget(new QLabel(u"IČO:"_s, this), 0, 3);
    layout->addWidget(m_ico, 0, 4);
    layout->addWidget(cmbIco, 0, 5);
    layout->addWidget(new QLabel(u"Název:"_s, this), 1, 0);
    layout->addWidget(m_nazev1, 1, 1, 1, 4);
    layout->addWidget(cmbNazev1, 1, 5);
    layout->addWidget(m_nazev2, 2, 1, 1, 4);
    layout->addWidget(cmbNazev2, 2, 5);
    layout->addWidget(new QLabel(u"Ulice,č.p.:"_s, this), 3, 0);
    layout->addWidget(m_ulice, 3, 1, 1, 4);
    layout->addWidget(cmbUlice, 3, 5);
    layout->addWidget(new QLabel(u"PSČ, město:"_s, this), 4, 0);
    layout->addWidget(m_psc, 4, 1);
    layout->addWidget(m_mesto, 4, 2, 1, 3);
    layout->addWidget(cmbMesto, 4, 5);

    // The default way to ask the user: run the lookup and return the chosen id, or 0 when it is
    // not confirmed. As a replaceable function, it lets hledej() work with another way of
    // choosing.
    showLookup = [](HlAfm &lookup) { return lookup.run() ? lookup.xid_afm() : 0; };
}

// Empties the block without calling the cleared callback; hledej() does that itself, so nacti()
// can clear without setting it off.
void CntAfm::clear()
{
    id_afm = 0;
    for (QLineEdit *box : {static_cast<QLineEdit *>(m_ico), static_cast<QLineEdit *>(m_nazev1),
                           static_cast<QLineEdit *>(m_nazev2), static_cast<QLineEdit *>(m_ulice),
                           static_cast<QLineEdit *>(m_psc), static_cast<QLineEdit *>(m_mesto)})
        box->clear();
    m_kod->setNumber(0);
}

// Nothing changes until the row is found: on false, id_afm and the boxes are as before, and the
// caller decides what to show.
bool CntAfm::show(qint64 id)
{
    const auto row = HlLookup::firstRow(
        m_session,
        u"SELECT kod, ico, nazev1, nazev2, ulice, mesto, psc FROM AFM WHERE id = ?"_s,
        {id});
    if (!row)
        return false;
    id_afm = id;
    m_kod->setNumber(row->at(0).toLongLong());
    int column = 1;
    // The boxes follow the SELECT's column order from column 1 on, with the town before the postal
    // code. Changing one order without the other would put texts into the wrong boxes.
    for (QLineEdit *box : {static_cast<QLineEdit *>(m_ico), static_cast<QLineEdit *>(m_nazev1),
                           static_cast<QLineEdit *>(m_nazev2), static_cast<QLineEdit *>(m_ulice),
                           static_cast<QLineEdit *>(m_mesto), static_cast<QLineEdit *>(m_psc)})
        box->setText(row->at(column++).toString());
    return true;
}

void CntAfm::nacti(qint64 id)
{
    clear();
    // An id without a partner row is still kept in id_afm, so the document's reference is not lost
    // just by showing it; the first name box then tells that the id is unknown. An id of 0 leaves
    // the block empty.
    if (id != 0 && !show(id)) {
        id_afm = id;
        m_nazev1->setText(HlLookup::unknownId(id));
    }
    update();
}

void CntAfm::hledej(const QString &field)
{
    QLineEdit *searched = box(field);
    if (!searched)
        return;
    // The code is passed as a plain number, so an empty code box searches for "0"; the other
    // fields pass their text as typed.
    const QString value = searched == m_kod ? QString::number(m_kod->number().value_or(0))
                                            : searched->text();
    HlAfm hlAfm(m_session, field, value, window());
    // The lookup is shown only if created() is true; otherwise its xid_afm() is taken as the
    // result without asking the user.
    const qint64 result = hlAfm.created() ? showLookup(hlAfm) : hlAfm.xid_afm();
    // A chosen id whose row can no longer be read counts as no choice and falls through to the
    // clearing below.
    if (result != 0 && show(result)) {
        // Once a partner is taken, Tab goes past the block; a click still reaches it.
        for (QWidget *child : findChildren<QWidget *>())
            if (child->focusPolicy() & Qt::TabFocus)
                child->setFocusPolicy(Qt::ClickFocus);
        if (skip)
            skip();
        return;
    }
    // An unconfirmed search also removes the partner shown before, and the callback lets the owner
    // follow.
    clear();
    if (cleared)
        cleared();
}

} // namespace shell
