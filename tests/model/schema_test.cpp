// The table definitions: the container's tables, their fields, tags and keys.
#include <model/schema.h>

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using platform::FieldDef;
using platform::SchemaRegistry;
using platform::TableDef;
using platform::TagDef;

namespace {

// The name must match exactly, including case. An unknown name records a failure but does not stop
// the caller, so a reference still has to be returned: the static empty definition outlives the
// call and simply has no fields or tags.
const TableDef &containerTable(const char *name)
{
    for (const TableDef *def : model::containerTables()) {
        if (def->name == QLatin1String(name))
            return *def;
    }
    ADD_FAILURE() << "no table " << name;
    static const TableDef none;
    return none;
}

// Returns a pointer into the definition's own tag list, valid as long as that list is unchanged,
// or null when no tag has exactly this name. Callers check for null before they use it.
const TagDef *findTag(const TableDef &def, const QString &name)
{
    for (const TagDef &tag : def.tags) {
        if (tag.name == name)
            return &tag;
    }
    return nullptr;
}

// Container tables come first, then the free ones. The list is a copy of pointers, so appending to
// it leaves the model's own list alone, while the definitions themselves are still the model's
// objects and can be compared by address.
std::vector<const TableDef *> everyTable()
{
    std::vector<const TableDef *> all = model::containerTables();
    // The two calls form one range only because freeTables() hands out the same vector each time;
    // returning it by value would pair iterators of two different vectors.
    all.insert(all.end(), model::freeTables().begin(), model::freeTables().end());
    return all;
}

} // namespace

// The comparison covers spelling, number and order at once, so a new container table must be
// entered here at the place where it is created. The first sixteen are alphabetical; CENIK_U,
// NASTIMP and UZAKAZ follow after them.
TEST(Schema, ContainerHoldsItsTablesInCreationOrder)
{
    QStringList names;
    for (const TableDef *def : model::containerTables()) {
        names << def->name;
        EXPECT_FALSE(def->freeTable) << def->name.toStdString();
    }
    const QStringList expected{u"AFM"_qs,
                               u"ASK"_qs,
                               u"CENIK"_qs,
                               u"CRADY"_qs,
                               u"DODAKY"_qs,
                               u"FIRMA"_qs,
                               u"MENY"_qs,
                               u"NAST"_qs,
                               u"POHYB"_qs,
                               u"POHYBP"_qs,
                               u"STAV"_qs,
                               u"STAV_O"_qs,
                               u"STR"_qs,
                               u"UREPORTY"_qs,
                               u"UZIVATEL"_qs,
                               u"VFAKT"_qs,
                               u"CENIK_U"_qs,
                               u"NASTIMP"_qs,
                               u"UZAKAZ"_qs};
    EXPECT_EQ(names, expected);
}

// The freeTable flag and membership in the list are separate facts and must agree: true for each
// table here, false for each one in the container.
TEST(Schema, FreeTablesAreKeptOutOfTheContainer)
{
    QStringList names;
    for (const TableDef *def : model::freeTables()) {
        names << def->name;
        EXPECT_TRUE(def->freeTable) << def->name.toStdString();
    }
    EXPECT_EQ(names, (QStringList{u"chyby"_qs, u"FILTRY"_qs, u"POHLEDY"_qs, u"REPORTY"_qs}));
}

TEST(Schema, RegisteringTwiceKeepsOneDefinitionPerTable)
{
    model::registerSchema();
    model::registerSchema();
    for (const TableDef *def : everyTable()) {
        // The lookup is given the lower-case name, so "pohyb" must find POHYB, and it must return
        // the very same object, not an equal copy.
        EXPECT_EQ(SchemaRegistry::find(def->name.toLower()), def) << def->name.toStdString();
        const auto &all = SchemaRegistry::all();
        // Counts addresses in the registry: 0 would mean the table was never registered, 2 that
        // the second call added it again.
        EXPECT_EQ(std::count(all.begin(), all.end(), def), 1) << def->name.toStdString();
    }
}

// The expected number of fields of one table; the table name also becomes the test's name suffix.
struct CountCase
{
    const char *table;
    int fields;
};

void PrintTo(const CountCase &c, std::ostream *os)
{
    *os << c.table;
}

class SchemaFieldCount : public ::testing::TestWithParam<CountCase>
{};

TEST_P(SchemaFieldCount, MatchesTheNumberedFieldList)
{
    // The cast avoids comparing signed with unsigned. A misspelt table name yields the empty
    // definition, so it fails both in the lookup and on the count.
    EXPECT_EQ(containerTable(GetParam().table).fields.size(), size_t(GetParam().fields));
}

// All nineteen container tables have a row. Adding or removing a field means changing its count
// here, and also the positions in the field cases of that table that come after it.
INSTANTIATE_TEST_SUITE_P(Tables,
                         SchemaFieldCount,
                         ::testing::Values(CountCase{"AFM", 42},
                                           CountCase{"ASK", 10},
                                           CountCase{"CENIK", 32},
                                           CountCase{"CRADY", 11},
                                           CountCase{"DODAKY", 25},
                                           CountCase{"FIRMA", 26},
                                           CountCase{"MENY", 9},
                                           CountCase{"NAST", 59},
                                           CountCase{"POHYB", 26},
                                           CountCase{"POHYBP", 26},
                                           CountCase{"STAV", 8},
                                           CountCase{"STAV_O", 9},
                                           CountCase{"STR", 8},
                                           CountCase{"UREPORTY", 6},
                                           CountCase{"UZIVATEL", 11},
                                           CountCase{"VFAKT", 40},
                                           CountCase{"CENIK_U", 26},
                                           CountCase{"NASTIMP", 5},
                                           CountCase{"UZAKAZ", 8}),
                         [](const auto &info) { return std::string(info.param.table); });

// One stored field as it must appear in its table. Position matters as much as type and size,
// because a field inserted in the middle moves every later one.
struct FieldCase
{
    const char *name; // test row name
    const char *table;
    const char *field;
    int position; // 1-based place in the stored order
    char type;
    // For type N the width counts all characters, the decimal point included: cenik_objem with 10
    // and 3 leaves six digits before the point, so the largest value is 999999.999.
    int width;
    int dec;
};

void PrintTo(const FieldCase &c, std::ostream *os)
{
    *os << c.name;
}

class SchemaField : public ::testing::TestWithParam<FieldCase>
{};

TEST_P(SchemaField, HasItsPlaceTypeAndSize)
{
    const FieldCase &c = GetParam();
    const TableDef &def = containerTable(c.table);
    // Positions count from 1 and indexes from 0, so obdobi at place 6 of POHYB must have index 5.
    // This has to be an ASSERT: the next line dereferences the field, which must not happen when
    // it was not found.
    ASSERT_EQ(def.fieldIndex(QLatin1String(c.field)), c.position - 1);
    const FieldDef &f = *def.field(QLatin1String(c.field));
    EXPECT_EQ(f.type, c.type);
    EXPECT_EQ(f.width, c.width);
    EXPECT_EQ(f.dec, c.dec);
}

// Money, quantities, periods and numbers whose size decides what can be stored.
INSTANTIATE_TEST_SUITE_P(
    Fields,
    SchemaField,
    ::testing::Values(FieldCase{"pohyb_obdobi", "POHYB", "obdobi", 6, 'N', 6, 0},
                      FieldCase{"pohyb_cislo", "POHYB", "cislo", 7, 'N', 10, 0},
                      FieldCase{"pohyb_castka", "POHYB", "castka", 16, 'Y', 8, 4},
                      FieldCase{"pohyb_export", "POHYB", "export", 22, 'L', 1, 0},
                      FieldCase{"pohybp_pmnozst", "POHYBP", "pmnozst", 6, 'Y', 8, 4},
                      FieldCase{"pohybp_castka", "POHYBP", "castka", 9, 'Y', 8, 4},
                      FieldCase{"pohybp_popis", "POHYBP", "popis", 20, 'M', 4, 0},
                      FieldCase{"pohybp_nazev2", "POHYBP", "nazev2", 22, 'C', 120, 0},
                      FieldCase{"stav_mnozst", "STAV", "mnozst", 3, 'Y', 8, 4},
                      FieldCase{"stav_o_obdobi", "STAV_O", "obdobi", 1, 'N', 6, 0},
                      FieldCase{"stav_o_castka", "STAV_O", "castka", 5, 'Y', 8, 4},
                      FieldCase{"vfakt_d_uzp", "VFAKT", "d_uzp", 8, 'D', 8, 0},
                      FieldCase{"vfakt_sleva_p", "VFAKT", "sleva_p", 33, 'N', 6, 2},
                      FieldCase{"vfakt_sdph", "VFAKT", "sdph", 36, 'L', 1, 0},
                      FieldCase{"dodaky_poznamka", "DODAKY", "poznamka", 10, 'C', 150, 0},
                      FieldCase{"dodaky_datsouhl", "DODAKY", "datsouhl", 19, 'T', 8, 0},
                      FieldCase{"afm_kod", "AFM", "kod", 3, 'N', 10, 0},
                      FieldCase{"afm_splatnost", "AFM", "splatnost", 33, 'N', 3, 0},
                      FieldCase{"afm_email_fa", "AFM", "email_fa", 38, 'L', 1, 0},
                      FieldCase{"cenik_kod", "CENIK", "kod", 4, 'C', 8, 0},
                      FieldCase{"cenik_klic", "CENIK", "klic", 5, 'C', 16, 0},
                      FieldCase{"cenik_eu_sdph", "CENIK", "eu_sdph", 16, 'Y', 8, 4},
                      FieldCase{"cenik_nakup2", "CENIK", "nakup2", 23, 'Y', 8, 4},
                      FieldCase{"cenik_objem", "CENIK", "objem", 25, 'N', 10, 3},
                      FieldCase{"cenik_u_ucet_19", "CENIK_U", "ucet_19", 19, 'N', 8, 0},
                      FieldCase{"cenik_u_postovne", "CENIK_U", "postovne", 22, 'L', 1, 0},
                      FieldCase{"crady_ncislo", "CRADY", "ncislo", 4, 'I', 4, 0},
                      FieldCase{"firma_fm_ean", "FIRMA", "fm_ean", 22, 'C', 13, 0},
                      FieldCase{"meny_kurs", "MENY", "kurs", 5, 'Y', 8, 4},
                      FieldCase{"nast_obdobi", "NAST", "obdobi", 1, 'N', 6, 0},
                      FieldCase{"nast_c_jm", "NAST", "c_jm", 17, 'C', 4, 0},
                      FieldCase{"nast_pocdes_nak", "NAST", "pocdes_nak", 28, 'N', 1, 0},
                      FieldCase{"nast_next_cen", "NAST", "next_cen", 30, 'C', 15, 0},
                      FieldCase{"nast_ucet_19", "NAST", "ucet_19", 50, 'N', 8, 0},
                      FieldCase{"nast_ver_stru", "NAST", "ver_stru", 54, 'N', 5, 0},
                      FieldCase{"nast_au_pocet", "NAST", "au_pocet", 55, 'N', 1, 0},
                      FieldCase{"str_stred", "STR", "stred", 2, 'N', 3, 0},
                      FieldCase{"ureporty_poradi", "UREPORTY", "poradi", 2, 'N', 2, 0},
                      FieldCase{"uzivatel_jm_cislo", "UZIVATEL", "jm_cislo", 2, 'N', 5, 0},
                      FieldCase{"uzivatel_jm_hash", "UZIVATEL", "jm_hash", 5, 'C', 32, 0},
                      FieldCase{"uzivatel_p_tavro", "UZIVATEL", "p_tavro", 10, 'M', 4, 0},
                      FieldCase{"nastimp_soub_app", "NASTIMP", "soub_app", 4, 'C', 120, 0},
                      FieldCase{"uzakaz_uzivzal", "UZAKAZ", "uzivzal", 5, 'N', 5, 0},
                      FieldCase{"uzakaz_datzal", "UZAKAZ", "datzal", 6, 'T', 8, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Runs over container and free tables alike, so the limits below hold for both kinds. The checks
// do not stop at the first mismatch, and each message carries table and field name, so one run
// lists all offending fields.
TEST(Schema, EveryFieldHasAValidTypeAndSize)
{
    for (const TableDef *def : everyTable()) {
        QSet<QString> names;
        for (const FieldDef &f : def->fields) {
            const std::string where = (def->name + u'.' + f.name).toStdString();
            // Compared in lower case, so two names that differ only in case count as the same
            // field.
            EXPECT_FALSE(names.contains(f.name.toLower())) << where << " twice";
            names.insert(f.name.toLower());
            EXPECT_EQ(f.name, f.name.toLower()) << where;
            // The ten-character limit is applied to container tables as well, not just to the free
            // ones.
            EXPECT_LE(f.name.size(), 10) << where;
            switch (f.type) {
            case 'C':
                EXPECT_GE(f.width, 1) << where;
                EXPECT_LE(f.width, 254) << where;
                EXPECT_EQ(f.dec, 0) << where;
                break;
            // At least one digit must remain before the point: width 5 with 3 decimals passes (3 <
            // 4) and can hold 9.999, while width 4 with 3 decimals fails (3 < 3).
            case 'N':
                EXPECT_GE(f.width, 1) << where;
                EXPECT_LE(f.width, 20) << where;
                // the decimal point takes a place of the width
                EXPECT_TRUE(f.dec == 0 || f.dec < f.width - 1) << where;
                break;
            // Only the scale is checked here; the stored width of 8 is pinned by the individual
            // field cases.
            case 'Y':
                EXPECT_EQ(f.dec, 4) << where;
                break;
            // These types carry no decimals; their widths are not checked in this loop.
            case 'I':
            case 'L':
            case 'D':
            case 'T':
            case 'M':
                EXPECT_EQ(f.dec, 0) << where;
                break;
            // A new type letter must get its own case above before a table may use it.
            default:
                ADD_FAILURE() << where << " has type " << f.type;
            }
        }
    }
}

// Covers the tags of free tables too. Names must be unique within a table regardless of case, and
// each listed column must exist in that same table.
TEST(Schema, EveryTagIndexesFieldsOfItsTable)
{
    for (const TableDef *def : everyTable()) {
        QSet<QString> tagNames;
        for (const TagDef &tag : def->tags) {
            const std::string where = (def->name + u':' + tag.name).toStdString();
            EXPECT_FALSE(tagNames.contains(tag.name.toLower())) << where << " twice";
            tagNames.insert(tag.name.toLower());
            // A tag is built from a column list or from an expression. The deleted-mark tags have
            // no columns, so they pass only by having an expression.
            EXPECT_TRUE(!tag.columns.isEmpty() || !tag.expression.isEmpty()) << where;
            for (const QString &column : tag.columns)
                EXPECT_GE(def->fieldIndex(column), 0) << where << " on " << column.toStdString();
            // a tag named after a field indexes that field, unless it is a key tag
            if (tag.name.compare(u"id"_qs, Qt::CaseInsensitive) != 0 && def->field(tag.name)) {
                // Exactly one column, spelt like the tag: the tag obdobi of POHYB must index
                // obdobi alone. It follows that a table whose mark tag has no columns cannot also
                // have a field with the name of that tag.
                EXPECT_EQ(tag.columns, QStringList{tag.name}) << where;
            }
        }
    }
}

TEST(Schema, TablesWithAnIdStartWithItAndKeyOnIt)
{
    const QSet<QString> withoutId{
        u"FIRMA"_qs, u"NAST"_qs, u"STAV"_qs, u"STAV_O"_qs, u"UREPORTY"_qs, u"UZIVATEL"_qs};
    for (const TableDef *def : model::containerTables()) {
        const std::string name = def->name.toStdString();
        // Checks both directions: a table missing from the list must have the flag, and a listed
        // one must not.
        EXPECT_EQ(def->hasId, !withoutId.contains(def->name)) << name;
        if (!def->hasId) {
            EXPECT_EQ(def->field(u"id"_qs), nullptr) << name;
            continue;
        }
        ASSERT_EQ(def->fields.front().name, u"id"_qs) << name;
        EXPECT_EQ(def->fields.front().type, 'I') << name;
        const TagDef *key = findTag(*def, u"id"_qs);
        // Guards the dereferences below. A failing ASSERT ends the whole test, so the tables after
        // this one are then not examined.
        ASSERT_NE(key, nullptr) << name;
        EXPECT_EQ(key->columns, QStringList{u"id"_qs}) << name;
        // the import definitions count their rows but do not key on the counter
        EXPECT_EQ(key->unique, def->name != u"NASTIMP"_qs) << name;
    }
}

// The mark tag is called deleted in UZAKAZ and del elsewhere. A new container table is expected to
// have it unless it is added to the exceptions.
TEST(Schema, DeletedMarkTagIsOnAllButTheOneRowAndListTables)
{
    const QSet<QString> withoutMark{u"FIRMA"_qs, u"NAST"_qs, u"UREPORTY"_qs, u"NASTIMP"_qs};
    for (const TableDef *def : model::containerTables()) {
        const QString name = def->name == u"UZAKAZ"_qs ? u"deleted"_qs : u"del"_qs;
        const TagDef *mark = findTag(*def, name);
        // Comparing two booleans makes a surplus tag on an excepted table fail just like a missing
        // one on the others.
        EXPECT_EQ(mark != nullptr, !withoutMark.contains(def->name)) << def->name.toStdString();
        if (mark) {
            EXPECT_TRUE(mark->columns.isEmpty()) << def->name.toStdString();
        }
    }
}

// The last four fields record user and time, and their order is fixed. UZAKAZ differs twice: its
// pairs run uzivzal, datzal, uzivakt, datakt, and its user fields are of type N where the other
// tables use I.
TEST(Schema, RecordStampsCloseTheFieldLists)
{
    const QSet<QString> withoutStamps{u"UREPORTY"_qs, u"UZIVATEL"_qs, u"NASTIMP"_qs};
    for (const TableDef *def : model::containerTables()) {
        const std::string name = def->name.toStdString();
        // For the tables without stamps, the absence of uzivzal stands for the absence of the
        // whole group.
        if (withoutStamps.contains(def->name)) {
            EXPECT_EQ(def->field(u"uzivzal"_qs), nullptr) << name;
            continue;
        }
        const bool job = def->name == u"UZAKAZ"_qs;
        const std::vector<std::pair<QString, char>> expected
            = job ? std::vector<std::pair<QString, char>>{{u"uzivzal"_qs, 'N'},
                                                          {u"datzal"_qs, 'T'},
                                                          {u"uzivakt"_qs, 'N'},
                                                          {u"datakt"_qs, 'T'}}
                  : std::vector<std::pair<QString, char>>{{u"uzivzal"_qs, 'I'},
                                                          {u"uzivakt"_qs, 'I'},
                                                          {u"datzal"_qs, 'T'},
                                                          {u"datakt"_qs, 'T'}};
        // Needed before the subtraction: the size is unsigned, so with fewer than four fields the
        // difference would wrap to a huge index.
        ASSERT_GE(def->fields.size(), 4u) << name;
        // POHYB has 26 fields, so its stamps start at index 22, right after export at place 22.
        // UZAKAZ has 8, so they start at index 4, which is place 5 for uzivzal.
        const size_t first = def->fields.size() - 4;
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(def->fields[first + k].name, expected[k].first) << name;
            EXPECT_EQ(def->fields[first + k].type, expected[k].second) << name;
        }
    }
}

// Creation order is compared as one joined string, so a mismatch shows both complete lists. Only
// some of the tables are pinned here; FIRMA stands for a table without tags.
TEST(Schema, TagsComeInTheirCreationOrder)
{
    // An unknown table would also give an empty text, but containerTable() records its own failure
    // for it.
    const auto tagNames = [](const char *table) {
        QStringList names;
        for (const TagDef &tag : containerTable(table).tags)
            names << tag.name;
        return names.join(u',');
    };
    EXPECT_EQ(tagNames("POHYB"), u"smer,obdobi,id_crady,id_ask,druh,del,id,id_zakaz"_qs);
    EXPECT_EQ(tagNames("POHYBP"), u"id_vfakt,id_cenik,id_dodaky,id_pohyb,del,id"_qs);
    EXPECT_EQ(tagNames("STAV_O"), u"id_cenik,id_ask,obdobi,id,del"_qs);
    EXPECT_EQ(tagNames("CENIK"), u"ean,nazev,kod,id_ucto,id,del,vyrazeno,klic"_qs);
    EXPECT_EQ(tagNames("UZAKAZ"), u"deleted,id,nazev,zkratka"_qs);
    EXPECT_EQ(tagNames("FIRMA"), QString());
}

// The key is 15 characters: the warehouse padded with zeros to five digits, then the item to ten.
// So 7 and 1234 become 00007 and 0000001234, while 99999 and 2147483647 show that the largest ids
// still fit.
TEST(Schema, StockKeyPadsWarehouseAndItem)
{
    EXPECT_EQ(model::stockKey(7, 1234), u"000070000001234"_qs);
    EXPECT_EQ(model::stockKey(1, 5), u"000010000000005"_qs);
    EXPECT_EQ(model::stockKey(10, 5), u"000100000000005"_qs);
    EXPECT_EQ(model::stockKey(99999, 2147483647), u"999992147483647"_qs);
}

// The tag indexes the two id columns instead of the key text, which is right only if both give the
// same order. The first part checks the columns, the second compares the two orders on sample
// rows.
TEST(Schema, StockKeyTagOrdersAsTheKeyText)
{
    for (const char *table : {"STAV", "STAV_O"}) {
        const TableDef &def = containerTable(table);
        const TagDef *key = findTag(def, u"id"_qs);
        ASSERT_NE(key, nullptr) << table;
        // This tag is not declared unique, unlike the id tags of most tables that have an id
        // field.
        EXPECT_FALSE(key->unique) << table;
        ASSERT_GE(key->columns.size(), 2) << table;
        EXPECT_EQ(key->columns.mid(0, 2), (QStringList{u"id_ask"_qs, u"id_cenik"_qs})) << table;
    }
    // The loop above has already made sure that the tag exists. value(2) gives an empty string
    // when there is no third column, so a short list fails the comparison instead of reading past
    // the end.
    EXPECT_EQ(findTag(containerTable("STAV_O"), u"id"_qs)->columns.value(2), u"obdobi"_qs);

    // Warehouse 1 with a long item id, warehouse 10 with a short one and the largest ids:
    // sorting the pairs must give the order of their key texts.
    std::vector<std::pair<qint64, qint64>> rows{{10, 5},
                                                {1, 5},
                                                {1, 2147483647},
                                                {2, 0},
                                                {99999, 1},
                                                {1, 10},
                                                {9, 999999999},
                                                {10, 1000000000},
                                                {0, 7}};
    // Both lists start from the same rows in the same order, then each is sorted by its own rule.
    // All pairs are distinct, so the sorted order is unambiguous.
    std::vector<std::pair<qint64, qint64>> byText = rows;
    std::sort(rows.begin(), rows.end());
    // The padding makes text order follow the numbers: 000090999999999 for (9, 999999999) sorts
    // before 000100000000005 for (10, 5), whereas the bare texts "9" and "10" would sort the other
    // way round. This holds while the ids are not negative and fit five and ten digits.
    std::sort(byText.begin(), byText.end(), [](const auto &a, const auto &b) {
        return model::stockKey(a.first, a.second) < model::stockKey(b.first, b.second);
    });
    EXPECT_EQ(rows, byText);
}
