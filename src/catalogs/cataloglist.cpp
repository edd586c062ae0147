/*
 * Drives a list screen in which rows are opened, added, retired and printed. The constructor
 * builds the buttons and the grid, but the grid is bound only in init(), through the derived
 * class's nastav_grid(). Changes go straight to the cursor that list() returns, and the grid is
 * then requeried to show them. Editors and the print dialog are opened by name through the
 * registry.
 */
#include "cataloglist.h"

#include <platform/cursor.h>
#include <platform/messages.h>
#include <shell/frmadmin.h>
#include <shell/listgrid.h>
#include <vx_class/access/security.h>
#include <vx_class/core/globals.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace catalogs {

CatalogList::CatalogList(vx::FormManager &manager,
                         shell::FrmReg &registry,
                         int right,
                         const QString &name,
                         const QString &printTip,
                         const QString &printScreen)
    : vx::FrmChild(manager)
    , m_registry(registry)
    , m_right(right)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    m_bar = new QHBoxLayout;
    using documents::FMSTAV;
    cmdOtevrit
        = FMSTAV::barButton(this, u" otevřít"_s, u"cmdOtevrit"_s, u"Otevřít detail položky"_s);
    cmdNova = FMSTAV::barButton(this, u" nová"_s, u"cmdNova"_s, u"Založit novou položku"_s);
    cmdSmazat = FMSTAV::barButton(this, u" smazat"_s, u"cmdSmazat"_s, u"Vymazat položku"_s);
    cmdTisk = FMSTAV::barButton(this, u" tisk"_s, u"cmdTisk"_s, printTip);
    for (QPushButton *button : {cmdOtevrit, cmdNova, cmdSmazat, cmdTisk})
        m_bar->addWidget(button);
    layout->addLayout(m_bar);
    grid = new shell::ListGrid(this);
    grid->setObjectName(u"Vx_grid1"_s);
    layout->addWidget(grid);

    // The focus goes to the grid first, so it is no longer on the button when vyber() runs.
    connect(cmdOtevrit, &QPushButton::clicked, this, [this] {
        grid->setFocus();
        vyber();
    });
    connect(cmdNova, &QPushButton::clicked, this, [this] { nova(); });
    connect(cmdSmazat, &QPushButton::clicked, this, &CatalogList::smazat);
    connect(cmdTisk, &QPushButton::clicked, this, [this, printScreen] {
        m_registry.open(printScreen);
    });
}

bool CatalogList::openTables(
    vx::FrmParent &form,
    std::initializer_list<std::pair<const char16_t *, const char16_t *>> tables)
{
    for (const auto &[alias, file] : tables) {
        const QString a = QString::fromUtf16(alias);
        const QString f = QString::fromUtf16(file);
        // An alias equal to its file name is the table's first, shared opening; a different alias
        // is one more view of a table, opened with Again.
        if (!form.useTable(a, f, a == f ? platform::OpenMode::Shared : platform::OpenMode::Again)) {
            form.uklid();
            return false;
        }
    }
    return true;
}

QColor CatalogList::rowColor(const platform::Record &row)
{
    return row.logical(u"vyrazeno"_s) ? QColor(255, 212, 212) : QColor(223, 223, 223);
}

bool CatalogList::mayWrite(vx::FormManager &manager, int right)
{
    // A manager that is not a FrmAdmin gives a null pointer here and so no right to write. Rights
    // other than Allowed, read-only included, also give false.
    auto *admin = dynamic_cast<shell::FrmAdmin *>(&manager);
    return admin && admin->right(right) == vx::Security::Allowed;
}

bool CatalogList::init(const vx::FormArgs &args)
{
    if (!vx::FrmChild::init(args))
        return false;
    const bool writes = mayWrite(manager(), m_right);
    cmdNova->setEnabled(writes);
    cmdSmazat->setEnabled(writes);
    // Pure virtual in this class, so it can be called from init() but not from the constructor,
    // where the derived part does not exist yet.
    nastav_grid();
    grid->setRowBackground(&CatalogList::rowColor);
    return true;
}

void CatalogList::smazat()
{
    platform::Cursor *rows = list();
    const bool yes = platform::messages().box(u"Označit položku jako vyřazenou ?"_s,
                                              platform::Box::YesNo + platform::Box::Question,
                                              vx::globals().msgcap)
                     == platform::Answer::Yes;
    // The tests run left to right: the cursor must exist and stand on a row before refresh() is
    // called on it, and a failed refresh skips the write.
    if (yes && rows && !rows->eof() && rows->refresh()) {
        // The flag is set in a copy of the row and reaches the table only through update(). The
        // row is not deleted; rowColor() then paints it differently.
        platform::Record row = rows->row();
        row.setLogical(u"vyrazeno"_s, true);
        if (auto written = rows->update(row); !written)
            platform::messages().box(
                written.error().text, platform::Box::Stop, vx::globals().msgcap);
        rows->refresh();
    }
    // Done after either answer, so the grid is requeried and has the focus again even when nothing
    // was written.
    grid->requery();
    grid->setFocus();
}

bool CatalogList::insertAndEdit(platform::Record row,
                                const QString &editor,
                                const QVariant &caption)
{
    platform::Cursor *rows = list();
    // The row is stored before its editor opens, because the editor finds it by id. On failure
    // nothing is opened and the list stays as it was.
    auto id = rows->insert(row);
    if (!id) {
        platform::messages().box(id.error().text, platform::Box::Stop, vx::globals().msgcap);
        return false;
    }
    rows->goTo(id.value());
    grid->requery();
    grid->setFocus();
    // The minus sign tells CatalogEditor::startEditing() that the row is new: id 42 is passed as
    // -42.
    m_registry.open(editor, caption, -id.value());
    return true;
}

} // namespace catalogs
