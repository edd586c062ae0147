// A prepared statement with bound values.
#include "query.h"

#include "connection.h"

#include <QDate>
#include <QDateTime>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace platform {

// The statement is held on loan from the connection and handed back through giveBack() together
// with its SQL text, so m_sql must not change while m_stmt is held.
Query::Query(Connection *connection, sqlite3_stmt *stmt, QString sql)
    : m_connection(connection)
    , m_stmt(stmt)
    , m_sql(std::move(sql))
{}

// Taking both pointers with std::exchange leaves the source without a statement, so its destructor
// does not give the same one back a second time.
Query::Query(Query &&other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr))
    , m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_sql(std::move(other.m_sql))
    , m_error(std::move(other.m_error))
    , m_hasRow(other.m_hasRow)
    , m_started(other.m_started)
    , m_changes(other.m_changes)
    , m_lastInsertId(other.m_lastInsertId)
{}

Query &Query::operator=(Query &&other) noexcept
{
    // Moving onto itself must do nothing: otherwise the statement would be given back and then
    // kept in m_stmt all the same.
    if (this != &other) {
        // The old statement goes back first, while m_sql still holds the text that belongs to it.
        if (m_stmt && m_connection)
            m_connection->giveBack(m_sql, m_stmt);
        m_connection = std::exchange(other.m_connection, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_sql = std::move(other.m_sql);
        m_error = std::move(other.m_error);
        m_hasRow = other.m_hasRow;
        m_started = other.m_started;
        m_changes = other.m_changes;
        m_lastInsertId = other.m_lastInsertId;
    }
    return *this;
}

Query::~Query()
{
    if (m_stmt && m_connection)
        m_connection->giveBack(m_sql, m_stmt);
}

// Binds one value by its QVariant type and returns the SQLite result code; `position` counts from
// 1. SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the local QByteArray
// is gone after the return.
static int bindValue(sqlite3_stmt *stmt, int position, const QVariant &value)
{
    // The stored forms first, read without QVariant's conversions.
    const int type = value.typeId();
    if (type == QMetaType::LongLong)
        return sqlite3_bind_int64(
            stmt, position, *static_cast<const qlonglong *>(value.constData()));
    switch (type) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(stmt, position);
    case QMetaType::Bool:
        return sqlite3_bind_int64(stmt, position, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
        return sqlite3_bind_int64(stmt, position, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, position, sqlite3_int64(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, position, value.toDouble());
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        const QByteArray text = d.isValid() ? d.toString(Qt::ISODate).toUtf8() : QByteArray();
        return sqlite3_bind_text(
            stmt, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        const QByteArray text
            = t.isValid() ? t.toString(u"yyyy-MM-ddTHH:mm:ss"_s).toUtf8() : QByteArray();
        return sqlite3_bind_text(
            stmt, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(
            stmt, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QString: {
        // UTF-8 from Qt's encoder: the database is UTF-8, so SQLite need not translate.
        const QByteArray text = static_cast<const QString *>(value.constData())->toUtf8();
        return sqlite3_bind_text(
            stmt, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(
            stmt, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

Result<void> Query::exec(const QVariantList &values)
{
    return exec(std::span<const QVariant>(values.constData(), size_t(values.size())));
}

// Runs in a fixed order: reset, check the count, bind, take the first step. A failure after the
// reset leaves m_started and m_hasRow false, so next() then reports no row.
Result<void> Query::exec(std::span<const QVariant> values, std::span<const QVariant> tail)
{
    if (!m_stmt)
        return m_error;
    // SQLite refuses to bind to a statement that has been stepped and not reset, so this comes
    // before the binding.
    sqlite3_reset(m_stmt);
    m_hasRow = false;
    m_started = false;
    // SQLite reads an unbound parameter as NULL, and earlier bindings survive a reset, so a wrong
    // count is rejected rather than run.
    const int parameters = sqlite3_bind_parameter_count(m_stmt);
    const int given = int(values.size() + tail.size());
    if (given != parameters) {
        m_error
            = makeError(ErrorCode::Invalid,
                        u"%1 hodnot pro %2 parametrů: %3"_s.arg(given).arg(parameters).arg(m_sql));
        return m_error;
    }
    // Positions run on across both spans: with three `values` and one `tail`, the tail value gets
    // position 4.
    int position = 0;
    for (const auto &run : {values, tail}) {
        for (const QVariant &value : run) {
            if (bindValue(m_stmt, ++position, value) != SQLITE_OK) {
                m_error = m_connection->lastError(m_sql);
                return m_error;
            }
        }
    }
    auto first = step();
    if (!first)
        return first.error();
    m_started = true;
    sqlite3 *db = sqlite3_db_handle(m_stmt);
    // These figures belong to the database handle, not to the statement, so they are read right
    // after the step. A read-only statement leaves both members as they were.
    if (!sqlite3_stmt_readonly(m_stmt)) {
        m_changes = sqlite3_changes(db);
        m_lastInsertId = sqlite3_last_insert_rowid(db);
    }
    return {};
}

// Keeps m_hasRow in line with the statement. m_stmt must not be null; exec() and next() check that
// before calling.
Result<bool> Query::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_hasRow = true;
        return true;
    }
    m_hasRow = false;
    if (rc == SQLITE_DONE)
        return false;
    // The error is read before sqlite3_reset(), since a later call on the same handle may replace
    // it.
    m_error = m_connection->lastError(QString());
    sqlite3_reset(m_stmt);
    return m_error;
}

Result<bool> Query::next()
{
    if (!m_stmt)
        return m_error;
    if (m_started) {
        // exec() already stepped onto the first row (or past the last).
        m_started = false;
        return m_hasRow;
    }
    // Stepping a finished statement again would run it from the start, so the end is remembered
    // and each further call returns false.
    if (!m_hasRow)
        return false;
    return step();
}

void Query::finish()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_hasRow = false;
    m_started = false;
}

int Query::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Query::columnName(int column) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, column)) : QString();
}

QVariant Query::value(int column) const
{
    if (!m_stmt || !m_hasRow)
        return {};
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_TEXT: {
        // The stored UTF-8 read through Qt's decoder: faster than SQLite's UTF-16 copy.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        // sqlite3_column_bytes() comes after sqlite3_column_text(), so it measures the UTF-8 form.
        // The copy is needed because the pointer lasts only until the next step or reset.
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
    }
    default:
        return {};
    }
}

Record Query::record(const FieldList &fields) const
{
    FieldList list = fields;
    const int columns = columnCount();
    // Without given fields the types come from the current row: a column holding NULL, or any
    // column when there is no row, becomes 'C'.
    if (!list) {
        auto own = std::make_shared<std::vector<FieldDef>>();
        for (int i = 0; i < columns; ++i) {
            const bool integer = m_hasRow && sqlite3_column_type(m_stmt, i) == SQLITE_INTEGER;
            own->push_back(FieldDef{columnName(i), integer ? 'I' : 'C', 0, 0});
        }
        list = std::move(own);
    }
    Record row(list);
    const int n = std::min(columns, row.count());
    for (int i = 0; i < n; ++i) {
        QVariant v = value(i);
        // NULL does not reach the record: it turns into the empty value of the field's type.
        row.setRaw(i, v.isValid() ? v : Record::emptyValue(row.field(i)));
    }
    return row;
}

} // namespace platform
