// The framework grid's model: the cursor model with the columns' captions, colours and the
// editable tick boxes.
#pragma once

#include "gridcolumn.h"

#include <QIdentityProxyModel>

#include <vector>

namespace platform {
class Cursor;
class CursorModel;
} // namespace platform

namespace vx {

/// Columns in the order given. Tick boxes of editable logical columns write through the
/// cursor's edit buffer (edit, set, save), never straight into the table.
class GridModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    GridModel(platform::Cursor &cursor, std::vector<GridColumn> columns, QObject *parent = nullptr);

    platform::Cursor &cursor() const { return m_cursor; }
    platform::CursorModel &rows() const { return *m_rows; }
    const std::vector<GridColumn> &columns() const { return m_columns; }
    /// The record shown in `row`.
    const platform::Record &record(int row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    /// Marks the header of the sorted column (-1: none).
    void setSortedColumn(int column);

private:
    platform::Cursor &m_cursor;
    platform::CursorModel *m_rows;
    std::vector<GridColumn> m_columns;
    int m_sorted = -1;
};

} // namespace vx
