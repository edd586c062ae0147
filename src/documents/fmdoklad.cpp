/*
 * Runs the window in which one stock document is entered or viewed. usefiles opens the tables,
 * creates the document model and builds the pages; init then sets the direction and either loads a
 * stored document read-only or starts a new one. Header boxes are copied to and from the model's
 * header record, while the lines live in a temporary table that m_line indexes in rowid order.
 * Confirming, deleting, importing and recalculating change that table and then reread the grid,
 * the boxes and the total. ulozit checks header and lines, posts them in one transaction, prints
 * and prepares the next document.
 */
#include "fmdoklad.h"

#include "dokladimport.h"

#include <model/doklad.h>
#include <model/period.h>
#include <model/pohyb.h>
#include <model/stav.h>
#include <platform/cursor.h>
#include <platform/cursormodel.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <platform/savefile.h>
#include <platform/tablebuilder.h>
#include <platform/transaction.h>
#include <shell/cntafm.h>
#include <shell/cntcenik.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/vstav.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/controls/vxdatum.h>
#include <vx_class/controls/vxpageframe.h>
#include <vx_class/grid/gridmodel.h>
#include <vx_class/grid/vxgrid.h>

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QStyle>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <map>

using namespace Qt::StringLiterals;
using platform::Currency;

namespace documents {

namespace {

const QString Msgcap = u"TAVRO-win"_s;

// usefiles opens these in order, each under its own name, and gives up at the first that fails.
// The lookups of the NAST cursor by name depend on that.
const char16_t *const Tables[] = {u"FIRMA",
                                  u"CENIK",
                                  u"ASK",
                                  u"AFM",
                                  u"STR",
                                  u"UZAKAZ",
                                  u"NAST",
                                  u"MENY",
                                  u"CRADY",
                                  u"UZIVATEL",
                                  u"STAV",
                                  u"POHYB",
                                  u"POHYBP",
                                  u"NASTIMP"};

// Two places for quantities and three for prices; itemSearched and valid round prices to three
// places to suit this mask.
const QString QtyMask = u"999 999.99"_s;
const QString PriceMask = u"999 999.999"_s;

// Receipts use the kinds 1 to 6 and issues 11 to 19 (see kindRows), so 10 separates them.
bool isIssue(int druh)
{
    return druh > 10;
}

// A receipt line other than a transfer's carries a price the user types.
bool pricedReceipt(int smer, int druh)
{
    return smer == 1 && druh != 2;
}

} // namespace

FmDoklad::FmDoklad(vx::FormManager &manager)
    : FrmChild(manager)
{
    // A replaceable question: nullopt means the user cancelled, an empty string that the field was
    // confirmed empty. prepocet leaves the document alone in both cases.
    askText = [this](const QString &prompt,
                     const QString &title,
                     const QString &text) -> std::optional<QString> {
        bool ok = false;
        const QString answer
            = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, text, &ok);
        return ok ? std::optional<QString>(answer) : std::nullopt;
    };
    setObjectName(u"FMDOKLAD"_s);
    resize(780, 520);
}

FmDoklad::~FmDoklad() = default;

vx::MaskBox *FmDoklad::numberBox(const QString &name, const QString &mask, QWidget *parent)
{
    auto *box = new vx::MaskBox(name, mask, platform::InputMask::Kind::Number, parent);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// With two stock value places the mask has seven whole digits; any other setting gets three
// decimals and six whole digits. The document total uses the same mask as the line amount.
QString FmDoklad::amountMask(int pocdesNak)
{
    return pocdesNak == 2 ? u"9 999 999.99"_s : u"999 999.999"_s;
}

// The SQL must select the shown text first and the numeric key second. A failed query gives an
// empty list, and an error while reading ends the list at the rows read so far.
std::vector<std::pair<QString, QVariant>> FmDoklad::listRows(platform::DataSession &session,
                                                             const QString &sql)
{
    std::vector<std::pair<QString, QVariant>> out;
    platform::Query query = session.query(sql);
    if (!query.exec(QVariantList{}))
        return out;
    for (auto row = query.next(); row.ok() && row.value(); row = query.next())
        out.emplace_back(query.value(0).toString(), query.value(1).toLongLong());
    return out;
}

// Without allJobs the closed jobs (uzav) are left out. The row with key 0 goes in front of the
// sorted ones, so that a document without a job, id_zakaz 0, has a row to show.
std::vector<std::pair<QString, QVariant>> FmDoklad::jobRows(platform::DataSession &session,
                                                            bool allJobs)
{
    auto jobs = listRows(session,
                         allJobs ? u"SELECT rtrim(zkratka) || ' ' || nazev, id FROM UZAKAZ "
                                   "ORDER BY zkratka"_s
                                 : u"SELECT rtrim(zkratka) || ' ' || nazev, id FROM UZAKAZ "
                                   "WHERE NOT uzav ORDER BY zkratka"_s);
    jobs.insert(jobs.begin(), {u"- - -"_s, qint64(0)});
    return jobs;
}

// The ranges must agree with those that DokladImport::parseAnswer accepts for the kind, or an
// import could set a kind that this list cannot show.
std::vector<std::pair<QString, QVariant>> FmDoklad::kindRows(int smer)
{
    const bool receipt = smer == 1;
    std::vector<std::pair<QString, QVariant>> kinds;
    for (int kind = receipt ? 1 : 11; kind <= (receipt ? 6 : 19); ++kind)
        kinds.emplace_back(model::Pohyb::vratNazev(kind), kind);
    return kinds;
}

// Colours the window from the settings row. The lowest byte of the number is red, the next green,
// the third blue: 65280 is 0x00FF00 and gives pure green. Zero, a negative number or a missing
// settings row leaves the normal background.
void FmDoklad::paintDirection(QWidget &window, platform::DataSession &session, int smer)
{
    platform::Cursor *nast = session.cursor(u"NAST"_s);
    if (!nast || !nast->first())
        return;
    const qint64 rgb = nast->row().integer(smer == 1 ? u"barva_prij"_s : u"barva_vyd"_s);
    if (rgb <= 0)
        return;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window,
                     QColor(int(rgb & 0xff), int((rgb >> 8) & 0xff), int((rgb >> 16) & 0xff)));
    window.setAutoFillBackground(true);
    window.setPalette(palette);
}

// Returns the rowids in the order that defines line positions: m_line is an index into this
// vector. A failed query gives an empty vector, which nactiPol treats as a document without lines.
std::vector<qint64> FmDoklad::lineIds(platform::DataSession &session, const model::Doklad &doklad)
{
    // One query instead of a walk of the cursor: the forms ask after every step.
    std::vector<qint64> ids;
    platform::Query query = session.query(u"SELECT rowid FROM temp."_s
                                          + platform::TableBuilder::quote(doklad.lines()->table())
                                          + u" ORDER BY rowid"_s);
    if (!query.exec(QVariantList{}))
        return ids;
    for (auto row = query.next(); row.ok() && row.value(); row = query.next())
        ids.push_back(query.value(0).toLongLong());
    return ids;
}

void FmDoklad::registerIn(shell::FrmReg &registry)
{
    registry.registerScreen(u"FMDOKLAD"_s, [](vx::FormManager &manager) -> vx::FrmParent * {
        return new FmDoklad(manager);
    });
}

void FmDoklad::stop(const QString &text) const
{
    platform::messages().box(text, platform::Box::Stop, Msgcap);
}

// Prepares what init relies on and must run before it. The order matters: buildLinesPage binds the
// grid to the model's lines and hands over m_stav, and the amount boxes take their mask from
// m_pocdesNak, so all three are set before the pages are built. A failure cleans up through uklid.
bool FmDoklad::usefiles()
{
    for (const char16_t *table : Tables) {
        const QString name = QString::fromUtf16(table);
        if (!useTable(name, name)) {
            uklid();
            return false;
        }
    }
    // The receipt started here is a first document for the grid to bind to; init replaces it with
    // a stored one or with a new one of the right direction.
    m_doklad = model::Doklad::create(session(), model::DokladContext::fromGlobals());
    if (!m_doklad || !m_doklad->novy(1)) {
        uklid();
        return false;
    }
    m_stav = std::make_unique<model::Stav>(session());
    if (platform::Cursor *nast = session().cursor(u"NAST"_s); nast && nast->first()) {
        m_obdobi = int(nast->row().integer(u"obdobi"_s));
        m_pocdesNak = int(nast->row().integer(u"pocdes_nak"_s));
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_pages = new vx::VxPageFrame(u"Pageframe1"_s, this);
    auto *header = new QWidget;
    header->setObjectName(u"Page1"_s);
    auto *lines = new QWidget;
    lines->setObjectName(u"Page2"_s);
    m_pages->addTab(header, u"Hlavička dokladu"_s);
    m_pages->addTab(lines, u"Položky dokladu"_s);
    layout->addWidget(m_pages, 1);
    buildHeaderPage(header);
    buildLinesPage(lines);
    auto *bar = new QWidget(this);
    bar->setObjectName(u"buttons"_s);
    buildButtonBar(bar);
    layout->addWidget(bar);
    return true;
}

// Puts label and control into the next grid row and advances the caller's row counter. The label
// name is the key by which applyDirection and nastavForm find the label later.
QLabel *FmDoklad::headerRow(
    QGridLayout &grid, int &row, const QString &labelName, const QString &text, QWidget *control)
{
    auto *label = new QLabel(text, grid.parentWidget());
    label->setObjectName(labelName);
    label->setBuddy(control);
    grid.addWidget(label, row, 0, Qt::AlignRight | Qt::AlignTop);
    grid.addWidget(control, row, 1);
    ++row;
    return label;
}

void FmDoklad::buildHeaderPage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    int row = 0;
    auto add = [&](const QString &labelName, const QString &text, QWidget *control) {
        return headerRow(*grid, row, labelName, text, control);
    };
    m_cislo = numberBox(u"txt_cislo"_s, u"9999999999"_s, page);
    m_cislo->setReadOnly(true);
    m_cislo->setFocusPolicy(Qt::NoFocus);
    add(u"lbl_cislo"_s, u"Číslo dokladu:"_s, m_cislo);
    m_datum = new vx::VxDatum(u"txt_datum"_s, page);
    m_datum->installEventFilter(this);
    add(u"lbl_datum"_s, u"Datum příjmu:"_s, m_datum);
    m_druh = new vx::VxComboBox(u"cbx_druh"_s, page);
    add(u"lbl_druh"_s, u"Druh příjmu:"_s, m_druh);
    m_ask = new vx::VxComboBox(u"cbx_ask"_s, page);
    add(u"lbl_ask"_s, u"Sklad - příjemce:"_s, m_ask);
    m_afm = new shell::CntAfm(session(), page);
    m_afm->setObjectName(u"cnt_afm"_s);
    add(u"lbl_afm"_s, u"Dodavatel:"_s, m_afm);
    m_askp = new vx::VxComboBox(u"cbx_askp"_s, page);
    add(u"lbl_askp"_s, u"Sklad - výdejce:"_s, m_askp);
    m_str = new vx::VxComboBox(u"cbx_str"_s, page);
    add(u"lbl_str"_s, u"Středisko:"_s, m_str);
    m_zakaz = new vx::VxComboBox(u"cbx_zakaz"_s, page);
    add(u"lbl_zakaz"_s, u"Zakázka:"_s, m_zakaz);
    m_poznamka = new vx::TBox(u"txt_poznamka"_s, page);
    m_poznamka->setMaxLength(60);
    add(u"lbl_poznamka"_s, u"Poznámka:"_s, m_poznamka);
    m_dodDl = new vx::TBox(u"txt_dod_dl"_s, page);
    m_dodDl->setMaxLength(10);
    add(u"lbl_dod_dl"_s, u"Dodací list:"_s, m_dodDl);
    m_dodFa = new vx::TBox(u"txt_dod_fa"_s, page);
    m_dodFa->setMaxLength(10);
    add(u"lbl_dod_fa"_s, u"Faktura:"_s, m_dodFa);
    grid->setRowStretch(row, 1);
    // showFields and takeFields work through this list. The number is absent because it is display
    // only, and the partner because its block writes id_afm into the header through the callbacks
    // below.
    m_bound = {{u"datum"_s, m_datum},
               {u"druh"_s, m_druh},
               {u"id_ask"_s, m_ask},
               {u"id_askp"_s, m_askp},
               {u"id_str"_s, m_str},
               {u"id_zakaz"_s, m_zakaz},
               {u"poznamka"_s, m_poznamka},
               {u"dod_dl"_s, m_dodDl},
               {u"dod_fa"_s, m_dodFa}};

    // Kind and warehouses decide which stock is read and which controls show, so each choice runs
    // nastavForm again. activated comes from the user's choice, not from setValue, so filling the
    // boxes does not set it off.
    connect(m_druh, &QComboBox::activated, this, [this] { nastavForm(druh()); });
    connect(m_ask, &QComboBox::activated, this, [this] { nastavForm(druh()); });
    connect(m_askp, &QComboBox::activated, this, [this] { nastavForm(druh()); });
    m_afm->skip = [this] { m_doklad->header().setInteger(u"id_afm"_s, m_afm->id_afm); };
    // A search without a pick empties the block: the document lets go of the partner too.
    m_afm->cleared = [this] { m_doklad->header().setInteger(u"id_afm"_s, 0); };
}

void FmDoklad::buildLinesPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    m_cenik = new shell::CntCenik(session(), page);
    m_cenik->setObjectName(u"cnt_cenik"_s);
    m_cenik->prepocet = [this] { itemSearched(); };
    top->addWidget(m_cenik, 1);
    m_vstav = new shell::VStav(session(), page);
    m_vstav->setObjectName(u"vstav"_s);
    m_vstav->setStav(m_stav.get());
    top->addWidget(m_vstav);
    layout->addLayout(top);

    auto *boxes = new QHBoxLayout;
    auto addBox = [&](const QString &labelName, const QString &text, vx::MaskBox *box) {
        auto *label = new QLabel(text, page);
        label->setObjectName(labelName);
        label->setBuddy(box);
        boxes->addWidget(label);
        boxes->addWidget(box);
        box->installEventFilter(this);
    };
    // eventFilter passes these object names to valid, which compares them literally; a renamed box
    // would no longer be checked or recalculated.
    m_mnozst = numberBox(u"MNOZST"_s, QtyMask, page);
    m_cena = numberBox(u"CENA"_s, PriceMask, page);
    m_castka = numberBox(u"CASTKA"_s, amountMask(m_pocdesNak), page);
    addBox(u"lbl_mnozst"_s, u"Množství:"_s, m_mnozst);
    addBox(u"lbl_cena"_s, u"Cena:"_s, m_cena);
    addBox(u"lbl_castka"_s, u"Částka:"_s, m_castka);
    auto *potvrdit = new vx::CmdButton(u"cmd_potvrdit"_s,
                                       u"dialog-ok"_s,
                                       QStyle::SP_DialogApplyButton,
                                       u"Uloží zadanou položku na doklad"_s,
                                       page);
    potvrdit->setText(u" potvrdit"_s);
    connect(potvrdit, &QPushButton::clicked, this, &FmDoklad::potvrdit);
    boxes->addWidget(potvrdit);
    // Name, icon, fallback icon, tip and member function of each button sit in one table, so a
    // further button needs just another row.
    struct Picture
    {
        const char16_t *name, *icon;
        QStyle::StandardPixmap fallback;
        const char16_t *tip;
        void (FmDoklad::*action)();
    };
    const Picture pictures[] = {
        {u"cmd_predchozi",
         u"go-previous",
         QStyle::SP_ArrowBack,
         u"Předchozí záznam",
         &FmDoklad::predchozi},
        {u"cmd_dalsi", u"go-next", QStyle::SP_ArrowForward, u"Další záznam", &FmDoklad::dalsi},
        {u"cmd_pridat",
         u"list-add",
         QStyle::SP_FileDialogNewFolder,
         u"Přidat položku",
         &FmDoklad::pridat},
        {u"cmd_vymazat",
         u"list-remove",
         QStyle::SP_TrashIcon,
         u"Vymazat položku",
         &FmDoklad::vymazat},
    };
    for (const Picture &p : pictures) {
        auto *button = new vx::CmdButton(QString::fromUtf16(p.name),
                                         QString::fromUtf16(p.icon),
                                         p.fallback,
                                         QString::fromUtf16(p.tip),
                                         page);
        connect(button, &QPushButton::clicked, this, p.action);
        boxes->addWidget(button);
    }
    boxes->addStretch(1);
    layout->addLayout(boxes);

    m_grid = new vx::VxGrid(u"Vx_grid1"_s, page);
    auto column = [](const char16_t *field, const char16_t *caption, int width) {
        vx::GridColumn c;
        c.field = QString::fromUtf16(field);
        c.header = QString::fromUtf16(caption);
        c.width = width;
        return c;
    };
    m_grid->setSource(m_doklad->lines(),
                      {column(u"kod", u"Kód položky", 70),
                       column(u"nazev", u"Název položky", 200),
                       column(u"mnozst", u"Množství", 80),
                       column(u"jm", u"JM", 35),
                       column(u"cena", u"Cena/JM", 80),
                       column(u"castka", u"Částka", 90),
                       column(u"nazev2", u"Doplněk názvu položky", 200)});
    layout->addWidget(m_grid, 1);
    // goToLine makes the grid follow the cursor, which may report a row change in turn. The flag
    // keeps such a report from entering the handler again; a position below 0, meaning no row, is
    // ignored.
    connect(m_grid, &vx::VxGrid::rowChanged, this, [this](int, int to) {
        if (to < 0 || m_followingGrid)
            return;
        m_followingGrid = true;
        goToLine(to);
        m_pages->setCurrentIndex(1);
        m_followingGrid = false;
    });
}

void FmDoklad::buildButtonBar(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto *ulozit = new vx::CmdButton(
        u"cmd_ulozit"_s, u"document-save"_s, QStyle::SP_DialogSaveButton, u"Uložit doklad"_s, bar);
    ulozit->setText(u" uložit"_s);
    // The local button pointer hides the member function of the same name, hence the explicit
    // this. The result of the save is not needed here.
    connect(ulozit, &QPushButton::clicked, this, [this] { (void)this->ulozit(); });
    auto *konec = new vx::CmdButton(u"cmd_konec"_s,
                                    u"application-exit"_s,
                                    QStyle::SP_DialogCloseButton,
                                    u"Konec bez uložení dokladu"_s,
                                    bar);
    konec->setText(u" konec"_s);
    connect(konec, &QPushButton::clicked, this, &FmDoklad::konec);
    auto *tisk = new vx::CmdButton(
        u"cmd_tisk"_s, u"document-print"_s, QStyle::SP_FileIcon, u"Opis dokladu"_s, bar);
    tisk->setText(u" tisk"_s);
    connect(tisk, &QPushButton::clicked, this, [this] { m_doklad->tisk(printer, this); });
    auto *import = new vx::CmdButton(
        u"cmd_import"_s, u"document-import"_s, QStyle::SP_ArrowDown, u"Import pohybu"_s, bar);
    import->setText(u" import"_s);
    auto *prepocet = new vx::CmdButton(u"cmd_prepocet"_s,
                                       u"view-refresh"_s,
                                       QStyle::SP_BrowserReload,
                                       u"Přepočítat celkovou částku příjemky"_s,
                                       bar);
    connect(import, &QPushButton::clicked, this, &FmDoklad::importuj);
    connect(prepocet, &QPushButton::clicked, this, &FmDoklad::prepocet);
    row->addWidget(ulozit);
    row->addWidget(konec);
    row->addWidget(tisk);
    row->addWidget(import);
    row->addWidget(prepocet);
    row->addStretch(1);
    auto *label = new QLabel(u"Částka:"_s, bar);
    label->setObjectName(u"lbl_celkem"_s);
    m_celkem = numberBox(u"txt_celkem"_s, amountMask(m_pocdesNak), bar);
    m_celkem->setReadOnly(true);
    m_celkem->setFocusPolicy(Qt::NoFocus);
    row->addWidget(label);
    row->addWidget(m_celkem);
}

// Finds a label by its object name and returns null for an unknown one. Callers use the result
// directly, so the names set while building must match those asked for; the same holds for
// button().
QLabel *FmDoklad::label(const QString &name) const
{
    return findChild<QLabel *>(name);
}

QPushButton *FmDoklad::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

// Both warehouse boxes get the same rows, since a transfer picks its two sides from one list. A
// viewed document needs allJobs, because its job may have been closed since.
void FmDoklad::fillLists(bool allJobs)
{
    const auto ask = listRows(session(), u"SELECT rtrim(nazev), id FROM ASK ORDER BY nazev"_s);
    m_ask->setRows(ask);
    m_askp->setRows(ask);
    m_str->setRows(listRows(session(), u"SELECT rtrim(nazev), id FROM STR ORDER BY nazev"_s));
    m_zakaz->setRows(jobRows(session(), allJobs));
}

// An id other than 0 opens that document read-only; otherwise par1 2 starts an issue and any other
// value a receipt. The lists are filled and the direction applied before showDocument, because the
// combo boxes can only select values whose rows they already hold.
bool FmDoklad::init(const vx::FormArgs &args)
{
    m_readOnly = args.id != 0;
    // The toolbar offers a new document only under the right of its direction; the screen
    // keeps to the same rule whoever asks for it.
    if (!m_readOnly) {
        // A right below 2 refuses the new document, with issues and receipts each under a right of
        // their own. A view by id does not pass through this test.
        const bool issue = args.par1 == 2;
        if (auto *admin = dynamic_cast<shell::FrmAdmin *>(&manager());
            admin && admin->right(issue ? RightVydej : RightPrijem) < 2) {
            stop(issue ? u"Nemáte oprávnění k zadávání výdejek."_s
                       : u"Nemáte oprávnění k zadávání příjemek."_s);
            return false;
        }
    }
    fillLists(m_readOnly);
    if (m_readOnly) {
        if (!m_doklad->nacti(args.id))
            return false;
        m_smer = m_doklad->smer();
    } else {
        m_smer = args.par1 == 2 ? 2 : 1;
        if (!m_doklad->novy(m_smer))
            return false;
    }
    applyDirection();
    showDocument();
    if (m_readOnly) {
        // Text boxes become read-only instead of disabled, so their content can still be selected
        // and copied. The combo boxes and the partner and item blocks are disabled below.
        for (QWidget *w : {static_cast<QWidget *>(m_datum),
                           static_cast<QWidget *>(m_poznamka),
                           static_cast<QWidget *>(m_dodDl),
                           static_cast<QWidget *>(m_dodFa),
                           static_cast<QWidget *>(m_mnozst),
                           static_cast<QWidget *>(m_cena),
                           static_cast<QWidget *>(m_castka)})
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                edit->setReadOnly(true);
        // Disabled lists stay readable: black text, as the rest of the view.
        for (vx::VxComboBox *box : {m_druh, m_ask, m_askp, m_str, m_zakaz}) {
            QPalette palette = box->palette();
            palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
            palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::black);
            box->setPalette(palette);
            box->setEnabled(false);
        }
        m_afm->setEnabled(false);
        m_cenik->setEnabled(false);
        for (const char16_t *name : {u"cmd_potvrdit", u"cmd_pridat", u"cmd_vymazat", u"cmd_ulozit"})
            button(QString::fromUtf16(name))->setEnabled(false);
    }
    // The import button needs at least one NASTIMP row for the direction, P for receipts and V for
    // issues. When the query fails the button stays disabled.
    bool importable = false;
    if (!m_readOnly) {
        platform::Query imports = session().query(u"SELECT count(*) FROM NASTIMP WHERE typ = ?"_s);
        importable = imports.exec({m_smer == 1 ? u"P"_s : u"V"_s}) && imports.next().value()
                     && imports.value(0).toLongLong() > 0;
    }
    button(u"cmd_import"_s)->setEnabled(importable);
    button(u"cmd_prepocet"_s)->setEnabled(!m_readOnly && m_smer == 1);
    if (!FrmChild::init(args))
        return false;
    m_pages->setCurrentIndex(0);
    m_datum->setFocus();
    return true;
}

// Brings the whole window into line with the model after a load, a new document or an import. The
// header comes first because druh() and the warehouse methods read the boxes, not the record; the
// line boxes and the total follow from the rows.
void FmDoklad::showDocument()
{
    showHeader();
    nastavForm(druh());
    m_grid->requery();
    m_line = 0;
    nactiPol();
    refreshTotal();
}

// The two warehouse captions swap with the direction: id_ask is the receiving warehouse on a
// receipt and the issuing one on an issue, and id_askp is the other side. The kind list is
// refilled here, so a kind can be selected only after this call.
void FmDoklad::applyDirection()
{
    const bool receipt = m_smer == 1;
    label(u"lbl_datum"_s)->setText(receipt ? u"Datum příjmu:"_s : u"Datum výdeje:"_s);
    label(u"lbl_druh"_s)->setText(receipt ? u"Druh příjmu:"_s : u"Druh výdeje:"_s);
    label(u"lbl_ask"_s)->setText(receipt ? u"Sklad - příjemce:"_s : u"Sklad - výdejce:"_s);
    label(u"lbl_askp"_s)->setText(receipt ? u"Sklad - výdejce:"_s : u"Sklad - příjemce:"_s);
    label(u"lbl_afm"_s)->setText(receipt ? u"Dodavatel:"_s : u"Odběratel:"_s);
    m_druh->setRows(kindRows(m_smer));
    m_cenik->smer = m_smer;
    paintDirection(*this, session(), m_smer);
}

// The control's class decides how the field is read: date, number or text. A bound control of
// another class is skipped, so a new sort of box needs a branch here and in takeFields.
void FmDoklad::showFields(const platform::Record &header, const std::vector<Bound> &bound)
{
    for (const Bound &b : bound) {
        if (auto *date = qobject_cast<vx::VxDatum *>(b.control))
            date->setDate(header.date(b.field));
        else if (auto *list = qobject_cast<vx::VxComboBox *>(b.control))
            list->setValue(qlonglong(header.integer(b.field)));
        else if (auto *text = qobject_cast<vx::TBox *>(b.control))
            text->setText(header.text(b.field));
    }
}

// The reverse of showFields. A date box without a valid date leaves the header's date as it was,
// which is why ulozit also runs validDatum on the box itself.
void FmDoklad::takeFields(platform::Record &header, const std::vector<Bound> &bound)
{
    for (const Bound &b : bound) {
        if (auto *date = qobject_cast<vx::VxDatum *>(b.control)) {
            if (auto value = date->date())
                header.setDate(b.field, *value);
        } else if (auto *list = qobject_cast<vx::VxComboBox *>(b.control)) {
            header.setInteger(b.field, list->value().toLongLong());
        } else if (auto *text = qobject_cast<vx::TBox *>(b.control)) {
            header.setText(b.field, text->text());
        }
    }
}

void FmDoklad::showHeader()
{
    m_cislo->setNumber(m_doklad->header().integer(u"cislo"_s));
    showFields(m_doklad->header(), m_bound);
}

void FmDoklad::takeHeader()
{
    takeFields(m_doklad->header(), m_bound);
}

// Read from the box and not from the header, so a kind just chosen counts before takeHeader has
// run. idAsk and idAskp follow the same rule.
int FmDoklad::druh() const
{
    return int(m_druh->value().toLongLong());
}

qint64 FmDoklad::idAsk() const
{
    return m_ask->value().toLongLong();
}

qint64 FmDoklad::idAskp() const
{
    return m_askp->value().toLongLong();
}

// The warehouse whose balance matters. On a receipt by transfer, kind 2, the goods leave the other
// warehouse, so id_askp is used; for the remaining kinds it is id_ask.
qint64 FmDoklad::skladZasob() const
{
    return druh() == 2 ? idAskp() : idAsk();
}

// Fits the header page to the kind: a partner block, a second warehouse or, when the kind has
// neither, the cost centre. It then points the item search and the stock display at the warehouse
// of the kind. The kind and warehouse boxes must already hold their values.
void FmDoklad::nastavForm(int kind)
{
    const bool partner = model::Pohyb::hasPartner(kind);
    const bool transfer = model::Pohyb::isTransfer(kind);
    for (const auto &[labelName, control, shown] :
         {std::tuple<QString, QWidget *, bool>{u"lbl_afm"_s, m_afm, partner},
          {u"lbl_askp"_s, m_askp, transfer},
          {u"lbl_str"_s, m_str, !partner && !transfer}}) {
        label(labelName)->setVisible(shown);
        control->setVisible(shown);
    }
    // The partner is reloaded from the header, where the callbacks of buildHeaderPage store it, so
    // switching between kinds does not lose the choice.
    m_afm->nacti(m_doklad->header().integer(u"id_afm"_s));
    m_cenik->id_ask = skladZasob();
    m_castka->setMask(amountMask(m_pocdesNak));
    m_celkem->setMask(amountMask(m_pocdesNak));
    m_stav->nacti(skladZasob(), m_cenik->id_cenik);
    m_vstav->refresh();
    refreshEnablement();
}

// Price and amount can be typed only on a priced receipt, and the amount only while the price is
// zero. With quantity 4 and amount 10 valid works out a price of 2.5, and the amount box is then
// locked until the price is cleared.
void FmDoklad::refreshEnablement()
{
    const bool priced = !m_readOnly && pricedReceipt(m_smer, druh());
    m_cena->setEnabled(priced);
    m_castka->setEnabled(priced && boxValue(m_cena).isZero());
    button(u"cmd_pridat"_s)->setEnabled(!m_readOnly && m_cenik->id_cenik != 0);
}

// Works in units of a ten-thousandth, the four places a Currency stores. An empty or unreadable
// box counts as zero, so callers cannot tell it from a typed 0.
Currency FmDoklad::boxValue(vx::MaskBox *box) const
{
    const auto units = box->number(4);
    return Currency::fromUnits(units.value_or(0));
}

void FmDoklad::setBoxValue(vx::MaskBox *box, Currency value) const
{
    box->setNumber(value.units(), 4);
}

int FmDoklad::lineCount() const
{
    return int(lineIds().size());
}

void FmDoklad::showLine(Currency qty, Currency price, Currency amount)
{
    setBoxValue(m_mnozst, qty);
    setBoxValue(m_cena, price);
    setBoxValue(m_castka, amount);
}

// A negative index stands for the place behind the last line, where a new one is entered. With
// three lines, goToLine(-1) sets m_line to 3.
void FmDoklad::goToLine(int index)
{
    m_line = index < 0 ? lineCount() : index;
    nactiPol();
}

// Loads the line at m_line into the boxes, or an empty new line when m_line lies at or past the
// end. It sets m_novyRadek, by which potvrdit decides between insert and update and vymazat
// whether there is a row to delete, so any change of m_line must be followed by this call.
void FmDoklad::nactiPol()
{
    const std::vector<qint64> ids = lineIds();
    platform::Cursor *lines = m_doklad->lines();
    // Pulls an index that has become too high back to the end, as happens when the last line is
    // deleted.
    if (m_line >= int(ids.size())) {
        m_line = int(ids.size());
        m_cenik->nacti(0);
        showLine({}, {}, {});
        m_novyRadek = true;
    } else {
        // The cursor has to stand on the row before the grid is told to follow it. The reference
        // to the row is used up before that step.
        lines->goTo(ids[m_line]);
        const platform::Record &row = lines->row();
        m_cenik->nacti(row.integer(u"id_cenik"_s));
        showLine(row.currency(u"mnozst"_s), row.currency(u"cena"_s), row.currency(u"castka"_s));
        m_novyRadek = false;
        m_grid->followCursor();
    }
    // m_cenik has just been loaded with the line's item, so its id tells whether there is a
    // balance to read.
    if (m_cenik->id_cenik == 0) {
        // No item, no balance: spare the read on every new line.
        m_stav->id_ask = skladZasob();
        m_stav->id_cenik = 0;
        m_stav->mnozst = m_stav->castka = m_stav->cena = m_stav->volne = Currency();
    } else {
        m_stav->nacti(skladZasob(), m_cenik->id_cenik);
    }
    m_vstav->refresh();
    refreshEnablement();
}

// Checks one line box and works out the dependent value. Quantity or price recalculates the
// amount; a typed amount recalculates the price. For quantity 3 and price 2.5 the amount becomes
// 7.5, rounded to m_pocdesNak places.
void FmDoklad::valid(const QString &box)
{
    const int kind = druh();
    Currency qty = boxValue(m_mnozst);
    Currency price = boxValue(m_cena);
    if (box == u"MNOZST"_s) {
        if (qty < Currency()) {
            qty = Currency();
            setBoxValue(m_mnozst, qty);
            stop(u"Nelze záporné množství."_s);
        }
        // Where stock leaves a warehouse, on issues and on transfers entered as receipts, the
        // quantity is cut to the balance. That sees this line alone; stockTest adds up the lines
        // of the same item.
        if ((isIssue(kind) || kind == 2) && qty > m_stav->mnozst) {
            qty = m_stav->mnozst;
            setBoxValue(m_mnozst, qty);
            stop(u"Upraveno množství na stav na skladě."_s);
        }
        setBoxValue(m_castka, qty.multipliedBy(price, m_pocdesNak));
    } else if (box == u"CENA"_s) {
        setBoxValue(m_castka, qty.multipliedBy(price, m_pocdesNak));
    } else if (box == u"CASTKA"_s) {
        // With quantity 0 there is nothing to divide by and the price stays. Otherwise 10 divided
        // by 3 gives 3.333, and the typed amount is kept as it is.
        if (!qty.isZero())
            setBoxValue(m_cena, boxValue(m_castka).dividedBy(qty, 3).value_or(Currency()));
    }
    refreshEnablement();
}

// Compares the period of the typed date with the header's period; a missing or unreadable date
// fails too. In the message a setting of 202403 is split into 2024 and 3, and the month is padded,
// giving 2024/03.
bool FmDoklad::validDatum()
{
    const auto date = m_datum->date();
    if (!date || model::obdobi(*date) != m_doklad->header().integer(u"obdobi"_s)) {
        stop(u"Datum neleží v aktuálním období "_s + QString::number(m_obdobi / 100) + u"/"_s
             + QString::number(m_obdobi % 100).rightJustified(2, u'0') + u"."_s);
        return false;
    }
    return true;
}

// Checks a box when it loses the focus. It watches only the date and the three line boxes, where
// the filter was installed, and a bad date gets the focus back. The event is still passed on to
// the base class.
bool FmDoklad::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !m_readOnly) {
        if (watched == m_datum) {
            if (!validDatum())
                m_datum->setFocus();
        } else if (watched == m_mnozst || watched == m_cena || watched == m_castka) {
            valid(watched->objectName());
        }
    }
    return FrmChild::eventFilter(watched, event);
}

// Called by the item block after a search. A non-stock item is refused before its balance is read;
// for others the balance is loaded and may supply the price.
void FmDoklad::itemSearched()
{
    if (m_cenik->id_cenik != 0 && m_cenik->chk_nesklad()->isChecked()) {
        stop(u"Nelze přijímat nebo vydávat neskladové položky."_s);
        m_cenik->kod()->setFocus();
        return;
    }
    m_stav->nacti(skladZasob(), m_cenik->id_cenik);
    m_vstav->refresh();
    // A price already in the box is kept. Only an empty one is filled from the balance, rounded to
    // the three places of the box, and the amount then follows from the quantity.
    if (boxValue(m_cena).isZero()) {
        const Currency price = m_stav->cena.roundedTo(3);
        setBoxValue(m_cena, price);
        setBoxValue(m_castka, boxValue(m_mnozst).multipliedBy(price, m_pocdesNak));
    }
    refreshEnablement();
}

// Writes the boxes into the current line, or into a new one behind the last, and moves on to the
// next position. The checks come before any write, so a refused entry leaves the table unchanged.
void FmDoklad::potvrdit()
{
    if (m_readOnly)
        return;
    const Currency qty = boxValue(m_mnozst);
    const Currency price = boxValue(m_cena);
    const Currency amount = boxValue(m_castka);
    // One of the two values is enough: the entry is refused only when neither price nor amount is
    // above zero. Issues and transfers are not asked, as their price boxes are locked.
    if (pricedReceipt(m_smer, druh()) && price <= Currency() && amount <= Currency()) {
        stop(u"Zadejte cenu."_s);
        m_cena->setFocus();
        return;
    }
    if (m_cenik->id_cenik != 0 && m_cenik->chk_nesklad()->isChecked()) {
        stop(u"Nelze přijímat nebo vydávat neskladové položky."_s);
        m_cenik->kod()->setFocus();
        return;
    }
    // Posting a line without an item would create a balance of item 0.
    if (m_cenik->id_cenik == 0) {
        stop(u"Vyberte položku z ceníku."_s);
        m_cenik->kod()->setFocus();
        return;
    }
    platform::Cursor *lines = m_doklad->lines();
    // Starts from an empty record for a new line. For an existing one it is replaced below by the
    // stored row, which keeps its identity and any field not set here.
    platform::Record record = lines->blank();
    const bool append = m_novyRadek; // set whenever the current line is past the end
    if (append) {
        // A new line without a quantity is dropped silently, but an existing line may be set to
        // zero and then stays on the document.
        if (qty.isZero())
            return;
    } else {
        // m_novyRadek is false only when nactiPol found a row at m_line, so the index lies within
        // the vector.
        lines->goTo(lineIds()[m_line]);
        record = lines->row();
    }
    record.setInteger(u"id_cenik"_s, m_cenik->id_cenik);
    record.setText(u"kod"_s, m_cenik->kod()->text());
    record.setText(u"nazev"_s, m_cenik->nazev()->text());
    record.setText(u"nazev2"_s, m_cenik->nazev2()->text());
    record.setText(u"jm"_s, m_cenik->jm()->text());
    // Non-stock items were refused above, so the flag is written as false without asking the box.
    record.setRaw(u"nesklad"_s, false);
    record.setCurrency(u"mnozst"_s, qty);
    record.setCurrency(u"cena"_s, price);
    record.setCurrency(u"castka"_s, amount);
    // Holds the key of the inserted row; 0 stands for a failed insert.
    std::int64_t added = 0;
    if (append) {
        const auto inserted = lines->insert(record);
        added = inserted ? inserted.value() : 0;
    }
    // The update of an existing line happens inside this condition: for an append the insert's key
    // is tested, otherwise the row is written here and its result tested.
    if (append ? added == 0 : !lines->update(record).ok()) {
        stop(u"Položku se nepodařilo zapsat."_s);
        return;
    }
    refreshTotal();
    // A new line is the last one: only it is read into the grid.
    platform::CursorModel &shown = m_grid->gridModel()->rows();
    // The quick way holds only if exactly one new row arrived and it is the one just inserted;
    // otherwise the grid reads everything again. For a changed line fetchNew is not called at all.
    if (!append || shown.fetchNew() != 1 || shown.rowOf(added) < 0)
        m_grid->requery();
    // After an append this is again the place behind the last line, so entry can go on at once.
    // After a change it is the following line, if there is one.
    goToLine(m_line + 1);
    m_cenik->kod()->setFocus();
}

// Adds up the amounts in the temporary table, which holds them as whole currency units. Without
// lines the sum is null and gives zero.
void FmDoklad::refreshTotal()
{
    Currency total;
    platform::Query sum
        = session().query(u"SELECT sum(castka) FROM temp."_s
                          + platform::TableBuilder::quote(m_doklad->lines()->table()));
    if (sum.exec(QVariantList{}) && sum.next().value())
        total = Currency::fromUnits(sum.value(0).toLongLong());
    // A viewed document keeps the amount stored in its header; only a document being entered takes
    // over the new sum.
    if (!m_readOnly)
        m_doklad->header().setCurrency(u"castka"_s, total);
    setBoxValue(m_celkem, m_doklad->header().currency(u"castka"_s));
}

// Leaves the boxes without saving them and goes to an empty line. Changes to the current line that
// were not confirmed are lost.
void FmDoklad::pridat()
{
    if (m_readOnly || m_cenik->id_cenik == 0)
        return;
    goToLine(-1);
    m_cenik->kod()->setFocus();
}

// Deletes the current stored line; on the new line there is none. m_line is left alone, so the
// next line moves into its place: after deleting position 1 of three lines the former position 2
// is shown. Deleting the last one ends on an empty new line.
void FmDoklad::vymazat()
{
    if (m_readOnly || m_novyRadek)
        return;
    platform::Cursor *lines = m_doklad->lines();
    if (!lines->remove(lineIds()[m_line]).ok()) {
        stop(u"Položku se nepodařilo vymazat."_s);
        return;
    }
    refreshTotal();
    m_grid->requery();
    nactiPol();
    if (m_cenik->id_cenik == 0)
        m_cenik->kod()->setFocus();
    else
        m_mnozst->setFocus();
}

void FmDoklad::predchozi()
{
    if (m_line > 0)
        goToLine(m_line - 1);
}

// May go one step past the last row, which is the new line, but no further.
void FmDoklad::dalsi()
{
    if (m_line < lineCount())
        goToLine(m_line + 1);
}

// A viewed document closes without a question, as nothing can be lost. For a new one the user has
// to agree, because its lines exist only in the temporary table.
void FmDoklad::konec()
{
    if (m_readOnly
        || platform::messages().box(u"Ukončit zadávání dokladu ?"_s,
                                    platform::Box::Question | platform::Box::YesNo,
                                    Msgcap)
               == platform::Answer::Yes)
        releaseForm();
}

// Reads the lines in grid order, joined to the price list, so the number in the message is the
// position the user sees. A line with quantity 0 passes even without a valid item, while a
// negative quantity is refused in any case. If the query fails, the document is not posted.
bool FmDoklad::checkLinesBeforePosting()
{
    // Lines can reach the document other than through the item page: refuse what posting
    // cannot move, naming the line.
    platform::Query lines
        = session().query(u"SELECT d.mnozst, c.id IS NULL, c.nesklad FROM temp."_s
                          + platform::TableBuilder::quote(m_doklad->lines()->table())
                          + u" d LEFT JOIN CENIK c ON c.id = d.id_cenik ORDER BY d.rowid"_s);
    if (!lines.exec(QVariantList{}))
        return false;
    int number = 0;
    for (auto row = lines.next(); row.ok() && row.value(); row = lines.next()) {
        ++number;
        const qint64 qty = lines.value(0).toLongLong();
        QString fault;
        if (qty < 0)
            fault = u"nelze záporné množství."_s;
        else if (qty != 0 && lines.value(1).toBool())
            fault = u"položka není v ceníku."_s;
        else if (qty != 0 && lines.value(2).toBool())
            fault = u"nelze přijímat nebo vydávat neskladové položky."_s;
        if (!fault.isEmpty()) {
            stop(u"Řádek "_s + QString::number(number) + u": "_s + fault);
            return false;
        }
    }
    return true;
}

// Adds up the quantity per item before comparing it with the balance. Two lines of 6 each pass
// valid with 10 in stock, but their sum of 12 is refused here.
bool FmDoklad::stockTest()
{
    std::map<qint64, Currency> totals;
    std::map<qint64, QString> names;
    platform::Cursor *lines = m_doklad->lines();
    for (bool more = lines->first(); more && !lines->eof(); more = lines->next()) {
        const qint64 id = lines->row().integer(u"id_cenik"_s);
        totals[id] += lines->row().currency(u"mnozst"_s);
        names.try_emplace(id, lines->row().text(u"nazev"_s));
    }
    // A balance object of its own, so the one behind the stock display does not change while the
    // items are gone through.
    model::Stav balance(session());
    for (const auto &[id, qty] : totals) {
        balance.nacti(skladZasob(), id);
        if (qty > balance.mnozst) {
            stop(u"Materiálu '"_s + names[id].trimmed()
                 + u" není dostatečné množství na skladě."_s);
            // Leads the user to the first line with the item at fault; goToLine also loads the
            // balance that the display then shows.
            const std::vector<qint64> ids = lineIds();
            for (int i = 0; i < int(ids.size()); ++i) {
                lines->goTo(ids[i]);
                if (lines->row().integer(u"id_cenik"_s) == id) {
                    goToLine(i);
                    break;
                }
            }
            m_pages->setCurrentIndex(1);
            m_mnozst->setFocus();
            return false;
        }
    }
    return true;
}

// Saves in a fixed order: take over the header, check, ask, test the stock, post, print, start the
// next document. It returns true only after the commit. The earlier refusals leave the stored data
// untouched, and the window stays open for a correction.
bool FmDoklad::ulozit()
{
    if (m_readOnly)
        return false;
    takeHeader();
    if (!validDatum()) {
        m_pages->setCurrentIndex(0);
        m_datum->setFocus();
        return false;
    }
    const int kind = druh();
    // A transfer needs two different warehouses.
    if (model::Pohyb::isTransfer(kind) && idAsk() == idAskp()) {
        stop(u"Doklad výdejce a příjemce je stejný !"_s);
        return false;
    }
    if (!movedAnything()) {
        stop(u"Na dokladu nejsou zadány žádné položky !"_s);
        // Shows the first line, or an empty new one when the document has no lines at all, and
        // puts the focus on the item code.
        goToLine(0);
        m_pages->setCurrentIndex(1);
        m_cenik->kod()->setFocus();
        return false;
    }
    if (!checkLinesBeforePosting())
        return false;
    if (platform::messages().box(
            u"Uložit zadaný doklad ?"_s, platform::Box::Question | platform::Box::YesNo, Msgcap)
        != platform::Answer::Yes)
        return false;
    // Tested only where goods leave a warehouse, and after the question, so that the balances are
    // read as late as possible before posting.
    if ((m_smer > 1 || kind == 2) && !stockTest())
        return false;
    if (beforePosting)
        beforePosting();
    // One unit around the posting, so that a posting that moved nothing can still be undone.
    const platform::Record before = m_doklad->header();
    platform::Transaction unit(session());
    // A transfer is posted by a method of its own. If the transaction did not become active,
    // nothing is posted and the save counts as failed.
    const bool posted
        = unit.isActive()
          && (model::Pohyb::isTransfer(kind) ? m_doklad->ulozPrevod() : m_doklad->uloz());
    if (!posted) {
        showHeader();
        return false;
    }
    // Puts the window back to the state before posting. The transaction covers the tables, but the
    // header record lives in memory and has to be restored from the copy taken before posting.
    auto undone = [&](const QString &text) {
        m_doklad->header() = before;
        showHeader();
        m_grid->requery();
        nactiPol();
        stop(text);
        return false;
    };
    if (!movedAnything()) {
        // Another workstation emptied the balances after the stock test: storing an empty
        // document under a new number would only waste the number.
        unit.rollback();
        return undone(u"Doklad nebyl uložen: na skladě mezitím nezbylo nic z jeho položek."_s);
    }
    if (auto committed = unit.commit(); !committed)
        return undone(committed.error().text);
    // Printed only after the commit, and before nextDocument replaces the header and the lines.
    m_doklad->tisk(printer, this);
    nextDocument();
    return true;
}

// True as soon as one line has a quantity other than zero; lines set to 0 do not count. ulozit
// asks before posting and again afterwards, because posting can reduce quantities. A failed query
// counts as nothing moved.
bool FmDoklad::movedAnything() const
{
    // One query, not a walk of the lines.
    platform::Query moved = session().query(
        u"SELECT 1 FROM temp."_s + platform::TableBuilder::quote(m_doklad->lines()->table())
        + u" WHERE mnozst <> 0 LIMIT 1"_s);
    const bool any = moved.exec(QVariantList{}) && moved.next().value();
    moved.finish();
    return any;
}

// Starts a new document in the same window and direction, with kind, warehouses, cost centre and
// date of the posted one. Partner, job, note and the supplier's document numbers are not carried
// over. The header is copied first because novy replaces it.
void FmDoklad::nextDocument()
{
    // What carries over is the header as posted: posting has cleared the counterparties the
    // kind does not use.
    const platform::Record posted = m_doklad->header();
    m_doklad->novy(m_smer);
    platform::Record &h = m_doklad->header();
    for (const char16_t *field : {u"druh", u"id_ask", u"id_str", u"id_askp"})
        h.setInteger(QString::fromUtf16(field), posted.integer(QString::fromUtf16(field)));
    h.setDate(u"datum"_s, posted.date(u"datum"_s));
    // A transfer entered in a receipt window prints its receipt half, an issue window's its
    // issue half; the next document keeps the window's kind.
    if (m_smer == 1 && posted.integer(u"druh"_s) == 12)
        h.setInteger(u"druh"_s, 2);
    showHeader();
    m_grid->requery();
    m_line = 0;
    nactiPol();
    refreshTotal();
    m_pages->setCurrentIndex(0);
    nastavForm(druh());
}

// Runs the import program set up for the direction and replaces all lines with those of its
// answer. Until the answer has been read in full the lines stay as they are, so a cancelled or
// failed run costs the user nothing.
void FmDoklad::importuj()
{
    if (m_readOnly)
        return;
    // Takes the row with the lowest id for the direction. The inner block ends the query before
    // the program is started and waited for.
    ImportRow row;
    {
        platform::Query query = session().query(
            u"SELECT id, nazev, soub_app, nastaveni FROM NASTIMP WHERE typ = ? ORDER BY id LIMIT 1"_s);
        if (!query.exec({m_smer == 1 ? u"P"_s : u"V"_s}) || !query.next().value())
            return;
        row = {query.value(0).toLongLong(),
               query.value(1).toString().trimmed(),
               query.value(2).toString().trimmed(),
               query.value(3).toString()};
    }
    if (row.soubApp.isEmpty()) {
        stop(u"Nastavte import v nabídce SPRÁVA."_s);
        return;
    }
    if (!QFileInfo(row.soubApp).isFile()) {
        stop(u"Nelze najít soubor "_s + row.soubApp + u"."_s);
        return;
    }
    // The request is written from the header record, so what is still only in the boxes has to be
    // copied there first.
    takeHeader();
    std::vector<ImportLine> current;
    platform::Cursor *lines = m_doklad->lines();
    for (bool more = lines->first(); more && !lines->eof(); more = lines->next())
        current.push_back({lines->row().integer(u"id_cenik"_s),
                           lines->row().currency(u"mnozst"_s),
                           lines->row().currency(u"cena"_s)});

    // The exchange lives in a folder of its own, gone with the import.
    QTemporaryDir exchange;
    const QString requestFile = exchange.filePath(u"pozadavek.txt"_s);
    const QString answerFile = exchange.filePath(u"odpoved.txt"_s);
    const QString unchanged = u" Doklad zůstal beze změny."_s;
    // Both the folder and the written file are tested here, since the program could do nothing
    // without either.
    if (auto written = platform::saveFile(
            requestFile,
            DokladImport::request(m_doklad->header(), row, session().dataFolder(), current));
        !exchange.isValid() || !written) {
        stop(u"Požadavek pro import nelze zapsat."_s + unchanged);
        return;
    }
    QString error;
    switch (DokladImport::run(row.soubApp, requestFile, answerFile, this, &error, importShown)) {
    case DokladImport::Outcome::Cancelled:
        platform::messages().box(
            u"Import byl přerušen."_s + unchanged, platform::Box::Information, Msgcap);
        return;
    case DokladImport::Outcome::Failed:
        stop(error + unchanged);
        return;
    case DokladImport::Outcome::Done:
        break;
    }
    QFile file(answerFile);
    // A missing or unreadable file becomes an empty text, which parseAnswer refuses for its first
    // line, so no separate check is needed.
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const auto answer = DokladImport::parseAnswer(text, m_smer, &error);
    if (!answer) {
        stop(u"Odpověď programu importu nelze přečíst: "_s + error + unchanged);
        return;
    }

    // The whole set of lines the program left, completed from the price list and the stock.
    std::vector<platform::Record> records;
    platform::Query item
        = session().query(u"SELECT kod, nazev, jm, nakup FROM CENIK WHERE id = ?"_s);
    platform::Record &h = m_doklad->header();
    // The keys come from parseAnswer, which lets through only text fields and whole numbers. A
    // field that is not text can therefore be stored as an integer.
    for (auto it = answer->header.cbegin(); it != answer->header.cend(); ++it) {
        if (h.field(h.indexOf(it.key())).type == 'C')
            h.setText(it.key(), it.value());
        else
            h.setInteger(it.key(), it.value().toLongLong());
    }
    model::Stav balance(session());
    for (const ImportLine &line : answer->lines) {
        platform::Record record = lines->blank();
        record.setInteger(u"id_cenik"_s, line.idCenik);
        record.setCurrency(u"mnozst"_s, line.mnozst);
        record.setCurrency(u"cena"_s, line.cena);
        // An item missing from the price list keeps only id, quantity and price. The line still
        // appears on the document, and checkLinesBeforePosting names it if its quantity is not
        // zero.
        if (item.exec({line.idCenik}) && item.next().value()) {
            record.setText(u"kod"_s, item.value(0).toString());
            record.setText(u"nazev"_s, item.value(1).toString());
            record.setText(u"jm"_s, item.value(2).toString());
            Currency price = line.cena;
            // On an issue the balance sets the price, whatever the program sent. On a receipt the
            // program's price counts, and 0 is replaced by nakup from the price list: a quantity
            // of 4 with nakup 2.5 gives an amount of 10.
            if (m_smer > 1) {
                balance.nacti(h.integer(u"id_ask"_s), line.idCenik);
                price = balance.cena;
            } else if (price.isZero()) {
                price = Currency::fromUnits(item.value(3).toLongLong());
            }
            record.setCurrency(u"cena"_s, price);
            record.setCurrency(u"castka"_s, line.mnozst.multipliedBy(price, m_pocdesNak));
        }
        item.finish();
        // The records are collected first; the old lines are removed only after this loop has
        // completed the new ones.
        records.push_back(std::move(record));
    }
    (void)lines->removeAll();
    for (const platform::Record &record : records)
        if (!lines->insert(record).ok()) {
            stop(u"Položku se nepodařilo zapsat."_s);
            break;
        }
    // The answer may have changed the header as well as the lines, so the whole window is shown
    // anew.
    showDocument();
}

// Spreads a typed total over the lines of an unsaved receipt in proportion to their amounts, and
// works out the prices again. It makes two passes: the first finds the old total, the second
// rescales.
void FmDoklad::prepocet()
{
    if (m_readOnly || m_smer != 1)
        return;
    if (m_doklad->header().integer(u"cislo"_s) != 0) {
        stop(u"Přepočítat můžete pouze neuložené doklady."_s);
        return;
    }
    platform::Cursor *lines = m_doklad->lines();
    const std::vector<qint64> ids = lineIds();
    Currency oldTotal;
    // A line without a quantity is not rescaled below, so an amount left on it is cleared first.
    // Otherwise it would enlarge the old total and the other lines would come out too low.
    for (qint64 id : ids) {
        lines->goTo(id);
        platform::Record row = lines->row();
        if (row.currency(u"mnozst"_s).isZero() && !row.currency(u"castka"_s).isZero()) {
            row.setCurrency(u"castka"_s, Currency());
            (void)lines->update(row);
        }
        oldTotal += row.currency(u"castka"_s);
    }
    // The old total is the divisor further down, so zero has to end the method here.
    if (oldTotal.isZero())
        return;
    const auto typed
        = askText(u"Zadej částku příjemky:"_s, u"Přepočítat ?"_s, oldTotal.toText(2, false));
    if (!typed)
        return;
    // Accepts a point or a comma and ignores spaces: "1 250.50" becomes "1250,50". An empty text
    // or zero ends quietly, anything unreadable with a message.
    QString text = *typed;
    text.replace(u'.', u',').remove(u' ');
    if (text.isEmpty())
        return;
    const auto newTotal = Currency::parse(text);
    if (!newTotal || newTotal->isZero()) {
        if (!newTotal)
            stop(u"Částka příjemky není číslo."_s);
        return;
    }
    // A total below zero would give negative prices on a receipt.
    if (*newTotal < Currency()) {
        stop(u"Částka příjemky musí být kladná."_s);
        return;
    }
    // new amount = old amount × new total ÷ old total, exact in 128 bits, rounded half away
    // from zero to the stock value places.
    const int decimals = std::clamp(m_pocdesNak, 0, 4);
    __int128 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    // For a line of 100 out of 700 and a new total of 300, at two places, 1000000 × 3000000 ÷
    // (7000000 × 100) gives 4285 and a remainder of 500000000. Twice the remainder exceeds the
    // denominator, so the quotient becomes 4286, which times 100 is 42.86.
    const auto scaled = [&](Currency amount) {
        const __int128 numerator = __int128(amount.units()) * newTotal->units();
        const __int128 denominator = __int128(oldTotal.units()) * step;
        __int128 quotient = numerator / denominator;
        const __int128 remainder = numerator % denominator;
        // Integer division cuts towards zero and the remainder takes the numerator's sign. The
        // sizes are therefore compared without signs, and the correction goes away from zero.
        const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
        const __int128 size = denominator < 0 ? -denominator : denominator;
        if (twice >= size)
            quotient += ((numerator < 0) != (denominator < 0)) ? -1 : 1;
        return Currency::fromUnits(qint64(quotient * step));
    };
    for (qint64 id : ids) {
        lines->goTo(id);
        platform::Record row = lines->row();
        const Currency qty = row.currency(u"mnozst"_s);
        if (qty.isZero())
            continue;
        // The amount is scaled first and the price derived from it, so the price follows the
        // rounded amount. Each line rounds by itself, and refreshTotal then adds up the rounded
        // amounts.
        const Currency amount = scaled(row.currency(u"castka"_s));
        row.setCurrency(u"castka"_s, amount);
        row.setCurrency(u"cena"_s, amount.dividedBy(qty, decimals).value_or(Currency()));
        (void)lines->update(row);
    }
    // The rows were changed behind the grid and the boxes, so total, grid and current line are
    // read again, starting from the first line.
    refreshTotal();
    m_grid->requery();
    m_line = 0;
    nactiPol();
    m_grid->setFocus();
    platform::messages().box(u"Přepočítáno na "_s + newTotal->toText(2, false) + u"."_s,
                             platform::Box::Information,
                             Msgcap);
}

} // namespace documents
