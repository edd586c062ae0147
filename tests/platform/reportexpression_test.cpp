// Layout expressions: exact arithmetic, texts, dates, names from the scope only, clear errors.
#include <platform/reportexpression.h>
#include <platform/reportscope.h>

#include <QHash>

#include <gtest/gtest.h>

using platform::ReportExpression;
using platform::ReportScope;
using platform::ReportValue;

namespace {

// Fixed set of names for the expressions to read. Keys are stored in upper case, with the
// qualifier and a dot in front where there is one, and lookup() builds its key the same way. A
// value added with a lower-case key would never be found.
class MapScope : public ReportScope
{
public:
    MapScope()
    {
        m_values.insert(u"DOKLADP.MNOZSTVI"_qs, ReportValue::number(1500, 3)); // 1,500
        m_values.insert(u"DOKLADP.CENA"_qs, ReportValue::number(123450, 4));   // 12,345
        m_values.insert(u"IN.CISLO"_qs, ReportValue::text(u"000123"_qs));
        m_values.insert(u"IN.DATUM"_qs, ReportValue::date(QDate(2026, 12, 31)));
        m_values.insert(u"IN.PREFIX"_qs, ReportValue::text(u"PR"_qs));
        // The trailing blanks are deliberate input: the iif case compares this value with 'Sklad
        // 1' and expects them to be equal.
        m_values.insert(u"PODMINKA"_qs, ReportValue::text(u"Sklad 1  "_qs));
        // A null QDate stands for a date that was not filled in, which empty() must report as
        // true.
        m_values.insert(u"PRAZDNE"_qs, ReportValue::date(QDate()));
    }
    // Returns nullopt for a name it does not hold; the unknown_name case relies on this to get its
    // error.
    std::optional<ReportValue> lookup(QStringView qualifier, QStringView name) const override
    {
        // The qualifier in and the name Cislo become IN.CISLO, while a name without qualifier,
        // such as podminka, becomes PODMINKA with no dot.
        const QString key = qualifier.isEmpty()
                                ? name.toString().toUpper()
                                : qualifier.toString().toUpper() + u'.' + name.toString().toUpper();
        const auto it = m_values.constFind(key);
        if (it == m_values.constEnd())
            return std::nullopt;
        return *it;
    }

private:
    QHash<QString, ReportValue> m_values;
};

struct EvalCase
{
    const char *name;
    const char16_t *expression;
    const char16_t *expected; // toText() of the result
};

class ReportExpressionEval : public ::testing::TestWithParam<EvalCase>
{};

} // namespace

// Parsing and evaluation are asserted separately, so a failure tells which of the two stages
// rejected the expression. The result is compared as displayed text, which pins the number of
// decimals as well as the value.
TEST_P(ReportExpressionEval, GivesExpectedValue)
{
    const EvalCase &c = GetParam();
    const auto parsed = ReportExpression::parse(QString::fromUtf16(c.expression));
    ASSERT_TRUE(parsed.ok()) << parsed.error().text.toStdString();
    const auto value = parsed.value().evaluate(MapScope());
    ASSERT_TRUE(value.ok()) << value.error().text.toStdString();
    EXPECT_EQ(value.value().toText().toStdString(), QString::fromUtf16(c.expected).toStdString());
}

// A product keeps the decimals of both factors: 1,500 * 12,3450 has 3 + 4 = 7 of them, giving
// 18,5175000, and round(..., 2) makes it 18,52. A sum keeps the decimals of its terms, so 0.1 +
// 0.2 - 0.3 is exactly 0,0. The quotient -2 / 3 is given to four decimals. In the padl case substr
// counts from 1: 'bcd' is cut out and filled with stars on the left to five characters.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ReportExpressionEval,
    ::testing::Values(
        EvalCase{"product_is_exact", u"DOKLADP.mnozstvi * DOKLADP.cena", u"18,5175000"},
        EvalCase{"rounded_product", u"round(dokladp.mnozstvi * dokladp.cena, 2)", u"18,52"},
        EvalCase{"sum_aligns_scales", u"0.1 + 0.2 - 0.3", u"0,0"},
        EvalCase{"division_rounds_half_away", u"-2 / 3", u"-0,6667"},
        EvalCase{"precedence", u"2 + 3 * 4 - -1", u"15"},
        EvalCase{"concatenation_with_prefix", u"in.prefix + '-' + alltrim(in.cislo)", u"PR-000123"},
        EvalCase{"date_plus_days_crosses_year", u"dtoc(in.datum + 1)", u"01.01.2027"},
        EvalCase{"date_difference", u"in.datum - in.datum", u"0"},
        EvalCase{"iif_and_comparison", u"iif(podminka = 'Sklad 1', 'ano', 'ne')", u"ano"},
        EvalCase{"contains", u"'klad' $ podminka and not empty(podminka)", u"ANO"},
        EvalCase{"empty_date_is_empty", u"empty(prazdne)", u"ANO"},
        EvalCase{"transform_mask", u"transform(dokladp.cena, '999,999.99')", u"     12,35"},
        EvalCase{"czk_groups", u"czk(1234567.5)", u"1.234.567,50"},
        EvalCase{"str_width", u"str(7, 4)", u"   7"},
        EvalCase{"padl_and_substr", u"padl(substr('abcdef', 2, 3), 5, '*')", u"**bcd"},
        EvalCase{"case_blind_names", u"IN.Cislo", u"000123"},
        EvalCase{"upper_czech", u"upper('příliš')", u"PŘÍLIŠ"}),
    [](const auto &info) { return std::string(info.param.name); });

// An expression that must fail, at either stage, and a piece of the message it must give.
struct ErrorCase
{
    const char *name;
    const char16_t *expression;
    const char16_t *fragment; // part of the Czech message
};

class ReportExpressionError : public ::testing::TestWithParam<ErrorCase>
{};

TEST_P(ReportExpressionError, FailsWithClearMessage)
{
    const ErrorCase &c = GetParam();
    const auto parsed = ReportExpression::parse(QString::fromUtf16(c.expression));
    QString message;
    // A syntax error such as a missing parenthesis shows when parsing, while a division by zero
    // needs evaluation. The cases do not say which stage is meant; the first error found is
    // checked.
    if (!parsed.ok()) {
        message = parsed.error().text;
    } else {
        const auto value = parsed.value().evaluate(MapScope());
        ASSERT_FALSE(value.ok()) << "no error for "
                                 << QString::fromUtf16(c.expression).toStdString();
        message = value.error().text;
    }
    EXPECT_TRUE(message.contains(QString::fromUtf16(c.fragment))) << message.toStdString();
    // The message must also quote the whole expression, so that the faulty one can be found in a
    // layout with many.
    EXPECT_TRUE(message.contains(QString::fromUtf16(c.expression))) << message.toStdString();
}

// Names are quoted as they were written, in.neni and not IN.NENI. The zero divisor is the result
// of 2 - 2, so it is known only after the parenthesis has been worked out. In "1 ; 2" the
// semicolon is the third character, so positions count from 1 and include blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ReportExpressionError,
    ::testing::Values(ErrorCase{"unknown_name", u"in.neni + 1", u"neznámý název „in.neni“"},
                      ErrorCase{"unknown_function_cannot_run_anything",
                                u"system('rm -rf /')",
                                u"neznámá funkce „system“"},
                      ErrorCase{"text_times_number", u"in.cislo * 2", u"potřebuje čísla"},
                      ErrorCase{"division_by_zero", u"1 / (2 - 2)", u"dělení nulou"},
                      ErrorCase{"unclosed_text", u"'abc", u"neukončený text"},
                      ErrorCase{"missing_parenthesis", u"(1 + 2", u"chybí „)“"},
                      ErrorCase{"wrong_argument_count", u"left('a')", u"nemá 1 argumentů"},
                      ErrorCase{"incomplete", u"1 +", u"neúplný"},
                      ErrorCase{"stray_character", u"1 ; 2", u"pozici 3"}),
    [](const auto &info) { return std::string(info.param.name); });

// The names are available after parsing alone, without a scope. They come out in upper case and in
// order of appearance, from the condition and both branches of iif, and the function name itself
// is not among them.
TEST(ReportExpression, ListsTheNamesItReads)
{
    const auto parsed = ReportExpression::parse(u"iif(in.cislo = '', podminka, DOKLADP.cena)"_qs);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value().names(),
              (QStringList{u"IN.CISLO"_qs, u"PODMINKA"_qs, u"DOKLADP.CENA"_qs}));
}
