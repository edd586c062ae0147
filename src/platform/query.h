// Query: one prepared SQL statement of a data session, with bound values.
#pragma once

#include "record.h"
#include "result.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <span>

struct sqlite3_stmt;

namespace platform {

class Connection;

/// A statement prepared on a session's connection. SQL is constant text from code; values are
/// bound, never spliced: qint64/int/bool bind as integers, QString as text, QDate and QDateTime
/// as their stored ISO text, an invalid QVariant as NULL, double as real (never for money).
/// Prepared statements are cached by the session, so preparing the same text again is cheap.
/// A Query must not outlive its session. Move-only.
class Query
{
public:
    Query() = default;
    Query(Query &&other) noexcept;
    Query &operator=(Query &&other) noexcept;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    ~Query();

    /// False when the text did not prepare; error() says why (with the SQLite error number).
    bool isValid() const { return m_stmt != nullptr; }
    const Error &error() const { return m_error; }

    /// Binds `values` to the parameters in order (resetting the statement first) and runs the
    /// statement to its first row. Use next() to read rows. Fails with Storage, Locked (busy
    /// after the busy timeout) or Duplicate (unique constraint), with the SQLite error number.
    Result<void> exec(const QVariantList &values = {});
    /// Same, binding `values` and then `tail` (as for "... WHERE rowid = ?").
    Result<void> exec(std::span<const QVariant> values, std::span<const QVariant> tail = {});
    /// Moves to the next row: true on a row, false after the last one.
    Result<bool> next();
    /// Ends reading (resets the statement, keeping it prepared): a statement left on a row
    /// keeps its read snapshot, so call this when a kept Query is done before the next exec().
    void finish();

    int columnCount() const;
    QString columnName(int column) const;
    /// The value of a column of the current row: qint64, QString, double or an invalid QVariant.
    QVariant value(int column) const;
    /// The current row as a record of untyped fields (integer columns 'I', others 'C'), or of
    /// `fields` when given (one per column, in order).
    Record record(const FieldList &fields = {}) const;

    /// Rows changed by the last exec() of a write statement, and the rowid of the last insert.
    int changes() const { return m_changes; }
    std::int64_t lastInsertId() const { return m_lastInsertId; }

private:
    friend class Connection;
    Query(Connection *connection, sqlite3_stmt *stmt, QString sql);
    Result<bool> step();

    Connection *m_connection = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
    Error m_error;
    bool m_hasRow = false;
    bool m_started = false;
    int m_changes = 0;
    std::int64_t m_lastInsertId = 0;
};

} // namespace platform
