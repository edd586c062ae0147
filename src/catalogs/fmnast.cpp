/*
 * Runs the settings form over the first row of NAST, with one generic mechanism for its fields.
 * add() creates a widget for a field and records it in m_controls with its Kind; load() copies the
 * buffer into a widget and write() copies a widget back, both choosing the conversion by that
 * Kind. usefiles opens the tables and fills the lists, after which init puts the row into edit.
 * User changes stay in the buffer until saveChanges or queryUnload, which both go through
 * checkRules. After a save, takeStoredMask renews the program-wide code mask from the stored row.
 */
#include "fmnast.h"

#include "kindaccounts.h"

#include <model/pohyb.h>
#include <platform/cursor.h>
#include <platform/date.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <platform/tabledef.h>
#include <shell/aktualizace.h>
#include <shell/frmadmin.h>
#include <shell/shellglobals.h>
#include <shell/vxpgfm.h>
#include <vx_class/access/security.h>
#include <vx_class/buttons/buttons.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/controls/vxoptiongroup.h>
#include <vx_class/core/globals.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

const QString Alias = u"NAST"_s;

// Pairs of field name and caption. The constructor makes a sample and a label from each pair, so a
// new colour field needs only a line here besides its column in NAST.
const char16_t *const Colours[][2] = {
    {u"barva_prij", u"Barva pozadí příjemky"},
    {u"barva_vyd", u"Barva pozadí výdejky"},
    {u"barva_dl", u"Barva pozadí dod. listu"},
    {u"barva_fa", u"Barva pozadí faktury"},
};

void stop(const QString &text)
{
    platform::messages().box(text, platform::Box::Stop, vx::globals().msgcap);
}

// Reads the name and id pairs for a list, with the id as the last sort key so that equal names
// keep a fixed order. The table and the order go straight into the SQL text, so callers must pass
// fixed names, not user input. A failed query gives an empty list.
std::vector<std::pair<QString, QVariant>>
namesOf(platform::DataSession &session, const QString &table, const QString &order)
{
    std::vector<std::pair<QString, QVariant>> rows;
    platform::Query query
        = session.query(u"SELECT nazev, id FROM %1 ORDER BY %2, id"_s.arg(table, order));
    if (!query.exec(QVariantList{}))
        return rows;
    while (true) {
        auto more = query.next();
        if (!more || !more.value())
            break;
        rows.emplace_back(query.value(0).toString().trimmed(), query.value(1).toLongLong());
    }
    return rows;
}

// Gives the style sheet for a colour sample. Zero or less means no colour and gives an empty
// style. The value 255 becomes #ff0000 and 65280, which is 255 in the second byte, becomes
// #00ff00.
QString colourStyle(std::int64_t value)
{
    if (value <= 0)
        return QString();
    // Stored as the old run time did: red in the low byte.
    const QColor colour(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
    return u"background-color: %1;"_s.arg(colour.name());
}

} // namespace

// Builds the five pages. Widgets that belong to a NAST field are made through add(), which also
// connects and records them; their values come later, from init. The static casts on its result
// depend on the Kind passed in the same call, so changing a Kind means checking the cast beside
// it.
FmNast::FmNast(vx::FormManager &manager)
    : vx::FrmEditChild(manager)
{
    setObjectName(u"FMNAST"_s);
    setWindowTitle(u"Nastavení programu"_s);
    auto *layout = new QVBoxLayout(this);
    m_pages = new shell::VxPgfm(u"Pageframe1"_s, 5, this);
    const QStringList captions
        = {u"Číselné řady"_s, u"Období, DPH"_s, u"Stand.nast"_s, u"Prodejky"_s, u"Ostatní"_s};
    for (int page = 0; page < captions.size(); ++page)
        m_pages->setTabText(page, captions[page]);
    layout->addWidget(m_pages);

    // "Číselné řady"
    {
        QWidget *page = m_pages->widget(0);
        auto *form = new QFormLayout(page);
        form->addRow(new QLabel(u"Číselné řady:"_s, page));
        form->addRow(u"Příjemky:"_s, add(page, u"cr_prij"_s, Kind::List));
        form->addRow(u"Výdejky:"_s, add(page, u"cr_vyd"_s, Kind::List));
        form->addRow(u"Dod.listy:"_s, add(page, u"cr_dl"_s, Kind::List));
        form->addRow(u"Hlavní sklad:"_s, add(page, u"id_ask"_s, Kind::List));
        form->addRow(u"Hlavní středisko:"_s, add(page, u"id_str"_s, Kind::List));
        form->addRow(u"Hlavní měna:"_s, add(page, u"id_meny"_s, Kind::List));
        form->addRow(new QLabel(u"Základní typy skladových pohybů:"_s, page));
        form->addRow(u"Příjemka:"_s, add(page, u"id_typp"_s, Kind::List));
        form->addRow(u"Výdejka:"_s, add(page, u"id_typv"_s, Kind::List));
    }
    // "Období, DPH"
    {
        QWidget *page = m_pages->widget(1);
        auto *grid = new QGridLayout(page);
        auto *form = new QFormLayout;
        auto *reduced = new QHBoxLayout;
        reduced->addWidget(add(page, u"sd1"_s, Kind::Number, u"99"_s));
        reduced->addWidget(add(page, u"sd3"_s, Kind::Number, u"99"_s));
        form->addRow(u"Snížená sazba DPH:"_s, reduced);
        auto *base = new QHBoxLayout;
        base->addWidget(add(page, u"sd2"_s, Kind::Number, u"99"_s));
        base->addWidget(add(page, u"sd4"_s, Kind::Number, u"99"_s));
        form->addRow(u"Základní sazba DPH:"_s, base);
        form->addRow(u"Období (RRRR/MM):"_s, add(page, u"obdobi"_s, Kind::Period, u"9999/99"_s));
        QWidget *stockDecimals = add(page, u"pocdes_nak"_s, Kind::Number, u"9"_s);
        QWidget *saleDecimals = add(page, u"pocdes"_s, Kind::Number, u"9"_s);
        // Both decimal counts are for display only: they take no typing and no focus. init leaves
        // this setting alone when the form opens for editing.
        for (QWidget *shown : {stockDecimals, saleDecimals}) {
            static_cast<QLineEdit *>(shown)->setReadOnly(true);
            shown->setFocusPolicy(Qt::NoFocus);
        }
        form->addRow(u"Počet desetinných míst u skladových cen (2-3):"_s, stockDecimals);
        form->addRow(u"u prodejních cen (2-3):"_s, saleDecimals);
        form->addRow(u"Počet míst analytického účtu (2-4):"_s,
                     add(page, u"au_pocet"_s, Kind::Number, u"9"_s));
        grid->addLayout(form, 0, 0, 1, 2);
        auto *receipts = new QFormLayout;
        auto *issues = new QFormLayout;
        // The receipt flag of each entry decides the column: receipts go to the left form, the
        // others to the right one.
        for (const KindAccount &account : KindAccounts)
            (account.receipt ? receipts : issues)
                ->addRow(QString::fromUtf16(account.label),
                         add(page, QString::fromUtf16(account.field), Kind::Account));
        grid->addLayout(receipts, 1, 0);
        grid->addLayout(issues, 1, 1);
        grid->addWidget(
            new QLabel(u"Účty pohybů jlze změnit\nv nastavení účetních skupin."_s, page), 2, 0);
    }
    // "Stand.nast"
    {
        QWidget *page = m_pages->widget(2);
        auto *form = new QFormLayout(page);
        form->addRow(new QLabel(u"Nastavení dokladů - prodejů za hotové:"_s, page));
        QWidget *centre = add(page, u"hot_id_str"_s, Kind::List);
        centre->setToolTip(u"Hlavní středisko"_s);
        form->addRow(u"Středisko prodejny:"_s, centre);
        auto *vat = static_cast<QCheckBox *>(add(page, u"hot_sdph"_s, Kind::Check));
        vat->setText(u"Použít ceny včetně DPH"_s);
        form->addRow(vat);
        auto *addition = static_cast<QCheckBox *>(add(page, u"uloz_n2"_s, Kind::Check));
        addition->setText(u"Zadávat doplněk názvu k položce"_s);
        addition->setToolTip(u"Při opisech dokladů se nebere doplněk z ceníku"_s);
        form->addRow(addition);
    }
    // "Prodejky"
    {
        QWidget *page = m_pages->widget(3);
        auto *form = new QFormLayout(page);
        form->addRow(u"Cesta pro zálohu dat (soubor ZAL_SKL):"_s,
                     add(page, u"dzaldata"_s, Kind::Path));
        form->addRow(u"Soubor pro export do účetnictví:"_s, add(page, u"exp_ucto"_s, Kind::Path));
        auto *stamped = static_cast<QCheckBox *>(add(page, u"dzalcas"_s, Kind::Check));
        stamped->setText(u"Doplňovat k názvu zálohy datum a čas"_s);
        form->addRow(stamped);
        m_stamps = new shell::Aktualizace(u"aktualizace"_s, page);
        m_stamps->alias = Alias;
        form->addRow(m_stamps);
    }
    // "Ostatní"
    {
        QWidget *page = m_pages->widget(4);
        auto *form = new QFormLayout(page);
        const QString codeTip = u"Kód při zavedení nové položky."_s;
        auto *partners = new QGroupBox(u"Odběratel"_s, page);
        auto *partnerForm = new QFormLayout(partners);
        QWidget *nextAfm = add(partners, u"next_afm"_s, Kind::Number, u"9999999999"_s);
        nextAfm->setToolTip(codeTip);
        partnerForm->addRow(u"Automaticky číslovat položky od:"_s, nextAfm);
        form->addRow(partners);
        auto *items = new QGroupBox(u"Materiál:"_s, page);
        auto *itemForm = new QFormLayout(items);
        auto *nextCen = static_cast<QLineEdit *>(add(items, u"next_cen"_s, Kind::Upper));
        nextCen->setMaxLength(8);
        nextCen->setToolTip(codeTip);
        itemForm->addRow(u"Automaticky číslovat položky od:"_s, nextCen);
        auto *digitsOnly = static_cast<QCheckBox *>(add(items, u"cen_cislo"_s, Kind::Check));
        digitsOnly->setText(u"U nových položek počítat jen číslice (ne písmenka)"_s);
        itemForm->addRow(digitsOnly);
        form->addRow(items);
        auto *unit = static_cast<QLineEdit *>(add(page, u"c_jm"_s, Kind::Text));
        unit->setMaxLength(4);
        unit->setToolTip(u"Standardní jednotka množství při zavedení nového materiálu."_s);
        form->addRow(u"Jednotka:"_s, unit);
        QWidget *rate = add(page, u"c_saz_dph"_s, Kind::Number, u"99"_s);
        rate->setToolTip(u"Standardní sazba DPH při zavedení nového materiálu."_s);
        form->addRow(u"Sazba DPH:"_s, rate);
        form->addRow(u"Účetní skupina:"_s, add(page, u"c_id_ucto"_s, Kind::List));
        auto *numeric = static_cast<QCheckBox *>(add(page, u"ckod_num"_s, Kind::Check));
        numeric->setText(u"V kódu materiálu povolit jen čísla"_s);
        form->addRow(numeric);
        form->addRow(u"Maximální délka kódu (3-8):"_s,
                     add(page, u"ckod_len"_s, Kind::Number, u"9"_s));
        auto *sort = static_cast<vx::VxOptionGroup *>(add(page, u"ckod_trid"_s, Kind::Option));
        sort->setOptions({u"Jako text"_s, u"Číslo + zbytek"_s});
        form->addRow(u"Třídit podle kódu:"_s, sort);
        for (const auto &colour : Colours) {
            QWidget *sample = add(page, QString::fromUtf16(colour[0]), Kind::Colour);
            auto *label = new QLabel(QString::fromUtf16(colour[1]), page);
            label->setToolTip(u"Dvojklikem vyberete z palety."_s);
            // The label is not in m_controls, so eventFilter recognises it by this name: the field
            // name with _lbl at the end. Changing the suffix here alone would stop a double click
            // on the label from opening the palette.
            label->setObjectName(QString::fromUtf16(colour[0]) + u"_lbl"_s);
            label->installEventFilter(this);
            form->addRow(label, sample);
        }
    }
    layout->addWidget(buttons1());

    // The three dialogs sit behind callable members, and eventFilter reaches them only through
    // these, so they can be replaced. A replacement must keep the same answers for a cancelled
    // dialog: an empty string for a path and an invalid colour for the palette.
    chooseFolder = [](QWidget *parent, const QString &start) {
        QFileDialog dialog(parent, u"Vyberte složku pro zálohu"_s, start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, u"Vybrat"_s);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().constFirst()
                   : QString();
    };
    chooseExportFile = [](QWidget *parent) {
        return QFileDialog::getSaveFileName(
            parent, u"Vyberte soubor pro export:"_s, u"UC_SKLAD.DBF"_s, u"DBF (*.dbf *.DBF)"_s);
    };
    chooseColour = [](QWidget *parent, const QColor &current) {
        return QColorDialog::getColor(current, parent);
    };
    resize(640, 560);
}

// Makes the widget for a field, connects its change signal to write(), installs the event filter
// and records it in m_controls. Line edits are connected to textEdited, which fires for typing but
// not for setText, so filling them from code does not write back. Lists, check boxes and options
// can also signal when set from code, which is why refreshControls raises m_loading around the
// loading.
QWidget *FmNast::add(QWidget *parent, const QString &field, Kind kind, const QString &mask)
{
    QWidget *widget = nullptr;
    switch (kind) {
    case Kind::Text:
    case Kind::Upper:
    case Kind::Path: {
        auto *text = new vx::TBox(field, parent);
        // The column width limits the text, so a value that is too long for the field cannot be
        // typed.
        if (const platform::TableDef *def = platform::findTable(Alias))
            for (const platform::FieldDef &f : def->fields)
                if (f.name == field)
                    text->setMaxLength(f.width);
        // A path is not typed but chosen with the mouse; eventFilter handles the double click that
        // picks it and the right click that clears it.
        if (kind == Kind::Path)
            text->setReadOnly(true);
        connect(
            text, &QLineEdit::textEdited, this, [this, text, field, kind](const QString &typed) {
                if (kind == Kind::Upper) {
                    // setText moves the cursor to the end, so its position is put back; otherwise
                    // typing in the middle of a code would jump after each letter.
                    const int at = text->cursorPosition();
                    text->setText(typed.toUpper());
                    text->setCursorPosition(at);
                }
                write({field, kind, text});
            });
        widget = text;
        break;
    }
    case Kind::Number:
    case Kind::Account:
    case Kind::Period: {
        // An account ignores the mask argument and starts with five digits; setAccountMasks sets
        // its real length once a row is there. Only Number boxes use the numeric mask kind, since
        // accounts and periods are handled as text.
        auto *box = new vx::MaskBox(field,
                                    kind == Kind::Account ? u"99999"_s : mask,
                                    kind == Kind::Number ? platform::InputMask::Kind::Number
                                                         : platform::InputMask::Kind::Text);
        box->setParent(parent);
        connect(box, &QLineEdit::textEdited, this, [this, box, field, kind] {
            write({field, kind, box});
        });
        if (kind == Kind::Account)
            box->setToolTip(u"Účet tržeb"_s);
        widget = box;
        break;
    }
    case Kind::List: {
        auto *list = new vx::VxComboBox(field, parent);
        connect(list, &QComboBox::currentIndexChanged, this, [this, list, field, kind] {
            write({field, kind, list});
        });
        widget = list;
        break;
    }
    case Kind::Check: {
        auto *check = new QCheckBox(parent);
        check->setObjectName(field);
        connect(check, &QCheckBox::toggled, this, [this, check, field, kind] {
            write({field, kind, check});
        });
        widget = check;
        break;
    }
    case Kind::Option: {
        auto *option = new vx::VxOptionGroup(field, parent);
        connect(option, &vx::VxOptionGroup::valueChanged, this, [this, option, field, kind] {
            write({field, kind, option});
        });
        widget = option;
        break;
    }
    case Kind::Colour: {
        auto *sample = new QLabel(parent);
        sample->setObjectName(field);
        sample->setMinimumSize(60, 18);
        sample->setFrameShape(QFrame::Box);
        sample->setToolTip(u"Dvojklikem vyberete z palety."_s);
        widget = sample;
        break;
    }
    }
    // The filter sees focus changes and mouse clicks of the widget before the widget does; leave()
    // and the path and colour choices depend on it.
    widget->installEventFilter(this);
    m_controls.push_back({field, kind, widget});
    return widget;
}

// Finds a widget by its field through a linear search; null for a field without one. The setRows
// helper in usefiles uses the result unchecked, so its field names must match those given to
// add().
QWidget *FmNast::control(const QString &field) const
{
    for (const Control &c : m_controls)
        if (c.field == field)
            return c.widget;
    return nullptr;
}

// The row being edited, or null when NAST is not open or init has not yet put the row into edit.
// Callers take null as a sign that there is nothing to change.
platform::Record *FmNast::buffer() const
{
    platform::Cursor *nast = session().cursor(Alias);
    return nast && nast->isEditing() ? &nast->buffer() : nullptr;
}

// Copies one widget into the buffer. It does nothing while refreshControls is loading, in a
// read-only form or without a row in edit. A change that gets through clears m_checked, so the
// rules are checked again before closing. Colours are skipped because eventFilter stores them
// itself.
void FmNast::write(const Control &control)
{
    platform::Record *row = buffer();
    if (m_loading || isReadOnly() || !row)
        return;
    m_checked = false;
    const int index = row->indexOf(control.field);
    switch (control.kind) {
    case Kind::Text:
    case Kind::Upper:
    case Kind::Path:
        row->setText(index, static_cast<QLineEdit *>(control.widget)->text());
        break;
    case Kind::Number:
        // A text that gives no number leaves the previous value in the buffer.
        if (auto value = static_cast<vx::MaskBox *>(control.widget)->number())
            row->setInteger(index, *value);
        break;
    case Kind::Account:
        row->setInteger(index,
                        static_cast<QLineEdit *>(control.widget)->text().trimmed().toLongLong());
        break;
    case Kind::Period: {
        // yyyy/mm; an unfinished text stores what it reads, the save checks the month.
        const QString text = static_cast<QLineEdit *>(control.widget)->text();
        // Year and month are packed into one integer: 2024/05 gives 2024 * 100 + 5 = 202405. With
        // the month still blank the result is 202400, and checkRules refuses month 0.
        const int year = text.left(4).trimmed().toInt();
        const int month = text.mid(5, 2).trimmed().toInt();
        row->setInteger(index, year * 100 + month);
        break;
    }
    case Kind::List:
        row->setInteger(index, static_cast<vx::VxComboBox *>(control.widget)->value().toLongLong());
        break;
    case Kind::Check:
        row->setLogical(index, static_cast<QCheckBox *>(control.widget)->isChecked());
        break;
    case Kind::Option:
        row->setInteger(index, static_cast<vx::VxOptionGroup *>(control.widget)->value());
        break;
    case Kind::Colour:
        break;
    }
}

// Copies one field into its widget, from the buffer when the row is in edit and otherwise from the
// stored row. A field that the row does not have is passed over.
void FmNast::load(const Control &control)
{
    platform::Cursor *nast = session().cursor(Alias);
    if (!nast)
        return;
    const platform::Record &row = nast->isEditing() ? nast->buffer() : nast->row();
    const int index = row.indexOf(control.field);
    if (index < 0)
        return;
    switch (control.kind) {
    case Kind::Text:
    case Kind::Upper:
    case Kind::Path:
        static_cast<QLineEdit *>(control.widget)->setText(row.text(index));
        break;
    case Kind::Number:
        static_cast<vx::MaskBox *>(control.widget)->setNumber(row.integer(index));
        break;
    case Kind::Account: {
        auto *box = static_cast<vx::MaskBox *>(control.widget);
        // The account is padded with zeros on the left to the length of the mask, so the mask must
        // be set first: with six places, 50410 shows as 050410.
        box->setText(QString::number(row.integer(index)).rightJustified(box->mask().size(), u'0'));
        break;
    }
    case Kind::Period: {
        const std::int64_t period = row.integer(index);
        // Undoes the packing done in write(): 202405 / 100 = 2024 and 202405 % 100 = 5, shown as
        // 2024/05 with zeros filled in.
        static_cast<QLineEdit *>(control.widget)
            ->setText(u"%1/%2"_s.arg(period / 100, 4, 10, QChar(u'0'))
                          .arg(period % 100, 2, 10, QChar(u'0')));
        break;
    }
    case Kind::List:
        static_cast<vx::VxComboBox *>(control.widget)->setValue(qint64(row.integer(index)));
        break;
    case Kind::Check:
        static_cast<QCheckBox *>(control.widget)->setChecked(row.logical(index));
        break;
    case Kind::Option:
        static_cast<vx::VxOptionGroup *>(control.widget)->setValue(int(row.integer(index)));
        break;
    case Kind::Colour:
        static_cast<QLabel *>(control.widget)->setStyleSheet(colourStyle(row.integer(index)));
        break;
    }
}

// Reloads the widgets from the row. m_loading stops the signals of lists, check boxes and options
// from writing values back in the middle of the loading. The masks come first because load() pads
// the accounts to the mask length.
void FmNast::refreshControls()
{
    m_loading = true;
    setAccountMasks();
    for (const Control &c : m_controls)
        load(c);
    m_loading = false;
    vx::FrmEditChild::refreshControls();
}

// The account length is three digits plus au_pocet, which is held between 2 and 4, so the mask has
// 5 to 7 places: au_pocet 3 gives 999999. The clamp covers stored values outside that range.
void FmNast::setAccountMasks()
{
    platform::Cursor *nast = session().cursor(Alias);
    if (!nast)
        return;
    const platform::Record &row = nast->isEditing() ? nast->buffer() : nast->row();
    const int digits = int(std::clamp<std::int64_t>(row.integer(u"au_pocet"_s), 2, 4)) + 3;
    for (const Control &c : m_controls)
        if (c.kind == Kind::Account)
            static_cast<vx::MaskBox *>(c.widget)->setMask(QString(digits, u'9'));
}

// Opens the tables, makes sure NAST has a row and fills the lists. It must succeed before init,
// which uses the cursor and its first row without further checks. When a table cannot be opened or
// the first row cannot be inserted, uklid runs and the form does not start.
bool FmNast::usefiles()
{
    for (const char16_t *table :
         {u"NAST", u"CRADY", u"ASK", u"STR", u"MENY", u"AFM", u"CENIK", u"CENIK_U"}) {
        const QString name = QString::fromUtf16(table);
        if (!useTable(name, name)) {
            uklid();
            return false;
        }
    }
    platform::Cursor *nast = session().cursor(Alias);
    // An empty NAST gets one blank row with the user number and the current time; the cursor is
    // then moved to it.
    if (!nast->first()) {
        platform::Record row = nast->blank();
        row.setInteger(u"uzivzal"_s, manager().userNumber());
        row.setDateTime(u"datzal"_s, platform::DateTime::now());
        if (!nast->insert(row)) {
            uklid();
            return false;
        }
        nast->first();
    }
    // Filling a list may change its current index and so call write(). Before init starts the
    // edit, buffer() gives null and such a call changes nothing.
    auto setRows = [this](const QString &field, std::vector<std::pair<QString, QVariant>> rows) {
        static_cast<vx::VxComboBox *>(control(field))->setRows(rows);
    };
    const auto series = namesOf(session(), u"CRADY"_s, u"nazev COLLATE CZECH"_s);
    for (const QString &field : {u"cr_prij"_s, u"cr_vyd"_s, u"cr_dl"_s})
        setRows(field, series);
    setRows(u"id_ask"_s, namesOf(session(), u"ASK"_s, u"nazev COLLATE CZECH"_s));
    const auto centres = namesOf(session(), u"STR"_s, u"nazev COLLATE CZECH"_s);
    setRows(u"id_str"_s, centres);
    setRows(u"hot_id_str"_s, centres);
    setRows(u"id_meny"_s, namesOf(session(), u"MENY"_s, u"mena"_s));
    setRows(u"c_id_ucto"_s, namesOf(session(), u"CENIK_U"_s, u"nazev COLLATE CZECH"_s));
    std::vector<std::pair<QString, QVariant>> receipts, issues;
    // The movement kinds come from code, not from a table: 1 to 6 are offered for receipts and 11
    // to 19 for issues. The kind number itself is the value stored in the field.
    for (int kind = 1; kind <= 6; ++kind)
        receipts.emplace_back(model::Pohyb::vratNazev(kind), kind);
    for (int kind = 11; kind <= 19; ++kind)
        issues.emplace_back(model::Pohyb::vratNazev(kind), kind);
    setRows(u"id_typp"_s, receipts);
    setRows(u"id_typv"_s, issues);
    return true;
}

// Checks the right, starts the edit of the first row and loads the widgets. A right below Allowed
// refuses the form and one above it opens the form read-only. Under a manager that is not a
// FrmAdmin the access is full.
bool FmNast::init(const vx::FormArgs &args)
{
    if (!vx::FrmEditChild::init(args))
        return false;
    auto *admin = dynamic_cast<shell::FrmAdmin *>(&manager());
    const int right = admin ? admin->right(Right) : vx::Security::Allowed;
    if (right < vx::Security::Allowed) {
        stop(u"Nemáte právo přístupu."_s);
        return false;
    }
    const bool readOnly = right > vx::Security::Allowed;
    platform::Cursor *nast = session().cursor(Alias);
    nast->first();
    nast->edit();
    // The lowest allowed length goes into the buffer, not only into the masks, so the next save
    // stores it. A read-only form leaves the row as it is.
    if (!readOnly && nast->buffer().integer(u"au_pocet"_s) < 2)
        nast->buffer().setInteger(u"au_pocet"_s, 2);
    aliases().push_back({Alias, true});
    setReadOnly(readOnly);
    for (const Control &c : m_controls) {
        if (auto *text = qobject_cast<QLineEdit *>(c.widget)) {
            // Read-only is only switched on here. Passing the flag straight through would make the
            // path and decimal boxes editable, which the constructor had locked. Line edits are
            // locked and not disabled, so their text can still be selected and copied.
            if (readOnly)
                text->setReadOnly(true);
        } else if (c.kind != Kind::Colour) {
            c.widget->setEnabled(!readOnly);
        }
    }
    refreshControls();
    m_stamps->nacti(session());
    return true;
}

// Corrects a number when the user leaves its box. eventFilter calls it for each Number field, but
// only three of them have a rule. It works on the buffer, which write() has kept up to date during
// typing, and then shows the corrected value.
void FmNast::leave(const QString &field)
{
    platform::Record *row = buffer();
    if (isReadOnly() || !row)
        return;
    if (field == u"ckod_len"_s) {
        const std::int64_t length = row->integer(field);
        // A length of 9 becomes 8 and 2 becomes 3; the box is reloaded before the message, so the
        // user sees the corrected value behind it.
        if (length < 3 || length > 8) {
            row->setInteger(field, std::clamp<std::int64_t>(length, 3, 8));
            load({field, Kind::Number, control(field)});
            platform::messages().box(u"Je možné nastavit jen hodnotu 3-8"_s,
                                     platform::Box::Question,
                                     vx::globals().msgcap);
        }
    } else if (field == u"au_pocet"_s) {
        row->setInteger(field, std::clamp<std::int64_t>(row->integer(field), 2, 4));
        // The whole form is refreshed because the new length changes the mask and the padding of
        // the account boxes as well.
        refreshControls();
    } else if (field == u"c_saz_dph"_s) {
        const std::int64_t rate = row->integer(field);
        // The default rate must be zero or one of the rates in sd1 and sd2; another value is
        // replaced by sd2. With sd1 = 12 and sd2 = 21, a typed 15 becomes 21.
        if (rate != 0 && rate != row->integer(u"sd1"_s) && rate != row->integer(u"sd2"_s)) {
            row->setInteger(field, row->integer(u"sd2"_s));
            load({field, Kind::Number, control(field)});
        }
    }
}

// Checks the buffer before it is saved, tells the user the first rule that fails and returns
// false. The existing item codes must fit the chosen length and digit rule, and the period needs a
// real month. When the checks pass, it also adjusts two fields in the buffer, so it has to run
// before the save and not after it.
bool FmNast::checkRules()
{
    platform::Record *row = buffer();
    if (!row)
        return false;
    const std::int64_t length = row->integer(u"ckod_len"_s);
    const bool digitsOnly = row->logical(u"ckod_num"_s);
    platform::Query items = session().query(u"SELECT kod FROM CENIK ORDER BY id"_s);
    if (items.exec(QVariantList{})) {
        while (true) {
            auto more = items.next();
            if (!more || !more.value())
                break;
            const QString code = items.value(0).toString();
            // Surrounding blanks do not count towards the length: with a limit of 4, a code of
            // four characters padded to eight passes and one of five characters stops the save.
            if (code.trimmed().size() > length) {
                items.finish();
                stop(u"Některé položky v ceníku mají delší kód než je nastaveno."_s);
                return false;
            }
            // Blanks are let through here because the code is tested untrimmed; 0012 with blanks
            // after it passes and A012 does not.
            if (digitsOnly && std::any_of(code.begin(), code.end(), [](QChar c) {
                    return c != u' ' && (c < u'0' || c > u'9');
                })) {
                items.finish();
                stop(u"Některé položky v ceníku mají v kódu písmena."_s);
                return false;
            }
        }
    }
    // A month outside the year would make every later document date check fail.
    const std::int64_t month = row->integer(u"obdobi"_s) % 100;
    if (month < 1 || month > 12) {
        stop(u"Období musí mít měsíc 01 až 12."_s);
        return false;
    }
    // When codes may hold digits only, the numbering of new items has to count digits only too, so
    // the second setting is switched on with the first.
    if (digitsOnly)
        row->setLogical(u"cen_cislo"_s, true);
    row->setInteger(u"ckod_len"_s, std::clamp<std::int64_t>(length, 3, 8));
    return true;
}

void FmNast::takeStoredMask()
{
    // The mask follows what is stored, never edits that were not committed.
    platform::Query stored
        = session().query(u"SELECT ckod_len, ckod_num FROM NAST ORDER BY rowid LIMIT 1"_s);
    if (!stored.exec(QVariantList{}))
        return;
    if (auto row = stored.next(); row && row.value()) {
        // The stored length is held between 3 and 8 and becomes a mask with one character per
        // place: length 6 gives 999999 when only digits are allowed and !!!!!! otherwise.
        const int length = std::clamp(stored.value(0).toInt(), 3, 8);
        shell::shellGlobals().ckod_imask = QString(length, stored.value(1).toBool() ? u'9' : u'!');
    }
    stored.finish();
}

// Checks, saves and closes. A failed rule leaves the form open with its edits intact. The mask is
// read again only after ukoncitForm agrees to close, so it follows the row as it then stands in
// the table.
void FmNast::saveChanges()
{
    if (isReadOnly() || !checkRules())
        return;
    // Tells queryUnload that this buffer has already passed, so the item codes are not read a
    // second time; the next edit through write() clears the mark.
    m_checked = true;
    ulozeniDat(SaveKind);
    if (ukoncitForm()) {
        takeStoredMask();
        release();
    }
}

bool FmNast::queryUnload()
{
    // Closing may save too: the same rules hold on that road.
    platform::Cursor *nast = session().cursor(Alias);
    // Only a real difference from the original values counts, so closing a form that was opened
    // and left unchanged does not run the rules.
    const bool changed = nast && nast->isEditing() && !nast->buffer().sameValues(nast->original());
    if (changed && !isReadOnly() && !m_checked && !checkRules())
        return false;
    const bool closing = vx::FrmEditChild::queryUnload();
    // The base class decides about closing and saving; the mask is renewed only when something was
    // stored.
    if (closing && byloUlozeno())
        takeStoredMask();
    return closing;
}

// Handles what the widgets do not do themselves. Losing focus on a Number box runs leave(). In an
// editable form, a double click on a colour sample or its label opens the palette, a double click
// on a path opens its dialog and a right click empties the path. These clicks are consumed by
// returning true; other events go on to the base class.
bool FmNast::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        for (const Control &c : m_controls)
            if (c.widget == watched && c.kind == Kind::Number)
                leave(c.field);
    }
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    const bool rightClick = event->type() == QEvent::MouseButtonPress
                            && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
    if ((doubleClick || rightClick) && !isReadOnly()) {
        platform::Record *row = buffer();
        for (const Control &c : m_controls) {
            const bool label = watched->objectName() == c.field + u"_lbl"_s;
            if ((c.widget != watched && !label) || !row)
                continue;
            if (c.kind == Kind::Colour && doubleClick) {
                const std::int64_t value = row->integer(c.field);
                const QColor chosen = chooseColour(
                    this,
                    QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff)));
                if (chosen.isValid()) {
                    const std::int64_t stored = chosen.red() | (chosen.green() << 8)
                                                | (std::int64_t(chosen.blue()) << 16);
                    // Packs the colour with red in the low byte, the order that colourStyle reads:
                    // red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023. Black would pack
                    // to 0, which stands for no colour, so choosing it leaves the field unchanged.
                    if (stored > 0) {
                        row->setInteger(c.field, stored);
                        load(c);
                    }
                }
                return true;
            }
            if (c.kind != Kind::Path)
                continue;
            auto *box = static_cast<QLineEdit *>(c.widget);
            if (rightClick) {
                box->clear();
            } else if (c.field == u"dzaldata"_s) {
                const QString current = box->text().trimmed();
                const QString start = !current.isEmpty() && QFileInfo(current).isDir()
                                          ? current
                                          : QDir::currentPath();
                const QString folder = chooseFolder(this, start);
                if (!folder.isEmpty()) {
                    const QString relative = QDir::current().relativeFilePath(folder);
                    // The path relative to the current folder is kept only when it is shorter.
                    // From /data/app, the folder /data/app/zal becomes zal, while /zal would
                    // become ../../zal and so stays absolute.
                    box->setText(relative.size() < folder.size() ? relative : folder);
                }
            } else {
                const QString file = chooseExportFile(this);
                if (!file.isEmpty())
                    box->setText(QFileInfo(file).absoluteFilePath());
            }
            // Neither clear() nor setText() fires textEdited, so the new path has to be written to
            // the buffer here. A cancelled dialog just writes the old text again.
            write(c);
            return true;
        }
    }
    return vx::FrmEditChild::eventFilter(watched, event);
}

} // namespace catalogs
