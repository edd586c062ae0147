// The one schema definition: tables, fields, types and tags, registered by the model.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

/// Field types as stored: C text(width), N decimal(width,dec), I 32-bit integer, Y currency
/// (4 decimals), L logical, D date, T date-time, M memo.
struct FieldDef
{
    QString name;
    char type = 'C';
    int width = 0;
    int dec = 0;
};

/// An index tag. Columns are field names; an empty list with `expression` set is a tag whose
/// key is computed (kept for structure listings), ordered by the listed columns otherwise.
struct TagDef
{
    QString name;
    QStringList columns;
    bool unique = false;
    QString expression; // the key as the old run time wrote it, for listings only
};

struct TableDef
{
    QString name;                 // as stored, e.g. "CENIK"
    std::vector<FieldDef> fields; // in their stored order
    std::vector<TagDef> tags;
    bool hasId = false;     // first field `id` is INTEGER PRIMARY KEY AUTOINCREMENT
    bool freeTable = false; // lives in a file of its own, outside the container
    QString caption;        // a short Czech description

    const FieldDef *field(const QString &fieldName) const;
    int fieldIndex(const QString &fieldName) const; // -1 when absent; case-insensitive
};

/// The process-wide registry of table definitions. The model registers its tables once at
/// start-up; lookups are case-insensitive.
class SchemaRegistry
{
public:
    static void add(const TableDef *table);
    static const TableDef *find(const QString &name);
    static const std::vector<const TableDef *> &all();
};

inline const TableDef *findTable(const QString &name)
{
    return SchemaRegistry::find(name);
}

} // namespace platform
