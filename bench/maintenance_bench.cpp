// The import from the old version (100,000 items, 10,000 partners, 100,000 balances) against
// bare inserts of the same rows in one transaction, and the switch to two places over
// 1,000,000 lines against one bare UPDATE pass over them.
#include "benchfolder.h"
#include "benchpair.h"

#include <model/importdos.h>
#include <model/nastavdes.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/datasession.h>
#include <platform/scriptedmessages.h>
#include <vx_class/core/frameworktables.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <chrono>
#include <cstdio>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Both sides of the import use these counts: writeDbf for the old tables, the bare loops for their
// inserts. They have to be the same rows, or the ratio compares different work.
constexpr int Items = 100000;
constexpr int Partners = 10000;
// As many as Items, so r / Items + 1 is 1 for every row: each item has one balance, in warehouse
// 1. A larger count would go on with warehouse 2.
constexpr int Balances = 100000;
// Times LinesPerDocument this makes the 1,000,000 lines of the switch to two places.
constexpr int Documents = 10000;
constexpr int LinesPerDocument = 100;

// Reports a failing statement with its text and goes on. SQLite allocates the message, so it has
// to be given back with sqlite3_free.
void run(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error);
        sqlite3_free(error);
    }
}

// A dBASE III table of `fields` (name, type, width, decimals) whose rows `cell` writes.
struct Column
{
    // At most 10 characters, as the format keeps 11 bytes for the name with its closing zero,
    // right before the type byte.
    const char *name;
    char type;
    // Bytes the value takes in each row; longer values are cut to it.
    int width;
    int decimals;
};
// Builds the whole table in memory and writes it in one go. `cell(r, c)` is asked row by row for
// the text of column c, counted from 0 in the order of `fields`, and returns it without padding.
template<typename Cell>
void writeDbf(const QString &path, std::initializer_list<Column> fields, int rows, Cell cell)
{
    // Starts at 1 for the deletion mark in front of each row. ASK.DBF with widths 3 and 30 has
    // rows of 34 bytes.
    int length = 1;
    for (const Column &f : fields)
        length += f.width;
    QByteArray out(32, '\0');
    out[0] = 0x03;
    // The numbers in the header are little-endian whatever machine runs this: row count at byte 4,
    // header size at 8, row length at 10.
    qToLittleEndian<quint32>(quint32(rows), out.data() + 4);
    // 32 bytes of header, 32 for each field and 1 for the mark that ends the field list. Two
    // fields give 97, which is where a reader looks for the first row.
    qToLittleEndian<quint16>(quint16(33 + 32 * fields.size()), out.data() + 8);
    qToLittleEndian<quint16>(quint16(length), out.data() + 10);
    for (const Column &f : fields) {
        QByteArray d(32, '\0');
        // Replaces as many bytes as the name has, so the descriptor stays 32 bytes long and the
        // rest of the name stays zero.
        d.replace(0, int(qstrlen(f.name)), f.name);
        d[11] = f.type;
        d[16] = char(f.width);
        d[17] = char(f.decimals);
        out += d;
    }
    // Ends the field list; this is the one extra byte counted in the header size.
    out += '\x0D';
    // Avoids regrowing the buffer. SUR.DBF has rows of 133 bytes, 13.3 million bytes for 100,000
    // items. The product is taken in qsizetype so that bigger tables do not overflow int.
    out.reserve(out.size() + qsizetype(rows) * length + 1);
    for (int r = 0; r < rows; ++r) {
        // A space marks the row as not deleted.
        out += ' ';
        int c = 0;
        for (const Column &f : fields) {
            // Cutting to the width keeps every row equally long and the padding below from going
            // negative. One byte too many would shift all the rows after it.
            const QByteArray value = cell(r, c++).left(f.width);
            const QByteArray pad(f.width - value.size(), ' ');
            // Text is filled up on the right, everything else on the left: 7 in a field of width 3
            // becomes two spaces and 7.
            out += f.type == 'C' ? value + pad : pad + value;
        }
    }
    // End-of-file mark of the format, the last byte reserved above.
    out += '\x1A';
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The old version's tables: 10 warehouses, 5 groups, the partners, items and balances.
QString oldFolder()
{
    // Static, so the files are written once per process, read by every repetition and deleted at
    // exit.
    static QTemporaryDir dir;
    static bool written = false;
    if (written)
        return dir.path();
    written = true;
    QDir root(dir.path());
    root.mkpath(u"CIS"_s);
    root.mkpath(u"DBFS"_s);
    const auto cis
        = [&](const char *name) { return root.filePath(u"CIS/"_s + QLatin1StringView(name)); };
    const auto number = [](qint64 n) { return QByteArray::number(n); };
    writeDbf(cis("ASK.DBF"), {{"SCIS", 'N', 3, 0}, {"SNA1", 'C', 30, 0}}, 10, [&](int r, int c) {
        return c == 0 ? number(r + 1) : "Sklad " + number(r + 1);
    });
    // Numbered from 0, unlike the warehouses above, which start at 1.
    writeDbf(cis("STR.DBF"), {{"SCIS", 'N', 3, 0}, {"SNAZ", 'C', 30, 0}}, 3, [&](int r, int c) {
        return c == 0 ? number(r) : "Stredisko " + number(r);
    });
    writeDbf(cis("UZAKAZ.DBF"),
             {{"ZCIS", 'C', 10, 0}, {"ZNAZ", 'C', 30, 0}, {"ZUZAV", 'L', 1, 0}},
             3,
             [&](int r, int c) {
                 return c == 0 ? "Z" + number(r) : c == 1 ? QByteArray("Zakazka") : QByteArray("F");
             });
    // A named list, because writeDbf takes only a view of it; the array behind it lives as long as
    // this variable.
    std::initializer_list<Column> groupFields = {{"NNAZ", 'C', 30, 0},
                                                 {"NUCET", 'N', 6, 0},
                                                 {"NPOH1", 'N', 6, 0},
                                                 {"NPOH2", 'N', 6, 0},
                                                 {"NPOH3", 'N', 6, 0},
                                                 {"NPOH4", 'N', 6, 0},
                                                 {"NPOH5", 'N', 6, 0},
                                                 {"NPOH6", 'N', 6, 0},
                                                 {"NPOH11", 'N', 6, 0},
                                                 {"NPOH12", 'N', 6, 0},
                                                 {"NPOH13", 'N', 6, 0},
                                                 {"NPOH14", 'N', 6, 0},
                                                 {"NPOH15", 'N', 6, 0},
                                                 {"NPOH16", 'N', 6, 0},
                                                 {"NPOH17", 'N', 6, 0},
                                                 {"NPOH18", 'N', 6, 0},
                                                 {"NPOH19", 'N', 6, 0}};
    // Column 1 gives the accounts 100 to 104, the same five values that MUCZ of the items below
    // runs through. The remaining columns hold 502 to 516, the same in each group.
    writeDbf(cis("NPOH.DBF"), groupFields, 5, [&](int r, int c) {
        return c == 0 ? "Skupina " + number(r) : c == 1 ? number(100 + r) : number(500 + c);
    });
    writeDbf(cis("AFM.DBF"),
             {{"FCIS", 'N', 6, 0},
              {"FNA1", 'C', 30, 0},
              {"FNA2", 'C', 30, 0},
              {"FULI", 'C', 30, 0},
              {"FOBE", 'C', 30, 0},
              {"FPSC", 'N', 5, 0},
              {"FICO", 'N', 8, 0},
              {"FDIC", 'C', 14, 0},
              {"FTEL", 'C', 20, 0},
              {"FFAX", 'C', 20, 0},
              {"FBAN", 'C', 30, 0},
              {"FUCT", 'C', 23, 0}},
             Partners,
             [&](int r, int c) {
                 // The partner number, postcode and ICO are numeric fields and need digits; the
                 // other columns share one text. 10000000 + r stays at eight digits, the width of
                 // FICO.
                 switch (c) {
                 case 0:
                     return number(r + 1);
                 case 5:
                     return number(11000 + r % 1000);
                 case 6:
                     return number(10000000 + r);
                 default:
                     return "Text " + number(r);
                 }
             });
    writeDbf(cis("SUR.DBF"),
             {{"MCIS", 'N', 8, 0},
              {"MNAZ", 'C', 40, 0},
              {"MCSN", 'C', 60, 0},
              {"MJME", 'C', 4, 0},
              {"MSAZ", 'N', 2, 0},
              {"MCEN0", 'N', 12, 2},
              {"MUCZ", 'N', 6, 0}},
             Items,
             [&](int r, int c) {
                 switch (c) {
                 case 0:
                     return number(r + 1);
                 case 1:
                     return "Polozka " + number(r + 1);
                 case 2:
                     return QByteArray("doplnek");
                 case 3:
                     return QByteArray("ks");
                 case 4:
                     return QByteArray("21");
                 case 5:
                     // The same price as on the bare side, which counts in ten-thousandths: for r
                     // = 7 this is 7.25 here and 7 * 10000 + 2500 = 72500 there.
                     return number(r % 1000) + ".25";
                 // Spreads the items evenly over the five accounts written to NPOH.DBF.
                 default:
                     return number(100 + r % 5);
                 }
             });
    writeDbf(root.filePath(u"DBFS/STAV.DBF"_s),
             {{"ZBOZI", 'N', 8, 0},
              {"SKLAD", 'N', 3, 0},
              {"MNOZST", 'N', 12, 3},
              {"CASTKA", 'N', 12, 2}},
             Balances,
             [&](int r, int c) {
                 switch (c) {
                 case 0:
                     return number(r % Items + 1);
                 case 1:
                     return number(r / Items + 1);
                 case 2:
                     // For r = 0 this is 1.500, bound on the bare side as 15000. The amount below
                     // matches in the same way: .10 there is 1000.
                     return number(r % 50 + 1) + ".500";
                 default:
                     return number(r % 7000) + ".10";
                 }
             });
    return dir.path();
}

// A fresh data folder: the container with its starting rows.
std::unique_ptr<QTemporaryDir> freshFolder()
{
    // Runs for every folder made, several times in one process, so the registrations must bear
    // being repeated.
    model::registerSchema();
    vx::FrameworkTables::registerAll();
    auto dir = std::make_unique<QTemporaryDir>();
    if (!model::VymazData::prepareFolder(dir->path()).ok())
        std::fprintf(stderr, "no data folder\n");
    return dir;
}

// Each iteration imports into one fresh folder and inserts the bare rows into another, so neither
// side meets existing rows. The library's own time would include making the folders; the figures
// that count are the two taken here and stored under "import-100k".
void import100k(benchmark::State &state)
{
    // Fetched before the loop, so writing the old tables falls into neither measurement.
    const QString old = oldFolder();
    for (auto _ : state) {
        double ours = 0;
        {
            // Declared before the session, and so destroyed after it: the database is closed
            // before its folder is deleted.
            auto dir = freshFolder();
            platform::ScriptedMessages messages;
            platform::MessagesScope scope(messages);
            auto session = platform::DataSession::open(dir->path());
            const auto start = std::chrono::steady_clock::now();
            // The check of the session comes first, as value() may be taken only from one that
            // opened. The texts of the message boxes tell why an import failed.
            if (!session || !model::ImportDos(*session.value(), u"TAVRO-win"_s, {}).run(old))
                std::fprintf(
                    stderr, "import failed: %s\n", qPrintable(messages.boxTexts().join(u'\n')));
            // Read inside the block, so closing the session and deleting the folder are not
            // counted.
            ours = bench::millisecondsSince(start);
        }
        double bare = 0;
        {
            auto dir = freshFolder();
            sqlite3 *db = bench::openBare(dir->path());
            // Preparing the three statements counts as part of the bare time.
            const auto start = std::chrono::steady_clock::now();
            // Takes the write lock at once and puts all 210,000 rows into one transaction; a
            // commit for each row would measure the disk instead of the inserts.
            run(db, "BEGIN IMMEDIATE");
            sqlite3_stmt *item = nullptr, *partner = nullptr, *balance = nullptr;
            sqlite3_prepare_v2(db,
                               "INSERT INTO CENIK (kod, klic, nazev, nazev2, jm, saz_dph, eu, "
                               "id_ucto) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                               -1,
                               &item,
                               nullptr);
            sqlite3_prepare_v2(
                db,
                "INSERT INTO AFM (kod, nazev1, nazev2, ulice, mesto, psc, ico, "
                "dic, telefon1, fax, banka, ucet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?)",
                -1,
                &partner,
                nullptr);
            sqlite3_prepare_v2(db,
                               "INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES "
                               "(?, ?, ?, ?)",
                               -1,
                               &balance,
                               nullptr);
            for (int r = 0; r < Items; ++r) {
                const QByteArray code = QByteArray::number(r + 1);
                const QByteArray name = "Polozka " + code;
                // SQLite must copy the text, since `code` and `name` end with this pass of the
                // loop. The literals below live for the whole program and can be bound as
                // SQLITE_STATIC.
                sqlite3_bind_text(item, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(item, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(item, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(item, 4, "doplnek", -1, SQLITE_STATIC);
                sqlite3_bind_text(item, 5, "ks", -1, SQLITE_STATIC);
                sqlite3_bind_int(item, 6, 21);
                sqlite3_bind_int64(item, 7, (r % 1000) * 10000 + 2500);
                sqlite3_bind_int(item, 8, r % 5 + 1);
                sqlite3_step(item);
                // A statement has to be reset before it can be bound and run again.
                sqlite3_reset(item);
            }
            for (int r = 0; r < Partners; ++r) {
                const QByteArray text = "Text " + QByteArray::number(r);
                sqlite3_bind_int(partner, 1, r + 1);
                // The nine plain text columns get the same text as in AFM.DBF. Parameters 1, 6 and
                // 7 are missing here because they are bound on their own.
                for (int c : {2, 3, 4, 5, 8, 9, 10, 11, 12})
                    sqlite3_bind_text(
                        partner, c, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                const QByteArray psc = QByteArray::number(11000 + r % 1000);
                const QByteArray ico = QByteArray::number(10000000 + r);
                sqlite3_bind_text(partner, 6, psc.constData(), int(psc.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(partner, 7, ico.constData(), int(ico.size()), SQLITE_TRANSIENT);
                sqlite3_step(partner);
                sqlite3_reset(partner);
            }
            for (int r = 0; r < Balances; ++r) {
                sqlite3_bind_int(balance, 1, r / Items + 1);
                sqlite3_bind_int(balance, 2, r % Items + 1);
                // Quantities are in ten-thousandths too: r = 0 gives 15000, which is 1.5.
                sqlite3_bind_int64(balance, 3, (r % 50 + 1) * 10000 + 5000);
                sqlite3_bind_int64(balance, 4, (r % 7000) * 10000 + 1000);
                sqlite3_step(balance);
                sqlite3_reset(balance);
            }
            // Statements must be finalized before sqlite3_close, which refuses to close a
            // connection that still has some.
            sqlite3_finalize(item);
            sqlite3_finalize(partner);
            sqlite3_finalize(balance);
            run(db, "COMMIT");
            // Taken after COMMIT, so that the writing it does is part of the bare time.
            bare = bench::millisecondsSince(start);
            sqlite3_close(db);
        }
        // The name has to match the one in printAll; under another name the summary would find
        // nothing and stay silent.
        bench::runs("import-100k").push_back({ours, bare});
    }
}

// 10 warehouses, 1,000 items, 10,000 documents of 100 lines with values of four places.
QString linesTemplate()
{
    // Empty until the first call. Later repetitions get the same folder back, so they must work on
    // copies and leave it unchanged.
    static std::unique_ptr<QTemporaryDir> dir;
    if (dir)
        return dir->path();
    dir = freshFolder();
    sqlite3 *db = bench::openBare(dir->path());
    run(db, "BEGIN");
    // The ids are set explicitly to 1 to 1000, because the lines below refer to items by i % 1000
    // + 1.
    run(db,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "INSERT INTO CENIK (id, kod, klic, nazev) SELECT i, i, i, 'Polozka' FROM n");
    // Document i goes to warehouse i % 10 + 1. Its amount stays 0 until the lines exist and can be
    // summed.
    const QByteArray documents
        = QByteArray("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                     "INSERT INTO POHYB (id, druh, id_ask, cislo, obdobi, smer, castka) SELECT i, "
                     "5, i % 10 + 1, "
                     "i, 201011, 1, 0 FROM n")
              .replace("%1", QByteArray::number(Documents));
    run(db, documents.constData());
    // i runs from 0 to 999,999 and i / 100 + 1 is a whole-number division, so 0 to 99 belong to
    // document 1 and 999,900 to 999,999 to document 10,000. The multiplications scatter the
    // amounts over all four places: i = 1 gives 7919 and 4729, that is 0.7919 and 0.4729, so the
    // rounding has something to change.
    const QByteArray lines
        = QByteArray(
              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
              "INSERT INTO POHYBP (id_pohyb, id_cenik, pmnozst, pcastka, mnozst, castka) SELECT "
              "i / %2 + 1, i % 1000 + 1, 0, (i * 7919) % 1000000, 10000, (i * 104729) % 100000 "
              "FROM n")
              .replace("%1", QByteArray::number(Documents * LinesPerDocument - 1))
              .replace("%2", QByteArray::number(LinesPerDocument));
    run(db, lines.constData());
    // Balances are summed from the lines, so the two agree. Ten documents in a row cover all 1000
    // items, each in its own warehouse, and the pattern repeats; that leaves 1000 balances of 1000
    // lines each.
    run(db,
        "INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) SELECT d.id_ask, x.id_cenik, "
        "SUM(x.mnozst), SUM(x.castka) FROM POHYBP x JOIN POHYB d ON d.id = x.id_pohyb "
        "GROUP BY d.id_ask, x.id_cenik");
    // Needs the lines in place, as it fills each document's amount with their sum.
    run(db, "UPDATE POHYB SET castka = (SELECT SUM(castka) FROM POHYBP WHERE id_pohyb = POHYB.id)");
    run(db, "COMMIT");
    // Closed before anyone copies it: copyOf takes the main database file only, and rows still in
    // a journal beside it would be lost.
    sqlite3_close(db);
    return dir->path();
}

// Gives each side its own copy, because both change the amounts in place and a second run would
// find them already rounded.
std::unique_ptr<QTemporaryDir> copyOf(const QString &folder)
{
    auto dir = std::make_unique<QTemporaryDir>();
    QFile::copy(QDir(folder).filePath(u"DTAVRO.sqlite"_s), dir->filePath(u"DTAVRO.sqlite"_s));
    return dir;
}

// Compares the whole switch to two places with the least SQL that touches the same lines. As with
// the import, only the two times taken here count; copying the folder and opening the database lie
// outside them.
void decimals1m(benchmark::State &state)
{
    const QString folder = linesTemplate();
    for (auto _ : state) {
        double ours = 0;
        {
            auto dir = copyOf(folder);
            platform::ScriptedMessages messages;
            platform::MessagesScope scope(messages);
            auto session = platform::DataSession::open(dir->path());
            const auto start = std::chrono::steady_clock::now();
            if (!session || !model::NastavDes::nastavDes(*session.value(), 2, u"TAVRO-win"_s))
                std::fprintf(
                    stderr, "switch failed: %s\n", qPrintable(messages.boxTexts().join(u'\n')));
            // Includes everything the switch does, but not closing the session.
            ours = bench::millisecondsSince(start);
        }
        double bare = 0;
        {
            auto dir = copyOf(folder);
            sqlite3 *db = bench::openBare(dir->path());
            const auto start = std::chrono::steady_clock::now();
            run(db, "BEGIN IMMEDIATE");
            // Rounds ten-thousandths to hundredths in whole numbers, halves upwards: 4729 + 50 =
            // 4779, / 100 = 47, * 100 = 4700, while 4750 becomes 4800. This holds for amounts of
            // zero or more, and the template has no others.
            run(db,
                "UPDATE POHYBP SET castka = (castka + 50) / 100 * 100, "
                "pcastka = (pcastka + 50) / 100 * 100");
            run(db, "COMMIT");
            bare = bench::millisecondsSince(start);
            sqlite3_close(db);
        }
        bench::runs("decimals-1m").push_back({ours, bare});
    }
}

// Picks the run with the middle ratio, so a disturbance that slows both sides of one run alike
// matters less. Prints nothing for a benchmark that was filtered out.
void printAll()
{
    bench::printRuns("import-100k", bench::MedianBy::Ratio);
    bench::printRuns("decimals-1m", bench::MedianBy::Ratio);
}

} // namespace

// One iteration is fixed, or the library would choose the count itself and repeat the costly
// setup. The three repetitions give printRuns a middle run.
BENCHMARK(import100k)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(decimals1m)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
// The constant exists only for its initialiser, which enters printAll before main starts.
[[maybe_unused]] static const int maintenanceSummary = bench::registerSummary(printAll);
