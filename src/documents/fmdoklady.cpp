/*
 * Shows every stored stock document in a grid and opens, corrects, prints or filters them.
 * usefiles opens the tables and lets buildList join document headers and names into the temporary
 * cursor XPOH, which the grid displays and whose current row the commands act on. Opening and
 * correction go through the registry to other screens, while printing reads the document afresh.
 * Because XPOH is a snapshot, a correction reaches the open list through aktualizuj, which
 * rewrites that one row. The open period read from NAST places the list at first and later limits
 * what may be corrected.
 */
#include "fmdoklady.h"

#include <model/doklad.h>
#include <model/period.h>
#include <model/pohyb.h>
#include <platform/cursor.h>
#include <platform/inputmask.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <platform/tablebuilder.h>
#include <platform/tabledef.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/listgrid.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/vxcombobox.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

const QString Alias = u"XPOH"_s;
const QString Msgcap = u"TAVRO-win"_s;

// The tables of the screen, opened in this order.
const char16_t *const Tables[] = {u"FIRMA",
                                  u"CENIK",
                                  u"NAST",
                                  u"STAV",
                                  u"ASK",
                                  u"POHYB",
                                  u"POHYBP",
                                  u"STR",
                                  u"UZAKAZ",
                                  u"AFM",
                                  u"MENY",
                                  u"CRADY",
                                  u"UZIVATEL"};

// The names a row adds to the document's header: the warehouse, and the counterparty by kind
// (partner for a purchase or a sale, the other warehouse for a transfer, else the cost centre).
// Each is blank (NULL here) when its record is missing.
const QString AskName = u"(SELECT substr(rtrim(nazev), 1, 20) FROM ASK WHERE id = p.id_ask)"_s;
// Both name texts refer to the document as p, so a statement that uses them must give POHYB that
// alias. They stay without COALESCE because a missing record is treated in two ways: buildList
// turns NULL into an empty text, aktualizuj keeps the name already in the row.
const QString PartName
    = u"CASE WHEN p.druh IN (1, 11) "
      "THEN (SELECT substr(rtrim(nazev1), 1, 30) FROM AFM WHERE id = p.id_afm) "
      "WHEN p.druh IN (2, 12) "
      "THEN (SELECT substr(rtrim(nazev), 1, 30) FROM ASK WHERE id = p.id_askp) "
      "ELSE (SELECT substr(rtrim(nazev), 1, 30) FROM STR WHERE id = p.id_str) END"_s;

platform::TagDef tag(const QString &field)
{
    platform::TagDef t;
    t.name = field;
    t.columns = {field};
    return t;
}

void stop(const QString &text)
{
    platform::messages().box(text, platform::Box::Stop, Msgcap);
}

} // namespace

FmDoklady::FmDoklady(vx::FormManager &manager, shell::FrmReg &registry)
    : FrmChild(manager)
    , m_registry(registry)
{
    setObjectName(u"FMDOKLADY"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_grid = new shell::ListGrid(this);
    m_grid->setObjectName(u"Vx_grid1"_s);
    layout->addWidget(m_grid, 1);

    auto *bar = new QWidget(this);
    bar->setObjectName(u"buttons"_s);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    m_otevrit = new vx::CmdButton(u"cmd_otevrit"_s,
                                  u"document-open"_s,
                                  QStyle::SP_DialogOpenButton,
                                  u"Otevřít doklad"_s,
                                  bar);
    m_otevrit->setText(u" otevřít"_s);
    m_otevrit->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tisk = new vx::CmdButton(
        u"cmd_tisk"_s, u"document-print"_s, QStyle::SP_FileIcon, u"Tisky "_s, bar);
    m_tisk->setText(u" tisk"_s);
    m_zobrazit = new QLabel(u"Zobrazit:"_s, bar);
    m_zobrazit->setObjectName(u"lbl_zobrazit"_s);
    m_druhy = new vx::VxComboBox(u"cbx_druhy"_s, bar);
    std::vector<std::pair<QString, QVariant>> rows;
    for (const auto &[text, value] : model::Pohyb::druhy())
        rows.emplace_back(text, value);
    m_druhy->setRows(rows);
    m_zobrazit->setBuddy(m_druhy);
    row->addWidget(m_otevrit);
    row->addWidget(m_tisk);
    row->addStretch(1);
    row->addWidget(m_zobrazit);
    row->addWidget(m_druhy);
    layout->addWidget(bar);

    connect(m_otevrit, &QPushButton::clicked, this, [this] {
        m_grid->setFocus();
        vyber(false);
    });
    connect(m_otevrit, &QWidget::customContextMenuRequested, this, [this] {
        // The menu has the form as its parent, but unique_ptr deletes it once exec returns, so the
        // menus made by repeated right clicks do not pile up until the form closes.
        std::unique_ptr<QMenu> menu(createShortcutMenu());
        menu->exec(QCursor::pos());
    });
    connect(m_tisk, &QPushButton::clicked, this, &FmDoklady::tisk);
    // activated is emitted for a choice by the user, not for a value set by code, so the setValue
    // inside filtruj does not call back here.
    connect(m_druhy, &QComboBox::activated, this, [this] {
        filtruj(int(m_druhy->value().toLongLong()));
    });
    resize(760, 480);
}

void FmDoklady::registerIn(shell::FrmReg &registry)
{
    registry.registerScreen(u"FMDOKLADY"_s,
                            [&registry](vx::FormManager &manager) -> vx::FrmParent * {
                                // The toolbar offers the list only under its right; the screen keeps to the same rule
                                // whoever asks for it.
                                if (auto *admin = dynamic_cast<shell::FrmAdmin *>(&manager);
                                    admin && admin->right(Right) < 2) {
                                    stop(u"Nemáte oprávnění k přehledu dokladů."_s);
                                    return nullptr;
                                }
                                return new FmDoklady(manager, registry);
                            });
}

QString FmDoklady::windowTitleText()
{
    return u"Přehled vystavených dokladů"_s;
}

// Looks the cursor up by alias on each call instead of keeping a pointer; callers test for null
// before they ask for eof or a row.
platform::Cursor *FmDoklady::xpoh() const
{
    return session().cursor(Alias);
}

// The tables come first because buildList reads the open NAST cursor. A failure at either stage
// runs uklid before false is returned.
bool FmDoklady::usefiles()
{
    for (const char16_t *table : Tables) {
        const QString name = QString::fromUtf16(table);
        if (!useTable(name, name)) {
            uklid();
            return false;
        }
    }
    if (!buildList()) {
        uklid();
        return false;
    }
    return true;
}

// Fills XPOH and binds it to the grid. The field list and the SELECT list are built separately and
// must agree by position: the POHYB fields in table order, then ask_naz, dr_naz and part_naz. A
// column added to one has to be added at the same place in the other.
bool FmDoklady::buildList()
{
    platform::Cursor *nast = session().cursor(u"NAST"_s);
    // With an empty NAST the defaults stay: period 0 and two decimals.
    if (nast && nast->first()) {
        m_obdobi = int(nast->row().integer(u"obdobi"_s));
        m_pocdesNak = int(nast->row().integer(u"pocdes_nak"_s));
    }

    const platform::TableDef *pohyb = platform::findTable(u"POHYB"_s);
    if (!pohyb) {
        stop(u"Chybí definice tabulky POHYB."_s);
        return false;
    }
    std::vector<platform::FieldDef> fields = pohyb->fields;
    fields.push_back({u"ask_naz"_s, 'C', 20, 0});
    fields.push_back({u"dr_naz"_s, 'C', 20, 0});
    fields.push_back({u"part_naz"_s, 'C', 30, 0});

    // The kind names come from the program, not from SQL: one CASE over the known kinds, and
    // the program's wording for any other.
    QVariantList values;
    QString kindName = u"CASE p.druh"_s;
    // Each listed kind adds one WHEN with two placeholders, so 15 kinds bind 30 values, number
    // before name, and the two texts for unknown kinds make 32. A kind missing here still gets a
    // name through the ELSE branch.
    for (int kind : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
        kindName += u" WHEN ? THEN ?"_s;
        values << kind << model::Pohyb::vratNazev(kind);
    }
    // The sample's own digits are cut off, one for 0 and two for 10, and SQL appends the row's
    // kind instead. Kind 8 thus gets the receipt wording followed by 8, kind 25 the issue wording
    // followed by 25.
    const QString unknownReceipt = model::Pohyb::vratNazev(0).chopped(1);
    const QString unknownIssue = model::Pohyb::vratNazev(10).chopped(2);
    kindName += u" ELSE CASE WHEN p.druh < 10 THEN ? || p.druh ELSE ? || p.druh END END"_s;
    values << unknownReceipt << unknownIssue;

    QStringList selected;
    for (const platform::FieldDef &f : pohyb->fields)
        selected << u"p."_s + platform::TableBuilder::quote(f.name);
    // These follow the order of the three extra fields. The kind name holds the only placeholders
    // of the statement, so values can be bound in the order they were collected.
    selected << u"COALESCE("_s + AskName + u", '')"_s << kindName
             << u"COALESCE("_s + PartName + u", '')"_s;

    auto created = session().createTemp(
        Alias, fields, {tag(u"id"_s), tag(u"druh"_s), tag(u"datum"_s), tag(u"cislo"_s)});
    if (!created) {
        stop(created.error().text);
        return false;
    }
    // A snapshot of every document, copied as the list reaches its rows.
    auto filled = created.value()->setSnapshotSource(
        u"SELECT "_s + selected.join(u", "_s) + u" FROM POHYB p"_s, values, u"id"_s);
    if (!filled) {
        stop(filled.error().text);
        return false;
    }
    platform::Cursor &list = *created.value();
    // The order is set before the search below, so that the row it finds is the first by id.
    if (auto ordered = list.setOrder(u"id"_s); !ordered) {
        stop(ordered.error().text);
        return false;
    }
    // The first document of the open period; none: no current row.
    (void)list.locate(u"obdobi = ?"_s, {m_obdobi});

    const platform::InputMask amount(m_pocdesNak == 2 ? u"9 999 999.99"_s : u"9 999 999.999"_s,
                                     platform::InputMask::Kind::Number);
    // Enter or a double click opens the document; a right click searches the column.
    auto column
        = [](const char16_t *field, const char16_t *caption, int width, const char16_t *tag) {
              return shell::ListGrid::Column::choosing(QString::fromUtf16(field),
                                                       QString::fromUtf16(caption),
                                                       width,
                                                       tag ? QString::fromUtf16(tag) : QString());
          };
    std::vector<shell::ListGrid::Column> grid{
        column(u"druh", u"DR", 30, u"druh"),
        column(u"dr_naz", u"Název pohybu", 130, u"druh"),
        column(u"datum", u"Datum", 75, u"datum"),
        column(u"cislo", u"Číslo", 85, u"cislo"),
        column(u"ask_naz", u"Sklad", 120, nullptr),
        column(u"castka", u"Částka", 95, nullptr),
        column(u"part_naz", u"Název příj./výd.", 190, nullptr),
    };
    // The settings below address columns by position, so inserting or moving a column above means
    // renumbering them.
    grid[0].fieldtype = 'N';
    grid[0].mask = u"99"_s;
    grid[2].fieldtype = 'D';
    grid[2].mask = u"99.99.9999"_s;
    grid[3].fieldtype = 'N';
    grid[3].mask = u"9999999999"_s;
    grid[5].fieldtype = 'N';
    grid[5].mask = amount.mask();
    // The mask is captured by value because the grid calls this after buildList has returned.
    // Currency units count ten-thousandths, hence the scale 4: 12345000 units are 1234.50.
    grid[5].text = [amount](const platform::Record &row) {
        return amount.formatNumber(row.currency(u"castka"_s).units(), 4).trimmed();
    };
    grid[5].alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_grid->setSource(session(), list, std::move(grid));
    m_grid->setRowBackground([](const platform::Record &row) {
        return row.integer(u"druh"_s) < 10 ? QColor(232, 255, 232) : QColor(255, 232, 232);
    });
    return true;
}

// Resets the filter number and the combo without filtering, as a freshly built cursor has no
// filter yet.
bool FmDoklady::init(const vx::FormArgs &args)
{
    m_idDruh = 0;
    m_druhy->setValue(0);
    return FrmChild::init(args);
}

// Passes the document number as caption, its id as the key and smer as the extra value; a
// correction differs only in the name of the screen. The period and transfer checks are not made
// here, so a correction has to start from opravit.
void FmDoklady::vyber(bool oprava)
{
    platform::Cursor *list = xpoh();
    if (!list || list->eof())
        return;
    const platform::Record &row = list->row();
    m_registry.open(oprava ? u"FMDOKLAD_O"_s : u"FMDOKLAD"_s,
                    QString::number(row.integer(u"cislo"_s)),
                    row.integer(u"id"_s),
                    int(row.integer(u"smer"_s)));
}

void FmDoklady::opravit()
{
    platform::Cursor *list = xpoh();
    const int previous = model::previousPeriod(m_obdobi);
    const bool current = list && !list->eof();
    // The period is worked out from the document's date, not taken from the stored obdobi. The 0
    // only avoids reading a row that is not there, since !current already refuses.
    const int period = current ? model::obdobi(list->row().date(u"datum"_s)) : 0;
    if (!current || (period != m_obdobi && period != previous)) {
        stop(u"Lze opravovat pouze doklady v aktuálním nebo minulém období."_s);
        m_grid->setFocus();
        return;
    }
    if (model::Pohyb::isTransfer(int(list->row().integer(u"druh"_s)))) {
        stop(u"Převody nelze opravovat."_s);
        m_grid->setFocus();
        return;
    }
    vyber(true);
}

QMenu *FmDoklady::createShortcutMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(u"mnu_otevrit"_s);
    menu->addAction(u"Otevřít doklad"_s, this, [this] { vyber(false); });
    menu->addAction(u"Opravit"_s, this, &FmDoklady::opravit);
    return menu;
}

void FmDoklady::tisk()
{
    platform::Cursor *list = xpoh();
    const qint64 id = list && !list->eof() ? list->row().integer(u"id"_s) : 0;
    auto doklad = model::Doklad::create(session(), model::DokladContext::fromGlobals());
    if (!doklad)
        return;
    // A missing document (also with no current row) is told by nacti itself.
    if (doklad->nacti(id))
        doklad->tisk(printer, this);
}

// Sets the combo as well, so that a call from code shows the same kind as a choice by hand.
// requery follows the filter so that the grid shows the rows that remain.
void FmDoklady::filtruj(int druh)
{
    m_idDruh = druh;
    m_druhy->setValue(druh);
    if (platform::Cursor *list = xpoh()) {
        if (auto filtered = list->setFilter(model::Pohyb::podminka(druh)); !filtered)
            stop(filtered.error().text);
        m_grid->requery();
    }
    m_grid->setFocus();
}

// Copies the stored header back into its snapshot row and leaves the other rows as they were read.
// A successful search makes that row current, which list->row() below relies on; for an id that is
// not found only the grid is refreshed.
void FmDoklady::aktualizuj(qint64 id)
{
    platform::Cursor *list = xpoh();
    if (!list)
        return;
    if (auto found = list->locate(u"id = ?"_s, {id}); !found || !found.value()) {
        m_grid->requery();
        return;
    }
    // Columns 0 to 5 must keep the order of the array taken, and the two names are read as 6 and
    // 7.
    platform::Query stored
        = session().query(u"SELECT p.datum, p.druh, p.id_ask, p.id_str, p.id_afm, p.castka, "_s
                          + AskName + u", "_s + PartName + u" FROM POHYB p WHERE p.id = ?"_s);
    if (stored.exec({id})) {
        auto found = stored.next();
        if (found && found.value()) {
            platform::Record row = list->row();
            const char16_t *taken[]
                = {u"datum", u"druh", u"id_ask", u"id_str", u"id_afm", u"castka"};
            for (int i = 0; i < 6; ++i)
                row.setRaw(QString::fromUtf16(taken[i]), stored.value(i));
            // Has to come after the loop, so that the name is derived from the new druh.
            row.setText(u"dr_naz"_s, model::Pohyb::vratNazev(int(row.integer(u"druh"_s))));
            // A name whose record is not found keeps the old text.
            if (!stored.value(6).isNull())
                row.setText(u"ask_naz"_s, stored.value(6).toString());
            if (!stored.value(7).isNull())
                row.setText(u"part_naz"_s, stored.value(7).toString());
            // The read is closed before the list is written, and goTo then makes sure the
            // corrected row is the current one.
            stored.finish();
            if (auto written = list->update(row); !written)
                stop(written.error().text);
            list->goTo(row.rowid());
        }
    }
    stored.finish();
    m_grid->requery();
}

} // namespace documents
