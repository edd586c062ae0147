// The search boxes: a right click searches the box's field; the list-grid variant also lets
// Enter or a double click pick the row through the form's vyber().
#pragma once

#include "search.h"

#include <vx_class/controls/tbox.h>

namespace platform {
class Cursor;
}

namespace vx {

class VxGtBox : public TBox
{
    Q_OBJECT

public:
    /// `pick` makes it the list-grid box (Enter and double click call the form's vyber()).
    VxGtBox(const QString &name, bool pick = false, QWidget *parent = nullptr);

    /// The searched type letter ("C", "N", "D"); another value makes the box do nothing.
    QString fieldtype = QStringLiteral("C");
    /// The box's format code, which the search dialog's value box takes; empty: none.
    QString format;
    /// The positioning the search runs instead of its record-by-record walk; empty: the walk.
    Search::Seek fieldseek;
    /// The alias searched while it is open in the bound cursor's session; else that cursor.
    QString fieldalias;
    /// The searched field and the cursor it is searched in.
    void bind(platform::Cursor *cursor, const QString &field);
    void setSearch(Search *search) { m_search = search; }

signals:
    void searched();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void chooseRow();

    bool m_pick;
    platform::Cursor *m_cursor = nullptr;
    QString m_field;
    Search *m_search = nullptr;
};

} // namespace vx
