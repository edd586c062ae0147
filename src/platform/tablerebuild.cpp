// TableRebuild: the stored structure of a container table, rebuilding it and its indexes.
#include "tablerebuild.h"

#include "connection.h"
#include "datasession.h"
#include "tablebuilder.h"
#include "transaction.h"

using namespace Qt::StringLiterals;

namespace platform {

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
        columns.push_back({info.value(0).toString(), type.contains(u"INT"_s) ? 'I' : 'C'});
    }
    return columns;
}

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

static QStringList indexStatements(const TableDef &def)
{
    QStringList out;
    for (const QString &statement : TableBuilder::createStatements(def)) {
        if (!statement.startsWith(u"CREATE TABLE"_s))
            out << statement;
    }
    return out;
}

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
    present.tags.clear();
    for (const TagDef &tag : def.tags) {
        bool complete = !tag.columns.isEmpty();
        for (const QString &column : tag.columns) {
            const bool found = std::any_of(stored.begin(), stored.end(), [&](const Column &c) {
                return c.name.compare(column, Qt::CaseInsensitive) == 0;
            });
            complete = complete && found;
        }
        if (complete)
            present.tags.push_back(tag);
        else if (!tag.columns.isEmpty() && skipped)
            *skipped << tag.columns.join(u'+');
    }
    Transaction tx(session);
    if (auto dropped = dropIndexes(session, def); !dropped)
        return dropped;
    for (const QString &statement : indexStatements(present)) {
        if (auto made = session.exec(statement); !made)
            return made.error();
    }
    return tx.commit();
}

static QString convertedColumn(const TableRebuild::Column &from, const FieldDef &to)
{
    const QString name = TableBuilder::quote(from.name);
    const char target = storageOf(to.type);
    if (target == 'C') {
        if (from.storage == 'C')
            return u"COALESCE("_s + name + u", '')"_s;
        return u"COALESCE(CAST("_s + name + u" AS TEXT), '')"_s;
    }
    if (from.storage == 'I')
        return u"COALESCE("_s + name + u", 0)"_s;
    // Text that held a number: its value, at the field's scale, rounded half away from zero.
    QString scale = u"1"_s;
    if (to.type == 'Y')
        scale = u"10000"_s;
    else if (to.type == 'N')
        scale = u"1"_s + QString(to.dec, u'0');
    return u"COALESCE(CAST(ROUND(CAST(TRIM("_s + name + u") AS REAL) * "_s + scale
           + u") AS INTEGER), 0)"_s;
}

Result<void> TableRebuild::rebuild(DataSession &session, const TableDef &def)
{
    if (def.freeTable || !TableBuilder::isIdentifier(def.name))
        return makeError(ErrorCode::Invalid, def.name);
    const std::vector<Column> stored = storedColumns(session, def.name);
    if (stored.empty())
        return makeError(ErrorCode::NotFound, def.name);
    const QStringList create = TableBuilder::createStatements(def);
    if (create.isEmpty())
        return makeError(ErrorCode::Invalid, def.name);

    const QString backup = u"xxyyzz1"_s;
    Transaction tx(session);
    if (!tx.isActive())
        return tx.commit();
    // Ids are never reused: the counter of the old table carries over to the new one.
    std::int64_t nextId = 0;
    if (def.hasId) {
        if (auto next = session.nextId(def.name))
            nextId = next.value();
    }
    if (auto r = session.exec(u"DROP TABLE IF EXISTS "_s + TableBuilder::quote(backup)); !r)
        return r.error();
    if (auto r = dropIndexes(session, def); !r)
        return r;
    if (auto r = session.exec(u"ALTER TABLE "_s + TableBuilder::quote(def.name) + u" RENAME TO "_s
                              + TableBuilder::quote(backup));
        !r)
        return r.error();
    for (const QString &statement : create) {
        if (auto r = session.exec(statement); !r)
            return r.error();
    }
    QStringList targets;
    QStringList sources;
    for (const FieldDef &field : def.fields) {
        const auto from = std::find_if(stored.begin(), stored.end(), [&](const Column &c) {
            return c.name.compare(field.name, Qt::CaseInsensitive) == 0;
        });
        if (from == stored.end())
            continue;
        targets << TableBuilder::quote(field.name);
        sources << convertedColumn(*from, field);
    }
    if (!targets.isEmpty()) {
        if (auto r = session.exec(u"INSERT INTO "_s + TableBuilder::quote(def.name) + u" ("_s
                                  + targets.join(u", "_s) + u") SELECT "_s + sources.join(u", "_s)
                                  + u" FROM "_s + TableBuilder::quote(backup));
            !r)
            return r.error();
    }
    if (auto r = session.exec(u"DROP TABLE "_s + TableBuilder::quote(backup)); !r)
        return r.error();
    if (def.hasId && nextId > 0) {
        if (auto r = session.nextId(def.name); r && r.value() < nextId) {
            if (auto set = session.setNextId(def.name, nextId); !set)
                return set;
        }
    }
    return tx.commit();
}

} // namespace platform
