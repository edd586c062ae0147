#include "fmcenik.h"

#include <documents/fmstav.h>
#include <model/itemkey.h>
#include <platform/cursor.h>
#include <platform/messages.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/listgrid.h>
#include <vx_class/access/security.h>
#include <vx_class/core/globals.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

const QString Alias = u"CENIK"_s;
constexpr int Ask = platform::Box::YesNo + platform::Box::Question; // 36

} // namespace

FmCenik::FmCenik(vx::FormManager &manager, shell::FrmReg &registry)
    : vx::FrmChild(manager)
    , m_registry(registry)
{
    setObjectName(u"FMCENIK"_s);
    setWindowTitle(u"Ceník položek"_s);
    resize(640, 420);
    setMinimumSize(640, 420);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    using documents::FMSTAV;
    cmdOtevrit = FMSTAV::barButton(this, u" otevřít"_s, u"cmdOtevrit"_s, u"Otevřít detail položky"_s);
    cmdNova = FMSTAV::barButton(this, u" nová"_s, u"cmdNova"_s, u"Založit novou položku"_s);
    cmdSmazat = FMSTAV::barButton(this, u" smazat"_s, u"cmdSmazat"_s, u"Vymazat položku"_s);
    cmdTisk = FMSTAV::barButton(this, u" tisk"_s, u"cmdTisk"_s, u"Opis, export ceníku"_s);
    cmdKarta = FMSTAV::barButton(this, u" karta"_s, u"cmdKarta"_s, u"Skladová karta"_s);
    for (QPushButton *button : {cmdOtevrit, cmdNova, cmdSmazat, cmdTisk, cmdKarta})
        bar->addWidget(button);
    bar->addStretch();
    layout->addLayout(bar);
    grid = new shell::ListGrid(this);
    grid->setObjectName(u"Vx_grid1"_s);
    layout->addWidget(grid);

    connect(cmdOtevrit, &QPushButton::clicked, this, [this] {
        grid->setFocus();
        vyber();
    });
    connect(cmdNova, &QPushButton::clicked, this, &FmCenik::nova);
    connect(cmdSmazat, &QPushButton::clicked, this, &FmCenik::smazat);
    connect(cmdTisk, &QPushButton::clicked, this, [this] { m_registry.open(u"T0CENIK"_s); });
    connect(cmdKarta, &QPushButton::clicked, this, &FmCenik::karta);
}

void FmCenik::registerIn(shell::FrmReg &registry)
{
    registry.registerScreen(u"FMCENIK"_s, [&registry](vx::FormManager &manager) -> vx::FrmParent * {
        if (!documents::FMSTAV::mayOpen(manager, {Right}))
            return nullptr;
        return new FmCenik(manager, registry);
    });
}

platform::Cursor *FmCenik::cenik() const
{
    return session().cursor(Alias);
}

bool FmCenik::usefiles()
{
    for (const char16_t *table : {u"FIRMA", u"CENIK", u"NAST", u"STAV"})
        if (!useTable(QString::fromUtf16(table), QString::fromUtf16(table))) {
            uklid();
            return false;
        }
    if (auto rebuilt = model::ItemKey::rebuild(session()); !rebuilt) {
        platform::messages().box(rebuilt.error().text, platform::Box::Stop, vx::globals().msgcap);
        uklid();
        return false;
    }
    if (platform::Cursor *nast = session().cursor(u"NAST"_s); nast && nast->first())
        m_ckodTrid = int(nast->row().integer(u"ckod_trid"_s));
    platform::Cursor *list = cenik();
    (void)list->setOrder(u"klic"_s);
    list->first();
    return true;
}

bool FmCenik::init(const vx::FormArgs &args)
{
    if (!vx::FrmChild::init(args))
        return false;
    auto *admin = dynamic_cast<shell::FrmAdmin *>(&manager());
    const bool mayWrite = admin && admin->right(Right) == vx::Security::Allowed;
    cmdNova->setEnabled(mayWrite);
    cmdSmazat->setEnabled(mayWrite);
    nastav_grid();
    return true;
}

void FmCenik::nastav_grid()
{
    using Column = shell::ListGrid::Column;
    std::vector<Column> columns{
        Column::choosing(u"kod"_s, u"Kód položky"_s, 80, u"klic"_s),
        Column::choosing(u"nazev"_s, u"Název položky"_s, 230, u"nazev"_s),
        Column::choosing(u"nazev2"_s, u"Doplněk názvu"_s, 200),
        Column::choosing(u"jm"_s, u"JM"_s, 40),
    };
    if (m_ckodTrid == 2) {
        columns[0].text = [](const platform::Record &row) { return row.text(u"kod"_s).trimmed(); };
        columns[0].alignment = Qt::AlignRight | Qt::AlignVCenter;
    } else {
        columns[0].alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    grid->setSource(session(), *cenik(), std::move(columns));
    grid->setRowBackground([](const platform::Record &row) {
        return row.logical(u"vyrazeno"_s) ? QColor(255, 212, 212) : QColor(223, 223, 223);
    });
}

void FmCenik::vyber()
{
    platform::Cursor *list = cenik();
    if (!list || list->eof())
        return;
    m_registry.open(u"FMCENIK1"_s, list->row().text(u"kod"_s).trimmed(), list->row().integer(u"id"_s));
}

void FmCenik::nova()
{
    if (platform::messages().box(u"Založit novou položku do ceníku ?"_s, Ask, vx::globals().msgcap)
        != platform::Answer::Yes)
        return;
    platform::Cursor *list = cenik();
    platform::Cursor *nast = session().cursor(u"NAST"_s);
    if (!list || !nast)
        return;
    nast->refresh();
    if (nast->eof())
        nast->first();
    const platform::Record &settings = nast->row();
    platform::Record row = list->blank();
    row.setText(u"kod"_s, settings.text(u"next_cen"_s).left(8));
    row.setText(u"nazev"_s, u"Nová položka"_s);
    row.setInteger(u"saz_dph"_s, settings.integer(u"c_saz_dph"_s));
    row.setText(u"jm"_s, settings.text(u"c_jm"_s));
    row.setInteger(u"id_ucto"_s, settings.integer(u"c_id_ucto"_s));
    auto id = list->insert(row);
    if (!id) {
        platform::messages().box(id.error().text, platform::Box::Stop, vx::globals().msgcap);
        return;
    }
    list->goTo(id.value());
    grid->requery();
    grid->setFocus();
    m_registry.open(u"FMCENIK1"_s, u"Nová položka"_s, -id.value());
}

void FmCenik::smazat()
{
    platform::Cursor *list = cenik();
    const bool yes = platform::messages().box(
                         u"Označit položku jako vyřazenou ?"_s, Ask, vx::globals().msgcap)
                     == platform::Answer::Yes;
    if (yes && list && !list->eof() && list->refresh()) {
        platform::Record row = list->row();
        row.setLogical(u"vyrazeno"_s, true);
        if (auto written = list->update(row); !written)
            platform::messages().box(written.error().text, platform::Box::Stop, vx::globals().msgcap);
        list->refresh();
    }
    grid->requery();
    grid->setFocus();
}

void FmCenik::karta()
{
    platform::Cursor *list = cenik();
    if (!list || list->eof())
        return;
    m_registry.open(u"FMKARTA"_s, list->row().text(u"kod"_s).trimmed(), list->row().integer(u"id"_s), 0);
}

} // namespace catalogs
