// The schema registry finds tables and fields whatever their case.
#include <platform/tabledef.h>

#include <gtest/gtest.h>

using platform::FieldDef;
using platform::SchemaRegistry;
using platform::TableDef;

TEST(SchemaRegistry, FindsTablesAndFieldsIgnoringCase)
{
    static const TableDef table{u"ZKOUSKA"_qs, {{u"id"_qs, 'I'}, {u"kod"_qs, 'C', 10}}, {}, true};
    SchemaRegistry::add(&table);
    SchemaRegistry::add(&table);
    EXPECT_EQ(SchemaRegistry::find(u"zkouska"_qs), &table);
    EXPECT_EQ(table.fieldIndex(u"KOD"_qs), 1);
    EXPECT_EQ(table.field(u"nic"_qs), nullptr);
}
