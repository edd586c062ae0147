/*
 * Lets the user tick which grid columns are to be visible, by editing the rows of the cursor
 * VX_GRID in the caller's session. The dialog holds no copy of the choice: tickAll() writes to the
 * cursor at once, and closing without the save button takes nothing back here. The outcome is
 * m_llVyber, which choose() returns once the modal loop ends, so the caller has to look at it
 * before using the ticks.
 */
#include "fmgrid.h"

#include "gridmodel.h"
#include "vxgrid.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/transaction.h>
#include <vx_class/buttons/buttons.h>
#include <vx_class/buttons/cmdbutton.h>

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

FmGrid::FmGrid(platform::DataSession &session, QWidget *parent)
    : VxForm(u"FMGRID"_s, parent, u"Nastavení mřížky"_s)
    , m_session(session)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(u"Vyberte sloupce, které mají být přístupné v mřížce"_s, this);
    label->setObjectName(u"Label1"_s);
    layout->addWidget(label);

    m_grid = new VxGrid(u"Grid1"_s, this);
    m_grid->horizontalHeader()->hide();
    m_grid->setShowGrid(false);
    m_grid->horizontalHeader()->setSectionsMovable(false);
    // Without an open VX_GRID the dialog still opens, but its grid is given no source.
    if (platform::Cursor *chooser = session.cursor(u"VX_GRID"_s)) {
        m_grid->setSource(chooser, VxGrid::chooserColumns());
        m_grid->horizontalHeader()->setStretchLastSection(true);
    }
    layout->addWidget(m_grid);

    auto *bar = new QHBoxLayout;
    m_buttons = new Buttons(u"Buttons1"_s, this);
    saveButton()->setToolTip(u"Potvrzení výběru sloupců pro zobrazení v mřížce"_s);
    connect(saveButton(), &QPushButton::clicked, this, [this] {
        // Set only here, so Escape and the window's close box leave it false.
        m_llVyber = true;
        accept();
    });
    m_tickAll = new CmdButton(u"Cmdbutton2"_s,
                              u"view-list-details"_s,
                              QStyle::SP_FileDialogListView,
                              u"Označit všechny sloupce mřížky pro zobrazení."_s,
                              this);
    connect(m_tickAll, &QPushButton::clicked, this, &FmGrid::tickAll);
    bar->addWidget(m_buttons, 1);
    bar->addWidget(m_tickAll);
    layout->addLayout(bar);
    resize(340, 380);
}

CmdButton *FmGrid::saveButton() const
{
    return m_buttons->saveButton();
}

void FmGrid::tickAll()
{
    platform::Cursor *chooser = m_session.cursor(u"VX_GRID"_s);
    if (!chooser)
        return;
    setUpdatesEnabled(false);
    // The loop below moves the cursor, so the current record is remembered and gone back to
    // afterwards.
    const std::int64_t current = chooser->recno();
    {
        platform::Transaction tx(m_session);
        for (bool on = chooser->first(); on; on = chooser->next()) {
            if (chooser->row().logical(u"ZAPNUTO"_s))
                continue;
            chooser->edit();
            chooser->buffer().setLogical(u"ZAPNUTO"_s, true);
            // A row that cannot be saved drops its edit, and the loop goes on with the next one.
            if (!chooser->save())
                chooser->cancel();
        }
        (void)tx.commit();
    }
    if (current != 0)
        chooser->goTo(current);
    // The rows were changed through the cursor, not the grid, so the grid reads them again before
    // painting is switched back on.
    m_grid->requery();
    m_grid->setFocus();
    setUpdatesEnabled(true);
}

bool FmGrid::choose(platform::DataSession &session, QWidget *parent)
{
    FmGrid dialog(session, parent);
    dialog.exec();
    return dialog.llVyber();
}

} // namespace vx
