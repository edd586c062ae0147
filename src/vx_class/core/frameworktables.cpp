/*
 * Builds the column and tag lists of five tables in code and hands them to the schema registry.
 * Each definition is a static inside its accessor: the first call builds it, and later calls
 * return the same object. registerAll() passes on the addresses of these objects, which stay valid
 * until the program's static objects are destroyed. The small helpers fill in the type letter, and
 * for the fixed-size types the width too.
 */
#include "frameworktables.h"

using namespace Qt::StringLiterals;

using platform::FieldDef;
using platform::TableDef;

namespace vx {

namespace {

// Widths of the fixed-size types are their stored sizes, as the model's definitions give them.
FieldDef text(const QString &name, int width)
{
    // For characters and numbers the caller chooses the width, since it differs from column to
    // column.
    return {name, 'C', width, 0};
}
FieldDef number(const QString &name, int width)
{
    return {name, 'N', width, 0};
}
FieldDef logical(const QString &name)
{
    return {name, 'L', 1, 0};
}
FieldDef memo(const QString &name)
{
    // The 4 is what the row itself stores for a memo, not a limit on the length of its text.
    return {name, 'M', 4, 0};
}

} // namespace

const TableDef &FrameworkTables::uzivatel()
{
    // A tag names either its columns or an expression: the first two carry a column and an empty
    // expression, "del" an empty column list and "DELETED()". The number column is 5 wide, and the
    // `uzivatel` columns of chyby and VX_LOCK have the same width, so a user's number fits in all
    // three.
    static const TableDef def{u"UZIVATEL"_s,
                              {logical(u"jm_zrusen"_s),
                               number(u"jm_cislo"_s, 5),
                               text(u"jm_uziv"_s, 30),
                               text(u"jm_heslo"_s, 10),
                               text(u"jm_hash"_s, 32),
                               text(u"jm_email"_s, 40),
                               text(u"jm_tel"_s, 30),
                               logical(u"admin"_s),
                               memo(u"tavro"_s),
                               memo(u"p_tavro"_s),
                               logical(u"logged"_s)},
                              // Deleted rows are removed physically: the deleted-mark tag has no
                              // column and is kept for structure listings only.
                              {{u"jm_uziv"_s, {u"jm_uziv"_s}, false, {}},
                               {u"jm_cislo"_s, {u"jm_cislo"_s}, false, {}},
                               {u"del"_s, {}, false, u"DELETED()"_s}},
                              false,
                              false,
                              u"Uživatelé"_s};
    return def;
}

const TableDef &FrameworkTables::ureporty()
{
    // `report` is 10 wide here and in REPORTY, so a report name from one table fits the other.
    // Both tags cover a single column; no tag combines report and order.
    static const TableDef def{
        u"UREPORTY"_s,
        {text(u"report"_s, 10),
         number(u"poradi"_s, 2),
         text(u"ureport"_s, 10),
         text(u"upopis"_s, 30),
         memo(u"uinfo"_s),
         logical(u"uhlavni"_s)},
        {{u"poradi"_s, {u"poradi"_s}, false, {}}, {u"report"_s, {u"report"_s}, false, {}}},
        false,
        false,
        u"Uživatelské varianty sestav"_s};
    return def;
}

const TableDef &FrameworkTables::reporty()
{
    // Nothing in the program fills it; the names of its reports are in capitals.
    static const TableDef def{u"REPORTY"_s,
                              {number(u"kod"_s, 3),
                               text(u"report"_s, 10),
                               text(u"popis"_s, 60),
                               memo(u"info"_s)},
                              {{u"kod"_s, {u"kod"_s}, false, {}}},
                              false,
                              true,
                              u"Standardní sestavy"_s};
    return def;
}

// The tag list is empty, so this definition offers no index to search or order the rows by.
const TableDef &FrameworkTables::chyby()
{
    // A free table: nothing creates it, and the program writes only the fields named here.
    static const TableDef def{u"chyby"_s,
                              {text(u"verze"_s, 20),
                               {u"datum"_s, 'T', 8, 0},
                               number(u"cislo"_s, 10),
                               text(u"text"_s, 254),
                               text(u"program"_s, 100),
                               number(u"uzivatel"_s, 5)},
                              {},
                              false,
                              true,
                              u"Protokol chyb a událostí"_s};
    return def;
}

// `soubor` is the only column with a tag, as the rows are kept by table name. The tag's name is in
// capitals while its column's is not. The time column is written out in full because no helper
// makes type 'T'; 8 is its stored size.
const TableDef &FrameworkTables::vxLock()
{
    static const TableDef def{u"VX_LOCK"_s,
                              {text(u"program"_s, 10),
                               text(u"soubor"_s, 40),
                               number(u"uzivatel"_s, 5),
                               text(u"stanice"_s, 80),
                               number(u"ds"_s, 5),
                               {u"cas"_s, 'T', 8, 0}},
                              {{u"SOUBOR"_s, {u"soubor"_s}, false, {}}},
                              false,
                              true,
                              u"Logické zámky tabulek"_s};
    return def;
}

void FrameworkTables::registerAll()
{
    // The registry receives pointers, so the definitions must remain statics; a local or temporary
    // TableDef would leave it with a dangling address.
    platform::SchemaRegistry::add(&vxLock());
    platform::SchemaRegistry::add(&reporty());
    platform::SchemaRegistry::add(&uzivatel());
    platform::SchemaRegistry::add(&ureporty());
    platform::SchemaRegistry::add(&chyby());
}

} // namespace vx
