/*
 * Builds the three-page form for the single FIRMA row and binds its boxes to the cursor's edit
 * buffer. The constructor creates a box per field and records it in m_boxes; usefiles opens the
 * table; init then checks the user's right, puts a row into the buffer and binds each recorded box
 * to it. The table must therefore be open before init runs, and a field takes part in the binding
 * only if its box was made through the make helper.
 */
#include "fminfo.h"

#include <platform/cursor.h>
#include <platform/messages.h>
#include <platform/tabledef.h>
#include <shell/aktualizace.h>
#include <shell/frmadmin.h>
#include <shell/vxpgfm.h>
#include <vx_class/access/security.h>
#include <vx_class/buttons/buttons.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/core/globals.h>

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

const QString Alias = u"FIRMA"_s;

// One form row as plain UTF-16 literals, which lets the tables below be constexpr; the constructor
// turns them into QString when it builds the rows.
struct Field
{
    const char16_t *label; // empty: the second line of the label above
    const char16_t *field;
    const char16_t *tip;
};

constexpr Field Address[] = {
    {u"Název firmy:", u"nazev1", u"Název firmy - 1. řádek"},
    {u"", u"nazev2", u"Název firmy - 2. řádek"},
    {u"Ulice, č.p.:", u"ulice", u"Ulice a č.p."},
    {u"PSČ, město:", u"psc", u"PSČ"},
    {u"", u"mesto", u"Město, obec"},
    {u"IČO:", u"ico", u"IČO firmy"},
    {u"DIČ:", u"dic", u"DIČ firmy"},
    {u"Sídlo firmy:", u"sidlo1", u"Sídlo firmy podle zápisu do obchodního rejstříku - 1. řádek"},
    {u"", u"sidlo2", u"Sídlo firmy podle zápisu do obchodního rejstříku - 2. řádek"},
    {u"Zápis do OR:", u"or1", u"Text o zápisu do obchodního rejstříku - 1. řádek"},
    {u"", u"or2", u"Text o zápisu do obchodního rejstříku - 2. řádek"},
};

constexpr Field Contacts[] = {
    {u"Telefon:", u"telefon", u"Hlavní telefon firmy"},
    {u"Fax:", u"fax", u"Číslo faxu"},
    {u"E-mail:", u"email", u"Hlavní e-mail firmy"},
    {u"www:", u"www", u"Adresa Internetové prezentace firmy"},
};

} // namespace

FmInfo::FmInfo(vx::FormManager &manager)
    : vx::FrmEditChild(manager)
{
    setObjectName(u"FMINFO"_s);
    setWindowTitle(u"Informace o firmě"_s);
    const platform::TableDef *def = platform::findTable(Alias);
    // Looks up the width of the column in the table definition so that a box takes no more
    // characters than the field holds. An unknown table or field gives 30.
    auto width = [def](const QString &field) {
        if (def)
            for (const platform::FieldDef &f : def->fields)
                if (f.name == field)
                    return f.width;
        return 30;
    };
    // Creates the box, limits its length and enters it in m_boxes under the field name. init binds
    // from that map, so a box made any other way would stay unbound.
    auto make = [&](QWidget *parent, const QString &field, const QString &tip) {
        QLineEdit *edit;
        // This one field gets a digit mask of eight places. The mask kind is Text, so the content
        // is handled as characters and not as a number.
        if (field == u"ico"_s) {
            auto *ico = new vx::MaskBox(field, u"99999999"_s, platform::InputMask::Kind::Text);
            ico->setParent(parent);
            edit = ico;
        } else {
            edit = new vx::TBox(field, parent);
        }
        edit->setMaxLength(width(field));
        edit->setToolTip(tip);
        m_boxes[field] = edit;
        return edit;
    };

    auto *layout = new QVBoxLayout(this);
    m_pages = new shell::VxPgfm(u"Pageframe1"_s, 3, this);
    m_pages->setTabText(0, u"Adresa"_s);
    m_pages->setTabText(1, u"Účty, kontakty"_s);
    m_pages->setTabText(2, u"Ostatní"_s);
    layout->addWidget(m_pages);

    auto *address = new QFormLayout(m_pages->widget(0));
    for (const Field &f : Address)
        address->addRow(
            QString::fromUtf16(f.label),
            make(m_pages->widget(0), QString::fromUtf16(f.field), QString::fromUtf16(f.tip)));

    auto *contacts = new QVBoxLayout(m_pages->widget(1));
    // The account fields are numbered in the table, so the loop number builds their names: n = 2
    // gives banka2 and ucet2.
    for (int n = 1; n <= 3; ++n) {
        auto *group = new QGroupBox(u"Bank. účet %1:"_s.arg(n), m_pages->widget(1));
        auto *rows = new QFormLayout(group);
        rows->addRow(u"Ústav:"_s,
                     make(group, u"banka%1"_s.arg(n), u"Banka, u níž je veden účet"_s));
        rows->addRow(u"Účet:"_s, make(group, u"ucet%1"_s.arg(n), u"%1. účet firmy"_s.arg(n)));
        contacts->addWidget(group);
    }
    auto *other = new QFormLayout;
    for (const Field &f : Contacts)
        other->addRow(
            QString::fromUtf16(f.label),
            make(m_pages->widget(1), QString::fromUtf16(f.field), QString::fromUtf16(f.tip)));
    contacts->addLayout(other);

    auto *stampPage = new QVBoxLayout(m_pages->widget(2));
    m_stamps = new shell::Aktualizace(u"aktualizace"_s, m_pages->widget(2));
    m_stamps->alias = Alias;
    stampPage->addWidget(m_stamps);
    stampPage->addStretch();

    layout->addWidget(buttons1());
    resize(520, 420);
}

// Gives null for a field that has no box here, so callers must check the result.
QLineEdit *FmInfo::box(const QString &field) const
{
    auto found = m_boxes.find(field);
    return found == m_boxes.end() ? nullptr : found->second;
}

bool FmInfo::usefiles()
{
    // A table that cannot be opened ends the start of the form; uklid runs before the failure is
    // reported.
    if (!useTable(Alias, Alias)) {
        uklid();
        return false;
    }
    return true;
}

bool FmInfo::init(const vx::FormArgs &args)
{
    if (!vx::FrmEditChild::init(args))
        return false;
    // Under a manager that is not a FrmAdmin there are no rights to ask for, and the form opens
    // with full access.
    auto *admin = dynamic_cast<shell::FrmAdmin *>(&manager());
    const int right = admin ? admin->right(Right) : vx::Security::Allowed;
    // The right has three outcomes around Allowed: a lower value refuses the form here, an equal
    // one allows editing, and a higher one opens it read-only further down.
    if (right < vx::Security::Allowed) {
        platform::messages().box(
            u"Nemáte právo přístupu."_s, platform::Box::Stop, vx::globals().msgcap);
        return false;
    }
    // Only the first row counts; a table without one gets it in the buffer, not yet stored.
    platform::Cursor *firma = session().cursor(Alias);
    if (firma->first())
        firma->edit();
    else
        firma->append();
    aliases().push_back({Alias, true});
    // Binding comes after the row is in the buffer and before refreshControls, which then has both
    // the row and the bindings to work with.
    for (const auto &[field, edit] : m_boxes)
        bindText(edit, Alias, field);
    setReadOnly(right > vx::Security::Allowed);
    refreshControls();
    m_stamps->nacti(session());
    return true;
}

} // namespace catalogs
