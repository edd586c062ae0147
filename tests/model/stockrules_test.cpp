// The arithmetic of posting: number series, receipts and issues at the moving average price.
#include "support/casename.h"

#include <model/pohyb.h>
#include <model/stockrules.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using model::LineMovement;
using model::SeriesNumber;
using model::StockBalance;
using model::StockRules;
using platform::Currency;

namespace {

using testsupport::PrintTo;

// Turns a Czech decimal text such as "12,345" into Currency. EXPECT_TRUE is used because
// ASSERT_TRUE can't stand in a function that returns a value, so a text that doesn't parse fails
// the test, prints itself and lets the test go on with a default Currency.
Currency cy(const char *czech)
{
    const auto value = Currency::parse(QString::fromUtf8(czech));
    EXPECT_TRUE(value.has_value()) << czech;
    return value.value_or(Currency());
}

// googletest appends this string to the test name, so the name of a row must be unique within its
// suite and made of letters, digits and underscores. One template serves the four case structs
// because it needs nothing but a `name` member.
template<typename Case>
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// One row for nextNumber(): the stored next number and step go in, the number given and the new
// next number are expected back.
struct SeriesCase
{
    const char *name;
    // Next number as the series stores it; 0 is allowed and reads as 1.
    qint64 ncislo;
    // Step of the series; the rows with 0 and -3 expect it to count as 1.
    qint64 icislo;
    qint64 cislo;
    // Expected next number after the call, which is the number given plus the effective step.
    qint64 next;
};

class SeriesNumbering : public ::testing::TestWithParam<SeriesCase>
{};

// The series is passed by value as two integers and comes back as a pair, so storing the advanced
// number is left to the caller.
TEST_P(SeriesNumbering, GivesTheNumberAndAdvancesTheSeries)
{
    const SeriesCase &c = GetParam();
    const SeriesNumber number = StockRules::nextNumber(c.ncislo, c.icislo);
    EXPECT_EQ(number.cislo, c.cislo);
    EXPECT_EQ(number.ncislo, c.next);
}

// The two corrections are independent. With next 0 and step 5 the number given is 1 and the series
// goes to 1 + 5 = 6; with next 7 and step -3 the number 7 is kept and the step becomes 1, giving
// 8. With both at 0 the result is 1 and then 2, so a series can't stand still or run backwards.
INSTANTIATE_TEST_SUITE_P(Cases,
                         SeriesNumbering,
                         ::testing::Values(SeriesCase{"plain", 1001, 1, 1001, 1002},
                                           SeriesCase{"zero_next_reads_as_one", 0, 5, 1, 6},
                                           SeriesCase{"zero_step_counts_as_one", 0, 0, 1, 2},
                                           SeriesCase{"negative_step_counts_as_one", 7, -3, 7, 8},
                                           SeriesCase{"step_of_ten", 2001, 10, 2001, 2011}),
                         caseName<SeriesCase>);

// One row for a receipt or an issue: the balance before, the line asked for, the movement expected
// and the balance expected after it. Amounts are texts so that a row can be read as decimals and
// no binary floating-point value enters the comparison.
struct MoveCase
{
    const char *name;
    // Chooses the function under test: receipt() when true, issue() when false.
    bool receipt;
    // Says whether the balance row was there before the movement, which is a different state from
    // a row holding zeros.
    bool balanceExists;
    const char *balanceQty;
    const char *balanceValue;
    // Quantity asked for. An issue may move less than this, see movedQty.
    const char *lineQty;
    const char *lineValue; // receipts only
    // Number of places passed to issue() for valuing; the receipt branch doesn't use it.
    int decimals;
    // Quantity expected to move: the full request, what the balance holds if that is less, or 0
    // when the balance is missing, zero or negative.
    const char *movedQty;
    // Plays two parts. For an issue it is the average price expected back; for a receipt it is
    // also handed in, so there the check shows that the entered price is kept.
    const char *price;
    // Value expected to move. For an issue that leaves some quantity it is quantity times the
    // rounded price; when the quantity is used up it is the whole remaining value.
    const char *movedValue;
    const char *afterQty;
    const char *afterValue;
    // False where the movement leaves the balance as it was, so there is nothing to store.
    bool writesBalance;
};

class LineValuation : public ::testing::TestWithParam<MoveCase>
{};

// Runs either kind of movement through the same checks, since both return a LineMovement with the
// moved amounts and the balance after them. The checks are non-fatal, so one wrong row reports
// every field that differs.
TEST_P(LineValuation, MovesTheBalanceAtTheAveragePrice)
{
    const MoveCase &c = GetParam();
    const StockBalance before{c.balanceExists, cy(c.balanceQty), cy(c.balanceValue)};
    // The conditional operator evaluates one branch, so lineValue is parsed for receipts alone and
    // issue rows can leave it blank.
    const LineMovement line
        = c.receipt ? StockRules::receipt(before, cy(c.lineQty), cy(c.price), cy(c.lineValue))
                    : StockRules::issue(before, cy(c.lineQty), c.decimals);
    EXPECT_EQ(line.mnozst, cy(c.movedQty));
    EXPECT_EQ(line.cena, cy(c.price));
    EXPECT_EQ(line.castka, cy(c.movedValue));
    EXPECT_EQ(line.after.mnozst, cy(c.afterQty));
    EXPECT_EQ(line.after.castka, cy(c.afterValue));
    EXPECT_EQ(line.writeBalance, c.writesBalance);
    // A receipt brings the balance into being, while an issue leaves its existence as it was:
    // issuing from a missing balance must not make one.
    EXPECT_EQ(line.after.exists, c.balanceExists || c.receipt);
}

// Rounding is the point of the issue rows. For 3 pieces worth 10 the price is 3,333, so issuing 2
// takes 6,666 and leaves 1 piece worth 3,334; issuing that piece takes 3,334 and not 3,333, so
// nothing stays behind. A request for 8 from 5 pieces worth 17 moves 5 at 3,4. With quantity 0 and
// value 5 an issue moves no pieces but clears the 5. A balance of -2 and -9 is left untouched. For
// 0,1234 pieces at price 4 the product 0,4936 becomes 0,494.
INSTANTIATE_TEST_SUITE_P(Cases,
                         LineValuation,
                         ::testing::Values(MoveCase{"receipt_into_empty",
                                                    true,
                                                    false,
                                                    "0",
                                                    "0",
                                                    "10",
                                                    "123,45",
                                                    3,
                                                    "10",
                                                    "12,345",
                                                    "123,45",
                                                    "10",
                                                    "123,45",
                                                    true},
                                           MoveCase{"receipt_adds_to_balance",
                                                    true,
                                                    true,
                                                    "2",
                                                    "5",
                                                    "3",
                                                    "7,5",
                                                    3,
                                                    "3",
                                                    "2,5",
                                                    "7,5",
                                                    "5",
                                                    "12,5",
                                                    true},
                                           MoveCase{"issue_below_balance_two_places",
                                                    false,
                                                    true,
                                                    "10",
                                                    "100",
                                                    "3",
                                                    "",
                                                    2,
                                                    "3",
                                                    "10",
                                                    "30",
                                                    "7",
                                                    "70",
                                                    true},
                                           MoveCase{"issue_rounds_to_stock_places",
                                                    false,
                                                    true,
                                                    "3",
                                                    "10",
                                                    "2",
                                                    "",
                                                    3,
                                                    "2",
                                                    "3,333",
                                                    "6,666",
                                                    "1",
                                                    "3,334",
                                                    true},
                                           MoveCase{"issue_of_the_rest_takes_the_residue",
                                                    false,
                                                    true,
                                                    "1",
                                                    "3,334",
                                                    "1",
                                                    "",
                                                    3,
                                                    "1",
                                                    "3,334",
                                                    "3,334",
                                                    "0",
                                                    "0",
                                                    true},
                                           MoveCase{"issue_above_balance_takes_it_whole",
                                                    false,
                                                    true,
                                                    "5",
                                                    "17",
                                                    "8",
                                                    "",
                                                    3,
                                                    "5",
                                                    "3,4",
                                                    "17",
                                                    "0",
                                                    "0",
                                                    true},
                                           MoveCase{"issue_without_balance_moves_nothing",
                                                    false,
                                                    false,
                                                    "0",
                                                    "0",
                                                    "4",
                                                    "",
                                                    3,
                                                    "0",
                                                    "0",
                                                    "0",
                                                    "0",
                                                    "0",
                                                    false},
                                           MoveCase{"issue_from_negative_balance_moves_nothing",
                                                    false,
                                                    true,
                                                    "-2",
                                                    "-9",
                                                    "1",
                                                    "",
                                                    3,
                                                    "0",
                                                    "0",
                                                    "0",
                                                    "-2",
                                                    "-9",
                                                    false},
                                           MoveCase{"issue_from_zero_quantity_takes_the_value",
                                                    false,
                                                    true,
                                                    "0",
                                                    "5",
                                                    "1",
                                                    "",
                                                    3,
                                                    "0",
                                                    "0",
                                                    "5",
                                                    "0",
                                                    "0",
                                                    true},
                                           MoveCase{"four_places_kept",
                                                    false,
                                                    true,
                                                    "3",
                                                    "1",
                                                    "1",
                                                    "",
                                                    4,
                                                    "1",
                                                    "0,333",
                                                    "0,333",
                                                    "2",
                                                    "0,667",
                                                    true},
                                           MoveCase{"fractional_quantity",
                                                    false,
                                                    true,
                                                    "2,5",
                                                    "10",
                                                    "0,1234",
                                                    "",
                                                    3,
                                                    "0,1234",
                                                    "4",
                                                    "0,494",
                                                    "2,3766",
                                                    "9,506",
                                                    true}),
                         caseName<MoveCase>);

// Chains two issues, which the table rows can't do, to show that the rounding error of the first
// is carried in the balance and taken up by the second.
TEST(LineValuation, TwoIssuesEmptyTheBalanceWithoutResidue)
{
    // The price 10 / 3 is rounded to 3,333, so this issue takes 6,666 and leaves 1 piece worth
    // 3,334.
    const auto first = StockRules::issue({true, cy("3"), cy("10")}, cy("2"), 3);
    // Starts from the balance the first issue returned. It asks for all that is left, so it takes
    // the value 3,334 as it stands and the two issues add up to exactly 10.
    const auto second = StockRules::issue(first.after, cy("1"), 3);
    EXPECT_EQ(first.castka + second.castka, cy("10"));
    // Quantity and value must both reach zero; a value left on zero pieces would have no quantity
    // to carry it.
    EXPECT_EQ(second.after.mnozst, Currency());
    EXPECT_EQ(second.after.castka, Currency());
}

// One row for clearCounterparty(): the kind of movement and the three ids expected after the call.
struct CounterpartyCase
{
    const char *name;
    int druh;
    int idAfm;
    int idAskp;
    int idStr;
};

class CounterpartyClearing : public ::testing::TestWithParam<CounterpartyCase>
{};

// The three ids are changed in place, so the test owns the variables and looks at them after the
// call.
TEST_P(CounterpartyClearing, KeepsOnlyTheFieldOfTheKind)
{
    const CounterpartyCase &c = GetParam();
    // The starting ids are non-zero and all different, so a cleared field can be told from a kept
    // one and a value put into the wrong field would show.
    int afm = 7, askp = 8, str = 9;
    StockRules::clearCounterparty(c.druh, afm, askp, str);
    EXPECT_EQ(afm, c.idAfm);
    EXPECT_EQ(askp, c.idAskp);
    EXPECT_EQ(str, c.idStr);
}

// Receipt and issue kinds pair up with a difference of 10: 1 and 11 keep the first id, 2 and 12
// the second, 3 and 13 the third. Kind 7 stands for a number without a branch of its own and is
// expected to behave like 3, keeping 9 and clearing the other two, so the fallback isn't "clear
// everything".
INSTANTIATE_TEST_SUITE_P(Cases,
                         CounterpartyClearing,
                         ::testing::Values(CounterpartyCase{"purchase", 1, 7, 0, 0},
                                           CounterpartyCase{"sale", 11, 7, 0, 0},
                                           CounterpartyCase{"transfer_in", 2, 0, 8, 0},
                                           CounterpartyCase{"transfer_out", 12, 0, 8, 0},
                                           CounterpartyCase{"production", 3, 0, 0, 9},
                                           CounterpartyCase{"consumption", 13, 0, 0, 9},
                                           CounterpartyCase{"unknown", 7, 0, 0, 9}),
                         caseName<CounterpartyCase>);

// One row for Pohyb::vratNazev(): a kind, the choice of the short form and the exact text
// expected.
struct KindCase
{
    const char *name;
    int kind;
    bool abbreviated;
    const char *text;
};

class KindNames : public ::testing::TestWithParam<KindCase>
{};

// An unknown kind is expected to give a text with its number in it, not an empty string, so a
// listing still shows which kind was stored.
TEST_P(KindNames, NameEveryKind)
{
    const KindCase &c = GetParam();
    // The expected texts hold Czech letters in UTF-8, so they are decoded explicitly before the
    // comparison.
    EXPECT_EQ(model::Pohyb::vratNazev(c.kind, c.abbreviated), QString::fromUtf8(c.text));
}

// The unknown kinds fix where receipts end and issues begin: 0 and 7 read as receipts, 10 and 20
// as issues. In the short form the direction letter stays and a question mark with the number
// takes the place of the name, so 0 gives "P?-0" and 20 gives "V?-20". A new kind that takes one
// of these numbers must also change its row here.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    KindNames,
    ::testing::Values(KindCase{"purchase", 1, false, "Nákup od cizích"},
                      KindCase{"transfer_in_short", 2, true, "P-skl"},
                      KindCase{"other_centre", 6, false, "Z jiného střediska"},
                      KindCase{"sale_short", 11, true, "V-pro"},
                      KindCase{"transfer_out", 12, false, "Do jiného skladu"},
                      KindCase{"transfer_out_short", 12, true, "V-skl"},
                      KindCase{"overhead_short", 14, true, "V-rež"},
                      KindCase{"damage_short", 17, true, "V-ško"},
                      KindCase{"last_issue", 19, false, "Na jiné středisko"},
                      KindCase{"unknown_receipt", 7, false, "Neznámý příjem 7"},
                      KindCase{"zero_receipt_short", 0, true, "P?-0"},
                      KindCase{"unknown_issue_ten", 10, false, "Neznámý výdej 10"},
                      KindCase{"unknown_issue_short", 20, true, "V?-20"}),
    caseName<KindCase>);

} // namespace
