// CntCenik: the item block of a document line: code, name, supplement and unit of the chosen
// price-list item, found by code or by a part of its name through the item lookup.
#include "cntcenik.h"

#include "hlcenik.h"
#include "nastformats.h"
#include "searchbutton.h"
#include "shellglobals.h"

#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/core/globals.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// The next control a Tab from `from` reaches.
void focusNext(QWidget *from)
{
    // The focus chain is a ring, so the walk ends when it comes back to `from`; if nothing on the
    // way qualifies, the focus stays where it was. Hidden and disabled controls are passed over,
    // and so are those whose policy lacks the TabFocus bit. The name boxes of this block have
    // Qt::ClickFocus and are therefore skipped.
    for (QWidget *next = from->nextInFocusChain(); next && next != from;
         next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

// The code length is read from the session once, here. A block that already exists keeps comparing
// with that number even if the setting changes later.
CntCenik::CntCenik(platform::DataSession &session, QWidget *parent)
    : SearchBlock(session, u"cnt_cenik"_s, parent)
    , m_codeLength(NastFormats::read(session).ckod_len)
{
    // The mask is taken at construction too. FMMAIN::start() builds shellGlobals().ckod_imask from
    // the same NAST settings, so it has to have run before a block is created.
    m_kod = new vx::MaskBox(
        u"kod"_s, shellGlobals().ckod_imask, platform::InputMask::Kind::Text, this);
    m_kod->setToolTip(u"Kód položky"_s);
    m_kod->setMaxLength(m_codeLength);
    m_nazev = SearchButton::field(u"nazev"_s, u"Název položky"_s, this);
    m_nazev->setFocusPolicy(Qt::ClickFocus);
    m_nazev2 = SearchButton::field(u"nazev2"_s, u"Doplněk názvu položky"_s, this);
    m_nazev2->setFocusPolicy(Qt::ClickFocus);
    m_jm = SearchButton::field(u"jm"_s, u"Jednotka množství"_s, this);
    m_jm->setReadOnly(true);
    m_jm->setFocusPolicy(Qt::NoFocus);
    m_nesklad = new QCheckBox(u"Neskl."_s, this);
    m_nesklad->setObjectName(u"chk_nesklad"_s);
    m_nesklad->setFocusPolicy(Qt::NoFocus);
    // With no focus and no mouse events the check box is a display only; show() alone turns it on,
    // and it is visible just for items that have nesklad set.
    m_nesklad->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nesklad->hide();
    // Leaving the code searches by its own rule, not by going to the button.
    auto *cmbKod = addSearch(
        u"KOD"_s, m_kod, u"cmb_kod"_s, u"Vyhledat podle počáteční části kódu "_s, false);
    auto *cmbNazev1
        = addSearch(u"NAZEV"_s, m_nazev, u"cmb_nazev1"_s, u"Vyhledat podle části názvu"_s);
    auto *cmbNazev2
        = addSearch(u"NAZEV2"_s, m_nazev2, u"cmb_nazev2"_s, u"Vyhledat podle doplňku názvu"_s);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(u"Kód:"_s, this), 0, 0);
    layout->addWidget(m_kod, 0, 1);
    layout->addWidget(cmbKod, 0, 2);
    layout->addWidget(new QLabel(u"JM:"_s, this), 0, 3);
    layout->addWidget(m_jm, 0, 4);
    layout->addWidget(m_nesklad, 0, 5);
    layout->addWidget(new QLabel(u"Název:"_s, this), 1, 0);
    layout->addWidget(m_nazev, 1, 1, 1, 4);
    layout->addWidget(cmbNazev1, 1, 5);
    layout->addWidget(m_nazev2, 2, 1, 1, 4);
    layout->addWidget(cmbNazev2, 2, 5);

    // A lookup closed without a choice gives 0, which hledej() treats as nothing found.
    showLookup = [](HlCenik &lookup) { return lookup.run() ? lookup.xid_cenik() : 0; };
}

int CntCenik::codeLength() const
{
    return m_codeLength;
}

// Handles the code box by its own rules and hands the other boxes to SearchBlock. While a search
// runs, the events of both skip those rules, because the lookup and the messages take the focus
// from the box and that loss must not count as the user leaving it.
bool CntCenik::eventFilter(QObject *watched, QEvent *event)
{
    if (m_searching || watched != m_kod)
        return m_searching ? QWidget::eventFilter(watched, event)
                           : SearchBlock::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            // An empty code sends the user on to the name, a filled one to the button of the code
            // search. The key is consumed, so neither the box nor the normal Tab order acts on it
            // as well. Shift+Tab arrives as Key_Backtab and is not caught here.
            if (m_kod->text().trimmed().isEmpty())
                m_nazev->setFocus(Qt::TabFocusReason);
            else
                cmb_kod()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // Only a full-length code searches by itself on leaving. With a code length of 5, "AB123"
    // starts the search and "AB1" does not; the shorter one waits for the button.
    if (event->type() == QEvent::FocusOut && !lentAway(event)
        && m_kod->text().trimmed().size() == codeLength())
        hledej(u"KOD"_s);
    return QWidget::eventFilter(watched, event);
}

// Empties what is shown and the chosen id, but leaves smer and id_ask, which belong to the holding
// screen. It does not call prepocet; a caller that needs the recalculation does that itself.
void CntCenik::clear()
{
    id_cenik = 0;
    for (QLineEdit *box : {static_cast<QLineEdit *>(m_kod), static_cast<QLineEdit *>(m_nazev),
                           static_cast<QLineEdit *>(m_nazev2), static_cast<QLineEdit *>(m_jm)})
        box->clear();
    m_nesklad->setChecked(false);
    m_nesklad->hide();
}

// When the item is missing nothing is touched, so the earlier contents stay. That is why nacti()
// clears before calling it and hledej() clears after it fails.
bool CntCenik::show(qint64 id)
{
    const auto row = HlLookup::firstRow(
        m_session, u"SELECT kod, nazev, nazev2, jm, nesklad FROM CENIK WHERE id = ?"_s, {id});
    if (!row)
        return false;
    id_cenik = id;
    m_kod->setText(row->at(0).toString().trimmed());
    m_nazev->setText(row->at(1).toString());
    m_nazev2->setText(row->at(2).toString());
    m_jm->setText(row->at(3).toString());
    const bool nesklad = row->at(4).toLongLong() != 0;
    m_nesklad->setChecked(nesklad);
    m_nesklad->setVisible(nesklad);
    return true;
}

// An unknown id is still kept in id_cenik, so a line that refers to a missing item does not lose
// its reference just by being displayed. prepocet is not called on this path.
void CntCenik::nacti(qint64 id)
{
    clear();
    if (id != 0 && !show(id)) {
        id_cenik = id;
        m_nazev->setText(HlLookup::unknownId(id));
    }
    update();
}

// The sign carries the retired flag: item 42 gives 42, a retired item 42 gives -42, and 0 means no
// such code. This relies on ids being positive. Only the column is trimmed in the query, so the
// caller passes a code already trimmed.
qint64 CntCenik::exactCode(const QString &code)
{
    // The first item of the code, retired or not; -id for a retired one.
    const auto row = HlLookup::firstRow(
        m_session,
        u"SELECT id, vyrazeno FROM CENIK WHERE rtrim(kod) = ? ORDER BY kod, rowid LIMIT 1"_s,
        {code});
    if (!row)
        return 0;
    const qint64 id = row->at(0).toLongLong();
    return row->at(1).toLongLong() != 0 ? -id : id;
}

// One search from start to end: an exact match if allowed, then the lookup, then either the item
// or a cleared block. An unknown field or a call during a running search returns at once, without
// prepocet.
void CntCenik::hledej(const QString &field)
{
    QLineEdit *box = this->box(field);
    if (m_searching || !box)
        return;
    m_searching = true;
    const QString value = box->text();
    qint64 result = 0;
    bool lookup = true;
    // The direct match applies to receipts (smer 1) alone; an issue goes through the lookup even
    // for an exact code. A retired item brings a message and then the lookup opens with the same
    // text, so the user can choose another.
    if (field == u"KOD"_s && smer == 1) {
        const qint64 found = exactCode(value.trimmed());
        if (found > 0) {
            result = found;
            lookup = false;
        } else if (found < 0) {
            platform::messages().wait(u"Položka je vyřazena"_s);
        }
    }
    if (lookup) {
        // When created() is false the window is not shown and the id the lookup already holds is
        // taken as the result.
        HlCenik hlCenik(m_session, field, value, smer, id_ask, window());
        result = hlCenik.created() ? showLookup(hlCenik) : hlCenik.xid_cenik();
    }
    // An id that show() cannot find in CENIK falls through to the same ending as no choice at all.
    if (result != 0 && show(result)) {
        if (prepocet)
            prepocet();
        // The length tested is that of the code now shown, not of the typed text. With a length of
        // 5, a found "AB12" moves the focus on, while "AB123" leaves it, since a full code is
        // searched when the user has already left the box.
        if (field != u"KOD"_s || m_kod->text().trimmed().size() != codeLength())
            focusNext(box);
        // The flag falls last, after prepocet and the focus move, so that focus events raised by
        // them cannot start a second search.
        m_searching = false;
        return;
    }
    platform::messages().box(
        u"Žádná položka nevyhovuje zadání"_s, platform::Box::Stop, vx::globals().msgcap);
    clear();
    if (prepocet)
        prepocet();
    // The user is put back into the box the search came from, while the flag still holds off a new
    // search.
    box->setFocus(Qt::OtherFocusReason);
    m_searching = false;
}

} // namespace shell
