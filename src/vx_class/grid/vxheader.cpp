/*
 * A horizontal header that turns mouse presses into signals for a column's menu and for sorting. A
 * right press on a column ends here, while a left press still reaches QHeaderView, which needs it
 * for moving and resizing columns.
 */
#include "vxheader.h"

#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace vx {

VxHeader::VxHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(u"vx_header1"_s);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
}

void VxHeader::mousePressEvent(QMouseEvent *event)
{
    const int column = logicalIndexAt(event->position().toPoint());
    if (column >= 0 && event->button() == Qt::RightButton) {
        emit rightClicked(column);
        event->accept();
        return;
    }
    if (column >= 0 && event->button() == Qt::LeftButton && model()) {
        // The model decides through its font which captions react.
        const QVariant font = model()->headerData(column, Qt::Horizontal, Qt::FontRole);
        if (font.isValid() && font.value<QFont>().bold())
            emit boldClicked(column);
    }
    QHeaderView::mousePressEvent(event);
}

} // namespace vx
