// Cursor: a work area over a table or TEMP table: order, filter, current row, edit buffer.
#pragma once

#include "lockfile.h"
#include "query.h"
#include "record.h"
#include "result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariantList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {

class DataSession;
enum class OpenMode;

enum class Collation { Binary, Czech };

/// Exact: found only on a row whose leading key columns equal the key, else at the end.
/// Near: stands on the first row at or after the key (at the end when none is).
enum class SeekMode { Exact, Near };

/// The rows of one alias in the order of a tag (rowid order without one), under an optional
/// filter, with a current row whose rowid is its record number. Moving re-reads the table
/// with keyed statements (no OFFSET), so a cursor sees what others committed and costs one
/// indexed step per move. The current row is a copy; `row()` stays valid until the next move.
/// Storage faults while moving throw StorageError; expected failures return Result.
/// Owned by its DataSession; a pointer to it is valid until the alias is closed.
class Cursor
{
public:
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    const QString &alias() const { return m_alias; }
    const QString &table() const { return m_table; } // stored name, upper case
    /// The session that owns the alias.
    DataSession &session() const { return m_session; }
    OpenMode mode() const { return m_mode; }
    bool isTemp() const { return m_temp; }
    bool isReadOnly() const;
    const FieldList &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const; // -1 when absent, case-insensitive
    /// A record of the empty values of this table (what a new row holds).
    Record blank() const { return Record(m_fields); }

    /// Orders by the tag `tag` of the table (an empty name: rowid order), ties by rowid.
    /// Czech orders text columns by the CZECH collation. Stays on the current row when it
    /// is still visible. NotFound when the table has no such tag.
    Result<void>
    setOrder(const QString &tag, Collation collation = Collation::Binary, bool descending = false);
    /// Orders by listed columns (for TEMP cursors and grids), as setOrder.
    Result<void> setOrderColumns(const QStringList &columns,
                                 Collation collation = Collation::Binary,
                                 bool descending = false);
    const QString &order() const { return m_orderTag; }
    /// Shows only rows meeting `condition`, constant SQL over this table's columns with `?`
    /// for `values`. Moves to the first row. An empty condition removes the filter.
    Result<void> setFilter(const QString &condition, const QVariantList &values = {});

    /// Moves; true when the cursor stands on a row afterwards. At the end eof() is true and
    /// row() holds empty values; prev() before the first row gives bof() and stays on it.
    bool first();
    bool last();
    bool next();
    bool prev();
    bool skip(int count);
    /// Stands on record `rowid` whatever order and filter say; false (at the end) when absent.
    bool goTo(std::int64_t rowid);
    /// Seeks `key` (values of the current tag's leading columns) in the current order.
    /// Invalid without an order tag or with more values than columns.
    Result<bool> seek(const QVariantList &key, SeekMode mode = SeekMode::Exact);
    /// Stands on the first row, in order, that meets `condition` (and the filter).
    Result<bool> locate(const QString &condition, const QVariantList &values = {});
    /// Re-reads the current row from the table (it may have changed or gone: then eof()).
    bool refresh();

    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    std::int64_t recno() const { return m_eof ? 0 : m_row.rowid(); }
    const Record &row() const { return m_row; }
    /// Rows under the filter.
    std::int64_t count() const;

    /// Up to `count` rows following `after` in the current order (from the first row when
    /// `after` is null), without moving the cursor: the paging of grids.
    QList<Record> page(const Record *after, int count) const;
    /// Up to `count` rows just before `before` in the current order, in that order.
    QList<Record> pageBefore(const Record &before, int count) const;
    /// Record `rowid` when it is under the filter, without moving the cursor.
    std::optional<Record> read(std::int64_t rowid) const;
    /// The rows after `from` (from the first row when null) up to and including `to` in the
    /// current order, counted up to `limit`; 0 when `to` does not come after `from`.
    int distance(const Record *from, const Record &to, int limit) const;

    /// Makes this TEMP cursor a snapshot of `sql` (bound `values`; its columns are the
    /// cursor's fields in order) that is copied only as far as it is read, so that a large
    /// source opens at once. `keyField` is the source's unique integer key; it becomes the
    /// record number, and rows whose key was above the largest at this call never enter.
    /// Reads in key order (under a filter over the fields too) copy the rows they reach, in
    /// chunks; a row once copied keeps its values. Any other order, a count, a seek or a write
    /// copies the rest first. Stands on the first row.
    Result<void>
    setSnapshotSource(const QString &sql, const QVariantList &values, const QString &keyField);
    /// Copies what a snapshot has not copied yet; code that reads the TEMP table itself
    /// calls this first. Nothing for other cursors. Rows copied inside a unit of work that
    /// rolls back are copied again when they are next needed.
    void complete() const;
    /// False while a snapshot still has rows to copy.
    bool isComplete() const;

    /// The edit buffer. edit() copies the current row into it and keeps the original image;
    /// append() starts a new row of empty values. save() writes it in a unit of work: an edited
    /// row is re-read inside the write transaction and compared with the original image
    /// (Conflict when it changed or was deleted meanwhile); a new row is inserted. On success
    /// the saved row is current and the buffer is closed; on failure nothing is written and the
    /// buffer stays for another try. Invalid when read-only or when no buffer is open.
    void edit();
    void append();
    bool isEditing() const { return m_editing; }
    bool isAppending() const { return m_editing && m_appending; }
    Record &buffer() { return m_buffer; }
    const Record &original() const { return m_original; }
    Result<void> save();
    void cancel();

    /// Fast writes without an edit buffer, each its own unit of work unless one is open.
    /// insert() returns the new rowid (ids come from AUTOINCREMENT when the record's id is 0);
    /// update() writes every field of `record` to row record.rowid(); remove() deletes
    /// physically. Duplicate on a unique tag, NotFound when the row is gone, Invalid when
    /// read-only. The current row is not moved except by remove() of it (then the next row).
    Result<std::int64_t> insert(const Record &record);
    Result<void> update(const Record &record);
    Result<void> remove(std::int64_t rowid);
    Result<void> removeCurrent();
    /// Removes every row (zap): Locked unless the table is TEMP or open exclusively.
    Result<void> removeAll();

    /// Locks of this alias's table held by the session (see DataSession::lockRecord).
    Result<void> lockCurrent(LockWait wait = LockWait::Retry);
    Result<void> lockHeader(LockWait wait = LockWait::Retry);
    Result<void> lockTable(LockWait wait = LockWait::Retry);
    void unlock(); // every record, header and table lock of the table

private:
    friend class DataSession;
    Cursor(DataSession &session,
           QString alias,
           QString table,
           QString sqlName,
           OpenMode mode,
           bool temp,
           FieldList fields,
           std::vector<TagDef> tags);

    struct OrderColumn
    {
        QString sql; // column expression with collation
        int field;   // index in m_fields, -1 for rowid
    };
    void rebuild();
    using Values = QVarLengthArray<QVariant, 12>; // bound values without a heap allocation
    bool readOne(Query &query, std::span<const QVariant> values);
    void appendKey(Values &values, const Record &row) const;
    Values withFilter() const;
    Result<void> checkWritable() const;
    Record readRow(const Query &query) const;
    QString selectList() const;
    Query &statement(int kind, const QString &sql) const;
    void fill(Record &row, const Query &query) const;
    QList<Record> readRows(Query &q, std::span<const QVariant> values, bool reversed) const;
    Result<bool> locateCopied(const QString &condition, const QVariantList &values);
    struct Snapshot;
    bool lazyRead() const;
    void fillAfter(std::int64_t key, int count) const;
    void fillBefore(std::int64_t key, int count) const;
    void fillKey(std::int64_t key) const;
    std::optional<std::int64_t> copiedKey(std::int64_t key, bool before, int offset) const;
    std::optional<std::int64_t> sourceKey(std::int64_t low,
                                          std::int64_t high,
                                          bool descending,
                                          int offset,
                                          const QString &condition = {},
                                          const QVariantList &values = {}) const;
    void copyRange(std::int64_t low, std::int64_t high, bool underFilter = false) const;
    QString filterKey() const;

    DataSession &m_session;
    QString m_alias;
    QString m_table;
    QString m_sqlName; // quoted, schema-qualified
    OpenMode m_mode;
    bool m_temp = false;
    bool m_hasId = false; // the first field is the rowid (INTEGER PRIMARY KEY)
    FieldList m_fields;
    std::vector<TagDef> m_tags;

    QString m_orderTag;
    std::vector<OrderColumn> m_order;
    bool m_descending = false;
    QString m_filter;
    QVariantList m_filterValues;

    QString m_sqlFirst, m_sqlLast, m_sqlNext, m_sqlPrev, m_sqlById, m_sqlCount, m_sqlPage;
    QString m_sqlRead, m_sqlDistance, m_sqlDistanceFromStart;
    QString m_sqlInsert, m_sqlUpdate, m_sqlDelete;

    mutable std::map<int, Query> m_statements;    // prepared once per order and filter
    mutable std::unique_ptr<Snapshot> m_snapshot; // what a lazy snapshot has copied; null: all
    Record m_row;
    bool m_eof = true;
    bool m_bof = false;
    bool m_editing = false;
    bool m_appending = false;
    Record m_buffer;
    Record m_original;
};

} // namespace platform
