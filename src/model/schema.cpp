// Field lists, tags and keys of every table, in stored order.
#include "schema.h"

#include <vx_class/core/frameworktables.h>

#include <deque>

using namespace Qt::StringLiterals;

using platform::FieldDef;
using platform::TableDef;
using platform::TagDef;

namespace model {

namespace {

// Widths of the fixed-size types are their stored sizes, as structure listings show them;
// Y carries its four decimals so that every scaled type reads its scale from `dec`.
FieldDef c(const char *name, int width)
{
    return {QString::fromLatin1(name), 'C', width, 0};
}
// `dec` defaults to 0 for whole numbers such as keys, flags and periods; fields with a fraction
// name it, as n("objem", 10, 3) does with three decimals.
FieldDef n(const char *name, int width, int dec = 0)
{
    return {QString::fromLatin1(name), 'N', width, dec};
}
FieldDef i(const char *name)
{
    return {QString::fromLatin1(name), 'I', 4, 0};
}
// The scale of 4 means a value is kept in ten-thousandths, so 12.5 is 125000 units.
FieldDef y(const char *name)
{
    return {QString::fromLatin1(name), 'Y', 8, 4};
}
FieldDef l(const char *name)
{
    return {QString::fromLatin1(name), 'L', 1, 0};
}
FieldDef d(const char *name)
{
    return {QString::fromLatin1(name), 'D', 8, 0};
}
// Dates and date-times share the width 8, so only the type letter tells them apart.
FieldDef t(const char *name)
{
    return {QString::fromLatin1(name), 'T', 8, 0};
}
// The width 4 is what the field takes up in the row and puts no limit on the length of its text.
FieldDef m(const char *name)
{
    return {QString::fromLatin1(name), 'M', 4, 0};
}

/// The four record stamps that close most field lists.
std::vector<FieldDef> withStamps(std::vector<FieldDef> fields)
{
    // The stamps go behind the table's own fields, in this order, because the field lists are kept
    // in stored order. A new field therefore belongs in the caller's list, which puts it before
    // the stamps. NASTIMP, UZAKAZ and the free tables do not pass through here.
    fields.push_back(i("uzivzal"));
    fields.push_back(i("uzivakt"));
    fields.push_back(t("datzal"));
    fields.push_back(t("datakt"));
    return fields;
}

/// A tag on one field, named after it.
TagDef tag(const char *field)
{
    // The third member is the unique mark: false here, so many rows may share a value. The empty
    // last member means that no key expression is recorded, since the field name says it all.
    return {QString::fromLatin1(field), {QString::fromLatin1(field)}, false, {}};
}

/// The primary key: the unique tag `id` on the field `id`.
TagDef primary()
{
    return {u"id"_s, {u"id"_s}, true, {}};
}

/// The tag on the deleted mark. Deleted rows are removed physically here, so there is no
/// column to index: the tag is kept, without columns, for structure listings only.
TagDef deletedMark(const char *name = "del")
{
    // The name is a parameter because UZAKAZ calls this tag "deleted" while the other tables use
    // "del". Code that builds indexes from the tags must expect the empty column list.
    return {QString::fromLatin1(name), {}, false, u"DELETED()"_s};
}

/// The stock key tag `id` of the balance tables. The key text PADL(id_ask,5,"0") +
/// PADL(id_cenik,10,"0") orders as the pair (id_ask, id_cenik) for every id that fits its
/// digits, so the tag is an index on the pair; it also keeps warehouses above 99999 apart,
/// where the text would run together. `STAV_O` adds the period after the pair: the order of
/// the key is kept and rows of one key come in period order.
TagDef stockKeyTag(bool withPeriod)
{
    // The warehouse comes first, so the index also serves a search by warehouse alone. A search by
    // item alone cannot use it well, and the balance tables carry a separate tag on id_cenik for
    // that.
    QStringList columns{u"id_ask"_s, u"id_cenik"_s};
    if (withPeriod)
        columns << u"obdobi"_s;
    // The tag is called `id` like the one from primary(), but it is not unique and its table has
    // no field `id`; the name alone does not tell which sort it is. The expression stays the same
    // with or without the period, so for STAV_O the column list says more than the text.
    return {u"id"_s, columns, false, uR"(PADL(id_ask,5,"0")+PADL(id_cenik,10,"0"))"_s};
}

// Both kinds of table are built here. The lists are taken by value and moved on, so the temporary
// lists of the callers are not copied again. `hasId` must agree with the field list: it is true
// for the tables that have a counter field `id` and false for those without one, such as STAV or
// FIRMA.
TableDef table(const char *name,
               const char *caption,
               std::vector<FieldDef> fields,
               std::vector<TagDef> tags,
               bool hasId)
{
    TableDef def;
    def.name = QString::fromLatin1(name);
    // Captions hold Czech letters and are read as UTF-8; names and fields are plain ASCII, for
    // which Latin-1 is enough.
    def.caption = QString::fromUtf8(caption);
    def.fields = std::move(fields);
    def.tags = std::move(tags);
    def.hasId = hasId;
    return def;
}

// Adds only the flag to what table() builds. Definitions::add reads that flag to choose the list,
// so a free table built with table() would end up among the container's tables.
TableDef freeTable(const char *name,
                   const char *caption,
                   std::vector<FieldDef> fields,
                   std::vector<TagDef> tags,
                   bool hasId)
{
    TableDef def = table(name, caption, std::move(fields), std::move(tags), hasId);
    def.freeTable = true;
    return def;
}

// Movement tables.

TableDef pohyb()
{
    // One row is one stock document. `druh` holds the kinds named by the class Pohyb, whose
    // podminka writes its condition on this column, and `obdobi` holds a period such as 201103,
    // hence six digits. The fields id_afm, id_askp and id_str correspond to the three ids of which
    // StockRules::clearCounterparty leaves one.
    return table("POHYB",
                 "Skladové doklady",
                 withStamps({i("id"),           n("druh", 2),    i("id_ask"),    i("id_crady"),
                             i("id_zakaz"),     n("obdobi", 6),  n("cislo", 10), d("datum"),
                             n("smer", 1),      i("id_askp"),    i("id_str"),    i("id_afm"),
                             c("poznamka", 60), i("id_meny"),    y("kurs"),      y("castka"),
                             c("dod_dl", 10),   c("dod_fa", 10), i("id_dodaky"), i("id_storno"),
                             n("storno", 1),    l("export")}),
                 {tag("smer"),
                  tag("obdobi"),
                  tag("id_crady"),
                  tag("id_ask"),
                  tag("druh"),
                  deletedMark(),
                  primary(),
                  tag("id_zakaz")},
                 true);
}

// The lines of the POHYB documents: id_pohyb leads to the document and has a tag, so the lines of
// one document are found without a full scan. Other tags lead in from the invoice, the delivery
// note and the item.
TableDef pohybp()
{
    return table(
        "POHYBP",
        "Řádky skladových dokladů",
        withStamps({i("id"),         i("id_pohyb"),   i("id_dodaky"), i("id_cenik"),  i("pozice"),
                    y("pmnozst"),    y("pcastka"),    y("mnozst"),    y("castka"),    y("smnozst"),
                    y("scastka"),    y("pr_cenac"),   y("pr_sleva"),  y("pr_cena"),   y("pr_cenad"),
                    n("saz_dph", 2), i("id_vfakt"),   n("storno", 1), i("id_storno"), m("popis"),
                    n("netisk", 1),  c("nazev2", 120)}),
        {tag("id_vfakt"),
         tag("id_cenik"),
         tag("id_dodaky"),
         tag("id_pohyb"),
         deletedMark(),
         primary()},
        true);
}

// There is no counter `id`: a row is found by warehouse and item, as Stav::nacti does, and the
// stock key tag covers just that pair. The tag is not unique, so the index does not stop a second
// row for the same pair; code that adds rows has to look first.
TableDef stav()
{
    return table("STAV",
                 "Stav skladu",
                 withStamps({i("id_ask"), i("id_cenik"), y("mnozst"), y("castka")}),
                 {tag("id_cenik"), tag("id_ask"), stockKeyTag(false), deletedMark()},
                 false);
}

// `obdobi` is the first field of the row but the last column of the key tag. The field order is
// the stored one, while the index order brings the periods of one warehouse and item together.
TableDef stavO()
{
    return table("STAV_O",
                 "Počáteční stavy období",
                 withStamps({n("obdobi", 6), i("id_ask"), i("id_cenik"), y("mnozst"), y("castka")}),
                 {tag("id_cenik"), tag("id_ask"), tag("obdobi"), stockKeyTag(true), deletedMark()},
                 false);
}

// Amounts and the rate are of type Y with four decimals, while the percentage `sleva_p` is a
// number with two. Code that handles scaled values has to take the scale from the field and not
// assume four.
TableDef vfakt()
{
    return table(
        "VFAKT",
        "Vydané faktury",
        withStamps(
            {i("id"),        i("id_t"),         i("id_str"),        i("id_crady"), i("id_afm"),
             n("obdobi", 6), n("cislo", 10),    d("d_uzp"),         d("d_vyst"),   d("d_splat"),
             i("id_pl"),     y("castka"),       y("zaloha"),        y("castka0"),  y("castka1"),
             y("castka2"),   y("dph1"),         y("dph2"),          y("z_sleva0"), y("z_sleva1"),
             y("z_sleva2"),  y("naklad"),       l("vyvoz"),         l("vnitro"),   i("id_meny"),
             y("kurs"),      c("poznamka", 60), c("prijemce", 60),  l("export"),   n("storno", 1),
             i("zamek"),     n("bank_ucet", 1), n("sleva_p", 6, 2), l("prodejka"), n("prod_pl", 1),
             l("sdph")}),
        {tag("cislo"), tag("obdobi"), tag("id_str"), tag("id_t"), primary(), deletedMark()},
        true);
}

// `poznamka` takes 150 characters here but 60 in POHYB and VFAKT, so a note carried over to those
// tables may not fit.
TableDef dodaky()
{
    return table(
        "DODAKY",
        "Dodací listy",
        withStamps({i("id"),           i("id_crady"),      n("cislo", 10), d("datum"),
                    d("d_dodani"),     i("id_afm"),        i("id_meny"),   y("kurs"),
                    c("prijemce", 60), c("poznamka", 150), y("castka"),    y("pr_castka"),
                    i("id_vfakt"),     l("vyvoz"),         l("vnitro"),    i("id_storno"),
                    n("storno", 1),    i("uzivsouhl"),     t("datsouhl"),  i("zamek"),
                    l("prodejka")}),
        {tag("id_afm"), tag("datum"), tag("cislo"), tag("id_crady"), primary(), deletedMark()},
        true);
}

// Catalogs, settings and users.

TableDef afmTable()
{
    // `kod` is a number of ten digits here, while CENIK has a text of eight under the same name;
    // the two cannot be handled alike.
    return table(
        "AFM",
        "Obchodní partneři",
        withStamps({i("id"),           l("vyrazeno"),     n("kod", 10),       c("nazev1", 60),
                    c("nazev2", 60),   c("ulice", 40),    c("mesto", 40),     c("psc", 5),
                    c("ico", 8),       c("dic", 14),      c("dic1", 14),      c("sidlo1", 30),
                    c("sidlo2", 30),   c("banka", 30),    c("ucet", 23),      c("smlouva", 20),
                    c("kontakt1", 30), c("email1", 40),   c("telefon1", 30),  c("kontakt2", 30),
                    c("email2", 40),   c("telefon2", 30), c("fax", 30),       c("www", 30),
                    l("stop"),         n("cena", 1),      c("email3_fa", 40), i("id_icen"),
                    i("sleva"),        l("vyvoz"),        i("id_meny"),       i("id_pl"),
                    n("splatnost", 3), m("poznamka1"),    m("poznamka2"),     l("vnitro"),
                    l("email_dl"),     l("email_fa")}),
        {tag("mesto"), tag("nazev1"), tag("kod"), primary(), deletedMark(), tag("vyrazeno")},
        true);
}

TableDef ask()
{
    return table(
        "ASK",
        "Sklady",
        withStamps(
            {i("id"), c("zkratka", 5), c("nazev", 30), n("typ", 1), l("do_ceniku"), n("ucet", 6)}),
        {tag("nazev"), tag("zkratka"), primary(), deletedMark()},
        true);
}

// `kod` is text, so it sorts by characters: "10" comes before "9" unless the codes are padded to
// equal length.
TableDef cenik()
{
    return table(
        "CENIK",
        "Ceník položek",
        withStamps({i("id"),           l("vyrazeno"),   i("id_ucto"),    c("kod", 8),
                    c("klic", 16),     c("nazev", 40),  c("ean", 13),    c("nazev2", 60),
                    c("jm", 4),        n("saz_dph", 2), l("nesklad"),    y("eu"),
                    y("d1"),           y("d2"),         y("d3"),         y("eu_sdph"),
                    y("min_stav"),     i("id_pohybn"),  y("nakup"),      i("id_pohybn1"),
                    y("nakup1"),       i("id_pohybn2"), y("nakup2"),     i("hmotn"),
                    n("objem", 10, 3), n("zaruka", 2),  i("id_dodavat"), c("obj_kod", 25)}),
        {tag("ean"),
         tag("nazev"),
         tag("kod"),
         tag("id_ucto"),
         primary(),
         deletedMark(),
         tag("vyrazeno"),
         tag("klic")},
        true);
}

// The suffixes 1 to 6 and 11 to 19 are the same numbers as the movement kinds in Pohyb, and NAST
// repeats the fifteen fields. A new kind that needs an account field of its own would change both
// tables.
TableDef cenikU()
{
    return table("CENIK_U",
                 "Účetní skupiny položek",
                 withStamps({i("id"),         c("zkratka", 5), c("nazev", 30),  n("ucet", 8),
                             n("ucet_1", 8),  n("ucet_2", 8),  n("ucet_3", 8),  n("ucet_4", 8),
                             n("ucet_5", 8),  n("ucet_6", 8),  n("ucet_11", 8), n("ucet_12", 8),
                             n("ucet_13", 8), n("ucet_14", 8), n("ucet_15", 8), n("ucet_16", 8),
                             n("ucet_17", 8), n("ucet_18", 8), n("ucet_19", 8), n("ucet_trz", 8),
                             l("zaloha"),     l("postovne")}),
                 {tag("nazev"), tag("zkratka"), primary(), deletedMark(), tag("ucet")},
                 true);
}

// `ncislo` and `icislo` have the names of the two arguments of StockRules::nextNumber: the number
// to give out and the step to the next one.
TableDef crady()
{
    return table("CRADY",
                 "Číselné řady dokladů",
                 withStamps({i("id"),
                             c("zkratka", 5),
                             c("nazev", 30),
                             i("ncislo"),
                             i("icislo"),
                             c("prefix", 2),
                             l("dandokl")}),
                 {tag("nazev"), tag("zkratka"), primary(), deletedMark()},
                 true);
}

// Without a counter and without tags there is nothing to look a row up by.
TableDef firma()
{
    return table("FIRMA",
                 "Vlastní firma",
                 withStamps({c("nazev1", 30), c("nazev2", 30),  c("ulice", 30), c("mesto", 30),
                             c("psc", 5),     c("ico", 8),      c("dic", 14),   c("sidlo1", 30),
                             c("sidlo2", 30), c("or1", 40),     c("or2", 40),   c("banka1", 30),
                             c("ucet1", 23),  c("banka2", 30),  c("ucet2", 23), c("banka3", 30),
                             c("ucet3", 23),  c("telefon", 20), c("fax", 20),   c("email", 30),
                             c("www", 30),    c("fm_ean", 13)}),
                 {},
                 false);
}

TableDef meny()
{
    return table("MENY",
                 "Měny",
                 withStamps({i("id"), c("mena", 3), c("nazev", 30), y("pomer"), y("kurs")}),
                 {tag("nazev"), tag("mena"), primary(), deletedMark()},
                 true);
}

// Like FIRMA this has neither counter nor tags. `obdobi` is a period number of the form 201103.
TableDef nast()
{
    return table(
        "NAST",
        "Nastavení programu",
        withStamps({n("obdobi", 6),    n("sd1", 2),       n("sd2", 2),        n("sd3", 2),
                    n("sd4", 2),       i("cr_prij"),      i("cr_vyd"),        i("cr_dl"),
                    i("id_ask"),       i("id_ask2"),      i("id_str"),        i("id_meny"),
                    i("id_typp"),      i("id_typv"),      i("id_plac"),       i("c_id_ucto"),
                    c("c_jm", 4),      n("c_saz_dph", 2), i("barva_prij"),    i("barva_vyd"),
                    i("barva_dl"),     i("barva_fa"),     l("uloz_n2"),       i("hot_id_afm"),
                    i("hot_id_str"),   l("hot_sdph"),     n("pocdes", 1),     n("pocdes_nak", 1),
                    n("next_afm", 10), c("next_cen", 15), l("cen_cislo"),     l("ckod_num"),
                    n("ckod_len", 1),  n("ckod_trid", 1), n("ckod_tridp", 1), n("ucet_1", 8),
                    n("ucet_2", 8),    n("ucet_3", 8),    n("ucet_4", 8),     n("ucet_5", 8),
                    n("ucet_6", 8),    n("ucet_11", 8),   n("ucet_12", 8),    n("ucet_13", 8),
                    n("ucet_14", 8),   n("ucet_15", 8),   n("ucet_16", 8),    n("ucet_17", 8),
                    n("ucet_18", 8),   n("ucet_19", 8),   c("dzaldata", 60),  l("dzalcas"),
                    c("exp_ucto", 60), n("ver_stru", 5),  n("au_pocet", 1)}),
        {},
        false);
}

TableDef str()
{
    return table("STR",
                 "Střediska",
                 withStamps({i("id"), n("stred", 3), c("zkratka", 5), c("nazev", 30)}),
                 {tag("nazev"), tag("zkratka"), tag("stred"), primary(), deletedMark()},
                 true);
}

TableDef nastimp()
{
    // The counter `id` has an ordinary tag here, not a primary key.
    return table("NASTIMP",
                 "Importy do dokladů",
                 {i("id"), c("typ", 1), c("nazev", 20), c("soub_app", 120), m("nastaveni")},
                 {tag("id")},
                 true);
}

TableDef uzakaz()
{
    // Its stamps are numbers of five digits, in an order of their own.
    return table("UZAKAZ",
                 "Zakázky",
                 {i("id"),
                  c("zkratka", 10),
                  c("nazev", 30),
                  l("uzav"),
                  n("uzivzal", 5),
                  t("datzal"),
                  n("uzivakt", 5),
                  t("datakt")},
                 {deletedMark("deleted"), primary(), tag("nazev"), tag("zkratka")},
                 true);
}

// Free tables. Their widths are ours: nothing creates them, and the program reads only the
// fields named here.

TableDef filtry()
{
    // The tag is written out because its name is "ID" in capitals; primary() would name it "id".
    return freeTable(
        "FILTRY",
        "Uložené filtry",
        {i("id"), n("vlastnik", 5), c("tabulka", 20), c("typ", 1), c("nazev", 40), m("filtr")},
        {{u"ID"_s, {u"id"_s}, true, {}}, deletedMark()},
        true);
}

// The first six fields are those of FILTRY up to `nazev`, then three memo fields take the place of
// `filtr`.
TableDef pohledy()
{
    return freeTable("POHLEDY",
                     "Pohledy",
                     {i("id"),
                      n("vlastnik", 5),
                      c("tabulka", 20),
                      c("typ", 1),
                      c("nazev", 40),
                      m("vyber"),
                      m("tridit"),
                      m("suma")},
                     {{u"ID"_s, {u"id"_s}, true, {}}, deletedMark()},
                     true);
}

// Neither a counter nor a deleted mark is declared, and the tag on `kod` is not unique, so
// duplicates of a code are possible.
TableDef reporty()
{
    return freeTable("REPORTY",
                     "Katalog standardních sestav",
                     {n("kod", 5), c("report", 10), c("popis", 60), m("info")},
                     {tag("kod"), tag("report")},
                     false);
}

// Keeps the model's own definitions and, for all tables, the two ordered lists of pointers that
// registerSchema, containerTables and freeTables hand on.
struct Definitions
{
    // It has to be a deque: push_back leaves earlier elements where they are, so the pointers in
    // the two lists stay valid. A vector would move its elements when it grows and leave them
    // dangling.
    std::deque<TableDef> own;                // the model's tables; the framework keeps its own
    std::vector<const TableDef *> container; // in creation order
    std::vector<const TableDef *> free;

    // Only the pointer is kept, so the definition must outlive this object.
    void add(const TableDef *def) { (def->freeTable ? free : container).push_back(def); }
    void add(std::vector<TableDef> defs)
    {
        for (TableDef &def : defs) {
            // The definition is stored first and its address taken afterwards; the address of
            // `def` would point into the parameter, which is gone when the call returns.
            own.push_back(std::move(def));
            add(&own.back());
        }
    }
};

// Built on the first call and constant from then on; the language makes that first initialisation
// run once even with several threads. Returning `result` moves it at most, and a moved deque keeps
// its elements in place, so the pointers still hold. A copy would point into the old object.
const Definitions &definitions()
{
    static const Definitions defs = [] {
        Definitions result;
        // The order of these calls becomes the creation order of the container. The framework's
        // tables sit between the model's own, which is why the list is split into several calls;
        // joining them would change the order.
        result.add({afmTable(),
                    ask(),
                    cenik(),
                    crady(),
                    dodaky(),
                    firma(),
                    meny(),
                    nast(),
                    pohyb(),
                    pohybp(),
                    stav(),
                    stavO(),
                    str()});
        result.add(&vx::FrameworkTables::ureporty());
        result.add(&vx::FrameworkTables::uzivatel());
        result.add({vfakt(), cenikU(), nastimp(), uzakaz()});
        result.add(&vx::FrameworkTables::chyby());
        result.add({filtry(), pohledy(), reporty()});
        return result;
    }();
    return defs;
}

} // namespace

// The registry is given pointers to definitions that live in the static object, so they stay valid
// after this returns. Container tables go first, then the free ones.
void registerSchema()
{
    // The registry ignores a table it holds already, so a second call changes nothing.
    for (const TableDef *def : definitions().container)
        platform::SchemaRegistry::add(def);
    for (const TableDef *def : definitions().free)
        platform::SchemaRegistry::add(def);
}

// The reference stays valid for the whole process, and the first call builds the definitions, so
// registerSchema need not have run.
const std::vector<const TableDef *> &containerTables()
{
    return definitions().container;
}

const std::vector<const TableDef *> &freeTables()
{
    return definitions().free;
}

QString stockKey(qint64 warehouseId, qint64 itemId)
{
    // The widths are minimums and nothing is cut off: warehouse 123456 gives six digits and a key
    // of 16 characters. The key splits cleanly after the fifth character only while the warehouse
    // id fits five digits.
    return u"%1%2"_s.arg(warehouseId, 5, 10, QLatin1Char('0'))
        .arg(itemId, 10, 10, QLatin1Char('0'));
}

} // namespace model
