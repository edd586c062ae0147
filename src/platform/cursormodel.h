// CursorModel: a grid model over a cursor that fetches pages of rows by key.
#pragma once

#include "record.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace platform {

class Cursor;

/// Shows the rows of a cursor (its order and filter) in pages of PageSize rows fetched by key
/// (canFetchMore/fetchMore, so a view loads only what it shows). Columns are the cursor's fields
/// or the listed ones. Values are formatted through the value types: C and M as text, N with
/// its decimals, Y with two, D and T in Czech form, L as a check state; numbers align right.
/// Read-only: edits go through the cursor's edit buffer, then requery().
/// The cursor must outlive the model; moving the cursor does not change the model.
class CursorModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int PageSize = 200;

    explicit CursorModel(Cursor &cursor, QObject *parent = nullptr);
    CursorModel(Cursor &cursor, const QStringList &columns, QObject *parent = nullptr);

    /// Column titles (default: the field names).
    void setHeaders(const QStringList &titles);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant
    headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    /// Drops the fetched rows and fetches the first page again (after a write, a new order or
    /// filter): beginResetModel/endResetModel.
    void requery();
    /// The record shown in `row` (an empty record when out of range).
    const Record &record(int row) const;
    /// The model row of record `rowid` among the fetched rows, -1 when not fetched.
    int rowOf(std::int64_t rowid) const;
    /// Fetches pages until record `rowid` is among them; its row, or -1 when the cursor has none.
    int fetchUntil(std::int64_t rowid);

    /// Text of a stored value as a grid shows it.
    static QString format(const FieldDef &field, const Record &record, int index);

private:
    Cursor &m_cursor;
    std::vector<int> m_columns; // field indexes
    QStringList m_headers;
    QList<Record> m_rows;
    bool m_atEnd = false;
    bool m_resetting = false; // inside endResetModel: observers may not insert yet
};

} // namespace platform
