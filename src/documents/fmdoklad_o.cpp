// FMDOKLAD_O: the correction of a posted receipt or issue, its header and its lines' quantities,
// prices and amounts, saved with the re-valuation of the later movements.
#include "fmdoklad_o.h"

#include "fmdoklad.h"
#include "fmdoklad_o1.h"
#include "fmdoklady.h"

#include <model/doklad.h>
#include <model/oprava.h>
#include <model/period.h>
#include <model/pohyb.h>
#include <platform/currency.h>
#include <platform/cursor.h>
#include <platform/czechformat.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <shell/cntafm.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/controls/vxdatum.h>
#include <vx_class/grid/vxgrid.h>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Currency;

namespace documents {

namespace {

// Caption for the message boxes this form opens itself. The line dialog takes its caption from
// vx::globals() instead.
const QString Msgcap = u"TAVRO-win"_s;

// Tables that usefiles() opens, each under its own name as alias. The form does not open unless
// every one of them can be used, and NAST is read right afterwards for the number of decimals.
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
                                  u"STAV_O"};

// Cell backgrounds in the grid: a value that differs from the stored puv_ value is tinted, an
// equal one stays white.
const QColor Changed(212, 212, 255);
const QColor Unchanged(255, 255, 255);

} // namespace

// The controls do not exist yet after construction: usefiles() creates them together with m_doklad
// and m_oprava, and init() then fills them. Accessors such as datum() or grid() return null until
// usefiles() has run.
FmDokladO::FmDokladO(vx::FormManager &manager)
    : FrmChild(manager)
{
    setObjectName(u"FMDOKLAD_O"_s);
    resize(780, 520);
    // Kept as a replaceable function so that opravitRadek() can be driven without a modal loop.
    // The result reaches the caller through LineEdit::volba, and the returned int is ignored.
    runLineDialog = [](FmDokladO1 &dialog) { return dialog.run(); };
}

FmDokladO::~FmDokladO() = default;

// Registers a factory instead of a form, so the right is looked up at each opening. A level below
// 2 gives a message and a null form; the lookup applies when the manager is a FrmAdmin.
void FmDokladO::registerIn(shell::FrmReg &registry)
{
    registry.registerScreen(u"FMDOKLAD_O"_s, [](vx::FormManager &manager) -> vx::FrmParent * {
        // Reached from the document list only; whoever asks keeps to the list's right.
        if (auto *admin = dynamic_cast<shell::FrmAdmin *>(&manager);
            admin && admin->right(FmDoklady::Right) < 2) {
            platform::messages().box(
                u"Nemáte oprávnění k přehledu dokladů."_s, platform::Box::Stop, Msgcap);
            return nullptr;
        }
        return new FmDokladO(manager);
    });
}

void FmDokladO::stop(const QString &text) const
{
    platform::messages().box(text, platform::Box::Stop, Msgcap);
}

// Opens the data first and builds the controls last, because the grid needs the line cursor and
// the total box needs the decimals from NAST. A failure in the data part calls uklid() and returns
// false before any widget is created.
bool FmDokladO::usefiles()
{
    for (const char16_t *table : Tables) {
        const QString name = QString::fromUtf16(table);
        if (!useTable(name, name)) {
            uklid();
            return false;
        }
    }
    m_doklad = model::Doklad::create(session(), model::DokladContext::fromGlobals());
    if (!m_doklad) {
        uklid();
        return false;
    }
    // Works on the same document object that the form edits, so m_doklad has to outlive it. The
    // member order in the class ensures this: m_oprava is declared later and therefore destroyed
    // first.
    m_oprava = std::make_unique<model::Oprava>(*m_doklad);
    // Decimals for amounts. This must come before buildButtonBar(), which builds the mask of the
    // total from it; if NAST has no row, the default of 2 stays.
    if (platform::Cursor *nast = session().cursor(u"NAST"_s); nast && nast->first())
        m_pocdesNak = int(nast->row().integer(u"pocdes_nak"_s));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *header = new QWidget(this);
    header->setObjectName(u"header"_s);
    buildHeader(header);
    layout->addWidget(header);

    m_grid = new vx::VxGrid(u"Vx_grid1"_s, this);
    QFont font = m_grid->font();
    font.setPointSize(8);
    m_grid->setFont(font);
    // Makes one grid column. With a stored field the cell is coloured by comparing the two values
    // of the same row: puv_mnozst 10 and mnozst 8 gives the tint, and setting mnozst back to 10
    // makes it white again. A null stored field means no colouring.
    auto column
        = [](const char16_t *field, const char16_t *caption, int width, const char16_t *stored) {
              vx::GridColumn c;
              c.field = QString::fromUtf16(field);
              c.header = QString::fromUtf16(caption);
              c.width = width;
              if (stored) {
                  const QString now = c.field;
                  const QString before = QString::fromUtf16(stored);
                  // The field names are captured by value, because the grid calls this long after
                  // the column lambda and its locals are gone.
                  c.backColor = [now, before](const platform::Record &row) {
                      return row.currency(now) != row.currency(before) ? Changed : Unchanged;
                  };
              }
              return c;
          };
    m_grid->setSource(m_doklad->lines(),
                      {column(u"kod", u"Kód položky", 70, nullptr),
                       column(u"nazev", u"Název položky", 200, nullptr),
                       column(u"mnozst", u"Množství", 80, u"puv_mnozst"),
                       column(u"jm", u"JM", 35, nullptr),
                       column(u"cena", u"Cena/JM", 80, u"puv_cena"),
                       column(u"castka", u"Částka", 90, u"puv_castka"),
                       column(u"nazev2", u"Doplněk názvu položky", 200, nullptr)});
    layout->addWidget(m_grid, 1);
    // Keeps m_line in step with the row the user picks, since the line commands work on m_line. A
    // negative index means no row, and the last valid line is then kept.
    connect(m_grid, &vx::VxGrid::rowChanged, this, [this](int, int to) {
        if (to >= 0)
            m_line = to;
    });

    auto *bar = new QWidget(this);
    bar->setObjectName(u"buttons"_s);
    buildButtonBar(bar);
    layout->addWidget(bar);
    return true;
}

// Creates the header controls with the captions of a receipt; applyDirection() rewrites those that
// differ for an issue. The label names given here are the keys by which label() finds them later,
// so a rename must be made in both places.
void FmDokladO::buildHeader(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    int row = 0;
    auto add = [&](const QString &labelName, const QString &text, QWidget *control) {
        FmDoklad::headerRow(*grid, row, labelName, text, control);
    };
    m_cislo = FmDoklad::numberBox(u"txt_cislo"_s, u"9999999999"_s, page);
    // The document number identifies the posted document and is display only, so it is not among
    // the bound fields.
    m_cislo->setReadOnly(true);
    add(u"lbl_cislo"_s, u"Číslo dokladu:"_s, m_cislo);
    m_datum = new vx::VxDatum(u"txt_datum"_s, page);
    // Lets eventFilter() see the date box lose focus and run validDatum() at that moment.
    m_datum->installEventFilter(this);
    add(u"lbl_datum"_s, u"Datum příjmu:"_s, m_datum);
    m_druh = new vx::VxComboBox(u"cbx_druh"_s, page);
    add(u"lbl_druh"_s, u"Druh příjmu:"_s, m_druh);
    m_ask = new vx::VxComboBox(u"cbx_ask"_s, page);
    add(u"lbl_ask"_s, u"Sklad - příjemce:"_s, m_ask);
    m_afm = new shell::CntAfm(session(), page);
    m_afm->setObjectName(u"cnt_afm"_s);
    add(u"lbl_afm"_s, u"Dodavatel:"_s, m_afm);
    m_str = new vx::VxComboBox(u"cbx_str"_s, page);
    add(u"lbl_str"_s, u"Středisko:"_s, m_str);
    m_zakaz = new vx::VxComboBox(u"cbx_zakaz"_s, page);
    add(u"lbl_zakaz"_s, u"Zakázka:"_s, m_zakaz);
    m_dodDl = new vx::TBox(u"txt_dod_dl"_s, page);
    m_dodDl->setMaxLength(10);
    add(u"lbl_dod_dl"_s, u"Dodací list:"_s, m_dodDl);
    m_dodFa = new vx::TBox(u"txt_dod_fa"_s, page);
    m_dodFa->setMaxLength(10);
    add(u"lbl_dod_fa"_s, u"Faktura:"_s, m_dodFa);
    m_poznamka = new vx::TBox(u"txt_poznamka"_s, page);
    m_poznamka->setMaxLength(60);
    add(u"lbl_poznamka"_s, u"Poznámka:"_s, m_poznamka);

    // The warehouse is shown only: it cannot be changed.
    m_bound = {{u"datum"_s, m_datum},
               {u"druh"_s, m_druh},
               {u"id_str"_s, m_str},
               {u"id_zakaz"_s, m_zakaz},
               {u"dod_dl"_s, m_dodDl},
               {u"dod_fa"_s, m_dodFa},
               {u"poznamka"_s, m_poznamka}};

    // QComboBox::activated fires on the user's choice only, not when showHeader() sets the value.
    // That is why init() has to call nastavForm() itself.
    connect(m_druh, &QComboBox::activated, this, [this] {
        nastavForm(int(m_druh->value().toLongLong()));
    });
    // The partner is written to the header record straight from this callback, not through
    // m_bound. takeHeader() therefore does not touch it, and nastavForm() can reload the control
    // from the header without losing the choice.
    m_afm->skip = [this] { m_doklad->header().setInteger(u"id_afm"_s, m_afm->id_afm); };
}

// Builds the command row and the total. The object names serve as keys for button() and label().
void FmDokladO::buildButtonBar(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto *opravit = new QPushButton(u"Opravit řádek"_s, bar);
    opravit->setObjectName(u"cmd_opravit_radek"_s);
    connect(opravit, &QPushButton::clicked, this, &FmDokladO::opravitRadek);
    auto *vynulovat = new QPushButton(u"Vynulovat"_s, bar);
    vynulovat->setObjectName(u"cmd_vynulovat"_s);
    connect(vynulovat, &QPushButton::clicked, this, &FmDokladO::vynulovat);
    auto *ulozit = new vx::CmdButton(
        u"cmd_ulozit"_s, u"document-save"_s, QStyle::SP_DialogSaveButton, u"Uložit doklad"_s, bar);
    ulozit->setText(u" uložit"_s);
    // ulozit() returns whether the save went through; a click has no use for that, so the result
    // is dropped explicitly.
    connect(ulozit, &QPushButton::clicked, this, [this] { (void)this->ulozit(); });
    auto *konec = new vx::CmdButton(u"cmd_konec"_s,
                                    u"application-exit"_s,
                                    QStyle::SP_DialogCloseButton,
                                    u"Konec bez uložení dokladu"_s,
                                    bar);
    konec->setText(u" konec"_s);
    connect(konec, &QPushButton::clicked, this, &FmDokladO::konec);
    for (QPushButton *button : {static_cast<QPushButton *>(opravit),
                                vynulovat,
                                static_cast<QPushButton *>(ulozit),
                                static_cast<QPushButton *>(konec)})
        row->addWidget(button);
    row->addStretch(1);
    auto *label = new QLabel(u"Částka:"_s, bar);
    label->setObjectName(u"lbl_celkem"_s);
    m_celkem = FmDoklad::numberBox(u"txt_celkem"_s, FmDoklad::amountMask(m_pocdesNak), bar);
    // The total follows from the lines and is never typed, so the box is read-only and left out of
    // the tab order.
    m_celkem->setReadOnly(true);
    m_celkem->setFocusPolicy(Qt::NoFocus);
    row->addWidget(label);
    row->addWidget(m_celkem);
}

// Searches the children by object name and gives null for an unknown one. applyDirection() and
// nastavForm() use the result unchecked, so the names they pass must exist in buildHeader().
QLabel *FmDokladO::label(const QString &name) const
{
    return findChild<QLabel *>(name);
}

QPushButton *FmDokladO::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

// Fills the lists that do not depend on the document. It has to run before showHeader(), so that
// the stored ids find their rows when the boxes are set. The names are trimmed of trailing blanks
// for display.
void FmDokladO::fillLists()
{
    m_ask->setRows(
        FmDoklad::listRows(session(), u"SELECT rtrim(nazev), id FROM ASK ORDER BY nazev"_s));
    m_str->setRows(
        FmDoklad::listRows(session(), u"SELECT rtrim(nazev), id FROM STR ORDER BY nazev"_s));
    // Closed jobs too: the document may carry one.
    m_zakaz->setRows(FmDoklad::jobRows(session(), true));
}

// Needs a successful usefiles(). The order matters: the document is read first, its direction then
// decides captions and the list of kinds, and only after that can showHeader() select the stored
// kind. A false return at any step means the form is not to be opened.
bool FmDokladO::init(const vx::FormArgs &args)
{
    fillLists();
    if (!m_oprava->nacti(args.id))
        return false;
    // Reduces the direction to two values: 1 is a receipt, and anything else is handled as an
    // issue.
    m_smer = m_doklad->smer() == 1 ? 1 : 2;
    const int kind = m_doklad->druh();
    // Refused before any value is shown; the same kind is also disabled in the list of kinds, so a
    // document cannot be turned into a transfer either.
    if (model::Pohyb::isTransfer(kind)) {
        stop(u"Převody nelze opravovat."_s);
        return false;
    }
    applyDirection();
    showHeader();
    m_ask->setEnabled(false);
    nastavForm(kind);
    m_grid->requery();
    setCurrentLine(0);
    refreshTotal();
    if (!FrmChild::init(args))
        return false;
    // The size at opening becomes the smallest one, so the user can enlarge the form but not
    // squeeze the header and grid.
    setMinimumSize(size());
    m_datum->setFocus();
    return true;
}

// Sets everything that depends on m_smer, which init() must have set before. Replacing the rows of
// the kind list comes before showHeader(), which picks the stored kind from them.
void FmDokladO::applyDirection()
{
    const bool receipt = m_smer == 1;
    label(u"lbl_datum"_s)->setText(receipt ? u"Datum příjmu:"_s : u"Datum výdeje:"_s);
    label(u"lbl_druh"_s)->setText(receipt ? u"Druh příjmu:"_s : u"Druh výdeje:"_s);
    label(u"lbl_ask"_s)->setText(receipt ? u"Sklad - příjemce:"_s : u"Sklad - výdejce:"_s);
    label(u"lbl_afm"_s)->setText(receipt ? u"Dodavatel:"_s : u"Odběratel:"_s);
    m_druh->setRows(FmDoklad::kindRows(m_smer));
    // The transfer keeps its row in the list but cannot be chosen.
    if (auto *model = qobject_cast<QStandardItemModel *>(m_druh->model()))
        if (QStandardItem *transfer = model->item(1))
            transfer->setEnabled(false);
    FmDoklad::paintDirection(*this, session(), m_smer);
}

// Copies the header record to the controls. The number and the warehouse are set here by hand
// because they are shown only; the rest goes through m_bound, the same list takeHeader() uses for
// the way back.
void FmDokladO::showHeader()
{
    m_cislo->setNumber(m_doklad->header().integer(u"cislo"_s));
    m_ask->setValue(qlonglong(m_doklad->header().integer(u"id_ask"_s)));
    FmDoklad::showFields(m_doklad->header(), m_bound);
}

// The opposite of showHeader() for the bound fields only. Until it runs, edits made in these
// controls are not in the header record, so it must precede anything that reads or saves that
// record.
void FmDokladO::takeHeader()
{
    FmDoklad::takeFields(m_doklad->header(), m_bound);
}

// Shows either the partner or the cost centre in the header, never both. Only the visibility
// changes; the hidden control keeps its value. The partner is reloaded from the header each time,
// so a choice already taken over survives a change of kind.
void FmDokladO::nastavForm(int kind)
{
    const bool partner = model::Pohyb::hasPartner(kind);
    label(u"lbl_afm"_s)->setVisible(partner);
    m_afm->setVisible(partner);
    label(u"lbl_str"_s)->setVisible(!partner);
    m_str->setVisible(!partner);
    m_afm->nacti(m_doklad->header().integer(u"id_afm"_s));
}

// Asks for the list on each call and keeps no copy. Its order defines what m_line means: m_line 0
// is the first id returned here.
std::vector<qint64> FmDokladO::lineIds() const
{
    return FmDoklad::lineIds(session(), *m_doklad);
}

int FmDokladO::lineCount() const
{
    return int(lineIds().size());
}

// Moves m_line, the line cursor and the grid together. An index out of range is pulled to the
// nearest line: with 3 lines, 5 becomes 2 and -1 becomes 0. Without lines nothing changes.
void FmDokladO::setCurrentLine(int index)
{
    const std::vector<qint64> ids = lineIds();
    if (ids.empty())
        return;
    m_line = std::clamp(index, 0, int(ids.size()) - 1);
    // The cursor is positioned by the line's id, not by its index, so the ids translate one into
    // the other.
    m_doklad->lines()->goTo(ids[size_t(m_line)]);
    m_grid->followCursor();
}

// Shows the amount kept in the header record and does not add up the lines. Whoever changes a
// line's amount must adjust the header by the difference first.
void FmDokladO::refreshTotal()
{
    m_celkem->setMask(FmDoklad::amountMask(m_pocdesNak));
    m_celkem->setNumber(m_doklad->header().currency(u"castka"_s).units(), 4);
}

// Compares the date in the box, not the one in the record, with the period stored in the header.
// An empty date fails as well. The caller decides where the focus goes afterwards.
bool FmDokladO::validDatum()
{
    const int period = int(m_doklad->header().integer(u"obdobi"_s));
    const auto date = m_datum->date();
    if (!date || model::obdobi(*date) != period) {
        stop(u"Datum neleží v období "_s + platform::CzechFormat::period(period) + u"."_s);
        return false;
    }
    return true;
}

// A date that does not pass sends the focus back to the box. The event is still handed to the base
// class, so its own handling of the focus change is not lost.
bool FmDokladO::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == m_datum && !validDatum())
        m_datum->setFocus();
    return FrmChild::eventFilter(watched, event);
}

// Must be called before lines->row() is read, as the cursor may stand on another line than m_line.
// The index is clamped here too, without changing m_line itself.
bool FmDokladO::goToCurrent()
{
    const std::vector<qint64> ids = lineIds();
    if (ids.empty())
        return false;
    return m_doklad->lines()->goTo(ids[size_t(std::clamp(m_line, 0, int(ids.size()) - 1))]);
}

void FmDokladO::opravitRadek()
{
    platform::Cursor *lines = m_doklad->lines();
    if (!goToCurrent())
        return;
    // A separate record with the values before the edit. The old amount is needed below to correct
    // the total, so the new values are put into it only after that.
    platform::Record row = lines->row();
    // Carries the values to the dialog and back. It is declared outside the dialog's block so that
    // the answer can be read after the dialog is destroyed.
    LineEdit edit;
    edit.lcKod = row.text(u"kod"_s);
    edit.lcNazev = row.text(u"nazev"_s);
    edit.lcJm = row.text(u"jm"_s);
    edit.lnMnozst = row.currency(u"mnozst"_s);
    edit.lnCena = row.currency(u"cena"_s);
    edit.lnCastka = row.currency(u"castka"_s);
    edit.lnSmer = m_smer;
    {
        FmDokladO1 dialog(session(), &manager(), edit, m_pocdesNak, this);
        runLineDialog(dialog);
    }
    // 1 means confirmed with the dialog's button. Any other way of closing leaves the line and the
    // total as they were.
    if (edit.volba == 1) {
        platform::Record &h = m_doklad->header();
        // Replaces the old amount by the new one within the total: with a total of 1000 and a line
        // going from 200 to 250, it becomes 1000 - 200 + 250 = 1050.
        h.setCurrency(u"castka"_s,
                      h.currency(u"castka"_s) - row.currency(u"castka"_s) + edit.lnCastka);
        row.setCurrency(u"mnozst"_s, edit.lnMnozst);
        row.setCurrency(u"cena"_s, edit.lnCena);
        row.setCurrency(u"castka"_s, edit.lnCastka);
        if (!lines->update(row).ok())
            stop(u"Položku se nepodařilo zapsat."_s);
        refreshTotal();
    }
    // Done after a cancelled dialog too: the grid is reloaded and then the cursor is put back on
    // the same line.
    m_grid->requery();
    setCurrentLine(m_line);
    m_grid->setFocus();
}

// Works without the dialog. The line stays in the document with its price, and only quantity and
// amount become 0, so a line of 250 in a total of 1050 leaves 800.
void FmDokladO::vynulovat()
{
    platform::Cursor *lines = m_doklad->lines();
    if (!goToCurrent())
        return;
    platform::Record row = lines->row();
    platform::Record &h = m_doklad->header();
    h.setCurrency(u"castka"_s, h.currency(u"castka"_s) - row.currency(u"castka"_s));
    row.setCurrency(u"mnozst"_s, Currency());
    row.setCurrency(u"castka"_s, Currency());
    if (!lines->update(row).ok())
        stop(u"Položku se nepodařilo zapsat."_s);
    refreshTotal();
    m_grid->requery();
    // Moves on so that repeated clicks clear the lines one after another; on the last line the
    // clamp in setCurrentLine() keeps it there.
    setCurrentLine(m_line + 1);
}

// Collects the controls into the header first, because the kind and the saving below work from the
// document and not from the boxes. On a false return the form stays open with the edits.
bool FmDokladO::ulozit()
{
    takeHeader();
    // Checked again here, since the check on leaving the box only runs when the focus actually
    // moves.
    if (!validDatum()) {
        m_datum->setFocus();
        return false;
    }
    const int kind = m_doklad->druh();
    if (!model::Pohyb::hasPartner(kind) && m_doklad->header().integer(u"id_str"_s) == 0)
        stop(u"Vyberte středisko !"_s);
    setCurrentLine(0);
    if (platform::messages().box(
            u"Uložit opravy dokladu ?"_s, platform::Box::Question | platform::Box::YesNo, Msgcap)
        != platform::Answer::Yes)
        return false;
    // Nothing has been saved up to this point. If saving fails, the form stays open and the
    // document list is not refreshed.
    if (!m_oprava->uloz())
        return false;
    // Taken before releaseForm(), together with the refresh of the list, so that nothing of this
    // form is used once it has been released.
    const qint64 id = m_doklad->id();
    // The document list is looked up by its window title and may not be open; then there is
    // nothing to refresh. The cast guards against another form standing at that place.
    if (const int place = manager().index(FmDoklady::windowTitleText()); place > 0)
        if (auto *list = qobject_cast<FmDoklady *>(manager().formAt(place)))
            list->aktualizuj(id);
    releaseForm();
    return true;
}

// Skips takeHeader() and m_oprava->uloz(), so the changes made to the header and lines in this
// form are given up.
void FmDokladO::konec()
{
    releaseForm();
}

} // namespace documents
