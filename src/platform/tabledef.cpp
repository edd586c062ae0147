// Lookup of fields and the registry of table definitions.
#include "tabledef.h"

namespace platform {

// The pointer leads into `fields` and is valid only until that vector changes; null means no such
// field.
const FieldDef *TableDef::field(const QString &fieldName) const
{
    const int i = fieldIndex(fieldName);
    return i < 0 ? nullptr : &fields[size_t(i)];
}

int TableDef::fieldIndex(const QString &fieldName) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Created on first use, so tables can be registered during static initialisation whatever the
// order of the source files.
static std::vector<const TableDef *> &registry()
{
    static std::vector<const TableDef *> tables;
    return tables;
}

void SchemaRegistry::add(const TableDef *table)
{
    // The first table of a name stays; null and later duplicates are ignored. Only the pointer is
    // kept, so the definition must outlive the registry's use.
    if (!table || find(table->name))
        return;
    registry().push_back(table);
}

const TableDef *SchemaRegistry::find(const QString &name)
{
    for (const TableDef *t : registry()) {
        if (t->name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    return nullptr;
}

const std::vector<const TableDef *> &SchemaRegistry::all()
{
    return registry();
}

} // namespace platform
