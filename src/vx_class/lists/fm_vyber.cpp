/*
 * Shows an open cursor as a modal list and tells whether the user chose a row. pick() derives the
 * columns from the cursor's own fields, runs the list and returns the flag; the row itself is not
 * returned, the caller has only the cursor it passed in. The button, Enter and a double click all
 * end in vyber(), and install() registers pick() with VxProc.
 */
#include "fm_vyber.h"

#include <platform/cursor.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/grid/vxgrid.h>

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

fm_vyber::fm_vyber(QWidget *parent)
    : VxCisForm(u"fm_vyber"_s, u"Výběr ze seznamu"_s, true, parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    cm_vyber = new QPushButton(u"VYBER"_s, this);
    cm_vyber->setObjectName(u"cm_vyber"_s);
    cm_vyber->setToolTip(u"Vybrat zvolenou položku."_s);
    cm_vyber->setDefault(true);
    buttons()->insertWidget(0, cm_vyber);
    connect(cm_vyber, &QPushButton::clicked, this, &fm_vyber::vyber);
    // The base class connects this button straight to reject(); that link is dropped so that the
    // flag is cleared first.
    disconnect(konec, &QPushButton::clicked, nullptr, nullptr);
    connect(konec, &QPushButton::clicked, this, [this] {
        m_vyber = false;
        reject();
    });
    // The grid's own choice reaches only screens; a dialog takes Enter and double clicks here.
    grid1->installEventFilter(this);
    grid1->viewport()->installEventFilter(this);
}

void fm_vyber::vyber()
{
    m_vyber = true;
    accept();
}

// Keys arrive at the grid itself but mouse events at its viewport, hence the two watched objects.
// Returning true keeps the grid from handling the event too.
bool fm_vyber::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == grid1) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            vyber();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == grid1->viewport()) {
        vyber();
        return true;
    }
    return VxCisForm::eventFilter(watched, event);
}

void fm_vyber::place(const QRect &screen)
{
    move(screen.right() - width(), screen.top());
}

bool fm_vyber::pick(VxProc &vx, platform::Cursor &cursor)
{
    Q_UNUSED(vx);
    fm_vyber list;
    list.setSource(&cursor);
    const platform::FieldList &fields = cursor.fields();
    for (size_t i = 0; i < fields->size(); ++i) {
        const platform::FieldDef &field = fields->at(i);
        if (i == 0 && field.type == 'C') {
            list.pridejsl(field.name, u"Ozn."_s, QString(field.width, u'X'), field.width * 10 + 10);
        } else if (i == 0 && field.type == 'N') {
            // Width 8 with 2 decimals gives the mask "99999999.99" and a column of (8 + 2) * 10 +
            // 10 = 110 pixels.
            QString mask(field.width, u'9');
            if (field.dec > 0)
                mask += u'.' + QString(field.dec, u'9');
            list.pridejsl(field.name, u"Ozn."_s, mask, (field.width + field.dec) * 10 + 10);
        } else if (i > 0 && field.type == 'C') {
            list.pridejsl(
                field.name, u"Popis"_s, QString(field.width, u'X'), field.width * 10 + 10);
            // One description is enough; later text fields are not shown.
            break;
        }
    }
    list.spusti();
    return list.chosen();
}

void fm_vyber::install()
{
    VxProc::setPickList(&fm_vyber::pick);
}

} // namespace vx
