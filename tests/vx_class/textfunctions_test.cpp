/*
 * Pins down how alltstr turns values into text and that tx picks its first argument. Each table
 * row carries a callable and the text expected from it, and one parameterised test calls the first
 * and compares it with the second. The rows cover native types, the platform's own types and the
 * same kinds of value wrapped in a QVariant, which should read alike.
 */
#include <platform/currency.h>
#include <platform/date.h>
#include <platform/decimal.h>
#include <vx_class/core/textfunctions.h>

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using platform::Decimal;

struct AlltstrCase
{
    const char *name;
    // A callable, so that each row can pass a different argument type to alltstr and the call
    // happens inside the test, not while the table is built.
    std::function<QString()> actual;
    QString expected;
};

class Alltstr : public ::testing::TestWithParam<AlltstrCase>
{};

// Doubles in a QVariant need care at ties. 2.675 is stored slightly below its written value, so
// rounding the binary number would give 2,67; the expected 2,68 follows the number as written. In
// the same way -1.005 gives -1,01, while 0.1249 is a true 0,12.
TEST_P(Alltstr, GivesTheTextOfEachKindOfValue)
{
    EXPECT_EQ(GetParam().actual(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    Alltstr,
    ::testing::Values(
        AlltstrCase{"fraction_two_places",
                    [] { return vx::alltstr(Decimal::fromUnits(25, 1)); },
                    u"2,50"_s},
        AlltstrCase{"fraction_rounded_half_away",
                    [] { return vx::alltstr(Decimal::fromUnits(-12345, 3)); },
                    u"-12,35"_s},
        AlltstrCase{"tiny_negative_has_no_minus",
                    [] { return vx::alltstr(Decimal::fromUnits(-4, 3)); },
                    u"0,00"_s},
        AlltstrCase{"whole_decimal_without_places",
                    [] { return vx::alltstr(Decimal::fromUnits(300, 2)); },
                    u"3"_s},
        AlltstrCase{"whole_int", [] { return vx::alltstr(3); }, u"3"_s},
        AlltstrCase{"negative_int", [] { return vx::alltstr(-3); }, u"-3"_s},
        AlltstrCase{"long_whole",
                    [] { return vx::alltstr(std::int64_t(12345678901234)); },
                    u"12345678901234"_s},
        AlltstrCase{"text_trimmed", [] { return vx::alltstr(u"  Novák  "_s); }, u"Novák"_s},
        AlltstrCase{"literal_trimmed", [] { return vx::alltstr(" a b "); }, u"a b"_s},
        AlltstrCase{"false", [] { return vx::alltstr(false); }, u"NE"_s},
        AlltstrCase{"true", [] { return vx::alltstr(true); }, u"ANO"_s},
        AlltstrCase{"date",
                    [] { return vx::alltstr(platform::Date::fromYmd(2026, 3, 7)); },
                    u"07.03.2026"_s},
        AlltstrCase{"empty_date", [] { return vx::alltstr(platform::Date()); }, u".  ."_s},
        AlltstrCase{
            "date_time_is_a_blank", [] { return vx::alltstr(platform::DateTime::now()); }, u" "_s},
        AlltstrCase{"currency_is_a_blank",
                    [] { return vx::alltstr(platform::Currency::fromUnits(25000)); },
                    u" "_s},
        AlltstrCase{"variant_fraction", [] { return vx::alltstr(QVariant(12.5)); }, u"12,50"_s},
        AlltstrCase{"variant_tie_rounds_as_written",
                    [] { return vx::alltstr(QVariant(2.675)); },
                    u"2,68"_s},
        AlltstrCase{"variant_negative_tie_rounds_away_from_zero",
                    [] { return vx::alltstr(QVariant(-1.005)); },
                    u"-1,01"_s},
        AlltstrCase{
            "variant_below_the_tie", [] { return vx::alltstr(QVariant(0.1249)); }, u"0,12"_s},
        AlltstrCase{
            "variant_small_fraction", [] { return vx::alltstr(QVariant(0.05)); }, u"0,05"_s},
        AlltstrCase{"variant_whole_double", [] { return vx::alltstr(QVariant(7.0)); }, u"7"_s},
        AlltstrCase{"variant_logical", [] { return vx::alltstr(QVariant(false)); }, u"NE"_s},
        AlltstrCase{"variant_date",
                    [] { return vx::alltstr(QVariant(QDate(2026, 1, 2))); },
                    u"02.01.2026"_s},
        AlltstrCase{"variant_date_time_is_a_blank",
                    [] { return vx::alltstr(QVariant(QDateTime::currentDateTime())); },
                    u" "_s},
        AlltstrCase{"variant_decimal",
                    [] { return vx::alltstr(QVariant::fromValue(Decimal::fromUnits(25, 1))); },
                    u"2,50"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Tx, ReturnsItsFirstArgumentWhateverTheAlternatives)
{
    EXPECT_EQ(vx::tx(5), 5);
    EXPECT_EQ(vx::tx(u"Uložit"_s, u"Speichern"_s, u"Save"_s), u"Uložit"_s);
    // The alternatives need not share the type of the first argument.
    EXPECT_EQ(vx::tx("Konec", 1, 2), u"Konec"_s);
}
