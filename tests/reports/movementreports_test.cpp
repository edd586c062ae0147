// The movements of a kind per item, the list of documents with their counterparties, and the
// issues to cost centres and to jobs, on the fixture's documents.
#include "support/reportfixture.h"

using namespace Qt::StringLiterals;

namespace reportstest {
namespace {

class MovementReportsTest : public ReportFixture
{};

// One row of the table. The rows are filled by position, so a new field belongs at the end; one
// put in the middle would shift the values of the rows below. The fields after `expected` have
// defaults because few rows need them.
struct Case
{
    const char *name;
    const char16_t *code;
    // 0 sets no restriction on the kind. In these cases 2 and 11 pick the one kind of that number,
    // while 1001 takes all receipts and 1002 all issues.
    int idT = 0;
    bool polozky = false;
    // Counted from 1; a negative number asks for the same sort descending, so -2 is sort 2
    // reversed.
    int sort = 1;
    QStringList expected;
    qint64 idSkup = 0;
    qint64 idAsk = 0;
    bool november = false; // the period range 2010/11 on
};

// Runs each row of the table through the same request and compares the complete list of result
// rows in their order, so a missing, extra or misplaced row fails as well as a wrong figure.
TEST_F(MovementReportsTest, FiguresOfEachMovementReport)
{
    // The figures follow from the documents of SetUp. Šroub is issued by D2 (2), D3 (4) and D5
    // (1), which gives 7,00 for 5,00 + 10,00 + 2,50 = 17,50 and a price of 17,50 / 7 = 2,50. Dílna
    // gets 105,00 from D2 and 2,50 from D7, so 107,50; with group 2 only the Doprava line of
    // 100,00 is left. The rows also hold ids: before the item id, the lines to cost centres show
    // the line's id (7, 3, 4, 9) and the lines to jobs the document's id. Adding or reordering
    // documents in SetUp changes them.
    const Case cases[] = {
        // All issues, the transfer's issue half and the non-stock item included.
        {"issues per item",
         u"POH",
         1002,
         false,
         1,
         {u"1|0001|Šroub|ks|0001|2,50|7,00|17,50|M6"_s,
          u"2|0002|Matice|ks|0002|0,50|5,00|2,50|"_s,
          u"4|0009|Doprava|km|0009|100,00|1,00|100,00|"_s}},
        {"receiving halves of transfers",
         u"POH",
         2,
         false,
         1,
         {u"1|0001|Šroub|ks|0001|2,50|4,00|10,00|M6"_s}},
        {"receipts by name",
         u"POH",
         1001,
         false,
         2,
         {u"3|0003|Hřebík|kg|0003|3,00|5,00|15,00|"_s,
          u"2|0002|Matice|ks|0002|0,50|20,00|10,00|"_s,
          u"1|0001|Šroub|ks|0001|2,50|14,00|35,00|M6"_s}},
        // Every document in id order with its counterparty: partner, other warehouse, centre.
        {"documents",
         u"SOUPD",
         0,
         false,
         1,
         {u"1|1|Nákup od cizích|HL|Hlavní sklad|201010|1001|05.10.2010|1|5|Železářství Novák||35,00||"_s,
          u"2|13|Spotřeba (i výr.)|HL|Hlavní sklad|201010|2001|20.10.2010|2|DIL|Dílna||105,00||"_s,
          u"3|12|Do jiného skladu|HL|Hlavní sklad|201011|2002|02.11.2010|2|PRO|Prodejna||10,00||"_s,
          u"4|2|Z jiného skladu|PRO|Prodejna|201011|1002|02.11.2010|1|HL|Hlavní sklad||10,00||"_s,
          u"5|11|Prodej cizím|PRO|Prodejna|201011|2003|15.11.2010|2|5|Železářství Novák||2,50||"_s,
          u"6|3|Z výroby|PRO|Prodejna|201012|1003|03.12.2010|1||Neznámé středisko 0||15,00||"_s,
          u"7|13|Spotřeba (i výr.)|HL|Hlavní sklad|201012|2004|10.12.2010|2|DIL|Dílna||2,50||"_s}},
        {"documents of November by number, descending",
         u"SOUPD",
         0,
         false,
         -2,
         {u"5|11|Prodej cizím|PRO|Prodejna|201011|2003|15.11.2010|2|5|Železářství Novák||2,50||"_s,
          u"3|12|Do jiného skladu|HL|Hlavní sklad|201011|2002|02.11.2010|2|PRO|Prodejna||10,00||"_s,
          u"4|2|Z jiného skladu|PRO|Prodejna|201011|1002|02.11.2010|1|HL|Hlavní sklad||10,00||"_s},
         0,
         0,
         true},
        // A sale has no cost centre; the transfer to another warehouse is never listed.
        {"issues to cost centres",
         u"VYDS",
         0,
         false,
         1,
         {u"2|11|Prodej cizím|2|PRO|Prodejna|0||??? ID: 0|2,50"_s,
          u"2|13|Spotřeba (i výr.)|1|HL|Hlavní sklad|4|DIL|Dílna|107,50"_s}},
        {"issues to cost centres of group 2",
         u"VYDS",
         0,
         false,
         1,
         {u"2|13|Spotřeba (i výr.)|1|HL|Hlavní sklad|4|DIL|Dílna|100,00"_s},
         2},
        {"issues to cost centres of the sale kind",
         u"VYDS",
         11,
         false,
         1,
         {u"2|11|Prodej cizím|2|PRO|Prodejna|0||??? ID: 0|2,50"_s}},
        {"receipts chosen as the kind of issues", u"VYDS", 1001, false, 1, {}},
        {"issue lines to cost centres",
         u"VYDS",
         0,
         true,
         2,
         {u"2|11|Prodej cizím|2|PRO|Prodejna|0||??? ID: 0|2003|15.11.2010|7|1|0001|Šroub|ks|1,00|2,50|2,50"_s,
          u"2|13|Spotřeba (i výr.)|1|HL|Hlavní sklad|4|DIL|Dílna|2001|20.10.2010|3|1|0001|Šroub|ks|2,00|2,50|5,00"_s,
          u"2|13|Spotřeba (i výr.)|1|HL|Hlavní sklad|4|DIL|Dílna|2001|20.10.2010|4|4|0009|Doprava|km|1,00|100,00|100,00"_s,
          u"2|13|Spotřeba (i výr.)|1|HL|Hlavní sklad|4|DIL|Dílna|2004|10.12.2010|9|2|0002|Matice|ks|5,00|0,50|2,50"_s}},
        // One row per document; an issue without a job stands under "bez zakázky".
        {"issues to jobs",
         u"VYDZ",
         0,
         false,
         1,
         {u"2|11|Prodej cizím|2|PRO|Prodejna|0||bez zakázky|2003|15.11.2010|2,50"_s,
          u"2|13|Spotřeba (i výr.)|1|HL|Hlavní sklad|0||bez zakázky|2004|10.12.2010|2,50"_s,
          u"2|13|Spotřeba (i výr.)|1|HL|Hlavní sklad|7|Z7|Oprava|2001|20.10.2010|105,00"_s}},
        {"issue lines to jobs by job",
         u"VYDZ",
         0,
         true,
         2,
         {u"2|11|Prodej cizím|2|PRO|Prodejna|0||bez zakázky|2003|15.11.2010|5|1|0001|Šroub|ks|1,00|2,50|2,50"_s,
          u"2|13|Spotřeba (i výr.)|1|HL|Hlavní sklad|0||bez zakázky|2004|10.12.2010|7|2|0002|Matice|ks|5,00|0,50|2,50"_s,
          u"2|13|Spotřeba (i výr.)|1|HL|Hlavní sklad|7|Z7|Oprava|2001|20.10.2010|2|1|0001|Šroub|ks|2,00|2,50|5,00"_s,
          u"2|13|Spotřeba (i výr.)|1|HL|Hlavní sklad|7|Z7|Oprava|2001|20.10.2010|2|4|0009|Doprava|km|1,00|100,00|100,00"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports::ReportRequest r = request(QString::fromUtf16(c.code));
        r.idT = c.idT;
        r.polozky = c.polozky;
        r.idSkup = c.idSkup;
        r.idAsk = c.idAsk;
        // request() has already put 2010/10 to 2010/12 in the boxes but left the range off. Both
        // bounds are therefore set to November along with the switch, which leaves documents 3, 4
        // and 5.
        if (c.november) {
            r.obd = true;
            r.obd1 = r.obd2 = 201011;
        }
        // The sign of `sort` becomes the descending flag and its size the sort number, as rows()
        // accepts only numbers from 1 up.
        EXPECT_EQ(rows(r, c.sort < 0 ? -c.sort : c.sort, c.sort < 0), c.expected);
    }
}

// Points documents at ids that no catalog row of SetUp has, and checks that the documents stay in
// the reports under a text holding the id instead of dropping out.
TEST_F(MovementReportsTest, MissingCatalogRowsAreNamedByTheirIds)
{
    exec(u"UPDATE POHYB SET id_afm = 99 WHERE cislo = 1001"_s);
    exec(u"UPDATE POHYB SET id_afm = 98 WHERE cislo = 2003"_s);
    // D3 is a transfer, so its counterparty is the other warehouse. Its own warehouse stays 1 and
    // keeps its name.
    exec(u"UPDATE POHYB SET id_askp = 77 WHERE cislo = 2002"_s);
    // Both the document's own warehouse and its centre are broken here, so one row shows the two
    // substitutes side by side.
    exec(u"UPDATE POHYB SET id_ask = 66, id_str = 55 WHERE cislo = 2004"_s);
    reports::ReportRequest r = request(u"SOUPD"_s);
    QStringList names;
    // Field 4 is the name of the document's warehouse and field 10 the name of the counterparty,
    // counted from 0. D6 was not touched: SetUp gives it no centre, hence "Neznámé středisko 0".
    for (const QString &row : rows(r))
        names << row.section(u'|', 4, 4) + u" / "_s + row.section(u'|', 10, 10);
    EXPECT_EQ(names,
              (QStringList{u"Hlavní sklad / Neznámý dodavatel 99"_s,
                           u"Hlavní sklad / Dílna"_s,
                           u"Hlavní sklad / Neznámý sklad 77"_s,
                           u"Prodejna / Hlavní sklad"_s,
                           u"Prodejna / Neznámý odběratel 98"_s,
                           u"Prodejna / Neznámé středisko 0"_s,
                           u"SKLAD ID: 66 / Neznámé středisko 55"_s}));
    // The same request is reused with only the code changed. D2 and D7 no longer share a warehouse
    // and centre, so the former sum of 107,50 splits into 105,00 and 2,50; with the sale that
    // makes three rows.
    r.code = u"VYDS"_s;
    const QStringList issues = rows(r);
    EXPECT_EQ(issues.size(), 3);
    EXPECT_TRUE(issues.contains(u"2|13|Spotřeba (i výr.)|66||??? ID: 66|55||??? ID: 55|2,50"_s))
        << issues.join(u'\n').toStdString();
}

} // namespace
} // namespace reportstest
