/*
 * Runs the report form: one page for choosing a report and its filters, one for the sorted result.
 * usefiles must precede init, because it fills the report list that init and volby read. request
 * turns the controls into a ReportRequest, and vyber builds the RESULT cursor from it, then sets
 * up sort choices, order, grid and total. Printing and export go through vyber as well, which
 * rebuilds only when the request differs from the remembered one, so what is printed or exported
 * matches the filters on screen.
 */
#include "fmtisky.h"

#include "reportbuilder.h"

#include <documents/fmstav.h>
#include <documents/stockquery.h>
#include <model/pohyb.h>
#include <platform/currency.h>
#include <platform/cursor.h>
#include <platform/czechformat.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <platform/reportcursorobject.h>
#include <platform/reportcursorsource.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/listgrid.h>
#include <shell/nastformats.h>
#include <shell/vxpodm.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/controls/vxoptiongroup.h>
#include <vx_class/controls/vxpageframe.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The query for the total in vyber spells this name out as temp.RESULT, so both have to change
// together.
const QString Result = u"RESULT"_s;

// Which filters a report offers: warehouse, code range, name, group, period range, end of
// period, kind, date range, "K datu", item lines.
struct Offer
{
    // offerOf fills these by position, so their order is part of its tables: CSTAV, for instance,
    // switches on ask, skup and datk.
    bool ask, zbo, naz, skup, obd, obdk, poht, dat, datk, polozky;
};

// Codes are tested from the top, and the prefix BIL covers all five balances. Whatever matches
// nothing, such as VYDS and VYDZ, gets the last row, the only one that offers item lines.
Offer offerOf(const QString &code)
{
    if (code == u"CSTAV")
        return {true, false, false, true, false, false, false, false, true, false};
    if (code == u"ZBO" || code == u"SKL_ZBO")
        return {true, true, true, true, false, false, false, false, true, false};
    if (code.startsWith(u"BIL"))
        return {true, true, true, false, true, false, false, false, false, false};
    if (code == u"INV")
        return {true, true, true, true, false, true, false, false, false, false};
    if (code == u"POH")
        return {true, true, true, false, true, false, true, true, false, false};
    if (code == u"SOUPD") // it filters by no item, so it offers no item filters
        return {true, false, false, false, true, false, true, true, false, false};
    return {true, false, false, true, true, false, true, true, false, true};
}

// A count of 2 makes a from-to pair, read through text1() and text2(); a count of 1 is a single
// value.
shell::VxPodm *block(const QString &name,
                     const QString &caption,
                     int count,
                     const QString &mask,
                     int width,
                     QWidget *parent)
{
    auto *podm = new shell::VxPodm(name, parent);
    podm->txPocet = count;
    podm->txImask = mask;
    podm->txWidth = width;
    podm->setup(caption);
    return podm;
}

// The option buttons of a result page get names of their own, apart from the report choice.
void nameOptions(vx::VxOptionGroup *group, const QStringList &names)
{
    // The buttons exist only once the group has its options, so this has to follow setOptions().
    // Names are given in child order, and the shorter of the two lists ends the loop.
    const QList<QRadioButton *> options = group->findChildren<QRadioButton *>();
    for (int i = 0; i < int(options.size()) && i < int(names.size()); ++i)
        options[i]->setObjectName(names[i]);
}

} // namespace

FMTISKY::FMTISKY(vx::FormManager &manager)
    : vx::FrmChild(manager)
{
    setObjectName(u"FMTISKY"_s);
    setWindowTitle(u"Tiskové sestavy"_s);
    resize(820, 560);
    // tisk() prints through this member, so a caller can put another function in its place and
    // receive the layout name and data instead.
    printer = [](const QString &layout, const platform::ReportData &data) {
        vx::vx().tiskw(layout, data);
    };
    auto *layout = new QVBoxLayout(this);
    pageFrame = new vx::VxPageFrame(u"Pageframe1"_s, this);
    layout->addWidget(pageFrame, 1);

    auto *zadani = new QWidget;
    auto *zadaniLayout = new QHBoxLayout(zadani);
    auto *tvar = new QGroupBox(u"1. Tvar sestavy"_s, zadani);
    auto *tvarLayout = new QVBoxLayout(tvar);
    optSestava = new vx::VxOptionGroup(u"opt_sestava"_s, tvar);
    tvarLayout->addWidget(optSestava);
    zadaniLayout->addWidget(tvar);
    auto *vyberBox = new QGroupBox(u"2. Výběr položek"_s, zadani);
    auto *filters = new QGridLayout(vyberBox);
    cmbAsk = new vx::VxComboBox(u"cmb_ask"_s, vyberBox);
    cZbo = block(u"c_zbo"_s, u"Materiál"_s, 2, QString(), 100, vyberBox);
    nZbo = block(u"n_zbo"_s, u"Název materiálu"_s, 1, QString(), 140, vyberBox);
    nZbo->box1()->setMaxLength(15);
    connect(
        nZbo->box1(), &QLineEdit::textEdited, nZbo->box1(), [box = nZbo->box1()](const QString &t) {
            // setText() moves the cursor to the end, so its place is kept and restored; otherwise
            // typing in the middle of a name would jump. setText() does not emit textEdited, so
            // the handler does not call itself.
            const int at = box->cursorPosition();
            box->setText(t.toUpper());
            box->setCursorPosition(at);
        });
    cmbSkup = new vx::VxComboBox(u"cmb_skup"_s, vyberBox);
    obd = block(u"obd"_s, u"Období"_s, 2, u"9999/99"_s, 70, vyberBox);
    obdk = block(u"obdk"_s, u"Ke konci období"_s, 1, u"9999/99"_s, 70, vyberBox);
    cmbPoht = new vx::VxComboBox(u"cmb_poht"_s, vyberBox);
    dat = block(u"dat"_s, u"Datum pohybu"_s, 2, u"99.99.9999"_s, 90, vyberBox);
    datk = block(u"datk"_s, u"K datu"_s, 1, u"99.99.9999"_s, 90, vyberBox);
    chkPolozky = new QCheckBox(u"Sestava po položkách"_s, vyberBox);
    chkPolozky->setObjectName(u"chk_polozky"_s);
    // A label uses the current row and the control beside it advances it, so both share a line.
    // After the last one, row is the first free line, which takes up the spare height.
    int row = 0;
    filters->addWidget(new QLabel(u"Sklad"_s, vyberBox), row, 0);
    filters->addWidget(cmbAsk, row++, 1);
    filters->addWidget(cZbo, row++, 0, 1, 2);
    filters->addWidget(nZbo, row++, 0, 1, 2);
    filters->addWidget(new QLabel(u"Účetní skupina:"_s, vyberBox), row, 0);
    filters->addWidget(cmbSkup, row++, 1);
    filters->addWidget(obd, row++, 0, 1, 2);
    filters->addWidget(obdk, row++, 0, 1, 2);
    filters->addWidget(new QLabel(u"Pohyb:"_s, vyberBox), row, 0);
    filters->addWidget(cmbPoht, row++, 1);
    filters->addWidget(dat, row++, 0, 1, 2);
    filters->addWidget(datk, row++, 0, 1, 2);
    filters->addWidget(chkPolozky, row++, 0, 1, 2);
    filters->setRowStretch(row, 1);
    zadaniLayout->addWidget(vyberBox, 1);
    pageFrame->addTab(zadani, u"Zadání sestavy"_s);

    auto *vysledek = new QWidget;
    auto *vysledekLayout = new QVBoxLayout(vysledek);
    auto *sortBar = new QHBoxLayout;
    sortBar->addWidget(new QLabel(u"Třídit:"_s, vysledek));
    optTrid = new vx::VxOptionGroup(u"opt_trid"_s, vysledek);
    sortBar->addWidget(optTrid);
    optSmer = new vx::VxOptionGroup(u"opt_smer"_s, vysledek);
    optSmer->setOptions({u"Vzestupně"_s, u"Sestupně"_s});
    nameOptions(optSmer, {u"smerVzestupne"_s, u"smerSestupne"_s});
    sortBar->addWidget(optSmer);
    sortBar->addStretch();
    vysledekLayout->addLayout(sortBar);
    lblPodminka = new QLabel(vysledek);
    lblPodminka->setObjectName(u"lbl_podminka"_s);
    lblPodminka->setWordWrap(true);
    vysledekLayout->addWidget(lblPodminka);
    grid = new shell::ListGrid(vysledek);
    grid->setObjectName(u"grd_result"_s);
    grid->xx_ZAKAZ_SLOUPCU = true;
    vysledekLayout->addWidget(grid, 1);
    auto *sumBar = new QHBoxLayout;
    sumBar->addStretch();
    sumBar->addWidget(new QLabel(u"Celkem:"_s, vysledek));
    txtSuma = new vx::MaskBox(u"txt_suma"_s, u"999 999 999.999"_s);
    txtSuma->setParent(vysledek);
    txtSuma->setReadOnly(true);
    sumBar->addWidget(txtSuma);
    vysledekLayout->addLayout(sumBar);
    pageFrame->addTab(vysledek, u"Výsledek"_s);

    auto *bar = new QHBoxLayout;
    cmdVyber = new vx::CmdButton(
        u"cmd_vyber"_s, u"edit-find"_s, QStyle::SP_BrowserReload, u"Provést výběr"_s, this);
    cmdTisk = new vx::CmdButton(u"cmd_tisk"_s,
                                u"document-print"_s,
                                QStyle::SP_FileDialogContentsView,
                                u"Tisk sestavy"_s,
                                this);
    cmdExport = new vx::CmdButton(u"cmd_export"_s,
                                  u"document-save-as"_s,
                                  QStyle::SP_DialogSaveButton,
                                  u"Export výsledku do souboru"_s,
                                  this);
    bar->addWidget(cmdVyber);
    bar->addWidget(cmdTisk);
    bar->addWidget(cmdExport);
    bar->addStretch();
    layout->addLayout(bar);

    // The button forces a new selection even for unchanged filters, so it also picks up data
    // changed in the meantime. Printing and export pass false.
    connect(cmdVyber, &QPushButton::clicked, this, [this] { vyber(true); });
    connect(cmdTisk, &QPushButton::clicked, this, &FMTISKY::tisk);
    connect(cmdExport, &QPushButton::clicked, this, &FMTISKY::exportResult);
    connect(optSestava, &vx::VxOptionGroup::valueChanged, this, &FMTISKY::volby);
    connect(optTrid, &vx::VxOptionGroup::valueChanged, this, [this] { applySort(); });
    connect(optSmer, &vx::VxOptionGroup::valueChanged, this, [this] { applySort(); });
}

FMTISKY::~FMTISKY() = default;

void FMTISKY::registerIn(shell::FrmReg &registry)
{
    registry.registerScreen(u"FMTISKY"_s, [](vx::FormManager &manager) -> vx::FrmParent * {
        return new FMTISKY(manager);
    });
    // The hook keeps a reference to the registry, which must therefore outlive it. The manager is
    // asked for only when the chooser is opened.
    documents::FMSTAV::reportChooser() = [&registry] { openDirect(registry.manager()); };
}

// Opens the form without going through the registry. Returns null when the manager is not a
// FrmAdmin, or when loading or init fails; in the latter case the form is cleaned up and deleted
// here.
FMTISKY *FMTISKY::openDirect(vx::FormManager &manager)
{
    auto *admin = dynamic_cast<shell::FrmAdmin *>(&manager);
    if (!admin)
        return nullptr;
    auto *form = new FMTISKY(manager);
    if (!form->load() || !form->init({})) {
        form->uklid();
        delete form;
        return nullptr;
    }
    // Outside the registry: its own title, not among the open windows, one more each time.
    form->setWindowTitle(u"Tisky ze skladu"_s);
    QMdiSubWindow *window = form->placeIn(admin->area());
    window->show();
    admin->area().setActiveSubWindow(window);
    return form;
}

// Opens the tables and fills the choices that do not depend on the chosen report. The first table
// that cannot be used ends the load, after uklid().
bool FMTISKY::usefiles()
{
    for (const char16_t *table : {u"FIRMA",
                                  u"NAST",
                                  u"CENIK",
                                  u"CENIK_U",
                                  u"AFM",
                                  u"ASK",
                                  u"STR",
                                  u"UZAKAZ",
                                  u"STAV",
                                  u"STAV_O",
                                  u"POHYB",
                                  u"POHYBP"}) {
        const QString name = QString::fromUtf16(table);
        if (!useTable(name, name)) {
            uklid();
            return false;
        }
    }
    // The value 0 means no warehouse restriction; the balance queries, for one, add their
    // warehouse condition only for another value.
    std::vector<std::pair<QString, QVariant>> ask{{u"Všechny sklady"_s, 0}};
    for (const auto &[name, id] : documents::StockQuery::warehouses(session()))
        ask.emplace_back(name, id);
    cmbAsk->setRows(ask);
    std::vector<std::pair<QString, QVariant>> poht;
    for (const auto &[name, value] : model::Pohyb::druhy())
        poht.emplace_back(name, value);
    cmbPoht->setRows(poht);
    std::vector<std::pair<QString, QVariant>> asku{{u"VŠE"_s, 0}};
    platform::Query groups = session().query(u"SELECT nazev, id FROM CENIK_U ORDER BY ucet, id"_s);
    // A failed query is not fatal: the list then offers only "VŠE".
    if (groups.exec()) {
        for (auto more = groups.next(); more && more.value(); more = groups.next())
            asku.emplace_back(groups.value(0).toString().trimmed(), groups.value(1));
        groups.finish();
    }
    cmbSkup->setRows(asku);
    // The position in this list is the option number: volby takes entry n - 1, so option 4 is
    // BILC. Reordering it changes the screen and the mapping together.
    m_sestavy = {{u"Součty po skladech"_s, u"CSTAV"_s},
                 {u"Součty podle mater."_s, u"ZBO"_s},
                 {u"Materiál / sklady"_s, u"SKL_ZBO"_s},
                 {u"Celková bilance"_s, u"BILC"_s},
                 {u"Bilance po skladech"_s, u"BILS"_s},
                 {u"Bilance po položkách"_s, u"BILZ"_s},
                 {u"Bilance - jen rozdíly"_s, u"BILR"_s},
                 {u"Bilance - po účtech"_s, u"BILU"_s},
                 {u"Inventurní soupis"_s, u"INV"_s},
                 {u"Přehled pohybů - položky"_s, u"POH"_s},
                 {u"Soupis dokladů"_s, u"SOUPD"_s},
                 {u"Výdeje na střediska"_s, u"VYDS"_s},
                 {u"Výdeje na zakazky"_s, u"VYDZ"_s}};
    return true;
}

// Puts the form into its starting state: first report, no restriction by warehouse or group,
// current period and today's date. It fails when the base class refuses or the user may not open
// the form.
bool FMTISKY::init(const vx::FormArgs &args)
{
    if (!vx::FrmChild::init(args) || !documents::FMSTAV::mayOpen(manager(), {Right}))
        return false;
    // Without a row in NAST the period stays 0.
    const int obdobi = [this] {
        platform::Cursor *nast = session().cursor(u"NAST"_s);
        return nast && nast->first() ? int(nast->row().integer(u"obdobi"_s)) : 0;
    }();
    const QString period = platform::CzechFormat::period(obdobi);
    obd->setValues(period, period);
    obdk->setValues(period);
    const QVariant today = QVariant::fromValue(platform::Date::today());
    dat->setValues(today, today);
    datk->setValues(today);
    const shell::NastFormats formats = shell::NastFormats::read(session());
    for (vx::TBox *box : {cZbo->box1(), cZbo->box2()})
        box->setMaxLength(formats.ckod_len);
    chkPolozky->setChecked(false);
    QStringList captions;
    for (const auto &[caption, code] : m_sestavy)
        captions << caption;
    optSestava->setOptions(captions);
    optSestava->setValue(1);
    cmbAsk->setValue(0);
    cmbSkup->setValue(0);
    cmbPoht->setValue(0);
    // Forgetting the last request makes the first print or export build a result instead of taking
    // the unchanged shortcut.
    m_remembered.reset();
    m_suma = 0;
    showResultPage(false);
    // Called directly so that the filters fit the first report whether or not setValue(1) emitted
    // a change; 0 falls back to row 1.
    volby(0);
    return true;
}

// Switches the filters to those the chosen report offers. A number outside the list selects the
// first report, so m_sestavy must not be empty.
void FMTISKY::volby(int n)
{
    const int row = n <= 0 || n > int(m_sestavy.size()) ? 1 : n;
    m_qsestava = m_sestavy[std::size_t(row - 1)].second;
    const Offer offer = offerOf(m_qsestava);
    cmbAsk->setEnabled(offer.ask);
    cmbSkup->setEnabled(offer.skup);
    cmbPoht->setEnabled(offer.poht);
    chkPolozky->setEnabled(offer.polozky);
    // A filter that is not offered is also unchecked; merely disabling it would leave it active in
    // the next request.
    if (!offer.polozky)
        chkPolozky->setChecked(false);
    const std::pair<shell::VxPodm *, bool> blocks[] = {{cZbo, offer.zbo},
                                                       {nZbo, offer.naz},
                                                       {obd, offer.obd},
                                                       {obdk, offer.obdk},
                                                       {dat, offer.dat},
                                                       {datk, offer.datk}};
    for (const auto &[podm, on] : blocks) {
        podm->setEnabled(on);
        if (!on)
            podm->check1()->setChecked(false);
    }
    // A balance needs its period range, so the check is set for the user. It can still be cleared
    // afterwards, which is why request() demands the periods for balances in any case.
    if (m_qsestava.startsWith(u"BIL"))
        obd->check1()->setChecked(true);
    // Done last, when the checks, including the forced one for the period, have their final state.
    for (const auto &[podm, on] : blocks)
        podm->refresh();
}

// Reads the controls into a request. When a filter in use holds no valid period or date, the user
// gets a message, the focus moves to that block, and the result is empty.
std::optional<ReportRequest> FMTISKY::request() const
{
    ReportRequest r;
    r.code = m_qsestava;
    r.idAsk = cmbAsk->value().toLongLong();
    r.idSkup = cmbSkup->value().toLongLong();
    r.zbo = cZbo->active();
    r.zbo1 = cZbo->text1().trimmed();
    r.zbo2 = cZbo->text2().trimmed();
    r.naz = nZbo->active();
    r.naz1 = nZbo->text1().trimmed();
    auto period = [](shell::VxPodm *podm, const QString &text, bool used, int &out) {
        const auto parsed = platform::CzechFormat::parsePeriod(text);
        // Written even when the filter is off, so an unreadable text in an unused box quietly
        // becomes 0.
        out = parsed.value_or(0);
        if ((!parsed || out == 0) && used) {
            // An empty box still shows its mask: 9999/99 without digits trims to "/". That case
            // asks for a period instead of quoting a wrong one.
            const QString shown = text.trimmed();
            platform::messages().box(shown.isEmpty() || shown == u"/"_s
                                         ? u"Zadejte období."_s
                                         : u"Nesprávně zadané období: "_s + shown,
                                     platform::Box::Stop,
                                     vx::globals().msgcap);
            podm->box1()->setFocus();
            return false;
        }
        return true;
    };
    auto date = [](shell::VxPodm *podm, const QString &text, bool used, platform::Date &out) {
        const auto parsed = platform::Date::parse(text);
        out = parsed.value_or(platform::Date());
        if ((!parsed || out.isEmpty()) && used) {
            // Without digits the mask 99.99.9999 trims to ".  .", with the two blanks of the month
            // between the dots.
            const QString shown = text.trimmed();
            platform::messages().box(shown.isEmpty() || shown == u".  ."_s
                                         ? u"Zadejte datum."_s
                                         : u"Nesprávně zadané datum: "_s + shown,
                                     platform::Box::Stop,
                                     vx::globals().msgcap);
            podm->box1()->setFocus();
            return false;
        }
        return true;
    };
    r.obd = obd->active();
    r.dat = dat->active();
    r.datk = datk->active();
    r.obdk = obdk->active();
    const bool periods = r.obd || r.isBalance();
    // The chain stops at the first failure, so at most one message appears, and it concerns the
    // first wrong value in this order.
    if (!period(obd, obd->text1(), periods, r.obd1) || !period(obd, obd->text2(), periods, r.obd2)
        || !date(dat, dat->text1(), r.dat, r.dat1) || !date(dat, dat->text2(), r.dat, r.dat2)
        || !date(datk, datk->text1(), r.datk, r.datk1)
        || !period(obdk, obdk->text1(), r.obdk, r.obdk1))
        return std::nullopt;
    r.idT = cmbPoht->value().toInt();
    r.polozky = chkPolozky->isChecked();
    return r;
}

// vyber() also returns true when nothing matched, so tisk() and exportResult() need this second
// test before they use the cursor.
bool FMTISKY::hasResult() const
{
    platform::Cursor *cursor = session().cursor(Result);
    return cursor && cursor->count() > 0;
}

// Returns false when the filters are invalid or the build fails, true otherwise, even for an empty
// result. With `qqvyber` false, a request equal to the remembered one keeps the present RESULT and
// its sorting.
bool FMTISKY::vyber(bool qqvyber)
{
    const std::optional<ReportRequest> asked = request();
    if (!asked)
        return false;
    platform::Messages &messages = platform::messages();
    if (asked->code == u"POH" && asked->idT == 0) {
        messages.box(u"Vyberte pohyb"_s, 64, vx::globals().msgcap);
        return false;
    }
    m_conditions = ReportConditions::compute(session(), *asked);
    if (!qqvyber && m_remembered && *m_remembered == *asked) {
        messages.wait(u"Nedošlo ke změně zadání"_s);
        return true;
    }
    session().close(Result);
    auto built = ReportBuilder::build(session(), *asked, Result, vx::globals().ddatum);
    if (!built) {
        // The old RESULT is closed by now, so the old request must be forgotten too; otherwise a
        // return to those filters would count as unchanged with no result behind it.
        m_remembered.reset();
        showResultPage(false);
        messages.box(built.error().text, platform::Box::Stop, vx::globals().msgcap);
        return false;
    }
    m_result = std::move(built).value();
    m_remembered = *asked;
    // Kept apart from m_remembered, which may be reset: printing takes the layout and the
    // report-specific variables from the request that was really built.
    m_built = *asked;
    lblPodminka->setText(m_conditions.resultLine());
    if (!hasResult()) {
        showResultPage(false);
        pageFrame->setCurrentIndex(0);
        messages.box(u"Žádná data nevyhovují podmínce."_s, 48, vx::globals().msgcap);
        return true;
    }
    // A balance mixes opening, movements and closing, so one sum over it would mean nothing; its
    // total stays 0.
    m_suma = 0;
    if (!asked->isBalance()) {
        platform::Query sum = session().query(u"SELECT SUM(castka) FROM temp.RESULT"_s);
        if (sum.exec()) {
            if (auto row = sum.next(); row && row.value())
                m_suma = sum.value(0).toLongLong();
            sum.finish();
        }
        // SOUPD keeps its value in hundredths.
        if (asked->code == u"SOUPD")
            m_suma *= 100;
    }
    // The sort choices belong to the new result and must be in place before option 1 is selected.
    nast_trid();
    {
        // Without the blockers each setValue() could start applySort() by itself; blocked, the
        // order is set once by the call below.
        const QSignalBlocker blockTrid(optTrid);
        const QSignalBlocker blockSmer(optSmer);
        optTrid->setValue(1);
        optSmer->setValue(1);
    }
    applySort();
    nastav_grid();
    showResultPage(true);
    pageFrame->setCurrentIndex(1);
    // The total is counted in ten-thousandths: 125000 stands for 12.50. A SOUPD sum of 1250
    // hundredths reaches the same 125000 through the factor 100 above.
    txtSuma->setNumber(m_suma, 4);
    grid->setFocus();
    return true;
}

void FMTISKY::nast_trid()
{
    QStringList captions;
    for (const ReportResult::Sort &sort : m_result.trideni)
        captions << sort.caption;
    // New options may change the group's value, and the signal would sort before the caller has
    // made its choice.
    const QSignalBlocker block(optTrid);
    optTrid->setOptions(captions);
    QStringList names;
    for (int i = 1; i <= int(captions.size()); ++i)
        names << u"trid%1"_s.arg(i);
    nameOptions(optTrid, names);
}

void FMTISKY::nastav_grid()
{
    platform::Cursor *cursor = session().cursor(Result);
    if (!cursor)
        return;
    std::vector<shell::ListGrid::Column> columns;
    for (const ReportResult::Column &c : m_result.columns) {
        shell::ListGrid::Column column;
        column.field = c.field;
        // A column without a caption shows its field name, so no heading is left blank.
        column.caption = c.caption.isEmpty() ? c.field : c.caption;
        column.width = c.amount ? 100 : 80;
        if (c.amount) {
            // Copied because the column text function runs later, long after this loop has moved
            // on from `c`. It looks the field up by name in each row and shows two decimals.
            const QString field = c.field;
            column.text = [field](const platform::Record &row) {
                return row.currency(row.indexOf(field)).toText(2, true);
            };
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        columns.push_back(std::move(column));
    }
    grid->setSource(session(), *cursor, std::move(columns));
}

// Sets both option groups silently and then sorts once. The number counts from 1; applySort
// ignores one outside the list.
void FMTISKY::setSort(int sort, bool descending)
{
    {
        const QSignalBlocker blockTrid(optTrid);
        const QSignalBlocker blockSmer(optSmer);
        optTrid->setValue(sort);
        optSmer->setValue(descending ? 2 : 1);
    }
    applySort();
}

void FMTISKY::applySort()
{
    platform::Cursor *cursor = session().cursor(Result);
    const int sort = optTrid->value();
    // Before the first selection there are no sort choices, so a click on the direction ends here.
    if (!cursor || sort < 1 || sort > int(m_result.trideni.size()))
        return;
    (void)cursor->setOrderColumns(m_result.trideni[std::size_t(sort - 1)].fields,
                                  platform::Collation::Czech,
                                  optSmer->value() == 2);
    // After a change of order the first row is a different one, so the cursor goes there before
    // the grid reads again.
    cursor->first();
    // On the first selection the sort runs before nastav_grid has given the grid a source, so
    // there is nothing to refresh yet.
    if (grid->source())
        grid->requery();
    grid->setFocus();
}

void FMTISKY::showResultPage(bool on)
{
    pageFrame->setTabEnabled(1, on);
}

void FMTISKY::tisk()
{
    // When the filters have changed, this builds a new result first and goes back to the first
    // sort choice, so the sort must be read only after it.
    if (!vyber(false) || !hasResult())
        return;
    platform::Cursor *cursor = session().cursor(Result);
    const int sort = optTrid->value();
    const QString caption = sort >= 1 && sort <= int(m_result.trideni.size())
                                ? m_result.trideni[std::size_t(sort - 1)].caption
                                : QString();
    platform::ReportData data;
    cursor->first();
    // `data` keeps only a pointer to this source, which therefore has to live until the printer
    // call returns.
    const platform::ReportCursorSource source(*cursor);
    data.rows = &source;
    data.setVariable(
        u"trideni"_s,
        platform::ReportValue::text(u"Třídění: "_s + caption
                                    + (optSmer->value() == 2 ? u" sestupně"_s : u" vzestupně"_s)));
    data.setVariable(u"podminka"_s, platform::ReportValue::text(m_conditions.printed()));
    if (m_built.code == u"POH" || m_built.code == u"SOUPD")
        data.setVariable(u"pohyb_nazev"_s, platform::ReportValue::text(m_conditions.pohybNazev()));
    if (m_built.code == u"INV")
        data.setVariable(u"k_datu"_s, platform::ReportValue::fromDate(m_result.kDatu));
    // Declared outside the if blocks for the same reason: `data` points into them, and objects
    // local to a block would be gone before printing.
    std::optional<platform::ReportCursorObject> firma, nast;
    if (const platform::Cursor *c = session().cursor(u"FIRMA"_s)) {
        firma.emplace(*c);
        data.setObject(u"FIRMA"_s, &*firma);
    }
    if (const platform::Cursor *c = session().cursor(u"NAST"_s)) {
        nast.emplace(*c);
        data.setObject(u"NAST"_s, &*nast);
    }
    // The layout depends on the report that was built and on the chosen sort.
    printer(ReportBuilder::layout(m_built, sort), data);
    // Makes RESULT the selected cursor again once printing is done.
    session().select(Result);
}

// Exports through the grid, so the file follows its columns and source. As with printing, changed
// filters lead to a new selection first, and an empty result exports nothing.
void FMTISKY::exportResult()
{
    if (!vyber(false) || !hasResult())
        return;
    grid->exportData();
}

} // namespace reports
