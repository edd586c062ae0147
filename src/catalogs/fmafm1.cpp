/*
 * Edits one partner on two pages whose text boxes are generated from the tables Page1 and Page2.
 * The constructor builds the boxes and records each with its field name; init later binds them to
 * the AFM record in one loop. The code box is handled apart: its number is moved to a free one for
 * a new partner and whenever the box is left, and is checked again before saving. Edits go to the
 * cursor's buffer, from which refreshControls fills the code box.
 */
#include "fmafm1.h"

#include "cataloglist.h"
#include "codecheck.h"
#include "fmafm.h"

#include <platform/cursor.h>
#include <platform/messages.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/vxpgfm.h>
#include <vx_class/access/security.h>
#include <vx_class/buttons/buttons.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcbx.h>
#include <vx_class/core/globals.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <span>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

const QString Alias = u"AFM"_s;

// One text box of a page. An empty label still starts a new row, while nullptr puts the box on the
// row before, so the two must not be exchanged.
struct Place
{
    const char16_t *label; // nullptr: beside the previous box
    const char16_t *field;
    int length;
};

// Page 1 and page 2, in the order of the tab key.
const Place Page1[] = {
    {u"Název partnera:", u"nazev1", 30},
    {u"", u"nazev2", 30},
    {u"Adresa:", u"ulice", 30},
    {nullptr, u"psc", 5},
    {nullptr, u"mesto", 30},
    {u"IČO:", u"ico", 8},
    {u"DIČ:", u"dic", 14},
};
const Place Page2[] = {
    {u"Sídlo společnostu podle OR:", u"sidlo1", 30},
    {u"", u"sidlo2", 30},
    {u"Kontakt 1:", u"kontakt1", 30},
    {u"Telefon 1:", u"telefon1", 30},
    {u"Email 1:", u"email1", 30},
    {u"Kontakt 2:", u"kontakt2", 30},
    {u"Telefon 2:", u"telefon2", 30},
    {u"Email 2:", u"email2", 30},
    {u"Fax:", u"fax", 30},
    {u"WWW:", u"www", 30},
};

} // namespace

FmAfm1::FmAfm1(vx::FormManager &manager)
    : CatalogEditor(manager, u"FMAFM1"_s, Alias, FmAfm::Right)
{
    resize(560, 360);
    // The code box is not in Page1, because it holds a number and has its own handling; it gets
    // its parent when the first page is laid out.
    txtKod = new vx::MaskBox(u"txtKod"_s, u"9999999999"_s);
    txtKod->setAlignment(Qt::AlignRight);
    for (int page = 0; page < 2; ++page) {
        QWidget *widget = pages->widget(page);
        auto *grid = new QGridLayout(widget);
        int row = 0;
        int column = 1;
        if (page == 0) {
            grid->addWidget(new QLabel(u"Kód položky"_s, widget), row, 0, Qt::AlignRight);
            txtKod->setParent(widget);
            grid->addWidget(txtKod, row++, 1);
        }
        for (const Place &place :
             page == 0 ? std::span<const Place>(Page1) : std::span<const Place>(Page2)) {
            vx::TBox *box = addBox(widget, QString::fromUtf16(place.field), place.length);
            if (place.label) {
                // A labelled box resets the column to 1 and each unlabelled one moves right: ulice
                // lands in column 1, psc in 2 and mesto in 3 of the same row.
                column = 1;
                grid->addWidget(
                    new QLabel(QString::fromUtf16(place.label), widget), row, 0, Qt::AlignRight);
                grid->addWidget(box, row++, column++);
            } else {
                grid->addWidget(box, row - 1, column++);
            }
        }
        grid->setRowStretch(row, 1);
    }
    // Index 6 is dic, the seventh entry of Page1, as the boxes are recorded in table order.
    // Inserting or moving an entry before it would make this point to another box.
    txtDic = boxes[6].second;
    connect(txtKod, &QLineEdit::editingFinished, this, &FmAfm1::leaveKod);
    keepUpper(txtDic, u"dic"_s);
}

vx::TBox *FmAfm1::addBox(QWidget *page, const QString &field, int length)
{
    // The object name is built from the field name, so nazev1 becomes txtNazev1.
    auto *box = new vx::TBox(u"txt"_s + field.left(1).toUpper() + field.mid(1), page);
    box->setMaxLength(length);
    boxes.emplace_back(field, box);
    return box;
}

void FmAfm1::registerIn(shell::FrmReg &registry)
{
    registry.registerScreen(u"FMAFM1"_s, [](vx::FormManager &manager) -> vx::FrmParent * {
        return new FmAfm1(manager);
    });
}

bool FmAfm1::usefiles()
{
    if (!CatalogList::openTables(
            *this, {{u"NAST", u"NAST"}, {u"MENY", u"MENY"}, {u"AFM", u"AFM"}, {u"AFM1", u"AFM"}}))
        return false;
    (void)edited()->setOrder(u"kod"_s);
    return true;
}

bool FmAfm1::init(const vx::FormArgs &args)
{
    // The cursor and its buffer are used below only after the record has been found.
    if (!startEditing(args, u"Partner nebyl nalezen."_s))
        return false;
    platform::Cursor *c = edited();
    for (const auto &[field, box] : boxes)
        bindText(box, Alias, field);
    // The code in the new row is tested once more, now with the row's own id left out. Without the
    // right to write, neither the code nor the counter is touched.
    if (novaPolozka() && !readOnlyRight()) {
        platform::messages().wait(u"Hledám nádledující volný kód"_s);
        const qint64 code = novy_kod(c->buffer().integer(u"kod"_s));
        platform::messages().clearWait();
        if (code != c->buffer().integer(u"kod"_s))
            c->buffer().setInteger(u"kod"_s, code);
        platform::Cursor *nast = session().cursor(u"NAST"_s);
        // The counter follows the code finally chosen, so the next new partner is searched from
        // there; a counter of 0 is left alone.
        if (nast && nast->first() && nast->row().integer(u"next_afm"_s) != 0) {
            platform::Record settings = nast->row();
            settings.setInteger(u"next_afm"_s, code);
            (void)nast->update(settings);
        }
    }
    txtKod->setReadOnly(readOnlyRight());
    finishEditing(txtKod);
    return true;
}

void FmAfm1::refreshControls()
{
    CatalogEditor::refreshControls();
    if (edited())
        txtKod->setNumber(shown().integer(u"kod"_s));
}

qint64 FmAfm1::novy_kod(qint64 code)
{
    // The names are collected for the code as typed, before the search moves on, because the
    // message tells who holds that one.
    const QStringList names = CodeCheck::holders(session(), Alias, u"nazev1"_s, code, m_id);
    if (names.isEmpty())
        return code;
    qint64 n = code;
    // One pass over the codes at most; the field holds no code past the limit.
    for (qint64 tries = 0; tries < FmAfm::CodeLimit; ++tries) {
        // With 41 held by another partner and 42 free, the first step returns 42. With 9999999998
        // held, the step reaches the limit and goes on from 1.
        ++n;
        if (n >= FmAfm::CodeLimit)
            n = 1;
        if (!CodeCheck::taken(session(), Alias, n, m_id))
            break;
    }
    QString text = u"Kód je již použit u položek:\r"_s;
    for (const QString &name : names)
        text += name + u'\r';
    text += u"\rPoužit následující volné číslo."_s;
    platform::messages().box(text, platform::Box::Information, vx::globals().msgcap);
    return n;
}

bool FmAfm1::kontrola()
{
    if (!edited())
        return true;
    const qint64 code = shown().integer(u"kod"_s);
    // The code was tested when its box was left, but a row stored since then is caught here,
    // before saving.
    return CodeCheck::kontrola(session(), Alias, u"nazev1"_s, code, QString::number(code), m_id);
}

void FmAfm1::leaveKod()
{
    if (!writable())
        return;
    platform::Cursor *c = edited();
    const auto typed = txtKod->number();
    // An emptied box leaves the code in the buffer as it was.
    if (!typed)
        return;
    // The buffer gets the free code, which may differ from the typed one; the box is then
    // rewritten so that both show the same number.
    const qint64 code = novy_kod(*typed);
    c->buffer().setInteger(u"kod"_s, code);
    if (code != *typed)
        txtKod->setNumber(code);
}

} // namespace catalogs
