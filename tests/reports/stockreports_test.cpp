// The balance reports per warehouse, per item and per warehouse and item, at present and
// taken back to a past day, and the inventory list, on the fixture's documents.
#include "support/reportfixture.h"

#include <reports/reportbuilder.h>

using namespace Qt::StringLiterals;

namespace reportstest {
namespace {

class StockReportsTest : public ReportFixture
{};

// One row of the table, filled by position; `idSkup` stands last so that only the row that selects
// a group has to name it.
struct Case
{
    const char *name;
    const char16_t *code;
    // 0 takes every warehouse. With one warehouse chosen, the other half of a transfer has no part
    // in the result.
    qint64 idAsk = 0;
    // Null leaves the switch off, and the date request() put in the box is then not used.
    const char *datk = nullptr; // "K datu" on, ISO date
    int sort = 1;
    QStringList expected;
    qint64 idSkup = 0;
};

TEST_F(StockReportsTest, BalancesAtPresentAndAtAPastDay)
{
    // A past balance is the present one with the later documents undone; those of the day itself
    // still count. At 15.11.2010 warehouse 1 gets back the 2,50 of D7, 17,50 + 2,50 = 20,00, and
    // warehouse 2 loses the 15,00 of D6, 22,50 - 15,00 = 7,50. At 01.11.2010 the transfer and the
    // sale are undone too: warehouse 1 has 20,00 + 10,00 = 30,00 and warehouse 2 has 7,50 + 2,50 -
    // 10,00 = 0,00.
    const Case cases[] = {
        {"present by warehouse",
         u"CSTAV",
         0,
         nullptr,
         1,
         {u"HL|Hlavní sklad|2|17,50"_s, u"PRO|Prodejna|2|22,50"_s}},
        // After the sale day: the production receipt and the December issue are undone; the
        // receipt's row comes to zero and is still counted.
        {"by warehouse at the sale day",
         u"CSTAV",
         0,
         "2010-11-15",
         1,
         {u"HL|Hlavní sklad|2|20,00"_s, u"PRO|Prodejna|2|7,50"_s}},
        // Warehouse 1 before the transfer: only its own lines are taken back.
        {"one warehouse before the transfer",
         u"CSTAV",
         1,
         "2010-11-01",
         1,
         {u"HL|Hlavní sklad|2|30,00"_s}},
        // Before the transfer with every warehouse: both halves are undone.
        {"every warehouse before the transfer",
         u"CSTAV",
         0,
         "2010-11-01",
         1,
         {u"HL|Hlavní sklad|2|30,00"_s, u"PRO|Prodejna|2|0,00"_s}},
        {"by warehouse after the last document",
         u"CSTAV",
         0,
         "2011-01-31",
         4,
         {u"HL|Hlavní sklad|2|17,50"_s, u"PRO|Prodejna|2|22,50"_s}},
        {"present by item",
         u"ZBO",
         0,
         nullptr,
         1,
         {u"0001|Šroub|ks|2,50|7,00|17,50|M6|0001"_s,
          u"0002|Matice|ks|0,50|15,00|7,50||0002"_s,
          u"0003|Hřebík|kg|3,00|5,00|15,00||0003"_s}},
        // An item whose balances came to zero stays with 0.
        {"by item at the sale day, by amount",
         u"ZBO",
         0,
         "2010-11-15",
         5,
         {u"0003|Hřebík|kg|0,00|0,00|0,00||0003"_s,
          u"0002|Matice|ks|0,50|20,00|10,00||0002"_s,
          u"0001|Šroub|ks|2,50|7,00|17,50|M6|0001"_s}},
        {"by item of group 2",
         u"ZBO",
         0,
         nullptr,
         1,
         {u"0003|Hřebík|kg|3,00|5,00|15,00||0003"_s},
         2},
        // A zero row is left out of the list per warehouse and item.
        {"per warehouse and item at the sale day",
         u"SKL_ZBO",
         0,
         "2010-11-15",
         1,
         {u"Hlavní sklad|0001|Šroub|ks|2,50|4,00|10,00|M6|0001"_s,
          u"Hlavní sklad|0002|Matice|ks|0,50|20,00|10,00||0002"_s,
          u"Prodejna|0001|Šroub|ks|2,50|3,00|7,50|M6|0001"_s}},
        {"per item and warehouse by name",
         u"SKL_ZBO",
         0,
         nullptr,
         4,
         {u"Prodejna|0003|Hřebík|kg|3,00|5,00|15,00||0003"_s,
          u"Hlavní sklad|0002|Matice|ks|0,50|15,00|7,50||0002"_s,
          u"Hlavní sklad|0001|Šroub|ks|2,50|4,00|10,00|M6|0001"_s,
          u"Prodejna|0001|Šroub|ks|2,50|3,00|7,50|M6|0001"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports::ReportRequest r = request(QString::fromUtf16(c.code));
        r.idAsk = c.idAsk;
        r.idSkup = c.idSkup;
        if (c.datk) {
            r.datk = true;
            // value() is taken without a check, so a date in the table has to be a valid ISO date.
            r.datk1 = platform::Date::fromIso(QString::fromLatin1(c.datk)).value();
        }
        EXPECT_EQ(rows(r, c.sort), c.expected);
    }
}

// Checks the item conditions by the codes they let through. The report lists items with a balance,
// so 0009, which has none, can't appear whatever the condition.
TEST_F(StockReportsTest, ItemConditionsAreBoundAndCompareAsText)
{
    struct ItemCase
    {
        const char *name;
        bool zbo;
        // Both bounds belong to the range: 0002 to 0003 gives both items.
        QString low, high;
        bool naz;
        QString text;
        QStringList codes;
    };
    // As plain text "0001' OR 1=1 --" sorts after 0001 and before 0002, so the range up to 0002
    // holds just 0002. Were the quote read as part of the statement, the result would differ. "ŠR"
    // and "TIC" are found in Šroub and Matice despite the case.
    const ItemCase cases[] = {
        {"code range", true, u"0002"_s, u"0003"_s, false, {}, {u"0002"_s, u"0003"_s}},
        {"a quote in a bound", true, u"0001' OR 1=1 --"_s, u"0002"_s, false, {}, {u"0002"_s}},
        {"name in any case with diacritics", false, {}, {}, true, u"ŠR"_s, {u"0001"_s}},
        {"name inside", false, {}, {}, true, u"TIC"_s, {u"0002"_s}},
        {"empty name selects nothing", false, {}, {}, true, QString(), {}},
    };
    for (const ItemCase &c : cases) {
        SCOPED_TRACE(c.name);
        reports::ReportRequest r = request(u"ZBO"_s);
        r.zbo = c.zbo;
        r.zbo1 = c.low;
        r.zbo2 = c.high;
        r.naz = c.naz;
        r.naz1 = c.text;
        QStringList codes;
        for (const QString &row : rows(r))
            codes << row.section(u'|', 0, 0);
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(StockReportsTest, InventoryAtPresentOrAtTheEndOfAClosedPeriod)
{
    struct InvCase
    {
        const char *name;
        // Off, the period is ignored: the first case has 201010 in the box and still gets the
        // present state.
        bool obdk;
        int period;
        QString kDatu;
        QStringList expected;
    };
    // Shared by two cases, since asking for the open period must give the same rows as asking for
    // no period.
    const QStringList present{u"Hlavní sklad|0001|Šroub|ks|0001|2,50|4,00|10,00|M6"_s,
                              u"Hlavní sklad|0002|Matice|ks|0002|0,50|15,00|7,50|"_s,
                              u"Prodejna|0001|Šroub|ks|0001|2,50|3,00|7,50|M6"_s,
                              u"Prodejna|0003|Hřebík|kg|0003|3,00|5,00|15,00|"_s};
    // The end of a closed period is read as the opening balance of the next one: October is the
    // STAV_O rows of 201011, 8 for 20,00 and 20 for 10,00. No opening follows 2009/12, so the list
    // is empty, yet the date is still the last day of that month.
    const InvCase cases[] = {
        {"present", false, 201010, u"20.12.2010"_s, present},
        {"the open period", true, 201012, u"20.12.2010"_s, present},
        {"end of October",
         true,
         201010,
         u"31.10.2010"_s,
         {u"Hlavní sklad|0001|Šroub|ks|0001|2,50|8,00|20,00|M6"_s,
          u"Hlavní sklad|0002|Matice|ks|0002|0,50|20,00|10,00|"_s}},
        {"before the first closing", true, 200912, u"31.12.2009"_s, {}},
    };
    for (const InvCase &c : cases) {
        SCOPED_TRACE(c.name);
        reports::ReportRequest r = request(u"INV"_s);
        r.obdk = c.obdk;
        r.obdk1 = c.period;
        EXPECT_EQ(rows(r), c.expected);
        // rows() returns only the row texts, so the request is built once more to get at `kDatu`.
        // The date passed in is the one expected for the present state; a closed period replaces
        // it with its last day.
        auto built = reports::ReportBuilder::build(
            *m_admin, r, u"RESULT"_s, platform::Date::fromYmd(2010, 12, 20));
        // A fatal check, because value() below needs a successful build.
        ASSERT_TRUE(built.ok());
        EXPECT_EQ(built.value().kDatu.toText(), c.kDatu);
    }
}

TEST_F(StockReportsTest, MissingWarehousesAndItemsDropOutWhereTheReportSays)
{
    // Unlike addStock(), the numbers are given in ten-thousandths: 10000 is a quantity of 1 and
    // 25000 a value of 2,50.
    addBalance(9, 1, 10000, 25000);  // a warehouse without its row
    addBalance(1, 99, 10000, 25000); // an item without its row
    // The sums per warehouse keep their old figures, so both added balances drop out, the one of
    // item 99 from warehouse 1 too. The sums per item need no warehouse row: Šroub grows from 7,00
    // to 8,00 and from 17,50 to 20,00, and only item 99 is left out.
    const std::pair<const char16_t *, QStringList> cases[] = {
        {u"CSTAV", {u"HL|Hlavní sklad|2|17,50"_s, u"PRO|Prodejna|2|22,50"_s}},
        {u"ZBO",
         {u"0001|Šroub|ks|2,50|8,00|20,00|M6|0001"_s,
          u"0002|Matice|ks|0,50|15,00|7,50||0002"_s,
          u"0003|Hřebík|kg|3,00|5,00|15,00||0003"_s}},
    };
    for (const auto &[code, expected] : cases) {
        SCOPED_TRACE(QString::fromUtf16(code).toStdString());
        EXPECT_EQ(rows(request(QString::fromUtf16(code))), expected);
    }
    // Lists that name both warehouse and item need both rows, so the four original balances
    // remain.
    EXPECT_EQ(rows(request(u"SKL_ZBO"_s)).size(), 4);
    EXPECT_EQ(rows(request(u"INV"_s)).size(), 4);
}

} // namespace
} // namespace reportstest
