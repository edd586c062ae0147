// The period balances: opening, movements by kind and closing over a range of periods, in
// total, per warehouse, per warehouse and item, their differences and by accounting group.
#include "support/reportfixture.h"

#include <reports/balancereports.h>

using namespace Qt::StringLiterals;

namespace reportstest {
namespace {

class BalanceReportsTest : public ReportFixture
{};

struct Case
{
    const char *name;
    const char16_t *code;
    int from, to;
    int sort;
    QStringList expected;
    qint64 idAsk = 0;
};

TEST_F(BalanceReportsTest, FiguresOfEachBalanceReport)
{
    const Case cases[] = {
        // November: opening from the closing of October, closing from that of November.
        {"total of November",
         u"BILC",
         201011,
         201011,
         1,
         {u"0||Sklady celkem|0|0|Počáteční stav||28,00|30,00"_s,
          u"0||Sklady celkem|1|2|Z jiného skladu|P-skl|4,00|10,00"_s,
          u"0||Sklady celkem|2|11|Prodej cizím|V-pro|1,00|2,50"_s,
          u"0||Sklady celkem|2|12|Do jiného skladu|V-skl|4,00|10,00"_s,
          u"0||Sklady celkem|9|0|Konečný stav||27,00|27,50"_s}},
        // From before the first closing to the open period: no opening, closing from STAV;
        // the non-stock item's line is left out.
        {"total of the quarter",
         u"BILC",
         201010,
         201012,
         1,
         {u"0||Sklady celkem|1|1|Nákup od cizích|P-nák|30,00|35,00"_s,
          u"0||Sklady celkem|1|2|Z jiného skladu|P-skl|4,00|10,00"_s,
          u"0||Sklady celkem|1|3|Z výroby|P-výr|5,00|15,00"_s,
          u"0||Sklady celkem|2|11|Prodej cizím|V-pro|1,00|2,50"_s,
          u"0||Sklady celkem|2|12|Do jiného skladu|V-skl|4,00|10,00"_s,
          u"0||Sklady celkem|2|13|Spotřeba (i výr.)|V-spo|7,00|7,50"_s,
          u"0||Sklady celkem|9|0|Konečný stav||27,00|40,00"_s}},
        {"per warehouse in November, movements first",
         u"BILS",
         201011,
         201011,
         2,
         {u"1|HL|Hlavní sklad|0|0|Počáteční stav||28,00|30,00"_s,
          u"2|PRO|Prodejna|1|2|Z jiného skladu|P-skl|4,00|10,00"_s,
          u"2|PRO|Prodejna|2|11|Prodej cizím|V-pro|1,00|2,50"_s,
          u"1|HL|Hlavní sklad|2|12|Do jiného skladu|V-skl|4,00|10,00"_s,
          u"1|HL|Hlavní sklad|9|0|Konečný stav||24,00|20,00"_s,
          u"2|PRO|Prodejna|9|0|Konečný stav||3,00|7,50"_s}},
        // The transfer is an issue in one warehouse and a receipt in the other.
        {"per warehouse and item in November",
         u"BILZ",
         201011,
         201011,
         1,
         {u"1|Hlavní sklad|1|0001|Šroub|ks|0001|8,00|20,00|0,00|0,00|4,00|10,00|4,00|10,00|0,00|0,00"_s,
          u"1|Hlavní sklad|2|0002|Matice|ks|0002|20,00|10,00|0,00|0,00|0,00|0,00|20,00|10,00|0,00|0,00"_s,
          u"2|Prodejna|1|0001|Šroub|ks|0001|0,00|0,00|4,00|10,00|1,00|2,50|3,00|7,50|0,00|0,00"_s}},
        {"one warehouse, October to December",
         u"BILZ",
         201010,
         201012,
         2,
         {u"1|Hlavní sklad|2|0002|Matice|ks|0002|0,00|0,00|20,00|10,00|5,00|2,50|15,00|7,50|0,00|0,00"_s,
          u"1|Hlavní sklad|1|0001|Šroub|ks|0001|0,00|0,00|10,00|25,00|6,00|15,00|4,00|10,00|0,00|0,00"_s},
         1},
        // A receipt kind 1 or 3 is purchase/production, 2 another receipt; 11 and 13 are
        // consumption, 12 another issue.
        {"by account, October to December",
         u"BILU",
         201010,
         201012,
         1,
         {u"1|Hlavní sklad|1|Materiál|112100|1|0001|Šroub|ks|0001|0,00|0,00|10,00|25,00|0,00|0,00|2,00|5,00|4,00|10,00|4,00|10,00|0,00|0,00"_s,
          u"1|Hlavní sklad|1|Materiál|112100|2|0002|Matice|ks|0002|0,00|0,00|20,00|10,00|0,00|0,00|5,00|2,50|0,00|0,00|15,00|7,50|0,00|0,00"_s,
          u"2|Prodejna|1|Materiál|112100|1|0001|Šroub|ks|0001|0,00|0,00|0,00|0,00|4,00|10,00|1,00|2,50|0,00|0,00|3,00|7,50|0,00|0,00"_s,
          u"2|Prodejna|2|Zboží|132100|3|0003|Hřebík|kg|0003|0,00|0,00|5,00|15,00|0,00|0,00|0,00|0,00|0,00|0,00|5,00|15,00|0,00|0,00"_s}},
        {"consistent data have no differences", u"BILR", 201010, 201012, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports::ReportRequest r = request(QString::fromUtf16(c.code));
        r.obd1 = c.from;
        r.obd2 = c.to;
        r.idAsk = c.idAsk;
        EXPECT_EQ(rows(r, c.sort), c.expected);
    }
}

TEST_F(BalanceReportsTest, DifferencesShowWhereBalancesAndMovementsDisagree)
{
    // A balance of December that no movement explains, and a year end closed from January.
    exec(u"UPDATE STAV SET mnozst = 60000 WHERE id_ask = 2 AND id_cenik = 3"_s);
    reports::ReportRequest r = request(u"BILR"_s);
    r.obd1 = 201012;
    r.obd2 = 201012;
    EXPECT_EQ(
        rows(r),
        (QStringList{
            u"2|Prodejna|3|0003|Hřebík|kg|0003|0,00|0,00|5,00|15,00|0,00|0,00|6,00|15,00|-1,00|0,00"_s}));
    exec(u"INSERT INTO STAV_O (obdobi, id_ask, id_cenik, mnozst, castka) "
         "VALUES (201101, 1, 1, 10000, 10000)"_s);
    exec(u"UPDATE NAST SET obdobi = 201101"_s);
    r.code = u"BILC"_s;
    r.obd1 = 201012;
    r.obd2 = 201012;
    const QStringList december = rows(r);
    ASSERT_FALSE(december.isEmpty());
    EXPECT_EQ(december.last(), u"0||Sklady celkem|9|0|Konečný stav||1,00|1,00"_s);
}

TEST_F(BalanceReportsTest, DirectionNames)
{
    const std::pair<int, const char16_t *> names[] = {
        {0, u"Počáteční stav"}, {1, u"Příjem"}, {2, u"Výdej"}, {9, u"Konečný stav"}, {5, u"???"}};
    for (const auto &[direction, name] : names)
        EXPECT_EQ(reports::BalanceReports::pohyby(direction), QString::fromUtf16(name));
}

} // namespace
} // namespace reportstest
