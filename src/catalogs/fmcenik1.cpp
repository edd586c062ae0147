/*
 * Edits one price list item on two pages: the basic data with the prices, and the stock data with
 * the last three purchases. Entries go from a box to the cursor's buffer when the box is left, and
 * refreshControls goes the other way. Each price is checked against the other one through the VAT
 * rate, and the sort key klic follows the code. usefiles must run before init, because it reads
 * the code rules and VAT rates that init and the later checks use.
 */
#include "fmcenik1.h"

#include "codecheck.h"
#include "fmcenik.h"

#include <model/itemkey.h>
#include <platform/cursor.h>
#include <platform/czechformat.h>
#include <platform/date.h>
#include <platform/decimal.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/shellglobals.h>
#include <shell/vxpgfm.h>
#include <vx_class/access/security.h>
#include <vx_class/buttons/buttons.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcbx.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/core/globals.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Currency;

namespace catalogs {

namespace {

const QString Alias = u"CENIK"_s;
constexpr int Ask = platform::Box::YesNo + platform::Box::Question; // 36

// A Currency counts in ten-thousandths, so 1210000 units stand for 121 and are written with two
// decimals for the price question.
QString twoPlaces(Currency value)
{
    return platform::CzechFormat::number(value.units(), 4, 2, false);
}

vx::TBox *textBox(QWidget *parent, const QString &name, int length)
{
    auto *box = new vx::TBox(name, parent);
    box->setMaxLength(length);
    return box;
}

// The mask box takes no parent in its constructor, so it is attached to its page afterwards.
vx::MaskBox *numberBox(QWidget *parent, const QString &name, const QString &mask)
{
    auto *box = new vx::MaskBox(name, mask);
    box->setParent(parent);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

FmCenik1::FmCenik1(vx::FormManager &manager, shell::FrmReg &registry)
    : CatalogEditor(manager, u"FMCENIK1"_s, Alias, FmCenik::Right)
    , m_registry(registry)
{
    resize(560, 400);
    // Both pages must be built before the connections below, because building them sets the box
    // pointers that are connected.
    buildPage1(pages->widget(0));
    buildPage2(pages->widget(1));

    connect(txtKod, &QLineEdit::editingFinished, this, &FmCenik1::leaveKod);
    // The "!" of the code mask.
    keepUpper(txtKod, u"kod"_s, [this] { return m_upperCode; });
    connect(txtSazDph, &QLineEdit::editingFinished, this, &FmCenik1::leaveSazDph);
    connect(txtEu, &QLineEdit::editingFinished, this, &FmCenik1::leaveEu);
    connect(txtEuSdph, &QLineEdit::editingFinished, this, &FmCenik1::leaveEuSdph);
    // The scale 0 matters only for an integer or decimal field; takeNumber uses four places by
    // itself for a currency field.
    connect(txtMinStav, &QLineEdit::editingFinished, this, [this] {
        takeNumber(txtMinStav, u"min_stav"_s, 0);
    });
    connect(txtHmotn, &QLineEdit::editingFinished, this, [this] {
        takeNumber(txtHmotn, u"hmotn"_s, 0);
    });
    // Three places fit the mask of this box and the scale with which refreshControls shows the
    // volume.
    connect(txtObjem, &QLineEdit::editingFinished, this, [this] {
        takeNumber(txtObjem, u"objem"_s, 3);
    });
    bindFlag(chkNesklad, u"nesklad"_s);
    // The activated signal comes only from a choice by the user, so filling the box from the
    // record does not write back to the buffer.
    connect(cmbUcto, &QComboBox::activated, this, [this] {
        if (writable())
            edited()->buffer().setInteger(u"id_ucto"_s, cmbUcto->value().toLongLong());
    });
}

void FmCenik1::buildPage1(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    txtKod = textBox(page, u"txtKod"_s, 8);
    txtNazev = textBox(page, u"txtNazev"_s, 40);
    txtNazev2 = textBox(page, u"txtNazev2"_s, 60);
    chkNesklad
        = new vx::VxCheckBox(u"chkNesklad"_s, u"Neskladová položka (poštovné, služby,...)"_s, page);
    txtSazDph = numberBox(page, u"txtSazDph"_s, u"99"_s);
    txtEu = numberBox(page, u"txtEu"_s, u"99 999 999.99"_s);
    txtEuSdph = numberBox(page, u"txtEuSdph"_s, u"99 999 999.99"_s);
    cmbUcto = new vx::VxComboBox(u"cmbUcto"_s, page);
    txtJm = textBox(page, u"txtJm"_s, 4);
    int row = 0;
    // Adds one labelled line and steps to the next row. A second box, when given, goes to columns
    // 2 and 3 with its own label, as the price with VAT does beside the price without it.
    auto add = [&](const QString &label,
                   QWidget *box,
                   QWidget *beside = nullptr,
                   const QString &besideLabel = {}) {
        grid->addWidget(new QLabel(label, page), row, 0, Qt::AlignRight);
        grid->addWidget(box, row, 1);
        if (beside) {
            grid->addWidget(new QLabel(besideLabel, page), row, 2, Qt::AlignRight);
            grid->addWidget(beside, row, 3);
        }
        ++row;
    };
    add(u"Kód položky"_s, txtKod);
    add(u"Název položka:"_s, txtNazev);
    add(u"Doplněk názvu:"_s, txtNazev2);
    // The check box carries its own text, so it bypasses the helper, spans three columns and steps
    // the row itself.
    grid->addWidget(chkNesklad, row++, 1, 1, 3);
    add(u"Sazba DPH:"_s, txtSazDph);
    add(u"Prodejní cena:"_s, txtEu, txtEuSdph, u"včetně DPH:"_s);
    add(u"Účetní skupina:"_s, cmbUcto);
    add(u"Jednotka:"_s, txtJm);
    // The empty row below the last box takes the spare height and keeps the lines together at the
    // top.
    grid->setRowStretch(row, 1);
}

void FmCenik1::buildPage2(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    txtMinStav = numberBox(page, u"txtMinStav"_s, u"999 999"_s);
    txtEan = textBox(page, u"txtEan"_s, 13);
    txtHmotn = numberBox(page, u"txtHmotn"_s, u"999 999"_s);
    txtObjem = numberBox(page, u"txtObjem"_s, u"9 999.999"_s);
    int row = 0;
    for (const auto &[label, box] :
         {std::pair<const char16_t *, QWidget *>{u"Mninimální stav:", txtMinStav},
          {u"EAN:", txtEan},
          {u"Hmotnost v g:", txtHmotn},
          {u"Objem v litrech:", txtObjem}}) {
        grid->addWidget(new QLabel(QString::fromUtf16(label), page), row, 0, Qt::AlignRight);
        grid->addWidget(box, row++, 1);
    }
    const char16_t *labels[]
        = {u"Poslední nákup:", u"Předposlední nákup:", u"Před-předposlední nákup:"};
    for (int i = 0; i < 3; ++i) {
        // Object names count from 1 while the arrays count from 0: the latest purchase is
        // txtNakup1 at index 0.
        const QString n = QString::number(i + 1);
        txtNakup[i] = numberBox(page, u"txtNakup"_s + n, u"999 999.999"_s);
        txtCislo[i] = textBox(page, u"txtCislo"_s + n, 10);
        txtDatum[i] = textBox(page, u"txtDatum"_s + n, 10);
        cmdPrijemka[i] = new QPushButton(u"..."_s, page);
        cmdPrijemka[i]->setObjectName(u"cmdPrijemka"_s + n);
        cmdPrijemka[i]->setToolTip(u"Otevřít příjemku"_s);
        // The purchase boxes only display what showPurchases puts in them, so they are read-only
        // and take no focus from the tab key.
        for (QLineEdit *box : {static_cast<QLineEdit *>(txtNakup[i]),
                               static_cast<QLineEdit *>(txtCislo[i]),
                               static_cast<QLineEdit *>(txtDatum[i])}) {
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::NoFocus);
        }
        grid->addWidget(new QLabel(QString::fromUtf16(labels[i]), page), row, 0, Qt::AlignRight);
        grid->addWidget(txtNakup[i], row, 1);
        grid->addWidget(txtCislo[i], row, 2);
        grid->addWidget(txtDatum[i], row, 3);
        grid->addWidget(cmdPrijemka[i], row++, 4);
        // The index is captured by value; each button keeps its own row after the loop variable
        // has changed.
        connect(cmdPrijemka[i], &QPushButton::clicked, this, [this, i] { openPurchase(i); });
    }
    grid->setRowStretch(row, 1);
}

void FmCenik1::registerIn(shell::FrmReg &registry)
{
    registry.registerScreen(u"FMCENIK1"_s,
                            [&registry](vx::FormManager &manager) -> vx::FrmParent * {
                                // The editor needs the registry to open purchase documents. The
                                // function holds it by reference, so the registry must outlive
                                // every use of this entry.
                                return new FmCenik1(manager, registry);
                            });
}

bool FmCenik1::usefiles()
{
    for (const char16_t *table :
         {u"CENIK", u"CENIK_U", u"NAST", u"MENY", u"STAV", u"POHYB", u"AFM"})
        if (!useTable(QString::fromUtf16(table), QString::fromUtf16(table))) {
            // A table that fails to open ends the whole start, after uklid has run for those
            // opened before it.
            uklid();
            return false;
        }
    (void)edited()->setOrder(u"kod"_s);
    // The first choice is a blank line with id 0, for an item without an account group;
    // refreshControls also falls back to it.
    std::vector<std::pair<QString, QVariant>> groups{{QString(), qint64(0)}};
    platform::Query query
        = session().query(u"SELECT nazev, id FROM CENIK_U ORDER BY nazev COLLATE CZECH, id"_s);
    if (query.exec().ok()) {
        while (true) {
            auto more = query.next();
            if (!more.ok() || !more.value())
                break;
            groups.emplace_back(query.value(0).toString().trimmed(), query.value(1).toLongLong());
        }
    }
    query.finish();
    cmbUcto->setRows(groups);
    if (platform::Cursor *nast = session().cursor(u"NAST"_s); nast && nast->first()) {
        const platform::Record &s = nast->row();
        m_ckodTrid = int(s.integer(u"ckod_trid"_s));
        // The code length is forced into 1 to 8: a setting of 0 becomes 1 and 12 becomes 8, the
        // most the code box takes.
        m_ckodLen = std::clamp(int(s.integer(u"ckod_len"_s)), 1, 8);
        // The four rates are what leaveSazDph accepts besides 0; the second one is its replacement
        // for a wrong entry.
        m_sazby = {int(s.integer(u"sd1"_s)),
                   int(s.integer(u"sd2"_s)),
                   int(s.integer(u"sd3"_s)),
                   int(s.integer(u"sd4"_s))};
    }
    return true;
}

bool FmCenik1::init(const vx::FormArgs &args)
{
    // Binding and the code search below need a current record, so a failed start ends here.
    if (!startEditing(args, u"Položka ceníku nebyla nalezena."_s))
        return false;
    platform::Cursor *c = edited();
    bindText(txtKod, Alias, u"kod"_s);
    bindText(txtNazev, Alias, u"nazev"_s);
    bindText(txtNazev2, Alias, u"nazev2"_s);
    bindText(txtJm, Alias, u"jm"_s);
    bindText(txtEan, Alias, u"ean"_s);
    const bool readOnly = readOnlyRight();
    if (novaPolozka()) {
        platform::messages().wait(u"Hledám nádledující volný kód"_s);
        // The code copied from the settings may be held by another item, so a new item gets the
        // next free one before the user sees it.
        const QString code = novy_kod(c->buffer().text(u"kod"_s));
        platform::messages().clearWait();
        // Only kod changes here; the sort key is brought in line when the code box is left or, at
        // the latest, by checkBeforeSave.
        if (code.trimmed() != c->buffer().text(u"kod"_s).trimmed())
            c->buffer().setText(u"kod"_s, code);
        platform::Cursor *nast = session().cursor(u"NAST"_s);
        // An empty next_cen stays empty, so new items then start without a suggested code.
        // Otherwise the code just used is stored, and the next search steps on from it.
        if (!readOnly && nast && nast->first()
            && !nast->row().text(u"next_cen"_s).trimmed().isEmpty()) {
            platform::Record settings = nast->row();
            settings.setText(u"next_cen"_s, code.trimmed());
            (void)nast->update(settings);
        }
        // A new item has no purchases to look up, so there is no document to open.
        for (QPushButton *button : cmdPrijemka)
            button->setEnabled(false);
    } else {
        showPurchases();
    }
    // The mask of the settings' code rule, at most as long as the settings say.
    const QString mask = shell::shellGlobals().ckod_imask.left(m_ckodLen);
    // The mask from the settings is not given to the box. Only two things are read from it, a "!"
    // anywhere and a "9" at the start; length, validator and upper case then do the work.
    txtKod->setInputMask(QString());
    txtKod->setMaxLength(std::min(m_ckodLen, 8));
    txtKod->setValidator(nullptr);
    // The constructor gave keepUpper a function that reads this member, so the value set here
    // takes effect although the connection was made earlier.
    m_upperCode = mask.contains(u'!');
    // A rule that starts with 9 allows only digits and blanks; with a length of 6 the pattern is
    // [0-9 ]{0,6}.
    if (mask.startsWith(u'9'))
        txtKod->setValidator(new QRegularExpressionValidator(
            QRegularExpression(u"[0-9 ]{0,%1}"_s.arg(m_ckodLen)), txtKod));
    // These boxes are filled by refreshControls and not bound by bindText, so their read-only
    // state is set here.
    for (vx::MaskBox *box : {txtSazDph, txtEu, txtEuSdph, txtMinStav, txtHmotn, txtObjem})
        box->setReadOnly(readOnly);
    chkNesklad->setEnabled(!readOnly);
    cmbUcto->setEnabled(!readOnly);
    finishEditing(txtKod);
    return true;
}

void FmCenik1::refreshControls()
{
    CatalogEditor::refreshControls();
    if (!edited())
        return;
    const platform::Record &r = shown();
    txtSazDph->setNumber(r.integer(u"saz_dph"_s));
    // The raw units go in with their scale: a price of 12.50 is 125000 units at four places.
    txtEu->setNumber(r.currency(u"eu"_s).units(), 4);
    txtEuSdph->setNumber(r.currency(u"eu_sdph"_s).units(), 4);
    txtMinStav->setNumber(r.currency(u"min_stav"_s).units(), 4);
    txtHmotn->setNumber(r.integer(u"hmotn"_s));
    txtObjem->setNumber(r.decimal(u"objem"_s).units(), 3);
    // Signals are blocked so that showing the record is not taken for a click on the check box.
    const QSignalBlocker quiet(chkNesklad);
    chkNesklad->setChecked(r.logical(u"nesklad"_s));
    // A group id that is not among the loaded rows shows as the blank line; the id in the buffer
    // stays as it is.
    if (!cmbUcto->setValue(qint64(r.integer(u"id_ucto"_s))))
        cmbUcto->setValue(qint64(0));
}

// Fills the three purchase lines from the item's own price fields and looks up number and date of
// each document in POHYB. A line whose document is not found keeps its price but gets no working
// button.
void FmCenik1::showPurchases()
{
    platform::Cursor *c = edited();
    const platform::Record &r = c->buffer();
    const char16_t *prices[] = {u"nakup", u"nakup1", u"nakup2"};
    const char16_t *docs[] = {u"id_pohybn", u"id_pohybn1", u"id_pohybn2"};
    for (int i = 0; i < 3; ++i) {
        txtNakup[i]->setNumber(r.currency(QString::fromUtf16(prices[i])).units(), 4);
        // Cleared first, so that the id is kept only for a document really found; the button and
        // openPurchase both go by it.
        m_doklady[i] = 0;
        const qint64 id = r.integer(QString::fromUtf16(docs[i]));
        platform::Query q = session().query(u"SELECT cislo, datum FROM POHYB WHERE id = ?"_s);
        // An id of 0 means no purchase is recorded, and the query is then not run at all.
        if (id != 0 && q.exec({id}).ok()) {
            auto found = q.next();
            if (found.ok() && found.value()) {
                m_doklady[i] = id;
                txtCislo[i]->setText(QString::number(q.value(0).toLongLong()));
                txtDatum[i]->setText(platform::CzechFormat::date(
                    QDate::fromString(q.value(1).toString(), Qt::ISODate)));
            }
        }
        q.finish();
        cmdPrijemka[i]->setEnabled(m_doklady[i] != 0);
    }
}

void FmCenik1::openPurchase(int row)
{
    // Zero marks a line without a document, and the range test protects the array of three.
    if (row < 0 || row > 2 || m_doklady[row] == 0)
        return;
    m_registry.open(u"FMDOKLAD"_s, txtCislo[row]->text().trimmed(), m_doklady[row], 1);
}

// Moves a number from its box to the buffer in the form the field's type needs. The type letter of
// the field decides: currency, decimal with the caller's scale, or integer.
void FmCenik1::takeNumber(vx::MaskBox *box, const QString &field, int scale)
{
    if (!writable())
        return;
    platform::Cursor *c = edited();
    platform::Record &r = c->buffer();
    const int at = r.indexOf(field);
    // Currency is read at four places whatever scale was passed, so 5 becomes 50000 units; a
    // volume of 1.250 read at three places becomes 1250.
    const auto value = box->number(r.field(at).type == 'Y' ? 4 : scale);
    // An empty box writes nothing, and the buffer keeps its former value.
    if (!value)
        return;
    switch (r.field(at).type) {
    case 'Y':
        r.setCurrency(at, Currency::fromUnits(*value));
        break;
    case 'N':
        r.setDecimal(at, platform::Decimal::fromUnits(*value, scale));
        break;
    default:
        r.setInteger(at, *value);
        break;
    }
}

void FmCenik1::leaveKod()
{
    if (!writable())
        return;
    platform::Cursor *c = edited();
    c->buffer().setText(u"kod"_s, txtKod->text());
    // The key depends on the code and the sort mode, so it is made anew with each change of the
    // code; otherwise the item would sort under its old code.
    const QString key = model::ItemKey::genKlic(txtKod->text(), m_ckodTrid);
    if (key.trimmed() != c->buffer().text(u"klic"_s).trimmed())
        c->buffer().setText(u"klic"_s, key);
}

void FmCenik1::leaveSazDph()
{
    if (!writable())
        return;
    platform::Cursor *c = edited();
    const auto typed = txtSazDph->number();
    // An empty box becomes -1, which is not 0 and so counts as a wrong rate unless the settings
    // hold that value.
    const int rate = typed ? int(*typed) : -1;
    // Zero is accepted even when it is not among the four rates of the settings.
    if (rate == 0 || std::find(m_sazby.begin(), m_sazby.end(), rate) != m_sazby.end()) {
        c->buffer().setInteger(u"saz_dph"_s, rate);
        return;
    }
    // The replacement goes to both the buffer and the box before the message appears, so the user
    // sees the corrected rate behind it.
    c->buffer().setInteger(u"saz_dph"_s, m_sazby[1]);
    txtSazDph->setNumber(m_sazby[1]);
    platform::messages().box(
        u"Sazba DPH byla opravena."_s, platform::Box::Information, vx::globals().msgcap);
}

// Works out the price with VAT in whole crowns and accepts a stored one up to 1 crown away. For
// 100 at 21 % the result is 121: a stored 121.50 is kept, while 123 leads to the question.
FmCenik1::PriceFix FmCenik1::priceWithVat(Currency p, Currency withVat, int rate)
{
    const Currency s
        = *p.multipliedBy(Currency::fromWhole(100 + rate)).dividedBy(Currency::fromWhole(100), 0);
    return compared(s, withVat, Currency::fromWhole(1));
}

// The way back, to two places and with a tolerance of 0.10. From 121 at 21 % comes 12100 / 121 =
// 100.00; a stored 100.10 is kept, 100.11 leads to the question.
FmCenik1::PriceFix FmCenik1::priceWithoutVat(Currency q, Currency withoutVat, int rate)
{
    const Currency b
        = *q.multipliedBy(Currency::fromWhole(100)).dividedBy(Currency::fromWhole(100 + rate), 2);
    return compared(b, withoutVat, Currency::fromUnits(1000)); // 0.10
}

FmCenik1::PriceFix FmCenik1::compared(Currency computed, Currency stored, Currency tolerance)
{
    // A price never filled in is set without asking, since nothing the user entered would be lost.
    if (stored.units() == 0)
        return {PriceFix::Set, computed};
    // Subtracts the smaller from the larger, so the tolerance works the same in both directions; a
    // difference equal to it still counts as a match.
    const Currency diff = stored > computed ? stored - computed : computed - stored;
    return {diff > tolerance ? PriceFix::Ask : PriceFix::Keep, computed};
}

void FmCenik1::leaveEu()
{
    reconcile(txtEu, u"eu"_s, txtEuSdph, u"eu_sdph"_s, &priceWithVat, u"Opravit cenu s DPH na "_s);
}

void FmCenik1::leaveEuSdph()
{
    reconcile(
        txtEuSdph, u"eu_sdph"_s, txtEu, u"eu"_s, &priceWithoutVat, u"Opravit cenu bez DPH na "_s);
}

// Common path of both price boxes: stores the price just left, lets the given rule compute the
// other one, and then keeps, sets or asks. The two callers differ only in the direction, the rule
// and the question.
void FmCenik1::reconcile(vx::MaskBox *left,
                         const QString &leftField,
                         vx::MaskBox *other,
                         const QString &otherField,
                         PriceFix (*rule)(Currency, Currency, int),
                         const QString &question)
{
    if (!writable())
        return;
    platform::Cursor *c = edited();
    // The entry must reach the buffer first, because the rule reads both prices from there. It
    // stays stored even when the user declines to change the other price.
    takeNumber(left, leftField, 4);
    platform::Record &r = c->buffer();
    const PriceFix fix
        = rule(r.currency(leftField), r.currency(otherField), int(r.integer(u"saz_dph"_s)));
    if (fix.action == PriceFix::Keep)
        return;
    if (fix.action == PriceFix::Ask
        && platform::messages().box(
               question + twoPlaces(fix.value) + u" Kč ?"_s, Ask, vx::globals().msgcap)
               != platform::Answer::Yes)
        return;
    // Buffer and box are changed together. Setting the box from code does not emit
    // editingFinished, so the opposite rule is not started by this.
    r.setCurrency(otherField, fix.value);
    other->setNumber(fix.value.units(), 4);
}

bool FmCenik1::kontrola()
{
    platform::Cursor *c = edited();
    if (!c)
        return true;
    // While editing, the code still unsaved in the buffer is the one to check; otherwise the
    // stored row is read.
    const QString code = (c->isEditing() ? c->buffer() : c->row()).text(u"kod"_s).trimmed();
    return CodeCheck::kontrola(session(), Alias, u"nazev"_s, code, code, m_id);
}

bool FmCenik1::checkBeforeSave()
{
    // The duplicate check comes first, so a refused save leaves the key untouched.
    if (!kontrola())
        return false;
    if (writable()) {
        platform::Record &r = edited()->buffer();
        // Catches codes that changed without leaveKod, such as the free code that init gives to a
        // new item.
        const QString key = model::ItemKey::genKlic(r.text(u"kod"_s), m_ckodTrid);
        if (key.trimmed() != r.text(u"klic"_s).trimmed())
            r.setText(u"klic"_s, key);
    }
    return true;
}

// Finds a free code by counting up the number at its end. AB099, when held, gives the head AB,
// width 3 and number 99, so AB100 is tried next; A9 grows to A10.
QString FmCenik1::novy_kod(const QString &code)
{
    auto taken = [this](const QString &candidate) {
        return CodeCheck::taken(session(), Alias, candidate, m_id);
    };
    const QString start = code.trimmed();
    if (!taken(start))
        return start;
    // Only the trailing number steps; its width is kept while it fits the field.
    qsizetype digits = start.size();
    // isDigit also accepts digits of other scripts, so the second test limits the number to plain
    // 0 to 9.
    while (digits > 0 && start[digits - 1].isDigit() && start[digits - 1].unicode() < 128)
        --digits;
    // A code without a number at its end, such as POST, cannot be stepped and is returned as it
    // is, for the user to change.
    if (digits == start.size())
        return start;
    const QString head = start.left(digits);
    const int width = int(start.size() - digits);
    qint64 number = start.mid(digits).toLongLong();
    // Each step costs a query, so the search is bounded.
    for (int step = 0; step < 100000; ++step) {
        ++number;
        // Leading zeros are restored to the old width, so 007 is followed by 008 and not by 8.
        const QString candidate = head + QString::number(number).rightJustified(width, u'0');
        // 99999999 would step to nine characters, which the field does not hold, so the search
        // ends.
        if (candidate.size() > 8)
            break;
        if (!taken(candidate))
            return candidate;
    }
    // No free code was found; the original is returned though it is held, and kontrola refuses it
    // on saving as long as that remains so.
    return start;
}

} // namespace catalogs
