// The SQL that creates a table and its tags from a table definition.
#include "tablebuilder.h"

using namespace Qt::StringLiterals;

namespace platform {

// The ranges are spelled out because Qt's letter test would also accept accented letters. "cena_1"
// passes; "1cena", "cená" and an empty name do not.
bool TableBuilder::isIdentifier(const QString &name)
{
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (const QChar c : name) {
        if (!(c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
              || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

QString TableBuilder::quote(const QString &name)
{
    QString inner = name;
    inner.replace(u'"', u"\"\""_s);
    return u'"' + inner + u'"';
}

// The grouping must stay the same as in columnType(), so that a TEXT column defaults to '' and an
// INTEGER column to 0.
QString TableBuilder::defaultValue(const FieldDef &field)
{
    switch (field.type) {
    case 'C':
    case 'D':
    case 'T':
    case 'M':
        return u"''"_s;
    default:
        return u"0"_s;
    }
}

static QString columnType(const FieldDef &field)
{
    switch (field.type) {
    case 'C':
    case 'D':
    case 'T':
    case 'M':
        return u"TEXT"_s;
    default:
        return u"INTEGER"_s;
    }
}

// Letters are matched with case. columnType() and defaultValue() treat an unknown letter as a
// number, so createStatements() has to refuse it first.
static bool knownType(char type)
{
    return QByteArrayView("CNIYLDTM").contains(type);
}

QStringList TableBuilder::createStatements(const TableDef &def, const QString &schema)
{
    // Refusal is all or nothing: a bad name, type or tag column gives an empty list, never part of
    // the statements.
    if (!isIdentifier(def.name) || def.fields.empty() || !isIdentifier(schema))
        return {};
    QStringList columns;
    for (size_t i = 0; i < def.fields.size(); ++i) {
        const FieldDef &f = def.fields[i];
        if (!isIdentifier(f.name) || !knownType(f.type))
            return {};
        // The id column is INTEGER whatever its declared type letter, and takes no default because
        // SQLite assigns the value.
        if (i == 0 && def.hasId) {
            columns << quote(f.name) + u" INTEGER PRIMARY KEY AUTOINCREMENT"_s;
            continue;
        }
        columns << quote(f.name) + u' ' + columnType(f) + u" NOT NULL DEFAULT "_s + defaultValue(f);
    }
    QStringList statements;
    // The table comes first since the indexes need it, and callers run the list in order.
    // TableRebuild also recognises this statement by its "CREATE TABLE" start.
    statements << u"CREATE TABLE "_s + quote(schema) + u'.' + quote(def.name) + u" ("_s
                      + columns.join(u", "_s) + u')';
    for (const TagDef &tag : def.tags) {
        if (tag.columns.isEmpty())
            continue; // a computed key kept for listings only
        if (!isIdentifier(tag.name))
            return {};
        QStringList keys;
        for (const QString &column : tag.columns) {
            if (def.fieldIndex(column) < 0)
                return {};
            // The lookup ignores case, so the key uses the field's own spelling rather than the
            // tag's.
            keys << quote(def.fields[size_t(def.fieldIndex(column))].name);
        }
        // SQLite takes the schema on the index name, not after ON. TableRebuild drops indexes by
        // this same table_tag name, so both places must change together.
        statements << (tag.unique ? u"CREATE UNIQUE INDEX "_s : u"CREATE INDEX "_s) + quote(schema)
                          + u'.' + quote(def.name + u'_' + tag.name) + u" ON "_s + quote(def.name)
                          + u" ("_s + keys.join(u", "_s) + u')';
    }
    return statements;
}

} // namespace platform
