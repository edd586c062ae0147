// The schema registry finds tables and fields whatever their case.
#include <platform/tabledef.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::FieldDef;
using platform::SchemaRegistry;
using platform::TableDef;

TEST(SchemaRegistry, FindsTablesAndFieldsIgnoringCase)
{
    // The registry hands back this very address, so the definition is static and outlives the test
    // body.
    static const TableDef table{
        u"ZKOUSKA"_s, {{u"id"_s, 'I'}, {u"kod"_s, 'C', 10}}, {}, true, false, {}};
    SchemaRegistry::add(&table);
    // Adding the same definition again must do no harm: the lookup below still finds it.
    SchemaRegistry::add(&table);
    EXPECT_EQ(SchemaRegistry::find(u"zkouska"_s), &table);
    EXPECT_EQ(table.fieldIndex(u"KOD"_s), 1);
    EXPECT_EQ(table.field(u"nic"_s), nullptr);
}
