/*
 * A text box whose right click searches one field of a bound cursor, and which in pick mode turns
 * Enter and a double click into the enclosing form's vyber(). bind() comes first, since a right
 * click does nothing without a cursor and a field. The cursor is held as a plain pointer and must
 * stay alive while the box can use it.
 */
#include "vxgtbox.h"

#include "search.h"

#include <vx_class/controls/maskvalidator.h>
#include <vx_class/forms/frmparent.h>

#include <QContextMenuEvent>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace vx {

VxGtBox::VxGtBox(const QString &name, bool pick, QWidget *parent)
    : TBox(name, parent)
    , m_pick(pick)
{}

void VxGtBox::bind(platform::Cursor *cursor, const QString &field)
{
    m_cursor = cursor;
    m_field = field;
}

void VxGtBox::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepted before the checks, so a right click that has nothing to search does not travel on
    // to the parent widget.
    event->accept();
    // Silently nothing without a field, a cursor or a text type letter.
    if (!m_cursor || m_field.isEmpty() || fieldtype.size() != 1)
        return;
    QString mask = u" "_s;
    if (auto *validator = qobject_cast<const MaskValidator *>(this->validator()))
        mask = validator->mask();
    Search &search = m_search ? *m_search : Search::shared();
    search.hledej(*m_cursor,
                  fieldtype.at(0).toLatin1(),
                  m_field,
                  QString(),
                  mask,
                  format.isEmpty() ? u" "_s : format,
                  this,
                  fieldseek,
                  fieldalias);
    emit searched();
    if (parentWidget())
        parentWidget()->update();
}

void VxGtBox::chooseRow()
{
    // The nearest enclosing FrmParent gets the call; outside such a form nothing happens.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *form = qobject_cast<FrmParent *>(w)) {
            form->vyber();
            return;
        }
}

void VxGtBox::keyPressEvent(QKeyEvent *event)
{
    if (m_pick && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        chooseRow();
        focusNextChild(); // then Enter goes on as usual
        event->accept();
        return;
    }
    TBox::keyPressEvent(event);
}

void VxGtBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_pick) {
        chooseRow();
        return;
    }
    TBox::mouseDoubleClickEvent(event);
}

} // namespace vx
