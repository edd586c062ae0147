/*
 * Lists the stock by warehouse and item with a total, and opens the card of the current row.
 * usefiles prepares the tables and the warehouse combo; init then calls vyber_stav to build the
 * cursor xSTAV, nastav_grid to bind it and nast_filtr to narrow it to a warehouse and work out the
 * total. obnov repeats the same three steps, carrying over the user's order and warehouse. The
 * static members barButton and mayOpen also serve the stock card.
 */
#include "fmstav.h"

#include "stockquery.h"

#include <platform/cursor.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <shell/frmadmin.h>
#include <shell/listgrid.h>
#include <vx_class/access/security.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/core/globals.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

const QString Alias = u"xSTAV"_s;

} // namespace

FMSTAV::FMSTAV(vx::FormManager &manager, ScreenOpener opener)
    : vx::FrmChild(manager)
    , m_opener(std::move(opener))
{
    setObjectName(u"FMSTAV"_s);
    setWindowTitle(u"Stav ve skladu"_s);
    resize(760, 480);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    cmdKarta = barButton(this, u" karta"_s, u"cmdKarta"_s, u"Otevřít skladovou kartu položky"_s);
    cmdTisk = barButton(this, u" tisk"_s, u"cmdTisk"_s, u"Opis, export ceníku"_s);
    auto *lblCelkem = new QLabel(u"Celkem:"_s, this);
    txtCelkem = new vx::MaskBox(u"txtCelkem"_s, u"999 999 999.999"_s);
    txtCelkem->setParent(this);
    txtCelkem->setReadOnly(true);
    txtCelkem->setFocusPolicy(Qt::NoFocus);
    auto *lblSklad = new QLabel(u"Sklad:"_s, this);
    cmbSklad = new vx::VxComboBox(u"cmbSklad"_s, this);
    cmbSklad->setMinimumWidth(180);
    cmdObnov = barButton(this, u" obnov"_s, u"cmdObnov"_s, u"Znovu načte aktuální stav"_s);
    bar->addWidget(cmdKarta);
    bar->addWidget(cmdTisk);
    bar->addSpacing(12);
    bar->addWidget(lblCelkem);
    bar->addWidget(txtCelkem);
    bar->addSpacing(12);
    bar->addWidget(lblSklad);
    bar->addWidget(cmbSklad);
    bar->addWidget(cmdObnov);
    bar->addStretch();
    layout->addLayout(bar);
    grid = new shell::ListGrid(this);
    grid->setObjectName(u"Vx_grid1"_s);
    layout->addWidget(grid);

    connect(cmdKarta, &QPushButton::clicked, this, [this] {
        grid->setFocus();
        vyber();
    });
    connect(cmdTisk, &QPushButton::clicked, this, [] {
        if (reportChooser())
            reportChooser()();
    });
    connect(cmdObnov, &QPushButton::clicked, this, &FMSTAV::obnov);
    connect(cmbSklad, &QComboBox::activated, this, [this] {
        nast_filtr(cmbSklad->value().toLongLong());
        grid->setFocus();
    });
}

FMSTAV::~FMSTAV() = default;

QPushButton *
FMSTAV::barButton(QWidget *parent, const QString &caption, const QString &name, const QString &tip)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    return button;
}

// One function shared by all stock lists, handed out by reference so that it can be assigned.
// While it is empty, the print button does nothing.
std::function<void()> &FMSTAV::reportChooser()
{
    static std::function<void()> chooser;
    return chooser;
}

bool FMSTAV::usefiles()
{
    for (const char16_t *table :
         {u"FIRMA", u"CENIK", u"NAST", u"STAV", u"ASK", u"POHYB", u"POHYBP"})
        if (!useTable(QString::fromUtf16(table), QString::fromUtf16(table)))
            return false;
    // The value 0 of the first entry is what nast_filtr takes as all warehouses. The combo is
    // filled after the tables are open, and m_ckodTrid has to be known before nastav_grid first
    // builds the columns.
    std::vector<std::pair<QString, QVariant>> rows{{u"VŠE"_s, 0}};
    for (const auto &[name, id] : StockQuery::warehouses(session()))
        rows.emplace_back(name, id);
    cmbSklad->setRows(rows);
    cmbSklad->setValue(0);
    m_ckodTrid = StockQuery::codeClass(session());
    return true;
}

// One sufficient right from the list is enough, and the message appears only when there is none. A
// manager that is not a FrmAdmin has no rights to ask for and is refused.
bool FMSTAV::mayOpen(vx::FormManager &manager, std::initializer_list<int> rights)
{
    auto *admin = dynamic_cast<shell::FrmAdmin *>(&manager);
    for (int right : rights)
        if (admin && admin->right(right) >= vx::Security::Allowed)
            return true;
    platform::messages().box(
        u"Nemáte právo přístupu."_s, platform::Box::Stop, vx::globals().msgcap);
    return false;
}

bool FMSTAV::init(const vx::FormArgs &args)
{
    if (!vx::FrmChild::init(args) || !mayOpen(manager(), {13}))
        return false;
    auto *admin = dynamic_cast<shell::FrmAdmin *>(&manager());
    cmdTisk->setEnabled(admin && admin->right(15) >= vx::Security::Allowed);
    if (!vyber_stav())
        return false;
    nastav_grid();
    nast_filtr(0);
    return true;
}

bool FMSTAV::vyber_stav()
{
    // A refresh takes the order from the grid before the cursor is rebuilt; at the first opening
    // no cursor exists yet and the default is ask_kod. stavOrder turns the column's tag into the
    // list of fields to sort by.
    QStringList order;
    bool descending = false;
    if (session().cursor(Alias)) {
        order
            = grid->vx_order().isEmpty() ? QStringList() : StockQuery::stavOrder(grid->vx_order());
        descending = grid->vx_order_desc();
    }
    if (order.isEmpty())
        order = StockQuery::stavOrder(u"ask_kod"_s);
    auto built = StockQuery::buildStav(session(), Alias);
    if (!built)
        return false;
    (void)built.value()->setOrderColumns(order, platform::Collation::Czech, descending);
    built.value()->first();
    return true;
}

void FMSTAV::nastav_grid()
{
    platform::Cursor *cursor = session().cursor(Alias);
    if (!cursor)
        return;
    // Binding the grid again forgets its order: the user's order and direction are put back.
    const QString order = grid->vx_order().isEmpty() ? u"ask_kod"_s : grid->vx_order();
    const bool descending = grid->vx_order_desc();
    // After the first binding the grid's own columns are passed back instead of the default ones,
    // so their present state carries over a refresh.
    grid->setSource(
        session(), *cursor, m_gridNastaven ? grid->columns() : StockQuery::stavColumns(m_ckodTrid));
    m_gridNastaven = true;
    const auto &columns = grid->columns();
    for (int c = 0; c < int(columns.size()); ++c) {
        if (columns[std::size_t(c)].tag != order)
            continue;
        // The first call sorts ascending and a second one on the same column reverses it, so a
        // descending order takes two calls.
        grid->reorder(order, c);
        if (descending)
            grid->reorder(order, c);
    }
}

void FMSTAV::nast_filtr(qint64 idAsk)
{
    // Remembered for obnov, whose new cursor has no filter and must get this one again.
    m_idAsk = idAsk;
    platform::Cursor *cursor = session().cursor(Alias);
    if (!cursor)
        return;
    if (idAsk == 0)
        (void)cursor->setFilter(QString());
    else
        (void)cursor->setFilter(u"id_ask = ?"_s, {idAsk});
    // The total comes from a separate call with the same idAsk as the filter, so the two have to
    // change together. Units carry four decimals: 15000 units are 1.5.
    m_castka = StockQuery::stavTotal(session(), Alias, idAsk);
    txtCelkem->setNumber(m_castka.units(), 4);
    cursor->first();
    grid->requery();
}

void FMSTAV::obnov()
{
    if (!vyber_stav())
        return;
    nastav_grid();
    nast_filtr(m_idAsk);
    grid->setFocus();
}

void FMSTAV::vyber()
{
    platform::Cursor *cursor = session().cursor(Alias);
    if (!cursor || cursor->eof() || !m_opener)
        return;
    // These values reach FMKARTA::init as caption, id and par1, so the card opens narrowed to the
    // row's warehouse even when the list shows all of them.
    const platform::Record &row = cursor->row();
    m_opener(u"FMKARTA"_s,
             row.text(row.indexOf(u"cen_kod"_s)).trimmed(),
             row.integer(row.indexOf(u"id_cenik"_s)),
             int(row.integer(row.indexOf(u"id_ask"_s))));
}

} // namespace documents
