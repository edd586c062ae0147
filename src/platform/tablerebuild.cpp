// TableRebuild: the stored structure of a container table, rebuilding it and its indexes.
#include "tablerebuild.h"

#include "connection.h"
#include "datasession.h"
#include "tablebuilder.h"
#include "transaction.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace platform {

// Must agree with the column types TableBuilder writes: 'C' for its TEXT types, 'I' for its
// INTEGER ones. Otherwise matches() would report a freshly built table as different.
static char storageOf(char type)
{
    switch (type) {
    case 'C':
    case 'D':
    case 'T':
    case 'M':
        return 'C';
    default:
        return 'I';
    }
}

std::vector<TableRebuild::Column> TableRebuild::storedColumns(DataSession &session,
                                                              const QString &table)
{
    std::vector<Column> columns;
    Query info = session.query(u"SELECT name, type FROM pragma_table_info(?, 'main')"_s);
    if (!info.isValid() || !info.exec({table}))
        return columns;
    for (auto row = info.next(); row && row.value(); row = info.next()) {
        const QString type = info.value(1).toString().toUpper();
        // Any declared type containing INT counts as integer, so "INTEGER" and "BIGINT" give 'I'
        // and "TEXT" gives 'C'.
        columns.push_back({info.value(0).toString(), type.contains(u"INT"_s) ? 'I' : 'C'});
    }
    return columns;
}

// Columns are compared position by position, so the same columns in another order do not match.
// Width, decimals and indexes are not looked at.
bool TableRebuild::matches(const std::vector<Column> &stored, const TableDef &def)
{
    if (stored.size() != def.fields.size())
        return false;
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i].name.compare(def.fields[i].name, Qt::CaseInsensitive) != 0
            || stored[i].storage != storageOf(def.fields[i].type))
            return false;
    }
    return true;
}

// Reuses the builder's statements, so index names and keys have one source. A definition the
// builder refuses gives an empty list.
static QStringList indexStatements(const TableDef &def)
{
    QStringList out;
    for (const QString &statement : TableBuilder::createStatements(def)) {
        if (!statement.startsWith(u"CREATE TABLE"_s))
            out << statement;
    }
    return out;
}

// Tags without columns never had an index, and IF EXISTS lets a missing one pass. It opens no
// transaction itself; both callers run it inside theirs, so a later failure brings the indexes
// back.
static Result<void> dropIndexes(DataSession &session, const TableDef &def)
{
    for (const TagDef &tag : def.tags) {
        if (tag.columns.isEmpty() || !TableBuilder::isIdentifier(tag.name))
            continue;
        auto dropped = session.exec(u"DROP INDEX IF EXISTS "_s + TableBuilder::quote(u"main"_s)
                                    + u'.' + TableBuilder::quote(def.name + u'_' + tag.name));
        if (!dropped)
            return dropped.error();
    }
    return {};
}

Result<void>
TableRebuild::rebuildIndexes(DataSession &session, const TableDef &def, QStringList *skipped)
{
    if (!TableBuilder::isIdentifier(def.name))
        return makeError(ErrorCode::Invalid, u"bad table name"_s);
    const std::vector<Column> stored = storedColumns(session, def.name);
    if (stored.empty())
        return makeError(ErrorCode::NotFound, def.name);
    // Only the tags whose columns the table has; the others are reported and left out.
    TableDef present = def;
    // Only the tags are filtered; the fields stay, because the builder looks up the key columns
    // among them.
    present.tags.clear();
    for (const TagDef &tag : def.tags) {
        // A tag without columns starts as incomplete and is left out without a report, as it has
        // no index to build.
        bool complete = !tag.columns.isEmpty();
        for (const QString &column : tag.columns) {
            const bool found = std::any_of(stored.begin(), stored.end(), [&](const Column &c) {
                return c.name.compare(column, Qt::CaseInsensitive) == 0;
            });
            complete = complete && found;
        }
        // A skipped tag is reported by its columns, not its name: columns A and B give "A+B".
        if (complete)
            present.tags.push_back(tag);
        else if (!tag.columns.isEmpty() && skipped)
            *skipped << tag.columns.join(u'+');
    }
    Transaction tx(session);
    // Drops by the full definition, not by `present`, so an old index of a skipped tag goes too.
    // Every early return from here on rolls back through the destructor of `tx`.
    if (auto dropped = dropIndexes(session, def); !dropped)
        return dropped;
    for (const QString &statement : indexStatements(present)) {
        if (auto made = session.exec(statement); !made)
            return made.error();
    }
    return tx.commit();
}

// The scale a field's stored integer carries: 10^dec for N(w,d), 10^4 for Y, 1 otherwise.
static int scaleDigits(const FieldDef &field)
{
    // N(8,2) gives 2 and Y gives 4; the other types hold unscaled integers.
    if (field.type == 'Y')
        return 4;
    return field.type == 'N' ? field.dec : 0;
}

// A number written as text ("  12", "-3,5", "10.255") as an integer scaled by 10^digits,
// rounded half away from zero, exactly (no binary fractions). Text that is no number gives 0.
static qint64 scaledFromText(const QString &text, int digits)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // The sign is stepped over in both cases, but only '-' is remembered. The digits build up the
    // magnitude and the sign is applied last, which makes the rounding go away from zero.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    qint64 value = 0;
    bool any = false;
    for (; i < t.size() && t[i].isDigit(); ++i) {
        // The limit leaves room for one more digit: at or below it, value * 10 + 9 still fits in
        // 64 bits. A longer whole part gives 0.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            return 0;
        value = value * 10 + t[i].digitValue();
        any = true;
    }
    int taken = 0;
    bool roundUp = false;
    if (i < t.size() && (t[i] == u'.' || t[i] == u',')) {
        // With two digits, "10.255" runs 10, 102, 1025; the last 5 is dropped and sets roundUp,
        // giving 1026. "-3,5" reaches 35 with one digit taken, is padded to 350 below and returned
        // as -350.
        for (++i; i < t.size() && t[i].isDigit(); ++i) {
            if (taken < digits) {
                value = value * 10 + t[i].digitValue();
                ++taken;
            } else if (taken == digits) {
                roundUp = t[i].digitValue() >= 5;
                ++taken; // only the first dropped digit decides
            }
            any = true;
        }
    }
    // Without a single digit, as in "", "-" or ".", there is no number.
    if (!any)
        return 0;
    // Pads missing decimals. After a dropped digit `taken` is already above `digits`, so nothing
    // is added.
    for (; taken < digits; ++taken)
        value *= 10;
    if (roundUp)
        ++value;
    return negative ? -value : value;
}

// The target type picks the form: text for 'C' storage, otherwise an integer, with null becoming
// 0. Only text is scaled; an integer already stored passes on as it is.
static QVariant converted(const QVariant &value, char fromStorage, const FieldDef &to)
{
    if (storageOf(to.type) == 'C') {
        if (!value.isValid() || value.isNull())
            return QString();
        return value.toString();
    }
    if (!value.isValid() || value.isNull())
        return qint64(0);
    // The value's own type is tested too, because SQLite can hold text in an INTEGER column; such
    // text goes through the decimal reader.
    if (fromStorage == 'I' && value.typeId() != QMetaType::QString)
        return value.toLongLong();
    return scaledFromText(value.toString(), scaleDigits(to));
}

// Moves the old table aside under a backup name, creates the new one, copies the rows and drops
// the backup, all in one transaction. Any early return after `tx` is opened undoes the steps so
// far.
Result<void> TableRebuild::rebuild(DataSession &session, const TableDef &def)
{
    if (def.freeTable || !TableBuilder::isIdentifier(def.name))
        return makeError(ErrorCode::Invalid, def.name);
    const std::vector<Column> stored = storedColumns(session, def.name);
    if (stored.empty())
        return makeError(ErrorCode::NotFound, def.name);
    // Built before anything is changed, so a refused definition leaves the database untouched.
    const QStringList create = TableBuilder::createStatements(def);
    if (create.isEmpty())
        return makeError(ErrorCode::Invalid, def.name);

    const QString backup = u"xxyyzz1"_s;
    Transaction tx(session);
    // When the transaction did not begin, commit() does no work and returns the stored error of
    // the beginning.
    if (!tx.isActive())
        return tx.commit();
    // Ids are never reused: the counter of the old table carries over to the new one.
    std::int64_t nextId = 0;
    // Read while def.name still names the old table. If it cannot be read, nextId stays 0 and the
    // counter step at the end is skipped.
    if (def.hasId) {
        if (auto next = session.nextId(def.name))
            nextId = next.value();
    }
    // A leftover table of the backup name would make the rename fail.
    if (auto r = session.exec(u"DROP TABLE IF EXISTS "_s + TableBuilder::quote(backup)); !r)
        return r.error();
    // SQLite keeps a table's indexes through a rename, and index names are unique within a
    // database, so the old ones would collide with those created below.
    if (auto r = dropIndexes(session, def); !r)
        return r;
    if (auto r = session.exec(u"ALTER TABLE "_s + TableBuilder::quote(def.name) + u" RENAME TO "_s
                              + TableBuilder::quote(backup));
        !r)
        return r.error();
    // The indexes exist before the rows arrive, so a unique tag is checked at each insert and
    // equal keys fail the whole rebuild.
    for (const QString &statement : create) {
        if (auto r = session.exec(statement); !r)
            return r.error();
    }
    // Rows are carried over one by one with bound values, each converted exactly.
    QStringList targets;
    // targets, sources and conversions run in parallel: position c means the same column in all
    // three.
    QStringList sources;
    std::vector<std::pair<char, const FieldDef *>> conversions;
    for (const FieldDef &field : def.fields) {
        const auto from = std::find_if(stored.begin(), stored.end(), [&](const Column &c) {
            return c.name.compare(field.name, Qt::CaseInsensitive) == 0;
        });
        // A field the old table lacks is left out of the INSERT and so gets its column default.
        // Stored columns the definition lacks are not read and vanish with the backup.
        if (from == stored.end())
            continue;
        targets << TableBuilder::quote(field.name);
        sources << TableBuilder::quote(from->name);
        conversions.emplace_back(from->storage, &field);
    }
    if (!targets.isEmpty()) {
        // The query lives only in this block, so it is gone before the backup is dropped; SQLite
        // refuses to drop a table that a statement is still reading.
        Query read = session.query(u"SELECT "_s + sources.join(u", "_s) + u" FROM "_s
                                   + TableBuilder::quote(backup));
        if (auto r = read.exec(); !r)
            return r.error();
        const QString placeholders = QStringList(targets.size(), u"?"_s).join(u", "_s);
        const QString insert = u"INSERT INTO "_s + TableBuilder::quote(def.name) + u" ("_s
                               + targets.join(u", "_s) + u") VALUES ("_s + placeholders + u')';
        for (auto more = read.next(); more && more.value(); more = read.next()) {
            QVariantList values;
            for (size_t c = 0; c < conversions.size(); ++c)
                values << converted(
                    read.value(int(c)), conversions[c].first, *conversions[c].second);
            if (auto r = session.exec(insert, values); !r)
                return r.error();
        }
    }
    if (auto r = session.exec(u"DROP TABLE "_s + TableBuilder::quote(backup)); !r)
        return r.error();
    // Copied rows move the new counter only past the highest id present. If the old table stood at
    // 51 but its last row is 40, the new one stands at 41 and is raised to 51; it is never
    // lowered.
    if (def.hasId && nextId > 0) {
        if (auto r = session.nextId(def.name); r && r.value() < nextId) {
            if (auto set = session.setNextId(def.name, nextId); !set)
                return set;
        }
    }
    return tx.commit();
}

} // namespace platform
