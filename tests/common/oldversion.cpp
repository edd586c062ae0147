// The old DOS version's data folders CIS and DBFS, as small tables for the import's tests.
#include "oldversion.h"

#include "dbftable.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

// Puts an empty CDX file beside the table; opening it for writing is enough to create it.
void save(const DbfTable &table, const QString &folder, const QString &name)
{
    table.save(QDir(folder).filePath(name + u".DBF"_s));
    QFile index(QDir(folder).filePath(name + u".CDX"_s));
    EXPECT_TRUE(index.open(QIODevice::WriteOnly));
}

} // namespace

// The widths add up to 134, so a record takes 135 bytes with its deletion mark. The SUR rows in
// writeOldVersion give their values in this order, so a field moved here must move there too.
QList<DbfTable::Field> oldItemFields()
{
    return {{"mcis", 'N', 10},
            {"mnaz", 'C', 40},
            {"mcsn", 'C', 60},
            {"mjme", 'C', 4},
            {"msaz", 'N', 2},
            {"mcen0", 'N', 12, 2},
            {"mucz", 'N', 6}};
}

// Writes six tables into CIS and STAV into DBFS. They are tied together by their numbers: zbozi in
// STAV matches mcis in SUR, and sklad matches scis in ASK. Changing a number in one table can
// therefore change which rows of another find a partner.
void writeOldVersion(const QString &folder)
{
    const QDir root(folder);
    ASSERT_TRUE(root.mkpath(u"CIS"_s) && root.mkpath(u"DBFS"_s));
    const QString cis = root.filePath(u"CIS"_s);
    // Number 5 stands before 1, so the order in the file differs from the order of the numbers.
    save(DbfTable({{"scis", 'N', 3}, {"sna1", 'C', 30}})
             .row({u"5"_s, u"Sklad Žďár"_s})
             .row({u"1"_s, u"Hlavní sklad"_s}),
         cis,
         u"ASK"_s);
    save(DbfTable({{"scis", 'N', 3}, {"snaz", 'C', 30}})
             .row({u"0"_s, u"Nic"_s})
             .row({u"12"_s, u"Středisko dvanáct"_s}),
         cis,
         u"STR"_s);
    // The first row has no code: its zcis is stored as ten blanks.
    save(DbfTable({{"zcis", 'C', 10}, {"znaz", 'C', 30}, {"zuzav", 'L', 1}})
             .row({u""_s, u"Bez kódu"_s, u"F"_s})
             .row({u"Z-01"_s, u"Oprava střechy"_s, u"T"_s}),
         cis,
         u"UZAKAZ"_s);
    QList<DbfTable::Field> groupFields{{"nnaz", 'C', 30}, {"nucet", 'N', 6}};
    static const char *const counters[] = {"npoh1",
                                           "npoh2",
                                           "npoh3",
                                           "npoh4",
                                           "npoh5",
                                           "npoh6",
                                           "npoh11",
                                           "npoh12",
                                           "npoh13",
                                           "npoh14",
                                           "npoh15",
                                           "npoh16",
                                           "npoh17",
                                           "npoh18",
                                           "npoh19"};
    for (const char *name : counters)
        groupFields << DbfTable::Field{name, 'N', 6};
    // The values follow the order of counters: 501 falls on npoh1, five zeros on npoh2 to npoh6,
    // 504 on npoh11, seven zeros on npoh12 to npoh18 and 519 on npoh19. A name added or moved
    // there shifts them.
    QStringList material{u"materiál"_s, u"112"_s, u"501"_s};
    for (int i = 0; i < 5; ++i)
        material << u"0"_s;
    material << u"504"_s;
    for (int i = 0; i < 7; ++i)
        material << u"0"_s;
    material << u"519"_s;
    // The second row stops after nucet, so its 15 counters are blank, not zero.
    save(DbfTable(groupFields).row(material).row({u"zboží"_s, u"132"_s}), cis, u"NPOH"_s);
    // The first row has an empty fico; the second ends with a fico that keeps its leading zeros,
    // and the five fields after it are blank.
    save(DbfTable({{"fcis", 'N', 5},
                   {"fna1", 'C', 30},
                   {"fna2", 'C', 30},
                   {"fuli", 'C', 30},
                   {"fobe", 'C', 30},
                   {"fpsc", 'N', 5},
                   {"fico", 'N', 8},
                   {"fdic", 'C', 14},
                   {"ftel", 'C', 20},
                   {"ffax", 'C', 20},
                   {"fban", 'C', 30},
                   {"fuct", 'C', 23}})
             .row({u"7"_s,
                   u"Železářství Říha"_s,
                   u"s.r.o."_s,
                   u"Úzká 5"_s,
                   u"Praha 1"_s,
                   u"11000"_s,
                   u""_s,
                   u"CZ12345"_s,
                   u"222 111 000"_s,
                   u"222 111 001"_s,
                   u"Česká banka"_s,
                   u"123-456/0100"_s})
             .row({u"3"_s, u"Odběratel"_s, u""_s, u""_s, u"Brno"_s, u"60200"_s, u"00012345"_s}),
         cis,
         u"AFM"_s);
    // The second row is given as stored bytes, with leading zeros in mcis and blanks around the
    // text in mcsn and before ks. Its mucz 999 has no row in NPOH, while 112 and 132 of the other
    // two do.
    save(DbfTable(oldItemFields())
             .row({u"120"_s, u"Šroubek M6"_s, u""_s, u"ks"_s, u"21"_s, u"1.50"_s, u"112"_s})
             .rawRow({"0000000012",
                      DbfTable::cp852(u"Matice ČSN"_s),
                      "  " + DbfTable::cp852(u"Šipka"_s) + "  ",
                      " ks",
                      "15",
                      "      123.45",
                      "   999"})
             .row({u"123456789"_s, u"Dlouhý kód"_s, u""_s, u"m"_s, u"21"_s, u"0"_s, u"132"_s}),
         cis,
         u"SUR"_s);
    // Besides plain matches, the rows hold special cases: item 13 is not in SUR, sklad 9 is not in
    // ASK, and one row has zero in both mnozst and castka. Item 12 in sklad 1 comes twice, with 5
    // for 50.00 and 1 for 10.00, together 6 for 60.00.
    save(
        DbfTable(
            {{"zbozi", 'N', 10}, {"sklad", 'N', 3}, {"mnozst", 'N', 12, 3}, {"castka", 'N', 12, 2}})
            .row({u"12"_s, u"1"_s, u"5"_s, u"50.00"_s})
            .row({u"120"_s, u"5"_s, u"2.5"_s, u"25.13"_s})
            .row({u"13"_s, u"1"_s, u"1"_s, u"1"_s})
            .row({u"12"_s, u"9"_s, u"1"_s, u"1"_s})
            .row({u"120"_s, u"1"_s, u"0"_s, u"0"_s})
            .row({u"123456789"_s, u"1"_s, u"1"_s, u"1"_s})
            .row({u"12"_s, u"1"_s, u"1"_s, u"10.00"_s}),
        root.filePath(u"DBFS"_s),
        u"STAV"_s);
}

} // namespace testsupport
