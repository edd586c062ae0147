/*
 * Builds the SQL snapshots behind two stock grids and describes the columns that show them.
 * buildStav() fills a temporary table with balances and indexes it; stavOrder(), stavColumns() and
 * stavTotal() then work on that table by field name and alias. buildKarta() prepares the movements
 * of one item, and kartaColumns() describes their grid. Quantities and money are whole units of
 * 10^-4, which lets priceSql() round in integer SQL. No state is kept between calls, so a field
 * renamed in a builder must be renamed in the columns and orders too.
 */
#include "stockquery.h"

#include <model/pohyb.h>
#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/query.h>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

platform::FieldDef field(const char16_t *name, char type, int width = 0, int dec = 0)
{
    return platform::FieldDef{QString::fromUtf16(name), type, width, dec};
}

// A number column shown with `decimals` places in thousands groups.
shell::ListGrid::Column number(const QString &name, const QString &caption, int decimals, int width)
{
    // The field must be a currency field of the snapshot, since the text is read with currency().
    // No tag or sort order is set, so these columns carry none.
    shell::ListGrid::Column c;
    c.field = name;
    c.caption = caption;
    c.width = width;
    // The name and the places are captured by value, because the column outlives this call.
    c.text = [name, decimals](const platform::Record &row) {
        return row.currency(row.indexOf(name)).toText(decimals, true);
    };
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// Leaves the text, alignment, tag and sort order unset; stavColumns() and kartaColumns() add them
// where a column needs them.
shell::ListGrid::Column plain(const QString &name, const QString &caption, int width)
{
    shell::ListGrid::Column c;
    c.field = name;
    c.caption = caption;
    c.width = width;
    return c;
}

// Gives the first column of the first row as an integer. A failed statement, an empty result and
// NULL all give 0, so a caller cannot tell them from a stored 0.
qint64 scalar(platform::DataSession &session, const QString &sql, const QVariantList &values = {})
{
    platform::Query query = session.query(sql);
    if (!query.exec(values))
        return 0;
    auto row = query.next();
    const qint64 value = row && row.value() ? query.value(0).toLongLong() : 0;
    // Ends the statement once its one value is read, even if more rows would follow.
    query.finish();
    return value;
}

} // namespace

// Adding half the divisor before an integer division rounds to the nearest. For a value of 100 and
// a quantity of 3 the units are 1000000 and 30000: (1000000 * 2000 + 30000) / 60000 gives 33333,
// times 10 is 333330, or 33.333. A negative value is rounded as its positive counterpart and
// negated, as the division cuts towards zero. Both arguments are pasted in as text, so pass plain
// column names: a minus before "a + b" would reach only the a.
QString StockQuery::priceSql(const QString &value, const QString &quantity)
{
    // Whole integers throughout: units of 10^-4 divided to 10^-3, rounded once, scaled back.
    return u"(CASE WHEN %2 > 0 THEN (CASE WHEN %1 >= 0 THEN (%1 * 2000 + %2) / (2 * %2) "
           "ELSE -((-%1 * 2000 + %2) / (2 * %2)) END) * 10 ELSE 0 END)"_s.arg(value, quantity);
}

std::vector<std::pair<QString, qint64>> StockQuery::warehouses(platform::DataSession &session)
{
    std::vector<std::pair<QString, qint64>> rows;
    // The id breaks ties, so warehouses of the same name keep a fixed order. A failed query gives
    // an empty list.
    platform::Query query
        = session.query(u"SELECT nazev, id FROM ASK ORDER BY nazev COLLATE CZECH, id"_s);
    if (!query.exec())
        return rows;
    for (auto more = query.next(); more && more.value(); more = query.next())
        rows.emplace_back(query.value(0).toString().trimmed(), query.value(1).toLongLong());
    query.finish();
    return rows;
}

int StockQuery::codeClass(platform::DataSession &session)
{
    return int(scalar(session, u"SELECT ckod_trid FROM NAST LIMIT 1"_s));
}

platform::Result<platform::Cursor *> StockQuery::buildStav(platform::DataSession &session,
                                                           const QString &alias)
{
    // The fields stand in the order of the SELECT columns below and must be changed together with
    // them: the eleventh, cena, is the priceSql() expression.
    static const std::vector<platform::FieldDef> fields{field(u"id_ask", 'I'),
                                                        field(u"id_cenik", 'I'),
                                                        field(u"mnozst", 'Y', 8, 4),
                                                        field(u"castka", 'Y', 8, 4),
                                                        field(u"cen_kod", 'C', 8),
                                                        field(u"cen_naz", 'C', 40),
                                                        field(u"cen_naz2", 'C', 60),
                                                        field(u"cen_jm", 'C', 4),
                                                        field(u"klic", 'C', 16),
                                                        field(u"ask_naz", 'C', 20),
                                                        field(u"cena", 'Y', 8, 4)};
    auto built = session.createTempFromQuery(
        alias,
        u"SELECT s.id_ask, s.id_cenik, s.mnozst, s.castka, c.kod, c.nazev, c.nazev2, c.jm, "
        "c.klic, COALESCE(substr(a.nazev, 1, 20), '??? ID: ' || s.id_ask), "_s
            + priceSql(u"s.castka"_s, u"s.mnozst"_s)
            + u" FROM STAV s JOIN CENIK c ON c.id = s.id_cenik "
              "LEFT JOIN ASK a ON a.id = s.id_ask"_s,
        {},
        fields);
    if (!built)
        return built;
    // The opening order (warehouse, item key) pages by this index; sorting 100,000 rows
    // by the Czech collation for every page would be felt.
    const QString table = alias.toUpper();
    // The index name contains the alias, so snapshots under different aliases do not collide. Its
    // columns and collation must stay in step with the default order of stavOrder(), or paging can
    // no longer use it.
    auto indexed = session.exec(u"CREATE INDEX temp.\"%1_ASK_KOD\" ON \"%1\" "
                                "(ask_naz COLLATE CZECH, klic COLLATE CZECH)"_s.arg(table));
    // Without its index the snapshot is given up: the cursor is closed, so that no table stays
    // behind under the alias when the caller gets an error.
    if (!indexed) {
        session.close(alias);
        return indexed.error();
    }
    built.value()->first();
    return built;
}

// Tags compare without regard to case. The code column sorts by klic, the item's sort key, and not
// by the code on show. The tag ask_kod, an empty tag and an unknown one all fall through to
// warehouse and key, the order that buildStav() indexes.
QStringList StockQuery::stavOrder(const QString &tag)
{
    if (tag.compare(u"cen_naz"_s, Qt::CaseInsensitive) == 0)
        return {u"cen_naz"_s, u"ask_naz"_s};
    if (tag.compare(u"cen_kod"_s, Qt::CaseInsensitive) == 0)
        return {u"klic"_s, u"ask_naz"_s};
    return {u"ask_naz"_s, u"klic"_s};
}

std::vector<shell::ListGrid::Column> StockQuery::stavColumns(int codeClass)
{
    std::vector<shell::ListGrid::Column> columns;
    // Ties a column to its tag and takes the sort fields from stavOrder(), so that the grid and
    // its callers share one definition of each order.
    auto sorted = [](shell::ListGrid::Column c, const QString &tag) {
        c.tag = tag;
        c.sortBy = stavOrder(tag);
        return c;
    };
    columns.push_back(sorted(plain(u"ask_naz"_s, u"Sklad"_s, 120), u"ask_kod"_s));
    shell::ListGrid::Column code = sorted(plain(u"cen_kod"_s, u"Kód pol."_s, 70), u"cen_kod"_s);
    // With class 2 the code is trimmed and set to the right, so that codes of different lengths
    // line up at their last character; trailing blanks would spoil that.
    if (codeClass == 2) {
        code.text = [](const platform::Record &row) { return row.text(u"cen_kod"_s).trimmed(); };
        code.alignment = Qt::AlignRight | Qt::AlignVCenter;
    } else {
        code.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    columns.push_back(code);
    columns.push_back(sorted(plain(u"cen_naz"_s, u"Název položky"_s, 240), u"cen_naz"_s));
    columns.push_back(plain(u"cen_jm"_s, u"JM"_s, 35));
    columns.push_back(number(u"mnozst"_s, u"Množství"_s, 2, 90));
    columns.push_back(number(u"cena"_s, u"Cena / JM"_s, 3, 90));
    columns.push_back(number(u"castka"_s, u"Částka"_s, 2, 100));
    return columns;
}

// The alias becomes part of the SQL text because a table name cannot be bound, while the warehouse
// id is bound. The sum runs over whole units, so nothing is lost to rounding, and COALESCE turns
// the NULL of an empty selection into 0.
platform::Currency
StockQuery::stavTotal(platform::DataSession &session, const QString &alias, qint64 idAsk)
{
    const QString table = u"temp."_s + alias.toUpper();
    return platform::Currency::fromUnits(
        idAsk == 0
            ? scalar(session, u"SELECT COALESCE(SUM(castka), 0) FROM "_s + table)
            : scalar(session,
                     u"SELECT COALESCE(SUM(castka), 0) FROM "_s + table + u" WHERE id_ask = ?"_s,
                     {idAsk}));
}

platform::Result<platform::Cursor *>
StockQuery::buildKarta(platform::DataSession &session, const QString &alias, qint64 idCenik)
{
    // These 22 fields match the SELECT columns below one for one. The three before the last,
    // part_naz, kmnozst and kcastka, are computed there and not stored in POHYBP, as is cena.
    static const std::vector<platform::FieldDef> fields{field(u"id_pohyb", 'I'),
                                                        field(u"obdobi", 'N', 6),
                                                        field(u"cislo", 'N', 10),
                                                        field(u"datum", 'D', 8),
                                                        field(u"smer", 'N', 1),
                                                        field(u"druh", 'N', 2),
                                                        field(u"id_ask", 'I'),
                                                        field(u"id_afm", 'I'),
                                                        field(u"id_str", 'I'),
                                                        field(u"id_askp", 'I'),
                                                        field(u"id", 'I'),
                                                        field(u"id_cenik", 'I'),
                                                        field(u"pmnozst", 'Y', 8, 4),
                                                        field(u"pcastka", 'Y', 8, 4),
                                                        field(u"mnozst", 'Y', 8, 4),
                                                        field(u"castka", 'Y', 8, 4),
                                                        field(u"ask_naz", 'C', 6),
                                                        field(u"dr_naz", 'C', 6),
                                                        field(u"part_naz", 'C', 30),
                                                        field(u"kmnozst", 'Y', 8, 4),
                                                        field(u"kcastka", 'Y', 8, 4),
                                                        field(u"cena", 'Y', 8, 4)};
    // The kinds' abbreviations come bound, from the one table of kind names.
    QString kinds = u"CASE d.druh"_s;
    QVariantList values;
    // Each kind adds two bound values, its number and its abbreviation. A kind added here needs
    // nothing more in the SQL, and one that is not listed shows an empty abbreviation.
    for (int kind : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
        kinds += u" WHEN ? THEN ?"_s;
        values << kind << model::Pohyb::vratNazev(kind, true);
    }
    kinds += u" ELSE '' END"_s;
    // The item id goes last because its placeholder stands in the WHERE clause, after all those of
    // the CASE in the select list.
    values << idCenik;
    auto created = session.createTemp(alias, fields);
    if (!created)
        return created;
    // Copied as the card reaches its lines; the line id is the record number, so record
    // order is posting order.
    auto filled = created.value()->setSnapshotSource(
        u"SELECT d.id, d.obdobi, d.cislo, d.datum, d.smer, d.druh, d.id_ask, d.id_afm, "
        "d.id_str, d.id_askp, x.id, x.id_cenik, x.pmnozst, x.pcastka, x.mnozst, x.castka, "
        "COALESCE(substr(a.zkratka, 1, 6), ''), "_s
            + kinds
            + u", COALESCE(substr(CASE WHEN d.druh IN (1, 11) THEN f.nazev1 "
              "WHEN d.druh IN (2, 12) THEN ap.nazev ELSE s.nazev END, 1, 30), ''), "
              "CASE WHEN d.druh < 10 THEN x.pmnozst + x.mnozst ELSE x.pmnozst - x.mnozst END, "
              "CASE WHEN d.druh < 10 THEN x.pcastka + x.castka ELSE x.pcastka - x.castka END, "_s
            + priceSql(u"x.castka"_s, u"x.mnozst"_s)
            + u" FROM POHYBP x JOIN POHYB d ON d.id = x.id_pohyb "
              "LEFT JOIN ASK a ON a.id = d.id_ask LEFT JOIN ASK ap ON ap.id = d.id_askp "
              "LEFT JOIN AFM f ON f.id = d.id_afm LEFT JOIN STR s ON s.id = d.id_str "
              "WHERE x.id_cenik = ?"_s,
        values,
        u"id"_s);
    // The temporary table exists by now, so it is closed before the error is passed on.
    if (!filled) {
        session.close(alias);
        return filled.error();
    }
    return created;
}

std::vector<shell::ListGrid::Column> StockQuery::kartaColumns()
{
    std::vector<shell::ListGrid::Column> columns;
    // A sorting column uses its own field as tag and sort order. The type letter must agree with
    // the one given to that field in buildKarta().
    auto box = [](shell::ListGrid::Column c, bool sorts, char type) {
        if (sorts) {
            c.tag = c.field;
            c.sortBy = {c.field};
        }
        c.cell = vx::GridColumn::Cell::SearchBoxV;
        c.fieldtype = type;
        return c;
    };
    columns.push_back(box(plain(u"datum"_s, u"Datum"_s, 70), true, 'D'));
    columns.push_back(box(plain(u"cislo"_s, u"Číslo"_s, 75), true, 'N'));
    columns.push_back(box(plain(u"ask_naz"_s, u"Sklad"_s, 45), true, 'C'));
    columns.push_back(box(plain(u"druh"_s, u"DR"_s, 25), true, 'N'));
    columns.push_back(box(plain(u"dr_naz"_s, u"Pohyb"_s, 50), false, 'C'));
    columns.push_back(number(u"pmnozst"_s, u"Původní mn."_s, 3, 85));
    columns.push_back(number(u"mnozst"_s, u"Množství"_s, 3, 85));
    columns.push_back(number(u"kmnozst"_s, u"Konečné mn."_s, 3, 85));
    columns.push_back(number(u"cena"_s, u"Cena / JM"_s, 3, 85));
    columns.push_back(number(u"pcastka"_s, u"Původně Kč"_s, 3, 90));
    columns.push_back(number(u"castka"_s, u"Částka"_s, 3, 90));
    columns.push_back(number(u"kcastka"_s, u"Na konci Kč"_s, 3, 90));
    columns.push_back(plain(u"part_naz"_s, u"Název příj./výd."_s, 180));
    return columns;
}

} // namespace documents
