// ImportDos: replaces the database by the catalogs and balances of the old DOS version.
#include "importdos.h"

#include "itemkey.h"
#include "schema.h"
#include "vymazdata.h"

#include <platform/codepage.h>
#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/dbfreader.h>
#include <platform/folderlock.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <platform/tabledef.h>
#include <platform/transaction.h>
#include <vx_class/core/maintenancehold.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace model {

namespace {

// With this scale a stored 12.5 is read as 125000, so quantities, prices and values stay whole
// numbers and add up without rounding.
constexpr int Scale = 4; // Y values in 1/10000
// The kinds whose counter-accounts an accounting group keeps.
constexpr int Kinds[] = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 17, 18, 19};
constexpr int NoteEvery = 500; // progress notes per rows; each costs a repaint

// First line of the boxes shown when a run stops. It stays true after writing has begun because
// failed() rolls the transaction back before the box appears.
const QString NotImported = u"Data nebyla nahrána, zůstala beze změny."_s;

/// One old table read whole, with the first fault met while reading its values.
class OldTable
{
public:
    OldTable(platform::DbfReader reader, QString label)
        : m_reader(std::move(reader))
        , m_label(std::move(label))
    {}
    // The first fault sticks: from then on the readers below return 0, false or an empty text
    // without touching the file, so a row callback can read its fields unchecked and readTable()
    // asks once per record.
    bool failed() const { return m_error.has_value(); }
    const QString &error() const { return *m_error; }
    int count() const { return m_reader.recordCount(); }
    bool deleted(int record) const { return m_reader.isDeleted(record); }

    // A missing field gives -1, which must not be used as an index. The recorded fault sees to
    // that: the value readers return early once failed() is true, and readTable() then skips the
    // records. Only the first missing field is named.
    int field(const char *name)
    {
        const int index = m_reader.fieldIndex(QString::fromLatin1(name));
        if (index < 0 && !failed())
            m_error = u"Tabulka "_s + m_label + u" nemá pole "_s
                      + QString::fromLatin1(name).toUpper() + u'.';
        return index;
    }
    qint64 number(int record, int field, int scale = 0)
    {
        if (failed())
            return 0;
        auto value = m_reader.number(record, field, scale);
        if (!value)
            return fail(value.error()), 0;
        return value.value();
    }
    bool logical(int record, int field)
    {
        if (failed())
            return false;
        auto value = m_reader.logical(record, field);
        if (!value)
            return fail(value.error()), false;
        return value.value();
    }
    /// A text of the old program, in code page 852.
    QString text(int record, int field) const
    {
        return failed() ? QString()
                        : platform::CodePage::decode(m_reader.bytes(record, field),
                                                     platform::CodePage::Cp852);
    }
    /// A text taken over byte for byte: the bytes as the new program shows them (code page 1250).
    QString bytes(int record, int field) const
    {
        return failed() ? QString()
                        : platform::CodePage::decode(m_reader.bytes(record, field),
                                                     platform::CodePage::Cp1250);
    }

private:
    void fail(const platform::Error &error) { m_error = error.text; }
    platform::DbfReader m_reader;
    QString m_label;
    std::optional<QString> m_error;
};

// Holds cost centres as well, since their old table gives the same pair of number and name.
struct Warehouse
{
    qint64 scis;
    QString name;
};
struct Job
{
    QString code;
    QString name;
    bool closed;
};
// `account` is what old items refer to their group by. `counter` runs parallel to Kinds:
// counter[k] belongs to the kind Kinds[k].
struct Group
{
    QString name;
    qint64 account;
    qint64 counter[std::size(Kinds)];
};
struct Partner
{
    qint64 number;
    QString names[2], street, town;
    qint64 postcode, companyNumber;
    QString taxNumber, phone, fax, bank, account;
};
// The price is in 1/10000, the rate a plain whole number. `account` is the account of the item's
// group, which write() turns into the new group id.
struct Item
{
    qint64 number;
    QString name, supplement, unit;
    qint64 rate, price, account;
};
// Item and warehouse are the old numbers, replaced by new ids in write(); quantity and value are
// in 1/10000.
struct Balance
{
    int record; // in the old table, from 1
    qint64 item, warehouse, quantity, value;
};

// Returns 0 for a table or field the schema does not know; fit() and checkDigits() take that as no
// limit. The schema must be registered first, which run() does before anything else.
int widthOf(const char *table, const char *field)
{
    const platform::TableDef *def = platform::findTable(QString::fromLatin1(table));
    const platform::FieldDef *f = def ? def->field(QString::fromLatin1(field)) : nullptr;
    return f ? f->width : 0;
}

/// `value` cut to the width of `table`.`field`; a cut is reported, never made silently.
QString fit(const QString &value,
            const char *table,
            const char *field,
            const QString &row,
            QStringList &problems)
{
    // With a width of 10, a text of 12 characters is stored as its first 10 and the report gives
    // both forms; one of exactly 10 passes untouched.
    const int width = widthOf(table, field);
    if (width <= 0 || value.size() <= width)
        return value;
    const QString cut = value.left(width);
    problems << u"%1: %2 „%3“ je delší než %4 znaků, uloženo „%5“."_s.arg(
        row, QString::fromLatin1(field), value, QString::number(width), cut);
    return cut;
}

/// Reports a whole number with more digits than `table`.`field` holds.
void checkDigits(
    qint64 value, const char *table, const char *field, const QString &row, QStringList &problems)
{
    // Only reports: the value goes to the table unchanged. Its text form is measured, so a minus
    // sign takes a place too: -123 needs a width of 4.
    const int width = widthOf(table, field);
    if (width > 0 && QString::number(value).size() > width)
        problems << u"%1: %2 %3 má víc než %4 číslic."_s.arg(
            row, QString::fromLatin1(field), QString::number(value), QString::number(width));
}

QString counterNote(const char *what, qint64 counter, qint64 total)
{
    return QString::fromLatin1(what) + u' ' + u"%1"_s.arg(counter, 10) + u'/'
           + u"%1"_s.arg(total, 10);
}

} // namespace

// Holds the old tables whole, filled by read() before write() changes anything, so an unreadable
// old file is found while the database is still untouched. All lists but the balances are sorted
// by number, code or account.
struct ImportDos::OldData
{
    QList<Warehouse> warehouses, costCentres;
    QList<Job> jobs;
    QList<Group> groups;
    QList<Partner> partners;
    QList<Item> items;
    QList<Balance> balances;
};

ImportDos::ImportDos(platform::DataSession &session, QString msgcap, ReviewFn review)
    : m_session(session)
    , m_msgcap(std::move(msgcap))
    , m_review(std::move(review))
{}

QString ImportDos::subfolder(const QString &folder, const QString &name)
{
    const QString path = platform::DbfReader::findEntry(folder, name);
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

bool ImportDos::hasOldFolders(const QString &folder)
{
    return !subfolder(folder, u"CIS"_s).isEmpty() && !subfolder(folder, u"DBFS"_s).isEmpty();
}

bool ImportDos::read(const QString &folder, OldData &old)
{
    auto &messages = platform::messages();
    const auto refuse = [&](const QString &text) {
        messages.box(NotImported + u'\n' + text, platform::Box::Stop, m_msgcap);
        return false;
    };
    // Reads the rows of one old table that are not marked deleted.
    const auto readTable = [&](const char *sub, const char *name, auto &&row) {
        const QString label = QString::fromLatin1(sub) + u'\\' + QString::fromLatin1(name);
        const QString dir = subfolder(folder, QString::fromLatin1(sub));
        const QString file = QString::fromLatin1(name) + u".DBF"_s;
        QString path = platform::DbfReader::findEntry(dir, file);
        if (path.isEmpty())
            path = QDir(dir.isEmpty() ? folder : dir).filePath(file);
        auto reader = platform::DbfReader::open(path);
        if (!reader)
            return refuse(reader.error().text);
        OldTable table(std::move(reader.value()), label);
        // The callback has two uses: with -1 it looks up the field indexes and keeps them in its
        // own captured array, with a record number it reads that row. The call with -1 must come
        // first, or the array would still hold zeros.
        row(table, -1); // resolves the fields
        for (int record = 0; record < table.count() && !table.failed(); ++record)
            if (!table.deleted(record))
                row(table, record);
        return table.failed() ? refuse(table.error()) : true;
    };

    // Builds the row callback for both number-and-name tables, which differ in the name field and
    // the target list. The list is held by reference and must outlive the callback, which is
    // mutable because it keeps the field indexes between calls.
    const auto warehouses = [](QList<Warehouse> &into, const char *name) {
        return [&into, name, f = std::array<int, 2>{}](OldTable &t, int r) mutable {
            if (r < 0) {
                f = {t.field("scis"), t.field(name)};
                return;
            }
            into << Warehouse{t.number(r, f[0]), t.text(r, f[1])};
        };
    };
    if (!readTable("CIS", "ASK", warehouses(old.warehouses, "sna1"))
        || !readTable("CIS", "STR", warehouses(old.costCentres, "snaz")))
        return false;
    if (!readTable("CIS", "UZAKAZ", [&, f = std::array<int, 3>{}](OldTable &t, int r) mutable {
            if (r < 0) {
                f = {t.field("zcis"), t.field("znaz"), t.field("zuzav")};
                return;
            }
            // The code is trimmed because DBF text fields are padded with blanks: padding would
            // defeat the test for an empty code in write() and be counted by fit().
            old.jobs << Job{t.text(r, f[0]).trimmed(), t.text(r, f[1]), t.logical(r, f[2])};
        }))
        return false;
    if (!readTable("CIS", "NPOH", [&, f = std::array<int, 17>{}](OldTable &t, int r) mutable {
            if (r < 0) {
                f[0] = t.field("nnaz");
                f[1] = t.field("nucet");
                // The kinds follow the two leading fields, so kind 11, at position 6 of Kinds, is
                // read from `npoh11` through f[8] into counter[6]. write() walks Kinds in the same
                // order when it names the columns.
                for (size_t k = 0; k < std::size(Kinds); ++k)
                    f[2 + k] = t.field(QByteArray("npoh" + QByteArray::number(Kinds[k])));
                return;
            }
            Group group{t.text(r, f[0]), t.number(r, f[1]), {}};
            for (size_t k = 0; k < std::size(Kinds); ++k)
                group.counter[k] = t.number(r, f[2 + k]);
            old.groups << group;
        }))
        return false;
    if (!readTable("CIS", "AFM", [&, f = std::array<int, 13>{}](OldTable &t, int r) mutable {
            if (r < 0) {
                int i = 0;
                // The order of the names fixes the indexes used for the row below: `fpsc` is f[5],
                // `fico` f[6], `fuct` f[11]. A name put in between shifts those that follow.
                for (const char *name : {"fcis",
                                         "fna1",
                                         "fna2",
                                         "fuli",
                                         "fobe",
                                         "fpsc",
                                         "fico",
                                         "fdic",
                                         "ftel",
                                         "ffax",
                                         "fban",
                                         "fuct"})
                    f[i++] = t.field(name);
                return;
            }
            old.partners << Partner{t.number(r, f[0]),
                                    {t.text(r, f[1]), t.text(r, f[2])},
                                    t.text(r, f[3]),
                                    t.text(r, f[4]),
                                    t.number(r, f[5]),
                                    t.number(r, f[6]),
                                    t.text(r, f[7]),
                                    t.text(r, f[8]),
                                    t.text(r, f[9]),
                                    t.text(r, f[10]),
                                    t.text(r, f[11])};
        }))
        return false;
    if (!readTable("CIS", "SUR", [&, f = std::array<int, 7>{}](OldTable &t, int r) mutable {
            if (r < 0) {
                int i = 0;
                for (const char *name : {"mcis", "mnaz", "mcsn", "mjme", "msaz", "mcen0", "mucz"})
                    f[i++] = t.field(name);
                return;
            }
            // Supplement and unit go through bytes() and are decoded as code page 1250, unlike the
            // name, which is read as 852. Only the price is scaled; number, rate and account are
            // whole numbers.
            old.items << Item{t.number(r, f[0]),
                              t.text(r, f[1]),
                              t.bytes(r, f[2]).trimmed(),
                              t.bytes(r, f[3]).trimmed(),
                              t.number(r, f[4]),
                              t.number(r, f[5], Scale),
                              t.number(r, f[6])};
        }))
        return false;
    if (!readTable("DBFS", "STAV", [&, f = std::array<int, 4>{}](OldTable &t, int r) mutable {
            if (r < 0) {
                f = {t.field("zbozi"), t.field("sklad"), t.field("mnozst"), t.field("castka")};
                return;
            }
            // Records are counted from 0 here but from 1 in the messages, hence r + 1.
            old.balances << Balance{r + 1,
                                    t.number(r, f[0]),
                                    t.number(r, f[1]),
                                    t.number(r, f[2], Scale),
                                    t.number(r, f[3], Scale)};
        }))
        return false;

    // The old index files are not read: their keys are the tables' numbers and codes.
    const auto byNumber = [](auto &list, auto key) {
        // Stable, so rows with the same key stay in record order. write() relies on it: where
        // warehouses, groups or items share a number, the first one read gets the references.
        std::stable_sort(list.begin(), list.end(), [key](const auto &a, const auto &b) {
            return key(a) < key(b);
        });
    };
    // The rows are inserted in this sorted order, so new ids rise with the old numbers. Balances
    // are not sorted and keep the order of their file.
    byNumber(old.warehouses, [](const Warehouse &w) { return w.scis; });
    byNumber(old.costCentres, [](const Warehouse &w) { return w.scis; });
    byNumber(old.jobs, [](const Job &j) { return j.code; });
    byNumber(old.groups, [](const Group &g) { return g.account; });
    byNumber(old.partners, [](const Partner &p) { return p.number; });
    byNumber(old.items, [](const Item &i) { return i.number; });
    return true;
}

bool ImportDos::run(const QString &folder)
{
    registerSchema();
    OldData old;
    if (!read(folder, old))
        return false;
    return write(old);
}

// Replaces the data in one transaction: clearing, then warehouses, cost centres, jobs, groups,
// partners, items and balances. Groups must precede items, and warehouses and items must precede
// balances, since the later rows store the new ids of the earlier ones. Returns true only after
// the commit.
bool ImportDos::write(const OldData &old)
{
    auto &messages = platform::messages();
    // Nobody else may work on the data while they are replaced.
    const auto hold = vx::MaintenanceHold::take(
        m_session.dataFolder(), {}, u"imp_dos"_s, vx::MaintenanceHold::stopBox(m_msgcap));
    // `hold` lives to the end of the function, so it covers the commit and the closing of the
    // tables too.
    if (!hold)
        return false;
    // The jobs are not reset; the import adds to them and needs them to itself as well.
    if (m_session.isOpen(u"UZAKAZ"_s) && !m_session.isExclusive(u"UZAKAZ"_s))
        m_session.close(u"UZAKAZ"_s);
    if (!m_session.isOpen(u"UZAKAZ"_s)
        && !m_session.use(u"UZAKAZ"_s, u"UZAKAZ"_s, platform::OpenMode::Exclusive)) {
        messages.box(u"Neotevřel soubor UZAKAZ"_s, platform::Box::Ok, m_msgcap);
        return false;
    }
    struct MapDef
    {
        const char16_t *name;
        platform::FieldDef key;
    };
    // These temp tables pair an old number with its new id for the reviews; the import itself
    // looks ids up in the hashes below. The SQL picks them as mapTables[0] to mapTables[3], so
    // their order matters. They are created before the transaction starts, so the ways out after
    // that call closeMaps().
    const MapDef maps[] = {{u"c_ask", {u"scis"_s, 'N', 3, 0}},
                           {u"c_str", {u"scis"_s, 'N', 3, 0}},
                           {u"c_zak", {u"zcis"_s, 'C', 10, 0}},
                           {u"c_uc", {u"ucet"_s, 'N', 6, 0}}};
    QStringList mapTables;
    for (const MapDef &map : maps) {
        const QString name = QString::fromUtf16(map.name);
        auto created = m_session.createTemp(
            name, {map.key, {u"id"_s, 'I', 4, 0}}, {{name, {map.key.name}, false, {}}});
        if (!created) {
            messages.box(NotImported + u'\n' + created.error().text, platform::Box::Stop, m_msgcap);
            return false;
        }
        mapTables << u"temp."_s + created.value()->table();
    }
    const auto closeMaps = [&] {
        for (const MapDef &map : maps)
            m_session.close(QString::fromUtf16(map.name));
    };

    platform::Transaction tx(m_session);
    // Common way out for database errors. The rollback comes before the box, so the transaction
    // does not stay open while the box waits for the user.
    const auto failed = [&](const platform::Error &error) {
        tx.rollback();
        closeMaps();
        messages.box(NotImported + u'\n' + error.text, platform::Box::Stop, m_msgcap);
        return false;
    };
    // A transaction that did not begin gives its reason through commit(), which is called here
    // only for the error.
    if (!tx.isActive())
        return failed(tx.commit().error());
    // Clearing runs inside the transaction, so a later failure brings the old rows back.
    if (!VymazData::vymazData(m_session, m_msgcap)) {
        tx.rollback();
        closeMaps();
        return false;
    }

    // Runs `sql` with `values`; the new row's id, or nullopt with `error` set.
    platform::Error error;
    // A failure leaves its reason in `error`, which callers pass to failed(). They join a row and
    // its map entry with ||, so *id is read only when the first insert succeeded.
    const auto insert
        = [&](const QString &sql, const QVariantList &values) -> std::optional<qint64> {
        platform::Query query = m_session.query(sql);
        if (!query.isValid()) {
            error = query.error();
            return std::nullopt;
        }
        if (auto done = query.exec(values); !done) {
            error = done.error();
            return std::nullopt;
        }
        return query.lastInsertId();
    };
    // Called before the commit, while the map tables named in the SQL are still open. Without a
    // review function the collected problems are not shown anywhere.
    const auto review = [&](const QString &title, const QString &sql, const QStringList &problems) {
        if (m_review)
            m_review({title, sql, problems});
    };

    // 1. Warehouses.
    QHash<qint64, qint64> warehouseIds;
    {
        QStringList problems;
        for (const Warehouse &w : old.warehouses) {
            const QString row = u"Sklad "_s + QString::number(w.scis);
            const auto id
                = insert(u"INSERT INTO ASK (zkratka, nazev, do_ceniku) VALUES (?, ?, 1)"_s,
                         {fit(QString::number(w.scis), "ASK", "zkratka", row, problems),
                          fit(w.name, "ASK", "nazev", row, problems)});
            if (!id
                || !insert(u"INSERT INTO "_s + mapTables[0] + u" (scis, id) VALUES (?, ?)"_s,
                           {w.scis, *id}))
                return failed(error);
            checkDigits(w.scis, "ASK", "zkratka", row, problems);
            // Both rows of a repeated number are inserted, but the hash keeps the first id, so
            // balances of that number go to the first warehouse.
            if (warehouseIds.contains(w.scis))
                problems << row + u": číslo skladu je v původní verzi dvakrát."_s;
            else
                warehouseIds.insert(w.scis, *id);
        }
        review(
            u"Sklady"_s, u"SELECT scis, id FROM "_s + mapTables[0] + u" ORDER BY scis"_s, problems);
    }
    // 2. Cost centres.
    {
        QStringList problems;
        for (const Warehouse &c : old.costCentres) {
            if (c.scis == 0)
                continue;
            const QString row = u"Středisko "_s + QString::number(c.scis);
            checkDigits(c.scis, "STR", "stred", row, problems);
            const auto id = insert(u"INSERT INTO STR (stred, zkratka, nazev) VALUES (?, ?, ?)"_s,
                                   {c.scis,
                                    fit(QString::number(c.scis), "STR", "zkratka", row, problems),
                                    fit(c.name, "STR", "nazev", row, problems)});
            if (!id
                || !insert(u"INSERT INTO "_s + mapTables[1] + u" (scis, id) VALUES (?, ?)"_s,
                           {c.scis, *id}))
                return failed(error);
        }
        review(u"Střediska"_s,
               u"SELECT scis, id FROM "_s + mapTables[1] + u" ORDER BY scis"_s,
               problems);
    }
    // 3. Jobs, after those the table keeps.
    {
        QStringList problems;
        for (const Job &j : old.jobs) {
            if (j.code.isEmpty())
                continue;
            const QString row = u"Zakázka "_s + j.code;
            const QString code = fit(j.code, "UZAKAZ", "zkratka", row, problems);
            const auto id = insert(u"INSERT INTO UZAKAZ (zkratka, nazev, uzav) VALUES (?, ?, ?)"_s,
                                   {code, fit(j.name, "UZAKAZ", "nazev", row, problems), j.closed});
            if (!id
                || !insert(u"INSERT INTO "_s + mapTables[2] + u" (zcis, id) VALUES (?, ?)"_s,
                           {code, *id}))
                return failed(error);
        }
        review(u"Zakázky"_s,
               u"SELECT zcis, id FROM "_s + mapTables[2] + u" ORDER BY zcis"_s,
               problems);
    }
    // 4. Accounting groups.
    QHash<qint64, qint64> groupIds;
    {
        QStringList problems;
        // Columns and marks grow together from Kinds, giving 18 of each: three fixed ones and 15
        // counter-accounts. The values below must be appended in the same order.
        QString columns = u"zkratka, ucet, nazev"_s;
        QString marks = u"?, ?, ?"_s;
        for (const int kind : Kinds) {
            columns += u", ucet_"_s + QString::number(kind);
            marks += u", ?"_s;
        }
        const QString sql = u"INSERT INTO CENIK_U ("_s + columns + u") VALUES ("_s + marks + u')';
        for (const Group &g : old.groups) {
            const QString row = u"Účetní skupina "_s + QString::number(g.account);
            checkDigits(g.account, "CENIK_U", "ucet", row, problems);
            // `zkratka` is the first three characters of the name in capitals. This shortening is
            // not reported, while the full name goes through fit().
            QVariantList values{g.name.left(3).toUpper(),
                                g.account,
                                fit(g.name, "CENIK_U", "nazev", row, problems)};
            for (const qint64 account : g.counter)
                values << account;
            const auto id = insert(sql, values);
            if (!id
                || !insert(u"INSERT INTO "_s + mapTables[3] + u" (ucet, id) VALUES (?, ?)"_s,
                           {g.account, *id}))
                return failed(error);
            if (!groupIds.contains(g.account))
                groupIds.insert(g.account, *id);
        }
        review(u"Účetní skupiny"_s,
               u"SELECT ucet, id FROM "_s + mapTables[3] + u" ORDER BY ucet"_s,
               problems);
    }
    // 5. Partners.
    {
        QStringList problems;
        for (const Partner &p : old.partners) {
            const QString row = u"Partner "_s + QString::number(p.number);
            checkDigits(p.number, "AFM", "kod", row, problems);
            // No map table is filled, because no other table imported here refers to a partner;
            // the review reads AFM itself.
            const auto id = insert(
                u"INSERT INTO AFM (kod, nazev1, nazev2, ulice, mesto, psc, ico, dic, telefon1, "
                u"fax, banka, ucet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {p.number,
                 fit(p.names[0], "AFM", "nazev1", row, problems),
                 fit(p.names[1], "AFM", "nazev2", row, problems),
                 fit(p.street, "AFM", "ulice", row, problems),
                 fit(p.town, "AFM", "mesto", row, problems),
                 fit(QString::number(p.postcode), "AFM", "psc", row, problems),
                 fit(QString::number(p.companyNumber), "AFM", "ico", row, problems),
                 fit(p.taxNumber, "AFM", "dic", row, problems),
                 fit(p.phone, "AFM", "telefon1", row, problems),
                 fit(p.fax, "AFM", "fax", row, problems),
                 fit(p.bank, "AFM", "banka", row, problems),
                 fit(p.account, "AFM", "ucet", row, problems)});
            if (!id)
                return failed(error);
        }
        review(u"Obchodní partneři"_s,
               u"SELECT id, kod, nazev1, nazev2, ulice, mesto, psc, ico, dic, telefon1, fax, "
               u"banka, ucet FROM AFM ORDER BY id"_s,
               problems);
    }
    // 6. The balances worth taking, in their stored order.
    QList<Balance> work;
    // The test is on quantity alone: a row with zero quantity is left out whatever its value.
    for (const Balance &b : old.balances)
        if (b.quantity != 0)
            work << b;
    // 7. Items, with the sort keys the lists order them by.
    int ckodTrid = 1;
    {
        // The setting is handed to ItemKey::genKlic() for the sort key of each item; 1 serves when
        // NAST has no row or cannot be read.
        platform::Query nast = m_session.query(u"SELECT ckod_trid FROM NAST"_s);
        if (nast.exec() && nast.next().value())
            ckodTrid = int(nast.value(0).toLongLong());
        nast.finish();
    }
    QStringList itemProblems;
    QHash<QString, qint64> itemIds;
    for (qsizetype n = 0; n < old.items.size(); ++n) {
        if (n % NoteEvery == 0 || n + 1 == old.items.size())
            messages.wait(counterNote("CENIK", n + 1, old.items.size()));
        const Item &item = old.items[n];
        const QString row = u"Položka "_s + QString::number(item.number);
        const QString code = fit(QString::number(item.number), "CENIK", "kod", row, itemProblems);
        checkDigits(item.rate, "CENIK", "saz_dph", row, itemProblems);
        // The key is made from the code as stored, after fit(). An account without a group gives
        // `id_ucto` 0, with no entry among the problems.
        const auto id
            = insert(u"INSERT INTO CENIK (kod, klic, nazev, nazev2, jm, saz_dph, eu, id_ucto) "
                     u"VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     {code,
                      ItemKey::genKlic(code, ckodTrid),
                      fit(item.name, "CENIK", "nazev", row, itemProblems),
                      fit(item.supplement, "CENIK", "nazev2", row, itemProblems),
                      fit(item.unit, "CENIK", "jm", row, itemProblems),
                      item.rate,
                      item.price,
                      groupIds.value(item.account, 0)});
        if (!id)
            return failed(error);
        // Codes can meet when two items share a number or are cut to the same text. The later item
        // is still inserted, but the hash keeps the first.
        if (itemIds.contains(code))
            itemProblems << row + u": kód "_s + code
                                + u" už má jiná položka, stavy patří té první."_s;
        else
            itemIds.insert(code, *id);
    }
    messages.clearWait();
    // 8. Balances; two rows of one warehouse and item add up to one balance.
    QStringList stockProblems;
    int errors = 0;
    // Maps a pair of warehouse and item to its position in `balances`. A position stays valid
    // while the list grows, which a pointer to an element would not.
    QHash<std::pair<qint64, qint64>, qsizetype> merged;
    struct NewBalance
    {
        qint64 warehouse, item, quantity, value;
    };
    QList<NewBalance> balances;
    for (qsizetype n = 0; n < work.size(); ++n) {
        if (n % NoteEvery == 0 || n + 1 == work.size())
            messages.wait(counterNote("STAV", n + 1, work.size()));
        const Balance &b = work[n];
        // New ids are looked up by the old numbers, with 0 standing for not found. Items are
        // hashed by code text, so the number is turned into text first.
        const qint64 item = itemIds.value(QString::number(b.item), 0);
        const qint64 warehouse = warehouseIds.value(b.warehouse, 0);
        const QString row
            = u"Stav, záznam %1 (zboží %2, sklad %3)"_s.arg(b.record).arg(b.item).arg(b.warehouse);
        // A balance without its item or warehouse is counted and reported but does not stop the
        // import. When both are missing, only the item is named.
        if (item == 0 || warehouse == 0) {
            ++errors;
            stockProblems << row
                                 + (item == 0 ? u": položka nebyla převedena."_s
                                              : u": sklad nebyl převeden."_s);
            continue;
        }
        const auto key = std::make_pair(warehouse, item);
        // Two rows of 100000 and 25000 for one pair end as one balance of 125000, that is 12.5.
        // Such rows are reported but not counted in `errors`.
        if (const auto found = merged.constFind(key); found != merged.cend()) {
            balances[*found].quantity += b.quantity;
            balances[*found].value += b.value;
            stockProblems << row + u": druhý stav téže položky ve skladu, sečten s prvním."_s;
            continue;
        }
        merged.insert(key, balances.size());
        balances << NewBalance{warehouse, item, b.quantity, b.value};
    }
    for (const NewBalance &b : balances)
        if (!insert(u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES (?, ?, ?, ?)"_s,
                    {b.warehouse, b.item, b.quantity, b.value}))
            return failed(error);
    messages.clearWait();
    // 9.-10.
    if (errors > 0)
        messages.box(u"Počet chyb při převodu skladu "_s + u"%1"_s.arg(errors, 10),
                     platform::Box::Ok,
                     m_msgcap);
    review(u"Ceník položek"_s,
           u"SELECT id, kod, nazev, nazev2, jm, saz_dph, eu, id_ucto FROM CENIK ORDER BY id"_s,
           itemProblems);
    review(u"Stav skladu"_s,
           u"SELECT id_ask, id_cenik, mnozst, castka FROM STAV ORDER BY id_ask, id_cenik"_s,
           stockProblems);
    // Until this succeeds nothing of the import is permanent; after a failed commit the rollback
    // leaves the earlier data in place.
    if (auto done = tx.commit(); !done)
        return failed(done.error());
    // 11.
    closeMaps();
    for (const QString &table : VymazData::tables())
        m_session.close(table);
    // Opened exclusively above, so it has to be closed before anyone else can open it.
    m_session.close(u"UZAKAZ"_s);
    return true;
}

} // namespace model
