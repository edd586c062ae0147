// A work area over a table or TEMP table, moved by keyed statements.
#include "cursor.h"

#include "connection.h"
#include "czechcollation.h"
#include "datasession.h"
#include "storageerror.h"
#include "tablebuilder.h"
#include "transaction.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace platform {

// Kinds of the statements a cursor keeps prepared; seeks add twice the key length and the mode.
enum StatementKind {
    KindFirst,
    KindLast,
    KindNext,
    KindPrev,
    KindById,
    KindCount,
    KindInsert,
    KindUpdate,
    KindDelete,
    KindInsertNewId,
    KindPrevPage,
    KindRead,
    KindDistance,
    KindDistanceFromStart,
    KindSeek
};

// A snapshot copies at least this many rows at a time, so that stepping row by row does not
// run a copy per row.
constexpr int SnapshotChunk = 64;
constexpr std::int64_t Lowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Highest = std::numeric_limits<std::int64_t>::max();

} // namespace platform

// What a lazily copied snapshot reads from and which key ranges it has copied.
// Key ranges (low, high] of a snapshot's source that are copied, disjoint.
struct SnapshotRanges
{
    std::map<std::int64_t, std::int64_t> copied;

    bool covers(std::int64_t low, std::int64_t high) const
    {
        auto it = copied.upper_bound(low);
        if (it == copied.begin())
            return false;
        --it;
        return it->second >= high;
    }
    // The top of the copied range that `low` opens (or continues), else `low`.
    std::int64_t reachAbove(std::int64_t low) const
    {
        auto it = copied.upper_bound(low);
        if (it == copied.begin())
            return low;
        --it;
        return it->second >= low ? it->second : low;
    }
    // The bottom of the copied range that ends at or above `high`, else `high`.
    std::int64_t reachBelow(std::int64_t high) const
    {
        auto it = copied.lower_bound(high);
        if (it == copied.begin())
            return high;
        --it;
        return it->second >= high ? it->first : high;
    }
    void mark(std::int64_t low, std::int64_t high)
    {
        auto it = copied.upper_bound(low);
        if (it != copied.begin()) {
            auto before = std::prev(it);
            if (before->second >= low) {
                low = before->first;
                high = std::max(high, before->second);
                it = copied.erase(before);
            }
        }
        while (it != copied.end() && it->first <= high) {
            high = std::max(high, it->second);
            it = copied.erase(it);
        }
        copied[low] = high;
    }
};

// What a lazily copied snapshot reads from and which key ranges it has copied: every row of
// them, or under a filter the rows that meet it (what every row covers, a filter's covers too).
struct platform::Cursor::Snapshot
{
    QString with; // "WITH q(fields) AS (source) "
    QVariantList values;
    QString key; // the quoted key column of q
    int keyField = -1;
    QString columns; // the quoted fields
    std::int64_t maxKey = Lowest;
    SnapshotRanges all;
    std::map<QString, SnapshotRanges> filtered; // by filter and its values
    unsigned rollbacks = 0; // the session's count when the ranges were last trusted

    // A rollback may have taken copied rows with it: those still there stay, the rest is
    // copied again.
    void forgetAfterRollback(unsigned now)
    {
        if (now == rollbacks)
            return;
        rollbacks = now;
        all.copied.clear();
        filtered.clear();
        mark(maxKey, Highest);
    }
    bool covers(std::int64_t low, std::int64_t high) const { return all.covers(low, high); }
    void mark(std::int64_t low, std::int64_t high)
    {
        all.mark(low, high);
        for (auto &[filter, ranges] : filtered)
            ranges.mark(low, high);
    }
    SnapshotRanges &under(const QString &filter)
    {
        if (filter.isEmpty())
            return all;
        auto it = filtered.find(filter);
        if (it == filtered.end())
            it = filtered.emplace(filter, all).first;
        return it->second;
    }
};

namespace platform {

// Ends the use of a kept statement: a statement left on a row would hold its read snapshot
// open, so the cursor would stop seeing what other sessions commit.
struct Held
{
    explicit Held(Query &q)
        : query(q)
    {}
    ~Held() { query.finish(); }
    Query &query;
};

Query &Cursor::statement(int kind, const QString &sql) const
{
    auto it = m_statements.find(kind);
    if (it == m_statements.end())
        it = m_statements.emplace(kind, m_session.connection().prepare(sql)).first;
    return it->second;
}

Cursor::Cursor(DataSession &session,
               QString alias,
               QString table,
               QString sqlName,
               OpenMode mode,
               bool temp,
               FieldList fields,
               std::vector<TagDef> tags)
    : m_session(session)
    , m_alias(std::move(alias))
    , m_table(std::move(table))
    , m_sqlName(std::move(sqlName))
    , m_mode(mode)
    , m_temp(temp)
    , m_fields(std::move(fields))
    , m_tags(std::move(tags))
    , m_row(m_fields)
{
    rebuild();
}

Cursor::~Cursor() = default;

bool Cursor::isReadOnly() const
{
    return m_mode == OpenMode::ReadOnly || m_mode == OpenMode::ReadOnlyAgain;
}

int Cursor::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < m_fields->size(); ++i) {
        if ((*m_fields)[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString Cursor::selectList() const
{
    QStringList columns{u"rowid"_s};
    for (const FieldDef &f : *m_fields)
        columns << TableBuilder::quote(f.name);
    return columns.join(u", "_s);
}

// Builds the statements of the current order and filter. The order always ends in rowid,
// so every row has a unique key and keyed moves never skip or repeat a row.
void Cursor::rebuild()
{
    m_statements.clear();
    const QString select = u"SELECT "_s + selectList() + u" FROM "_s + m_sqlName;
    const QString where = m_filter.isEmpty() ? QString() : u'(' + m_filter + u')';
    QStringList keys;
    QStringList ascending;
    QStringList descending;
    for (const OrderColumn &c : m_order) {
        keys << c.sql;
        ascending << c.sql;
        descending << c.sql + u" DESC"_s;
    }
    keys << u"rowid"_s;
    ascending << u"rowid"_s;
    descending << u"rowid DESC"_s;
    const QString forward = (m_descending ? descending : ascending).join(u", "_s);
    const QString backward = (m_descending ? ascending : descending).join(u", "_s);
    QStringList marks;
    for (qsizetype i = 0; i < keys.size(); ++i)
        marks << u"?"_s;
    const QString key = u'(' + keys.join(u", "_s) + u')';
    const QString value = u'(' + marks.join(u", "_s) + u')';
    const QString after = key + (m_descending ? u" < "_s : u" > "_s) + value;
    const QString before = key + (m_descending ? u" > "_s : u" < "_s) + value;
    const auto clause = [&where](const QString &extra) {
        if (where.isEmpty())
            return extra.isEmpty() ? QString() : u" WHERE "_s + extra;
        return u" WHERE "_s + where + (extra.isEmpty() ? QString() : u" AND "_s + extra);
    };
    m_sqlFirst = select + clause({}) + u" ORDER BY "_s + forward + u" LIMIT ?"_s;
    m_sqlLast = select + clause({}) + u" ORDER BY "_s + backward + u" LIMIT 1"_s;
    m_sqlNext = select + clause(after) + u" ORDER BY "_s + forward + u" LIMIT ?"_s;
    m_sqlPrev = select + clause(before) + u" ORDER BY "_s + backward + u" LIMIT ?"_s;
    m_sqlById = select + u" WHERE rowid = ?"_s;
    m_sqlCount = u"SELECT count(*) FROM "_s + m_sqlName + clause({});
    m_sqlPage = forward; // kept for seek and locate, which add their own condition
    m_sqlRead = select + clause(u"rowid = ?"_s);
    // The rows after `from` are taken in order up to the limit and only then compared with
    // `to`: a bound the index cannot use would otherwise scan the whole table.
    QStringList taken;
    QStringList compared;
    for (size_t i = 0; i < m_order.size(); ++i) {
        const QString &sql = m_order[i].sql;
        const qsizetype collate = sql.indexOf(u" COLLATE "_s);
        taken << sql + u" AS k"_s + QString::number(i);
        compared << u'k' + QString::number(i) + (collate < 0 ? QString() : sql.mid(collate));
    }
    taken << u"rowid AS kr"_s;
    compared << u"kr"_s;
    const QString within = u") WHERE ("_s + compared.join(u", "_s)
                           + (m_descending ? u") >= "_s : u") <= "_s) + value;
    m_sqlDistance = u"SELECT count(*) FROM (SELECT "_s + taken.join(u", "_s) + u" FROM "_s
                    + m_sqlName + clause(after) + u" ORDER BY "_s + forward + u" LIMIT ?"_s
                    + within;
    m_sqlDistanceFromStart = u"SELECT count(*) FROM (SELECT "_s + taken.join(u", "_s) + u" FROM "_s
                             + m_sqlName + clause({}) + u" ORDER BY "_s + forward + u" LIMIT ?"_s
                             + within;

    QStringList columns;
    QStringList marksAll;
    QStringList sets;
    for (const FieldDef &f : *m_fields) {
        columns << TableBuilder::quote(f.name);
        marksAll << u"?"_s;
        sets << TableBuilder::quote(f.name) + u" = ?"_s;
    }
    m_sqlInsert = u"INSERT INTO "_s + m_sqlName + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s
                  + marksAll.join(u", "_s) + u')';
    m_sqlUpdate
        = u"UPDATE "_s + m_sqlName + u" SET "_s + sets.join(u", "_s) + u" WHERE rowid = ?"_s;
    m_sqlDelete = u"DELETE FROM "_s + m_sqlName + u" WHERE rowid = ?"_s;
}

void Cursor::fill(Record &row, const Query &query) const
{
    if (row.fields() != m_fields)
        row = Record(m_fields);
    row.setRowid(query.value(0).toLongLong());
    const int n = row.count();
    for (int i = 0; i < n; ++i) {
        QVariant v = query.value(i + 1);
        row.setRaw(i, v.isValid() ? std::move(v) : Record::emptyValue(row.field(i)));
    }
}

Record Cursor::readRow(const Query &query) const
{
    Record row(m_fields);
    fill(row, query);
    return row;
}

void Cursor::appendKey(Values &values, const Record &row) const
{
    for (const OrderColumn &c : m_order)
        values.append(row.raw(c.field));
    values.append(QVariant::fromValue<qint64>(row.rowid()));
}

Cursor::Values Cursor::withFilter() const
{
    Values values;
    values.append(m_filterValues.constData(), m_filterValues.size());
    return values;
}

// Runs a statement expected to give at most one row and stands on it.
bool Cursor::readOne(Query &query, std::span<const QVariant> values)
{
    if (!query.isValid())
        throw StorageError(query.error());
    if (auto r = query.exec(values); !r)
        throw StorageError(r.error());
    auto row = query.next();
    if (!row)
        throw StorageError(row.error());
    if (!*row)
        return false;
    fill(m_row, query);
    m_eof = false;
    return true;
}

Result<void>
Cursor::setOrderColumns(const QStringList &columns, Collation collation, bool descending)
{
    std::vector<OrderColumn> order;
    for (const QString &name : columns) {
        const int i = fieldIndex(name);
        if (i < 0)
            return makeError(ErrorCode::NotFound, u"Tabulka %1 nemá pole %2."_s.arg(m_table, name));
        QString sql = TableBuilder::quote((*m_fields)[size_t(i)].name);
        const char type = (*m_fields)[size_t(i)].type;
        if (collation == Collation::Czech && (type == 'C' || type == 'M'))
            sql += u" COLLATE "_s + QString::fromLatin1(CzechCollation::Name);
        order.push_back(OrderColumn{sql, i});
    }
    m_order = std::move(order);
    m_descending = descending;
    m_orderTag.clear();
    rebuild();
    if (!m_eof && !m_editing)
        refresh();
    return {};
}

Result<void> Cursor::setOrder(const QString &tag, Collation collation, bool descending)
{
    if (tag.isEmpty()) {
        auto r = setOrderColumns({}, collation, descending);
        return r;
    }
    for (const TagDef &t : m_tags) {
        if (t.name.compare(tag, Qt::CaseInsensitive) == 0 && !t.columns.isEmpty()) {
            if (auto r = setOrderColumns(t.columns, collation, descending); !r)
                return r;
            m_orderTag = t.name;
            return {};
        }
    }
    return makeError(ErrorCode::NotFound, u"Tabulka %1 nemá značku %2."_s.arg(m_table, tag));
}

Result<void> Cursor::setFilter(const QString &condition, const QVariantList &values)
{
    const QString old = m_filter;
    const QVariantList oldValues = m_filterValues;
    m_filter = condition.trimmed();
    m_filterValues = condition.trimmed().isEmpty() ? QVariantList() : values;
    rebuild();
    // Prove the condition before it is used for moving.
    const Result<void> done = [this] {
        Held holdProbe(statement(KindCount, m_sqlCount));
        Query &probe = holdProbe.query;
        return probe.isValid() ? probe.exec(m_filterValues) : Result<void>(probe.error());
    }();
    if (!done) {
        m_filter = old;
        m_filterValues = oldValues;
        rebuild();
        return done.error();
    }
    first();
    return {};
}

bool Cursor::first()
{
    m_bof = false;
    if (lazyRead())
        fillAfter(Lowest, 1);
    Held holdQ(statement(KindFirst, m_sqlFirst));
    Query &q = holdQ.query;
    Values values = withFilter();
    values.append(1);
    if (readOne(q, values))
        return true;
    m_eof = true;
    m_bof = true;
    m_row = Record(m_fields);
    return false;
}

bool Cursor::last()
{
    m_bof = false;
    if (lazyRead())
        fillBefore(Highest, 1);
    Held holdQ(statement(KindLast, m_sqlLast));
    Query &q = holdQ.query;
    if (readOne(q, std::span<const QVariant>(m_filterValues.constData(), m_filterValues.size())))
        return true;
    m_eof = true;
    m_bof = true;
    m_row = Record(m_fields);
    return false;
}

bool Cursor::next()
{
    if (m_eof)
        return false;
    m_bof = false;
    if (lazyRead())
        fillAfter(m_row.rowid(), 1);
    Held holdQ(statement(KindNext, m_sqlNext));
    Query &q = holdQ.query;
    Values values = withFilter();
    appendKey(values, m_row);
    values.append(1);
    if (readOne(q, values))
        return true;
    m_eof = true;
    m_row = Record(m_fields);
    return false;
}

bool Cursor::prev()
{
    if (m_eof)
        return last();
    if (lazyRead())
        fillBefore(m_row.rowid(), 1);
    Held holdQ(statement(KindPrev, m_sqlPrev));
    Query &q = holdQ.query;
    Values values = withFilter();
    appendKey(values, m_row);
    values.append(1);
    const Record here = m_row;
    if (readOne(q, values)) {
        m_bof = false;
        return true;
    }
    m_row = here; // stays on the first row
    m_bof = true;
    return true;
}

bool Cursor::skip(int count)
{
    bool on = !m_eof;
    for (int i = 0; i < count && on; ++i)
        on = next();
    for (int i = 0; i > count; --i) {
        on = prev();
        if (m_bof)
            break;
    }
    return !m_eof;
}

bool Cursor::goTo(std::int64_t rowid)
{
    m_bof = false;
    if (m_snapshot)
        fillKey(rowid);
    Held holdQ(statement(KindById, m_sqlById));
    Query &q = holdQ.query;
    const QVariant id = QVariant::fromValue<qint64>(rowid);
    if (readOne(q, std::span<const QVariant>(&id, 1)))
        return true;
    m_eof = true;
    m_row = Record(m_fields);
    return false;
}

bool Cursor::refresh()
{
    if (m_eof)
        return false;
    return goTo(m_row.rowid());
}

Result<bool> Cursor::seek(const QVariantList &key, SeekMode mode)
{
    if (m_order.empty())
        return makeError(ErrorCode::Invalid, u"Kurzor %1 nemá pořadí pro hledání."_s.arg(m_alias));
    if (key.isEmpty() || size_t(key.size()) > m_order.size())
        return makeError(ErrorCode::Invalid, u"Klíč pro hledání v %1 nesedí."_s.arg(m_alias));
    complete();
    Values values = withFilter();
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QVariant &v = key[i];
        if (v.typeId() == QMetaType::QString
            && (*m_fields)[size_t(m_order[size_t(i)].field)].type == 'C') {
            // C fields are stored without trailing blanks; a padded key finds them too.
            const QString &text = *static_cast<const QString *>(v.constData());
            qsizetype end = text.size();
            while (end > 0 && text.at(end - 1) == u' ')
                --end;
            values.append(end == text.size() ? v : QVariant(text.left(end)));
        } else {
            values.append(v);
        }
    }
    const int kind = KindSeek + 2 * int(key.size()) + (mode == SeekMode::Exact ? 0 : 1);
    auto it = m_statements.find(kind);
    if (it == m_statements.end()) {
        QStringList columns;
        QStringList marks;
        for (qsizetype i = 0; i < key.size(); ++i) {
            columns << m_order[size_t(i)].sql;
            marks << u"?"_s;
        }
        const QString op
            = mode == SeekMode::Exact ? u" = "_s : (m_descending ? u" <= "_s : u" >= "_s);
        QString sql = u"SELECT "_s + selectList() + u" FROM "_s + m_sqlName + u" WHERE "_s;
        if (!m_filter.isEmpty())
            sql += u'(' + m_filter + u") AND "_s;
        sql += u'(' + columns.join(u", "_s) + u')' + op + u'(' + marks.join(u", "_s) + u')'
               + u" ORDER BY "_s + m_sqlPage + u" LIMIT 1"_s;
        it = m_statements.emplace(kind, m_session.connection().prepare(sql)).first;
    }
    Held holdQ(it->second);
    Query &q = holdQ.query;
    if (!q.isValid())
        return q.error();
    m_bof = false;
    if (readOne(q, values))
        return true;
    m_eof = true;
    m_row = Record(m_fields);
    return false;
}

Result<bool> Cursor::locate(const QString &condition, const QVariantList &values)
{
    if (!lazyRead())
        return locateCopied(condition, values);
    // The first source row meeting the condition is copied; a copied row before it may meet it
    // by its copied values, and a copied row that no longer meets it sends the search on.
    std::int64_t from = Lowest;
    while (true) {
        const auto found = sourceKey(
            from,
            Highest,
            false,
            0,
            m_filter.isEmpty() ? condition : u'(' + m_filter + u") AND ("_s + condition + u')',
            m_filterValues + values);
        if (!found)
            return locateCopied(condition, values);
        fillKey(*found);
        auto located = locateCopied(u'(' + condition + u") AND rowid <= ?"_s,
                                    values + QVariantList{QVariant::fromValue<qint64>(*found)});
        if (!located || located.value())
            return located;
        from = *found;
    }
}

Result<bool> Cursor::locateCopied(const QString &condition, const QVariantList &values)
{
    QString sql = u"SELECT "_s + selectList() + u" FROM "_s + m_sqlName + u" WHERE "_s;
    if (!m_filter.isEmpty())
        sql += u'(' + m_filter + u") AND "_s;
    sql += u'(' + condition + u") ORDER BY "_s + m_sqlPage + u" LIMIT 1"_s;
    Query q = m_session.connection().prepare(sql);
    if (!q.isValid())
        return q.error();
    QVariantList all = m_filterValues;
    all << values;
    if (auto r = q.exec(all); !r)
        return r.error();
    auto row = q.next();
    if (!row)
        return row.error();
    m_bof = false;
    if (!*row) {
        m_eof = true;
        m_row = Record(m_fields);
        return false;
    }
    fill(m_row, q);
    m_eof = false;
    return true;
}

std::int64_t Cursor::count() const
{
    complete();
    Held holdQ(statement(KindCount, m_sqlCount));
    Query &q = holdQ.query;
    if (!q.isValid())
        throw StorageError(q.error());
    if (auto r = q.exec(m_filterValues); !r)
        throw StorageError(r.error());
    return q.value(0).toLongLong();
}

QList<Record> Cursor::page(const Record *after, int count) const
{
    if (count <= 0)
        return {};
    if (lazyRead())
        fillAfter(after ? after->rowid() : Lowest, count);
    Held holdQ(after ? statement(KindNext, m_sqlNext) : statement(KindFirst, m_sqlFirst));
    Values values = withFilter();
    if (after)
        appendKey(values, *after);
    values.append(count);
    return readRows(holdQ.query, values, false);
}

QList<Record> Cursor::pageBefore(const Record &before, int count) const
{
    if (count <= 0)
        return {};
    if (lazyRead())
        fillBefore(before.rowid(), count);
    Held holdQ(statement(KindPrevPage, m_sqlPrev));
    Values values = withFilter();
    appendKey(values, before);
    values.append(count);
    return readRows(holdQ.query, values, true);
}

// Runs a kept statement; a storage fault throws.
static void run(Query &q, std::span<const QVariant> values)
{
    if (!q.isValid())
        throw StorageError(q.error());
    if (auto r = q.exec(values); !r)
        throw StorageError(r.error());
}

// The first column of the statement's first row, if it gives one.
static std::optional<std::int64_t> firstInteger(Query &q)
{
    auto row = q.next();
    if (!row)
        throw StorageError(row.error());
    std::optional<std::int64_t> value;
    if (*row)
        value = q.value(0).toLongLong();
    q.finish();
    return value;
}

QList<Record> Cursor::readRows(Query &q, std::span<const QVariant> values, bool reversed) const
{
    run(q, values);
    QList<Record> rows;
    while (true) {
        auto more = q.next();
        if (!more)
            throw StorageError(more.error());
        if (!*more)
            break;
        if (reversed)
            rows.prepend(readRow(q));
        else
            rows.append(readRow(q));
    }
    return rows;
}

std::optional<Record> Cursor::read(std::int64_t rowid) const
{
    if (m_snapshot)
        fillKey(rowid);
    Held holdQ(statement(KindRead, m_sqlRead));
    Values values = withFilter();
    values.append(QVariant::fromValue<qint64>(rowid));
    QList<Record> rows = readRows(holdQ.query, values, false);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

int Cursor::distance(const Record *from, const Record &to, int limit) const
{
    if (limit <= 0)
        return 0;
    if (lazyRead())
        fillAfter(from ? from->rowid() : Lowest, limit);
    Held holdQ(from ? statement(KindDistance, m_sqlDistance)
                    : statement(KindDistanceFromStart, m_sqlDistanceFromStart));
    Query &q = holdQ.query;
    Values values = withFilter();
    if (from)
        appendKey(values, *from);
    values.append(limit);
    appendKey(values, to);
    run(q, values);
    return int(firstInteger(q).value_or(0));
}

// ---- lazily copied snapshots

Result<void>
Cursor::setSnapshotSource(const QString &sql, const QVariantList &values, const QString &keyField)
{
    const int key = fieldIndex(keyField);
    if (!m_temp || key < 0)
        return makeError(ErrorCode::Invalid, u"Kurzor %1 nemůže být snímkem."_s.arg(m_alias));
    auto snapshot = std::make_unique<Snapshot>();
    QStringList columns;
    for (const FieldDef &f : *m_fields)
        columns << TableBuilder::quote(f.name);
    snapshot->columns = columns.join(u", "_s);
    snapshot->with
        = u"WITH q("_s + snapshot->columns + u") AS NOT MATERIALIZED ("_s + sql + u") "_s;
    snapshot->values = values;
    snapshot->key = TableBuilder::quote((*m_fields)[size_t(key)].name);
    snapshot->keyField = key;
    snapshot->rollbacks = m_session.rollbacks();
    m_snapshot = std::move(snapshot);
    // The largest key now: later rows are not part of the snapshot.
    m_snapshot->maxKey = Highest;
    try {
        m_snapshot->maxKey = sourceKey(Lowest, Highest, true, 0).value_or(Lowest);
    } catch (const StorageError &e) {
        m_snapshot.reset();
        return e.error();
    }
    m_snapshot->mark(m_snapshot->maxKey, Highest);
    if (m_snapshot->covers(Lowest, Highest))
        m_snapshot.reset(); // nothing to copy
    first();
    return {};
}

bool Cursor::isComplete() const
{
    if (!m_snapshot)
        return true;
    m_snapshot->forgetAfterRollback(m_session.rollbacks());
    return m_snapshot->covers(Lowest, Highest);
}

void Cursor::complete() const
{
    if (!m_snapshot)
        return;
    m_snapshot->forgetAfterRollback(m_session.rollbacks());
    if (m_snapshot->covers(Lowest, Highest))
        return; // complete inside a unit of work that may still roll back
    copyRange(Lowest, Highest);
    if (!m_session.inTransaction())
        m_snapshot.reset();
}

// Key order ascending without a filter reads what it reaches; anything else needs every row.
bool Cursor::lazyRead() const
{
    if (!m_snapshot)
        return false;
    m_snapshot->forgetAfterRollback(m_session.rollbacks());
    if (m_snapshot->covers(Lowest, Highest) && !m_session.inTransaction()) {
        m_snapshot.reset(); // completed inside a unit of work that has committed since
        return false;
    }
    const int key = m_snapshot->keyField;
    const bool keyOrder = m_order.empty() || (m_order.size() == 1 && m_order[0].field == key);
    // A filter over the fields reads the source as it reads the copy; the source has no rowid.
    const bool sourceFilter = !m_filter.contains(u"rowid"_s, Qt::CaseInsensitive);
    if (keyOrder && !m_descending && sourceFilter)
        return true;
    complete();
    return false;
}

// The source key `offset` rows into the keys in (low, high] meeting `condition`, in key order
// or against it.
std::optional<std::int64_t> Cursor::sourceKey(std::int64_t low,
                                              std::int64_t high,
                                              bool descending,
                                              int offset,
                                              const QString &condition,
                                              const QVariantList &values) const
{
    const Snapshot &s = *m_snapshot;
    Query q = m_session.connection().prepare(
        s.with + u"SELECT "_s + s.key + u" FROM q WHERE "_s + s.key + u" > ? AND "_s + s.key
        + u" <= ?"_s + (condition.isEmpty() ? QString() : u" AND ("_s + condition + u')')
        + u" ORDER BY 1"_s + (descending ? u" DESC"_s : QString()) + u" LIMIT 1 OFFSET ?"_s);
    run(q,
        s.values
            + QVariantList{QVariant::fromValue<qint64>(low),
                           QVariant::fromValue<qint64>(std::min(high, s.maxKey))}
            + values + QVariantList{offset});
    return firstInteger(q);
}

// Copies the source rows with keys in (low, high] (under the filter: those meeting it) that
// are not copied yet, and notes the range copied.
void Cursor::copyRange(std::int64_t low, std::int64_t high, bool underFilter) const
{
    Snapshot &s = *m_snapshot;
    const bool filter = underFilter && !m_filter.isEmpty();
    Query q = m_session.connection().prepare(
        s.with + u"INSERT OR IGNORE INTO "_s + m_sqlName + u" (rowid, "_s + s.columns
        + u") SELECT "_s + s.key + u", "_s + s.columns + u" FROM q WHERE "_s + s.key
        + u" > ? AND "_s + s.key + u" <= ?"_s
        + (filter ? u" AND ("_s + m_filter + u')' : QString()));
    run(q,
        s.values
            + QVariantList{QVariant::fromValue<qint64>(low),
                           QVariant::fromValue<qint64>(std::min(high, s.maxKey))}
            + (filter ? m_filterValues : QVariantList()));
    q.finish();
    if (filter)
        s.under(filterKey()).mark(low, high);
    else
        s.mark(low, high);
}

// The filter and its values as one text: the ranges copied under it are kept by it.
QString Cursor::filterKey() const
{
    if (m_filter.isEmpty())
        return {};
    QString key = m_filter;
    for (const QVariant &value : m_filterValues)
        key += u'\x1f' + QString::number(value.typeId()) + u':' + value.toString();
    return key;
}

// The copied key under the filter `offset` rows after (or before) `key`; nothing when there
// are fewer.
std::optional<std::int64_t> Cursor::copiedKey(std::int64_t key, bool before, int offset) const
{
    Query q = m_session.connection().prepare(
        u"SELECT rowid FROM "_s + m_sqlName + u" WHERE "_s
        + (m_filter.isEmpty() ? QString() : u'(' + m_filter + u") AND "_s) + u"rowid "_s
        + (before ? u"<"_s : u">"_s) + u" ? ORDER BY rowid"_s + (before ? u" DESC"_s : QString())
        + u" LIMIT 1 OFFSET ?"_s);
    run(q, m_filterValues + QVariantList{QVariant::fromValue<qint64>(key), offset});
    return firstInteger(q);
}

// Makes the `count` rows under the filter after `key` in key order the snapshot's. A copied
// row whose copied values no longer meet the filter sends the copy on from where it stopped.
void Cursor::fillAfter(std::int64_t key, int count) const
{
    while (true) {
        const SnapshotRanges &copied = m_snapshot->under(filterKey());
        const auto reach = copiedKey(key, false, count - 1);
        if (copied.covers(key, reach.value_or(Highest)))
            return;
        const std::int64_t from = copied.reachAbove(key);
        const int wanted = std::max(from == key ? count : 1, SnapshotChunk);
        const auto last = sourceKey(from, Highest, false, wanted - 1, m_filter, m_filterValues);
        copyRange(from, last.value_or(Highest), true);
    }
}

// Makes the `count` rows under the filter before `key` in key order the snapshot's.
void Cursor::fillBefore(std::int64_t key, int count) const
{
    if (key == Lowest)
        return;
    while (true) {
        const SnapshotRanges &copied = m_snapshot->under(filterKey());
        const auto reach = copiedKey(key, true, count - 1);
        if (copied.covers(reach && *reach > Lowest ? *reach - 1 : Lowest, key - 1))
            return;
        const std::int64_t to = copied.reachBelow(key - 1);
        const int wanted = std::max(to == key - 1 ? count : 1, SnapshotChunk);
        const auto first = sourceKey(Lowest, to, true, wanted - 1, m_filter, m_filterValues);
        copyRange(first && *first > Lowest ? *first - 1 : Lowest, to, true);
    }
}

void Cursor::fillKey(std::int64_t key) const
{
    if (!m_snapshot || key == Lowest)
        return;
    m_snapshot->forgetAfterRollback(m_session.rollbacks());
    if (m_snapshot->covers(key - 1, key))
        return;
    copyRange(key - 1, key);
}

Result<void> Cursor::checkWritable() const
{
    if (isReadOnly())
        return makeError(ErrorCode::Invalid,
                         u"Tabulka %1 je otevřena jen pro čtení."_s.arg(m_alias));
    return {};
}

void Cursor::edit()
{
    m_buffer = m_eof ? Record(m_fields) : m_row;
    m_original = m_buffer;
    m_appending = m_eof;
    m_editing = true;
}

void Cursor::append()
{
    m_buffer = Record(m_fields);
    m_original = m_buffer;
    m_appending = true;
    m_editing = true;
}

void Cursor::cancel()
{
    m_editing = false;
    m_appending = false;
    m_buffer = Record();
    m_original = Record();
}

Result<void> Cursor::save()
{
    if (!m_editing)
        return makeError(ErrorCode::Invalid, u"Kurzor %1 nemá otevřenou úpravu."_s.arg(m_alias));
    if (auto r = checkWritable(); !r)
        return r;
    Transaction tx(m_session);
    if (!tx.isActive())
        return tx.commit();
    std::int64_t rowid = m_buffer.rowid();
    if (m_appending) {
        auto inserted = insert(m_buffer);
        if (!inserted)
            return inserted.error();
        rowid = inserted.value();
    } else {
        // The stored row must still be the one the edit started from.
        Held holdQ(statement(KindById, m_sqlById));
        Query &q = holdQ.query;
        if (auto r = q.exec({QVariant::fromValue<qint64>(rowid)}); !r)
            return r;
        auto found = q.next();
        if (!found)
            return found.error();
        if (!*found)
            return makeError(ErrorCode::Conflict, u"Záznam mezitím smazal jiný uživatel."_s);
        if (!readRow(q).sameValues(m_original))
            return makeError(ErrorCode::Conflict, u"Záznam mezitím změnil jiný uživatel."_s);
        if (auto r = update(m_buffer); !r)
            return r;
    }
    if (auto r = tx.commit(); !r)
        return r;
    cancel();
    goTo(rowid);
    return {};
}

Result<std::int64_t> Cursor::insert(const Record &record)
{
    if (auto r = checkWritable(); !r)
        return r.error();
    complete(); // a new row must not take a key the snapshot has still to copy
    Q_ASSERT(record.count() == int(m_fields->size()));
    if (record.count() != int(m_fields->size()))
        return makeError(ErrorCode::Invalid, u"Záznam nesedí na tabulku %1."_s.arg(m_table));
    const QList<QVariant> &raw = record.rawValues();
    std::span<const QVariant> values(raw.constData(), size_t(raw.size()));
    const bool newId = m_hasId && raw[0].toLongLong() == 0;
    // Without an id the statement leaves the column out, so AUTOINCREMENT gives the next one.
    auto it = m_statements.find(newId ? KindInsertNewId : KindInsert);
    if (it == m_statements.end()) {
        QString sql = m_sqlInsert;
        if (newId) {
            QStringList columns;
            QStringList marks;
            for (size_t i = 1; i < m_fields->size(); ++i) {
                columns << TableBuilder::quote((*m_fields)[i].name);
                marks << u"?"_s;
            }
            sql = u"INSERT INTO "_s + m_sqlName + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s
                  + marks.join(u", "_s) + u')';
        }
        it = m_statements
                 .emplace(newId ? KindInsertNewId : KindInsert, m_session.connection().prepare(sql))
                 .first;
    }
    Held holdQ(it->second);
    Query &q = holdQ.query;
    if (!q.isValid())
        return q.error();
    if (auto r = q.exec(newId ? values.subspan(1) : values); !r)
        return r.error();
    const std::int64_t rowid = q.lastInsertId();
    m_session.afterWrite();
    return rowid;
}

Result<void> Cursor::update(const Record &record)
{
    if (auto r = checkWritable(); !r)
        return r;
    if (record.count() != int(m_fields->size()))
        return makeError(ErrorCode::Invalid, u"Záznam nesedí na tabulku %1."_s.arg(m_table));
    fillKey(record.rowid());
    const QVariant rowid = QVariant::fromValue<qint64>(record.rowid());
    const QList<QVariant> &raw = record.rawValues();
    Held holdQ(statement(KindUpdate, m_sqlUpdate));
    Query &q = holdQ.query;
    if (!q.isValid())
        return q.error();
    Result<void> done;
    if (m_hasId && raw[0].toLongLong() != record.rowid()) {
        // The id is the record number: it is never changed by writing the row back.
        QList<QVariant> values = raw;
        values[0] = rowid;
        done = q.exec(std::span<const QVariant>(values.constData(), size_t(values.size())),
                      std::span<const QVariant>(&rowid, 1));
    } else {
        done = q.exec(std::span<const QVariant>(raw.constData(), size_t(raw.size())),
                      std::span<const QVariant>(&rowid, 1));
    }
    if (!done)
        return done;
    const int changed = q.changes();
    m_session.afterWrite();
    if (changed == 0)
        return makeError(ErrorCode::NotFound,
                         u"Záznam %1 v tabulce %2 neexistuje."_s.arg(record.rowid()).arg(m_table));
    return {};
}

Result<void> Cursor::remove(std::int64_t rowid)
{
    if (auto r = checkWritable(); !r)
        return r;
    complete(); // a removed row must not be copied again
    Held holdQ(statement(KindDelete, m_sqlDelete));
    Query &q = holdQ.query;
    if (!q.isValid())
        return q.error();
    if (auto r = q.exec({QVariant::fromValue<qint64>(rowid)}); !r)
        return r;
    const int changed = q.changes();
    m_session.afterWrite();
    if (changed == 0)
        return makeError(ErrorCode::NotFound,
                         u"Záznam %1 v tabulce %2 neexistuje."_s.arg(rowid).arg(m_table));
    return {};
}

Result<void> Cursor::removeCurrent()
{
    if (m_eof)
        return makeError(ErrorCode::NotFound, u"Kurzor %1 nestojí na záznamu."_s.arg(m_alias));
    const Record gone = m_row;
    if (auto r = remove(gone.rowid()); !r)
        return r;
    // The key of the removed row still finds the row that followed it.
    Held holdQ(statement(KindNext, m_sqlNext));
    Query &q = holdQ.query;
    Values values = withFilter();
    appendKey(values, gone);
    values.append(1);
    if (!readOne(q, values)) {
        m_eof = true;
        m_row = Record(m_fields);
    }
    return {};
}

Result<void> Cursor::removeAll()
{
    if (auto r = checkWritable(); !r)
        return r;
    if (!m_temp && !m_session.isExclusive(m_alias))
        return makeError(ErrorCode::Locked, u"Tabulka %1 není otevřena výhradně."_s.arg(m_alias));
    m_snapshot.reset(); // nothing more is copied into an emptied snapshot
    auto r = m_session.connection().exec(u"DELETE FROM "_s + m_sqlName);
    m_session.afterWrite();
    if (!r)
        return r.error();
    m_eof = true;
    m_bof = true;
    m_row = Record(m_fields);
    return {};
}

Result<void> Cursor::lockCurrent(LockWait wait)
{
    if (m_eof)
        return makeError(ErrorCode::NotFound, u"Kurzor %1 nestojí na záznamu."_s.arg(m_alias));
    if (m_temp)
        return {};
    return m_session.lockRecord(m_table, m_row.rowid(), wait);
}

Result<void> Cursor::lockHeader(LockWait wait)
{
    return m_temp ? Result<void>() : m_session.lockHeader(m_table, wait);
}

Result<void> Cursor::lockTable(LockWait wait)
{
    return m_temp ? Result<void>() : m_session.lockTable(m_table, wait);
}

void Cursor::unlock()
{
    if (!m_temp)
        m_session.unlockTable(m_table);
}

} // namespace platform
