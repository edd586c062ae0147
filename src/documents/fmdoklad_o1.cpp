// FMDOKLAD_O1: the line dialog of the correction form, one line's quantity, price and amount.
#include "fmdoklad_o1.h"

#include <model/dokladp.h>
#include <platform/cursor.h>
#include <platform/messages.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/core/globals.h>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Currency;

namespace documents {

namespace {

// Right-aligned numeric box shared by the editable fields and the read-only ones. The mask sets
// how many digits and decimals can be entered.
vx::MaskBox *numberBox(const QString &name, const QString &mask, QWidget *parent)
{
    auto *box = new vx::MaskBox(name, mask, platform::InputMask::Kind::Number, parent);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

// The caller must have placed the line cursor on the edited line, as opravitRadek() does, because
// the opening stock and original movement are read from it and not from LineEdit. LineEdit has to
// outlive the dialog: the answer is written back into it.
FmDokladO1::FmDokladO1(platform::DataSession &callerSession,
                       vx::FormManager *manager,
                       LineEdit &line,
                       int pocdesNak,
                       QWidget *parent)
    : vx::FrmModal(callerSession, manager, parent)
    , m_line(line)
    , m_pocdesNak(pocdesNak)
{
    setObjectName(u"FMDOKLAD_O1"_s);
    setWindowTitle(u"Oprava položky"_s);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Starts as cancelled, so closing the window in any way other than the confirming button
    // counts as no change.
    m_line.volba = 2;

    Currency pcastka, puvMnozst, puvCastka;
    // Without a line cursor, or with one past its end, the reference values keep their defaults
    // and the dialog still opens.
    if (platform::Cursor *lines = callerSession.cursor(QString::fromLatin1(model::DokladP::Alias));
        lines && !lines->eof()) {
        m_pmnozst = lines->row().currency(u"pmnozst"_s);
        pcastka = lines->row().currency(u"pcastka"_s);
        puvMnozst = lines->row().currency(u"puv_mnozst"_s);
        puvCastka = lines->row().currency(u"puv_castka"_s);
    }

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    auto text = [&](const QString &name, const QString &value) {
        auto *label = new QLabel(value, this);
        label->setObjectName(name);
        return label;
    };
    auto add =
        [&](const QString &name, const QString &caption, std::initializer_list<QWidget *> widgets) {
            grid->addWidget(text(name, caption), row, 0, Qt::AlignRight);
            int column = 1;
            for (QWidget *widget : widgets)
                grid->addWidget(widget, row, column++);
            ++row;
        };
    // Read-only box for the comparison values, kept out of the tab order so that only the edited
    // fields take the focus.
    auto shown = [&](const QString &name, Currency value, const QString &mask) {
        auto *box = numberBox(name, mask, this);
        box->setNumber(value.units(), 4);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    };
    add(u"lbl_kod"_s, u"Kód položky:"_s, {text(u"txt_kod"_s, line.lcKod)});
    add(u"lbl_nazev"_s, u"Název položky:"_s, {text(u"txt_nazev"_s, line.lcNazev)});
    m_mnozst = numberBox(u"MNOZST"_s, u"99999.99"_s, this);
    m_cena = numberBox(u"CENA"_s, u"999 999.999"_s, this);
    // Up to 2 decimals the amount gets a mask with two places, above that one with three.
    m_castka = numberBox(u"CASTKA"_s, pocdesNak <= 2 ? u"999 999.99"_s : u"999 999.999"_s, this);
    add(u"lbl_mnozst"_s, u"Množství:"_s, {m_mnozst, text(u"lbl_jm"_s, line.lcJm)});
    add(u"lbl_cena"_s, u"Cena za JM:"_s, {m_cena});
    add(u"lbl_castka"_s, u"Částka:"_s, {m_castka});
    add(u"lbl_pstav"_s,
        u"Počáteční stav:"_s,
        {shown(u"txt_pmnozst"_s, m_pmnozst, u"99999.99"_s),
         text(u"lbl_pjm"_s, line.lcJm),
         shown(u"txt_pcastka"_s, pcastka, u"9999999.999"_s),
         text(u"lbl_pkc"_s, u"Kč"_s)});
    add(u"lbl_puv"_s,
        u"Původní pohyb:"_s,
        {shown(u"txt_puv_mnozst"_s, puvMnozst, u"99999.99"_s),
         text(u"lbl_puvjm"_s, line.lcJm),
         shown(u"txt_puv_castka"_s, puvCastka, u"9999999.999"_s),
         text(u"lbl_puvkc"_s, u"Kč"_s)});
    layout->addLayout(grid);

    setValue(m_mnozst, line.lnMnozst);
    setValue(m_cena, line.lnCena);
    setValue(m_castka, line.lnCastka);
    // The stored amount is the reference for valid(): leaving the amount box without a change must
    // not recalculate the price.
    m_computed = line.lnCastka;
    // On an issue the price and the amount follow from the stock, not from the user.
    if (line.lnSmer >= 2)
        for (vx::MaskBox *box : {m_cena, m_castka}) {
            // With no focus to lose, these boxes do not normally trigger valid(); on an issue it
            // is the quantity that does.
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::NoFocus);
        }
    for (vx::MaskBox *box : {m_mnozst, m_cena, m_castka})
        box->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    m_opravit = new QPushButton(u" opravit"_s, this);
    m_opravit->setObjectName(u"cmd_opravit"_s);
    m_zpet = new QPushButton(u" zpět"_s, this);
    m_zpet->setObjectName(u"cmd_zpet"_s);
    buttons->addStretch();
    buttons->addWidget(m_opravit);
    buttons->addWidget(m_zpet);
    layout->addLayout(buttons);
    connect(m_opravit, &QPushButton::clicked, this, &FmDokladO1::opravit);
    connect(m_zpet, &QPushButton::clicked, this, [this] {
        m_line.volba = 2;
        reject();
    });
    m_mnozst->setFocus();
}

// Reads the box as a whole number with 4 decimal places, the scale of Currency units: 12.5 is
// 125000. A box without a number counts as 0.
Currency FmDokladO1::value(vx::MaskBox *box) const
{
    return Currency::fromUnits(box->number(4).value_or(0));
}

void FmDokladO1::setValue(vx::MaskBox *box, Currency value) const
{
    box->setNumber(value.units(), 4);
}

// Keeps quantity, price and amount consistent after the named box is left. Quantity or price
// recalculates the amount, while a changed amount recalculates the price. m_computed holds the
// last calculated amount, which tells a typed amount from one set here.
void FmDokladO1::valid(const QString &box)
{
    const Currency qty = value(m_mnozst);
    if (box == u"MNOZST"_s) {
        if (qty < Currency()) {
            setValue(m_mnozst, Currency());
            platform::messages().box(
                u"Nelze záporné množství."_s, platform::Box::Stop, vx::globals().msgcap);
        }
        // The quantity is read again because it may just have been reset to 0. For 3 at 12.50 the
        // amount becomes 37.50.
        m_computed = value(m_mnozst).multipliedBy(value(m_cena), m_pocdesNak);
        setValue(m_castka, m_computed);
    } else if (box == u"CENA"_s) {
        m_computed = qty.multipliedBy(value(m_cena), m_pocdesNak);
        setValue(m_castka, m_computed);
    } else if (box == u"CASTKA"_s && value(m_castka) != m_computed) {
        // For quantity 3 and a typed amount of 40 the price becomes 13.333, with three decimals.
        // With quantity 0 no price can give the amount, so the amount returns to 0 and the
        // division is avoided.
        if (!qty.isZero())
            setValue(m_cena, value(m_castka).dividedBy(qty, 3).value_or(Currency()));
        else
            setValue(m_castka, Currency());
    }
}

// Writes the values into the caller's LineEdit only after the stock check, so a refused or
// cancelled dialog leaves the numbers there unchanged.
void FmDokladO1::opravit()
{
    // An issue may take at most the stock before this movement: with 10 available, 10 passes and
    // 10.01 is refused. Receipts are not limited here.
    if (m_line.lnSmer >= 2 && value(m_mnozst) > m_pmnozst) {
        platform::messages().box(
            u"Nelze vydat do mínusu."_s, platform::Box::Stop, vx::globals().msgcap);
        m_mnozst->setFocus();
        return;
    }
    m_line.lnMnozst = value(m_mnozst);
    m_line.lnCena = value(m_cena);
    m_line.lnCastka = value(m_castka);
    m_line.volba = 1;
    accept();
}

// Recalculates when one of the three edited boxes loses the focus. The object name is what valid()
// chooses its branch by, so the names MNOZST, CENA and CASTKA must match the ones used there.
bool FmDokladO1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut
        && (watched == m_mnozst || watched == m_cena || watched == m_castka))
        valid(watched->objectName());
    return FrmModal::eventFilter(watched, event);
}

} // namespace documents
