/*
 * Presents the movement lines of one stock item as a card, with the way to a line's document and
 * two prints. init takes the item and the warehouse from its arguments, has vyber_poh build the
 * cursor xPOH and nastav_grid bind it; the commands then look that cursor up in the session, and
 * opening or copying a document uses its current line. The card print works on a separate
 * temporary cursor, so it does not depend on the filter the user has set. Printing and the
 * interval question go through replaceable functions.
 */
#include "fmkarta.h"

#include "fmvyb_dat.h"
#include "stockquery.h"

#include <model/doklad.h>
#include <model/pohyb.h>
#include <platform/cursor.h>
#include <platform/query.h>
#include <platform/reportcursorobject.h>
#include <platform/reportcursorsource.h>
#include <shell/listgrid.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/core/vxproc.h>

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

const QString Alias = u"xPOH"_s;
const QString PrintAlias = u"cTISK"_s;

} // namespace

FMKARTA::FMKARTA(vx::FormManager &manager, ScreenOpener opener)
    : vx::FrmChild(manager)
    , m_opener(std::move(opener))
{
    setObjectName(u"FMKARTA"_s);
    resize(900, 480);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    cmdOtevrit = FMSTAV::barButton(this, u" otevřít"_s, u"cmdOtevrit"_s, u"Otevřít doklad"_s);
    cmdTisk = FMSTAV::barButton(this, u" tisk"_s, u"cmdTisk"_s, u"Tisky "_s);
    mnuTisk = new QMenu(this);
    mnuTisk->setObjectName(u"mnuTisk"_s);
    QAction *opisAction = mnuTisk->addAction(u"Opis dokladu"_s);
    mnuTisk->addSeparator();
    QAction *kartaAction = mnuTisk->addAction(u"Tisk karty"_s);
    auto *lblDruh = new QLabel(u"Zobrazit:"_s, this);
    cmbDruh = new vx::VxComboBox(u"cmbDruh"_s, this);
    std::vector<std::pair<QString, QVariant>> kinds;
    for (const auto &[text, value] : model::Pohyb::druhy())
        kinds.emplace_back(text, value);
    cmbDruh->setRows(kinds);
    cmbDruh->setValue(0);
    bar->addWidget(cmdOtevrit);
    bar->addWidget(cmdTisk);
    bar->addSpacing(12);
    bar->addWidget(lblDruh);
    bar->addWidget(cmbDruh);
    bar->addStretch();
    layout->addLayout(bar);
    grid = new shell::ListGrid(this);
    grid->setObjectName(u"Vx_grid1"_s);
    QFont small = grid->font();
    small.setPointSize(8);
    grid->setFont(small);
    layout->addWidget(grid);

    connect(cmdOtevrit, &QPushButton::clicked, this, [this] {
        grid->setFocus();
        vyber();
    });
    connect(cmdTisk, &QPushButton::clicked, this, [this] { mnuTisk->popup(QCursor::pos()); });
    connect(opisAction, &QAction::triggered, this, &FMKARTA::opis);
    connect(kartaAction, &QAction::triggered, this, &FMKARTA::tiskKarty);
    connect(cmbDruh, &QComboBox::activated, this, [this] {
        nastavDruh(cmbDruh->value().toInt());
        grid->setFocus();
    });
    printer = [](const QString &layout, const platform::ReportData &data) {
        vx::vx().tiskw(layout, data);
    };
    // this-> is needed because the constructor's parameter manager hides the method of that name.
    // The references given to the dialog are the variables of tiskKarty, which reads them after
    // run returns.
    askDates = [this](platform::Date &from, platform::Date &to, QString &dotaz) {
        FMVYB_DAT dialog(session(), &this->manager(), from, to, dotaz, this);
        dialog.run();
    };
}

FMKARTA::~FMKARTA() = default;

bool FMKARTA::usefiles()
{
    for (const char16_t *table : {u"FIRMA",
                                  u"CENIK",
                                  u"NAST",
                                  u"STAV",
                                  u"ASK",
                                  u"POHYB",
                                  u"POHYBP",
                                  u"STR",
                                  u"AFM",
                                  u"MENY",
                                  u"CRADY",
                                  u"UZIVATEL",
                                  u"UZAKAZ"})
        if (!useTable(QString::fromUtf16(table), QString::fromUtf16(table)))
            return false;
    return true;
}

bool FMKARTA::init(const vx::FormArgs &args)
{
    // Either of the rights 13 and 21 is enough. mayOpen shows its own message, so a refusal needs
    // none here.
    if (!vx::FrmChild::init(args) || !FMSTAV::mayOpen(manager(), {13, 21}))
        return false;
    m_idCenik = args.id;
    m_idAsk = args.par1;
    // Caption A12 and id 7 end the title as A12(7).
    setWindowTitle(u"Skladová karta položky č. "_s + args.caption + u'('
                   + QString::number(m_idCenik) + u')');
    if (!vyber_poh())
        return false;
    nastav_grid();
    return true;
}

// Builds the card and chooses its first position. Warehouse 0 sets no filter, so the item's lines
// from all warehouses stay.
bool FMKARTA::vyber_poh()
{
    auto built = StockQuery::buildKarta(session(), Alias, m_idCenik);
    if (!built)
        return false;
    platform::Cursor *cursor = built.value();
    // Record order is posting order and needs no sorting.
    (void)cursor->setOrderColumns({});
    if (m_idAsk != 0)
        (void)cursor->setFilter(u"id_ask = ?"_s, {m_idAsk});
    // The first line of the open period is current; without one no line is.
    platform::Query period = session().query(u"SELECT obdobi FROM NAST LIMIT 1"_s);
    // Stays 0 when NAST has no row, and the search below then looks for period 0.
    qint64 open = 0;
    if (period.exec()) {
        if (auto row = period.next(); row && row.value())
            open = period.value(0).toLongLong();
        period.finish();
    }
    (void)cursor->locate(u"obdobi = ?"_s, {open});
    return true;
}

void FMKARTA::nastav_grid()
{
    platform::Cursor *cursor = session().cursor(Alias);
    if (!cursor)
        return;
    // The position is read before binding, since setSource can make another line current. Record
    // number 0 stands for no current line, a state that is restored below.
    const std::int64_t standing = cursor->recno();
    grid->setSource(session(), *cursor, StockQuery::kartaColumns());
    // Receipts green, issues red.
    grid->setRowBackground([](const platform::Record &row) {
        return row.integer(u"druh"_s) < 10 ? QColor(242, 255, 242) : QColor(255, 242, 242);
    });
    if (standing == 0) {
        // No line of the open period: the grid shows the rows but none is current.
        cursor->goTo(0);
        grid->setCurrentIndex({});
    }
}

// Changes only the cursor's condition and keeps the rows vyber_poh has built, so the card need not
// be rebuilt.
void FMKARTA::nastavDruh(int value)
{
    m_idDruh = value;
    platform::Cursor *cursor = session().cursor(Alias);
    if (!cursor)
        return;
    (void)cursor->setFilter(model::Pohyb::podminka(value));
    grid->requery();
}

// Opens by id_pohyb, the document, and not by the line's own id, so two lines of one document lead
// to the same document. Without an opener nothing happens.
void FMKARTA::vyber()
{
    platform::Cursor *cursor = session().cursor(Alias);
    if (!cursor || cursor->eof() || !m_opener)
        return;
    const platform::Record &row = cursor->row();
    m_opener(u"FMDOKLAD"_s,
             QString::number(row.integer(u"cislo"_s)),
             row.integer(u"id_pohyb"_s),
             int(row.integer(u"smer"_s)));
}

void FMKARTA::opis()
{
    platform::Cursor *cursor = session().cursor(Alias);
    // Id 0 stands for no current line; printing goes ahead only when nacti has found the document.
    const qint64 id = cursor && !cursor->eof() ? cursor->row().integer(u"id_pohyb"_s) : 0;
    auto doklad = model::Doklad::create(session(), model::DokladContext::fromGlobals());
    if (doklad && doklad->nacti(id))
        doklad->tisk(documentPrinter, this);
}

void FMKARTA::tiskKarty()
{
    // The interval offered runs from 90 days ago up to today.
    platform::Date from = platform::Date::today().addDays(-90);
    platform::Date to = platform::Date::today();
    // The answer starts as N, so a dialog left without confirming prints nothing.
    QString dotaz = u"N"_s;
    askDates(from, to, dotaz);
    if (dotaz != u"A"_s)
        return;
    QString kod, jm;
    QString nazev = u"??? ID: "_s + QString::number(m_idCenik);
    platform::Query item = session().query(u"SELECT kod, nazev, jm FROM CENIK WHERE id = ?"_s);
    if (item.exec({m_idCenik})) {
        if (auto row = item.next(); row && row.value()) {
            kod = item.value(0).toString();
            nazev = item.value(1).toString();
            jm = item.value(2).toString();
        }
        item.finish();
    }
    // Every line of the item within the interval, whatever the card shows.
    platform::Cursor *shown = session().cursor(Alias);
    if (!shown)
        return;
    // The SELECT below reads the temporary table itself, so complete() first brings in the lines
    // the grid has not reached yet; they would be missing from the print otherwise. The statement
    // names that table directly, so a change of Alias has to be repeated there. Both end dates are
    // included.
    shown->complete();
    auto rows = session().createTempFromQuery(
        PrintAlias,
        u"SELECT * FROM temp.XPOH WHERE datum >= ? AND datum <= ? ORDER BY id"_s,
        {from.toIso(), to.toIso()},
        *shown->fields());
    if (!rows)
        return;
    (void)rows.value()->setOrderColumns({}); // filled by line id
    rows.value()->first();
    {
        // The block ends before the print cursor is closed, so source, which refers to that
        // cursor, is gone by then. firma is declared outside the if because data is given its
        // address and must find it alive when printer runs.
        platform::ReportData data;
        const platform::ReportCursorSource source(*rows.value());
        data.rows = &source;
        data.setVariable(u"tx_kod"_s, platform::ReportValue::text(kod));
        data.setVariable(u"tx_nazev"_s, platform::ReportValue::text(nazev));
        data.setVariable(u"tx_jm"_s, platform::ReportValue::text(jm));
        data.setVariable(u"ldDat1"_s, platform::ReportValue::fromDate(from));
        data.setVariable(u"ldDat2"_s, platform::ReportValue::fromDate(to));
        std::optional<platform::ReportCursorObject> firma;
        if (const platform::Cursor *c = session().cursor(u"FIRMA"_s)) {
            firma.emplace(*c);
            data.setObject(u"FIRMA"_s, &*firma);
        }
        printer(u"rkarta1"_s, data);
    }
    // Once the print cursor is closed, the card's cursor is made the selected one again.
    session().close(PrintAlias);
    session().select(Alias);
    grid->setFocus();
}

} // namespace documents
