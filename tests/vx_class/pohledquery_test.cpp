/*
 * Turns lists of filter conditions into queries over the goods table ZBOZI and checks which rows
 * they keep or with what message they are refused. The fixture stores four rows, and codes() takes
 * conditions through PohledQuery::build and then createTempFromQuery, returning the kept codes as
 * one text that a table of cases can compare. Refusals are tried on build() alone, with an asking
 * function that counts its calls, because a bad name or parenthesis has to be found before the
 * user is asked anything.
 */
#include "support/vxfixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/decimal.h>
#include <vx_class/filters/pohledquery.h>

#include <string>

using namespace Qt::StringLiterals;
using vx::FiltrPodminka;
using vx::PohledQuery;

// Goods whose names differ in case, padding and length, with quantities, marks and dates.
class PohledQueries : public VxFixture
{
protected:
    // The four rows are the whole basis of the expected codes. A1 and C3 are active, B2 and D4 are
    // not; D4 has no date and a name that looks like SQL. A further row would change every case
    // that keeps all rows.
    void SetUp() override
    {
        VxFixture::SetUp();
        m_session = &newSession();
        ASSERT_TRUE(m_session->createTable(*platform::findTable(u"ZBOZI"_s)));
        auto opened = m_session->use(u"ZBOZI"_s, u"ZBOZI"_s, platform::OpenMode::Shared);
        ASSERT_TRUE(opened);
        struct Item
        {
            const char *kod;
            const char *nazev;
            const char *mnozstvi;
            bool aktivni;
            const char *datum;
        };
        const Item items[] = {{"A1", "Abc   ", "12,5", true, "2026-01-10"},
                              {"B2", "abcd", "12", false, "2026-02-10"},
                              {"C3", "Čep", "13", true, "2026-03-10"},
                              {"D4", "x' OR 1=1 --", "0,001", false, ""}};
        for (const Item &item : items) {
            platform::Record row = opened.value()->blank();
            row.setText(u"kod"_s, QString::fromUtf8(item.kod));
            row.setText(u"nazev"_s, QString::fromUtf8(item.nazev));
            // The quantity is read with a decimal comma and three places, which 0,001 in D4 needs
            // in full.
            row.setDecimal(u"mnozstvi"_s,
                           *platform::Decimal::parse(QString::fromUtf8(item.mnozstvi), 3));
            row.setLogical(u"aktivni"_s, item.aktivni);
            // An empty text leaves the date of the blank record unset; the date cases count on D4
            // being such a row.
            if (*item.datum)
                row.setDate(u"datum"_s, *platform::Date::fromIso(QString::fromLatin1(item.datum)));
            ASSERT_TRUE(opened.value()->insert(row));
        }
    }

    // The codes of the rows the query keeps, in its order; "!" and the text when refused.
    QString codes(const std::vector<FiltrPodminka> &conditions,
                  const QStringList &tridit = {},
                  const PohledQuery::Ask &ask = {})
    {
        // The table name is given in small letters here and in capitals in other tests, so build()
        // has to accept both.
        const auto query
            = PohledQuery::build(u"zbozi"_s, {u"ZBOZI.kod"_s}, tridit, conditions, ask);
        if (!query)
            return u"!"_s + query.error().text;
        // The values travel beside the SQL text, not inside it, and the field list tells the
        // temporary cursor what columns it gets.
        auto rows
            = m_session->createTempFromQuery(u"X"_s, query->sql, query->values, query->fields);
        if (!rows)
            return u"!"_s + rows.error().text;
        QStringList out;
        // first() returns false on an empty result, so the loop is skipped and codes() gives an
        // empty text, which differs from a refusal by the missing "!".
        for (bool more = rows.value()->first(); more; more = rows.value()->next())
            out << rows.value()->row().text(u"kod"_s);
        return out.join(u',');
    }

    platform::DataSession *m_session = nullptr;
};

namespace {

// The arguments stand in another order than the members of FiltrPodminka, so that the usual case
// needs only a field, a relation and a value. The connective and the parentheses come last and
// default to empty.
FiltrPodminka when(const char *pole,
                   int relace,
                   const char *h1,
                   const char *h2 = "",
                   const char *spojka = "",
                   const char *z1 = "",
                   const char *z2 = "")
{
    // The members are filled by position, and most are texts, so two swapped lines here would
    // still compile and only change the meaning.
    return {QString::fromUtf8(spojka),
            QString::fromUtf8(z1),
            QString::fromUtf8(pole),
            relace,
            QString::fromUtf8(h1),
            QString::fromUtf8(h2),
            QString::fromUtf8(z2)};
}

struct QueryCase
{
    const char *name;
    std::vector<FiltrPodminka> conditions;
    const char *codes;
};

// vyber is the list of fields to show; it is separate from the conditions because a bad name in
// either has to be refused.
struct RefusalCase
{
    const char *name;
    QStringList vyber;
    std::vector<FiltrPodminka> conditions;
    const char *text;
};

} // namespace

class PohledQueryCases : public PohledQueries, public ::testing::WithParamInterface<QueryCase>
{};

TEST_P(PohledQueryCases, KeepTheRowsTheConditionsDescribe)
{
    // Sorting by code fixes the row order, so the result can be compared as one text.
    EXPECT_EQ(codes(GetParam().conditions, {u"ZBOZI.kod"_s}), QString::fromUtf8(GetParam().codes));
}

// The relation number is read by the type of the field: 7 means contains for a text but between
// for a number, with both ends included, so 0 to 12 keeps B2 with exactly 12. For a logical field
// 2 means false and both 1 and 5 mean true. A date that does not exist, such as 31.2.2026, becomes
// the empty date and finds D4, and the empty date also counts as less than 1.3.2026.
INSTANTIATE_TEST_SUITE_P(
    Conditions,
    PohledQueryCases,
    ::testing::Values(
        QueryCase{"NoConditionKeepsEveryRow", {}, "A1,B2,C3,D4"},
        QueryCase{"TextEqualIgnoresCaseAndPadding", {when("ZBOZI.NAZEV", 1, "abc")}, "A1"},
        QueryCase{"TextContains", {when("ZBOZI.nazev", 7, "bc")}, "A1,B2"},
        QueryCase{"CzechCapitals", {when("ZBOZI.nazev", 1, "čEP")}, "C3"},
        QueryCase{"TextNotEqual", {when("ZBOZI.nazev", 2, "abc")}, "B2,C3,D4"},
        QueryCase{"AQuoteIsOnlyText", {when("ZBOZI.nazev", 1, "x' OR 1=1 --")}, "D4"},
        QueryCase{"DecimalComma", {when("ZBOZI.mnozstvi", 1, "12,5")}, "A1"},
        QueryCase{"NumberAtLeast", {when("ZBOZI.mnozstvi", 5, "12,5")}, "A1,C3"},
        QueryCase{"NumberBetween", {when("ZBOZI.mnozstvi", 7, "0", "12")}, "B2,D4"},
        QueryCase{"LogicalTrueAndFalse",
                  {when("ZBOZI.aktivni", 2, ""), when("ZBOZI.aktivni", 1, "", "", "OR")},
                  "A1,B2,C3,D4"},
        QueryCase{"LogicalCodeOutOfRangeReadsAsTrue", {when("ZBOZI.aktivni", 5, "")}, "A1,C3"},
        QueryCase{"DateLess", {when("ZBOZI.datum", 3, "1.3.2026")}, "A1,B2,D4"},
        QueryCase{"NoSuchDateIsTheEmptyDate", {when("ZBOZI.datum", 1, "31.2.2026")}, "D4"},
        QueryCase{"AndBindsTighterThanOr",
                  {when("ZBOZI.kod", 1, "A1"),
                   when("ZBOZI.kod", 1, "B2", "", "OR"),
                   when("ZBOZI.aktivni", 1, "", "", "AND")},
                  "A1"},
        QueryCase{"ParenthesesGroup",
                  {when("ZBOZI.kod", 1, "A1", "", "", "", ""),
                   when("ZBOZI.kod", 1, "C3", "", "OR", "(", ""),
                   when("ZBOZI.aktivni", 1, "", "", "AND", "", ")")},
                  "A1,C3"}),
    [](const auto &info) { return std::string(info.param.name); });

// The names sort as Abc, abcd, Čep, x', with Č between a and x; by plain character codes Čep would
// come after x'. The chosen fields are trimmed, matched without regard to case, given back under
// their schema names, and a repeated one is shown once.
TEST_F(PohledQueries, SortsTextInCzechOrderAndShowsTheChosenFields)
{
    const auto query = PohledQuery::build(u"ZBOZI"_s,
                                          {u"ZBOZI.nazev"_s, u" zbozi.KOD "_s, u"ZBOZI.nazev"_s},
                                          {u"ZBOZI.nazev"_s},
                                          {},
                                          {});
    ASSERT_TRUE(query) << query.error().text.toStdString();
    QStringList fields;
    for (const auto &field : query->fields)
        fields << field.name;
    EXPECT_EQ(fields, (QStringList{u"nazev"_s, u"kod"_s}));
    auto rows = m_session->createTempFromQuery(u"X"_s, query->sql, query->values, query->fields);
    ASSERT_TRUE(rows);
    QStringList names;
    for (bool more = rows.value()->first(); more; more = rows.value()->next())
        names << rows.value()->row().text(u"kod"_s);
    EXPECT_EQ(names, (QStringList{u"A1"_s, u"B2"_s, u"C3"_s, u"D4"_s}));
    // False sorts before true, so the inactive B2 and D4 come first, and the names order the rows
    // within each half.
    EXPECT_EQ(codes({}, {u"ZBOZI.aktivni"_s, u"ZBOZI.nazev"_s}), u"B2,D4,A1,C3"_s);
}

// A value that begins with ? is a question, and the prompt is the stored text with the ? still on
// it. The second value is asked for too, although relation 1 compares only with the first, so the
// answer "ignored" has no effect on the rows.
TEST_F(PohledQueries, AsksForQuestionValuesInOrderWithTheStoredTextAsPrompt)
{
    QStringList prompts;
    const auto ask = [&prompts](const QString &prompt) {
        prompts << prompt;
        // The prompt is added before the size is read, so the first question sees size 1 and gets
        // abcd, the name of B2.
        return prompts.size() == 1 ? u"abcd"_s : u"ignored"_s;
    };
    EXPECT_EQ(codes({when("ZBOZI.nazev", 1, "?Název zboží", "?Druhá")}, {}, ask), u"B2"_s);
    EXPECT_EQ(prompts, (QStringList{u"?Název zboží"_s, u"?Druhá"_s}));
    // Clearing the list makes the next question the first one again, so it is answered with abcd.
    prompts.clear();
    EXPECT_EQ(codes({when("ZBOZI.nazev", 1, "?Název")}, {}, ask), u"B2"_s);
}

class PohledQueryRefusals : public PohledQueries, public ::testing::WithParamInterface<RefusalCase>
{};

// Names that are no field of the view's table, a connective or parenthesis that is none, and
// parentheses that do not pair are refused before any value is asked for.
TEST_P(PohledQueryRefusals, ComeBeforeAnyQuestion)
{
    // Most cases carry ? values that would lead to a question, so a count of 0 shows that the
    // refusal came earlier.
    int asked = 0;
    const auto query = PohledQuery::build(
        u"ZBOZI"_s, GetParam().vyber, {}, GetParam().conditions, [&asked](const QString &) {
            ++asked;
            return QString();
        });
    ASSERT_FALSE(query);
    EXPECT_EQ(query.error().text, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(asked, 0);
}

// The injected field and the table-less kod fail the same lookup as a field that is merely
// missing: a name must match table and field of the schema as a whole. A parenthesis mark may be a
// single one, so "((" is refused even before the pairs are counted.
INSTANTIATE_TEST_SUITE_P(
    Names,
    PohledQueryRefusals,
    ::testing::Values(
        RefusalCase{
            "MissingField", {u"ZBOZI.barva"_s}, {}, "Položka ZBOZI.barva v tabulce ZBOZI není."},
        RefusalCase{"InjectedField",
                    {u"ZBOZI.kod\" FROM SKLADY --"_s},
                    {},
                    "Položka ZBOZI.kod\" FROM SKLADY -- v tabulce ZBOZI není."},
        RefusalCase{"OtherTable",
                    {},
                    {when("SKLADY.nazev", 1, "?x")},
                    "Položka SKLADY.nazev v tabulce ZBOZI není."},
        RefusalCase{"NoTablePart", {}, {when("kod", 1, "?x")}, "Položka kod v tabulce ZBOZI není."},
        RefusalCase{"BadConnective",
                    {},
                    {when("ZBOZI.kod", 1, "?x"), when("ZBOZI.kod", 1, "?y", "", "OR 1")},
                    "Neznámá spojka podmínky: OR 1"},
        RefusalCase{"BadParenthesis",
                    {},
                    {when("ZBOZI.kod", 1, "?x", "", "", "((", ")")},
                    "Chybná závorka v podmínce položky ZBOZI.kod."},
        RefusalCase{"UnclosedParenthesis",
                    {},
                    {when("ZBOZI.kod", 1, "?x", "", "", "(")},
                    "Chyba v závorkách - neuzavřená poslední závorka."},
        RefusalCase{"NotANumber",
                    {},
                    {when("ZBOZI.mnozstvi", 1, "dvanáct")},
                    "Hodnota „dvanáct“ položky ZBOZI.mnozstvi není číslo."}),
    [](const auto &info) { return std::string(info.param.name); });

// The table name is looked up in the schema, so SQL added to it makes it an unknown table and no
// query is built.
TEST_F(PohledQueries, ATableOutsideTheSchemaIsRefused)
{
    const auto query = PohledQuery::build(u"ZBOZI; DROP TABLE ZBOZI"_s, {}, {}, {}, {});
    ASSERT_FALSE(query);
    EXPECT_EQ(query.error().text, u"Tabulka ZBOZI; DROP TABLE ZBOZI v databázi není."_s);
}

// An empty choice of fields means all of them, in schema order. The condition c3 also finds the
// code C3, so codes are compared without regard to case just as names are.
TEST_F(PohledQueries, AViewWithoutFieldsShowsEveryFieldOfItsTable)
{
    const auto query = PohledQuery::build(u"ZBOZI"_s, {}, {}, {when("ZBOZI.kod", 1, "c3")}, {});
    ASSERT_TRUE(query) << query.error().text.toStdString();
    QStringList fields;
    for (const auto &field : query->fields)
        fields << field.name;
    QStringList defined;
    for (const auto &field : platform::findTable(u"ZBOZI"_s)->fields)
        defined << field.name;
    EXPECT_EQ(fields, defined);
    auto rows = m_session->createTempFromQuery(u"X"_s, query->sql, query->values, query->fields);
    ASSERT_TRUE(rows) << rows.error().text.toStdString();
    ASSERT_TRUE(rows.value()->first());
    EXPECT_EQ(rows.value()->row().text(u"nazev"_s), u"Čep"_s);
    EXPECT_EQ(rows.value()->row().decimal(u"mnozstvi"_s), *platform::Decimal::parse(u"13", 3));
    EXPECT_FALSE(rows.value()->next());
}
