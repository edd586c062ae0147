/*
 * Puts the column descriptions of a grid on top of a cursor model: captions, colours and tick
 * boxes come from GridColumn, the data from the cursor. The proxy keeps rows and columns one to
 * one, and the source is built with the fields in the same order, so one index serves both
 * m_columns and m_rows. data() and headerData() answer some roles themselves and hand the rest to
 * the source. The only write is a tick, which setData() saves through the cursor.
 */
#include "gridmodel.h"

#include <platform/cursor.h>
#include <platform/cursormodel.h>

#include <QFont>

namespace vx {

static QStringList fieldsOf(const std::vector<GridColumn> &columns)
{
    QStringList fields;
    for (const GridColumn &column : columns)
        fields << column.field;
    return fields;
}

// m_rows must be initialised before m_columns, because it reads the field names from `columns`,
// which is then moved from. The order of the members in the class decides this, not the order
// written here.
GridModel::GridModel(platform::Cursor &cursor, std::vector<GridColumn> columns, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_cursor(cursor)
    , m_rows(new platform::CursorModel(cursor, fieldsOf(columns), this))
    , m_columns(std::move(columns))
{
    setSourceModel(m_rows);
}

const platform::Record &GridModel::record(int row) const
{
    return m_rows->record(row);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= int(m_columns.size()))
        return {};
    const GridColumn &column = m_columns[std::size_t(index.column())];
    switch (role) {
    case Qt::BackgroundRole:
        if (column.backColor)
            return column.backColor(record(index.row()));
        return {};
    case Qt::TextAlignmentRole:
        if (column.alignment)
            return QVariant(column.alignment | Qt::AlignVCenter);
        break;
    case Qt::DisplayRole:
        // A tick box shows its tick, not a text.
        if (column.cell == GridColumn::Cell::CheckBox)
            return {};
        break;
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}

void GridModel::setSortedColumn(int column)
{
    m_sorted = column;
    // The whole header is announced as changed, since turning the mark on or off recolours the
    // unsorted captions too.
    emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::BackgroundRole && m_sorted >= 0)
        return section == m_sorted ? QColor(192, 192, 192) : QColor(224, 223, 227);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < int(m_columns.size()))
        return m_columns[std::size_t(section)].header;
    if (orientation == Qt::Horizontal && role == Qt::ForegroundRole && section >= 0
        && section < int(m_columns.size()) && m_columns[std::size_t(section)].headerColor.isValid())
        return m_columns[std::size_t(section)].headerColor;
    if (orientation == Qt::Horizontal && role == Qt::FontRole && section >= 0
        && section < int(m_columns.size()) && m_columns[std::size_t(section)].headerBold) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    // No cell opens an editor; a tick changes through the check state in setData() instead, and
    // only in a CheckBox column whose readOnly, true by default, was cleared.
    Qt::ItemFlags flags = QIdentityProxyModel::flags(index) & ~Qt::ItemIsEditable;
    if (index.isValid() && index.column() < int(m_columns.size())) {
        const GridColumn &column = m_columns[std::size_t(index.column())];
        if (column.cell == GridColumn::Cell::CheckBox && !column.readOnly)
            flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The flags also rule out an invalid index or a column beyond m_columns, so the lookups below
    // stay in range.
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    const GridColumn &column = m_columns[std::size_t(index.column())];
    const std::int64_t rowid = record(index.row()).rowid();
    if (!m_cursor.goTo(rowid))
        return false;
    m_cursor.edit();
    m_cursor.buffer().setLogical(column.field, value.toInt() == Qt::Checked);
    if (!m_cursor.save()) {
        m_cursor.cancel();
        return false;
    }
    // After the requery the record is looked up by the rowid read before the edit, as its row
    // number need not stay the same.
    m_rows->requery();
    m_rows->fetchUntil(rowid);
    return true;
}

} // namespace vx
