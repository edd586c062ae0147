// CursorModel: a grid model over a cursor that fetches pages of rows by key.
#pragma once

#include "record.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace platform {

class Cursor;

/// Shows the rows of a cursor (its order and filter) in pages of PageSize rows fetched by key
/// (canFetchMore/fetchMore, so a view loads only what it shows). The fetched rows are one run
/// of the cursor's rows, which need not begin at its first row: a record far from the fetched
/// ones is brought in by fetching a window around it, and the rows before the run come page by
/// page through fetchPrevious, so a row near the end never costs every page before it. Columns are the cursor's fields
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
    /// With `at`, a record number, the first rows fetched are those around that record when it
    /// lies beyond the first page (else the first page, as without it).
    CursorModel(Cursor &cursor,
                const QStringList &columns,
                QObject *parent = nullptr,
                std::int64_t at = 0);

    /// Column titles (default: the field names).
    void setHeaders(const QStringList &titles);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant
    headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    /// Whether rows come before the first fetched one; fetchPrevious inserts up to a page of
    /// them at the top and returns how many.
    virtual bool canFetchPrevious() const;
    virtual int fetchPrevious();
    /// After rows were added behind the cursor's last one: fetches what now follows the last
    /// fetched row (inserted, no reset) and returns how many rows came.
    int fetchNew();

    /// Drops the fetched rows and fetches the first page again (after a write, a new order or
    /// filter): beginResetModel/endResetModel.
    void requery();
    /// The record shown in `row` (an empty record when out of range).
    const Record &record(int row) const;
    /// The model row of record `rowid` among the fetched rows, -1 when not fetched.
    int rowOf(std::int64_t rowid) const;
    /// Brings record `rowid` among the fetched rows: by the next or previous page when it is
    /// that near, else by fetching a window around it in place of the rows (a model reset).
    /// Its row, or -1 when the cursor has none.
    int fetchUntil(std::int64_t rowid);
    /// Rows read by every fetch since the model was made (requery included).
    int fetchedRows() const { return m_fetched; }

    /// Text of a stored value as a grid shows it.
    static QString format(const FieldDef &field, const Record &record, int index);

private:
    // Rows around `target`: a quarter of a page before it, the rest after it.
    void fetchAround(const Record &target);

    Cursor &m_cursor;
    std::vector<int> m_columns; // field indexes
    QStringList m_headers;
    QList<Record> m_rows;
    bool m_atEnd = false;
    bool m_atStart = true;
    int m_fetched = 0;
    bool m_resetting = false; // inside endResetModel: observers may not insert yet
};

} // namespace platform
