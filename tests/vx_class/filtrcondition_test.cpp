#include "support/vxfixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <vx_class/filters/filtrcondition.h>

#include <string>

using namespace Qt::StringLiterals;
using vx::FiltrCondition;
using vx::FiltrRow;

// Goods with codes, names, kinds, quantities, an active mark and a date, open as a host has
// them; a condition is applied to the cursor as its filter.
class FiltrConditions : public VxFixture
{
protected:
    void SetUp() override
    {
        VxFixture::SetUp();
        platform::DataSession &session = newSession();
        ASSERT_TRUE(session.createTable(*platform::findTable(u"ZBOZI"_s)));
        auto opened = session.use(u"ZBOZI"_s, u"ZBOZI"_s, platform::OpenMode::Shared);
        ASSERT_TRUE(opened);
        m_goods = opened.value();
        struct Item
        {
            const char *kod;
            const char *nazev;
            int druh;
            bool aktivni;
            const char *datum;
        };
        const Item items[] = {{"A1", "Šroub M6", 1, true, "2026-01-10"},
                              {"B2", "ŠROUBEK", 2, false, "2026-02-10"},
                              {"C3", "Matice 'M6'", 3, true, "2026-03-10"},
                              {"D4", "Podložka \"velká\"", 4, false, "2026-04-10"}};
        for (const Item &item : items) {
            platform::Record row = m_goods->blank();
            row.setText(u"kod"_s, QString::fromUtf8(item.kod));
            row.setText(u"nazev"_s, QString::fromUtf8(item.nazev));
            row.setInteger(u"druh"_s, item.druh);
            row.setLogical(u"aktivni"_s, item.aktivni);
            row.setDate(u"datum"_s, *platform::Date::fromIso(QString::fromLatin1(item.datum)));
            ASSERT_TRUE(m_goods->insert(row));
        }
    }

    // The codes of the rows the condition lets through; "!" and the text when it is refused.
    QString codesOf(const std::vector<FiltrRow> &rows, const vx::FiltrWhere &base = {})
    {
        const auto where = FiltrCondition::where(rows, *m_goods);
        if (!where)
            return u"!"_s + where.error().text;
        const vx::FiltrWhere both = vx::FiltrWhere::both(base, where.value());
        if (auto applied = m_goods->setFilter(both.sql, both.values); !applied)
            return u"!"_s + applied.error().text;
        QStringList codes;
        for (bool more = m_goods->first(); more; more = m_goods->next())
            codes << m_goods->row().text(u"kod"_s);
        return codes.join(u',');
    }

    platform::Cursor *m_goods = nullptr;
};

struct ConditionCase
{
    const char *name;
    std::vector<FiltrRow> rows;
    const char *codes;
};

class FiltrConditionCases : public FiltrConditions,
                            public ::testing::WithParamInterface<ConditionCase>
{};

TEST_P(FiltrConditionCases, LetThroughTheRowsTheyDescribe)
{
    EXPECT_EQ(codesOf(GetParam().rows), QString::fromUtf8(GetParam().codes));
}

static FiltrRow
row(const char *join, const char *field, const char *op, const char *v1, const char *v2 = "")
{
    return {QString::fromUtf8(join),
            QString::fromUtf8(field),
            QString::fromUtf8(field),
            QString::fromUtf8(op),
            QString::fromUtf8(v1),
            QString::fromUtf8(v2)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    FiltrConditionCases,
    ::testing::Values(
        ConditionCase{"no_rows_all", {}, "A1,B2,C3,D4"},
        ConditionCase{"text_equal_any_case", {row("", "ZBOZI.nazev", "rovno", "šroubek")}, "B2"},
        ConditionCase{
            "text_contains_czech_case", {row("", "ZBOZI.nazev", "obsahuje", "ŠROUB")}, "A1,B2"},
        ConditionCase{"apostrophe_literal", {row("", "ZBOZI.nazev", "obsahuje", "'M6'")}, "C3"},
        ConditionCase{
            "quote_literal", {row("", "ZBOZI.nazev", "rovno", "Podložka \"velká\"")}, "D4"},
        ConditionCase{"injection_literal", {row("", "ZBOZI.nazev", "obsahuje", "x') OR (1=1")}, ""},
        ConditionCase{
            "between_includes_bounds", {row("", "ZBOZI.druh", "mezi", "2", "3")}, "B2,C3"},
        ConditionCase{"number_greater", {row("", "druh", "větší než", "2")}, "C3,D4"},
        ConditionCase{"date_less", {row("", "ZBOZI.datum", "menší než", "10.03.2026")}, "A1,B2"},
        ConditionCase{"logical_no", {row("", "ZBOZI.aktivni", "NE", "")}, "B2,D4"},
        // A or (B and C): and binds before or.
        ConditionCase{"and_before_or",
                      {row("", "ZBOZI.druh", "rovno", "1"),
                       row("nebo", "ZBOZI.aktivni", "ANO", ""),
                       row("a zároveň", "ZBOZI.druh", "větší než", "2")},
                      "A1,C3"},
        ConditionCase{"unknown_field_refused",
                      {row("", "ZBOZI.neni", "rovno", "1")},
                      "!Řádek filtru „ZBOZI.neni rovno 1“: položka ZBOZI.neni v tabulce není."},
        ConditionCase{"other_table_refused",
                      {row("", "CENIK.kod", "rovno", "A1")},
                      "!Řádek filtru „CENIK.kod rovno A1“: položka CENIK.kod v tabulce není."},
        ConditionCase{"field_sql_refused",
                      {row("", "ZBOZI.kod\" OR 1=1 --", "rovno", "A1")},
                      "!Řádek filtru „ZBOZI.kod\" OR 1=1 -- rovno A1“: položka ZBOZI.kod\" OR 1=1 "
                      "-- v tabulce není."},
        ConditionCase{
            "currency_refused",
            {row("", "ZBOZI.cena", "rovno", "1")},
            "!Řádek filtru „ZBOZI.cena rovno 1“: podle položky tohoto typu nelze filtrovat."},
        ConditionCase{
            "bad_number_refused",
            {row("", "ZBOZI.druh", "rovno", "dva")},
            "!Řádek filtru „ZBOZI.druh rovno dva“: hodnota „dva“ neodpovídá typu položky."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FiltrConditions, AnUnknownOperatorTakesNoPartAndIsNamed)
{
    QStringList unknown;
    const auto where = FiltrCondition::where(
        {row("", "ZBOZI.druh", "přibližně", "1"), row("a zároveň", "ZBOZI.aktivni", "ANO", "")},
        *m_goods,
        &unknown);
    ASSERT_TRUE(where);
    EXPECT_EQ(unknown, QStringList{u"přibližně"_s});
    EXPECT_EQ(codesOf({row("", "ZBOZI.aktivni", "ANO", "")}), u"A1,C3"_s);
}

TEST_F(FiltrConditions, ABaseConditionIsJoinedToTheWholeCondition)
{
    const vx::FiltrWhere base{u"\"druh\" <> ?"_s, {3}};
    EXPECT_EQ(codesOf({row("", "ZBOZI.druh", "rovno", "1"),
                       row("nebo", "ZBOZI.aktivni", "ANO", ""),
                       row("a zároveň", "ZBOZI.druh", "větší než", "2")},
                      base),
              u"A1"_s);
}

TEST(FiltrPolozka, RowsComeBackAsTheyWereSavedBehindTheHeaderLine)
{
    const std::vector<FiltrRow> rows
        = {{u""_s, u"ZBOZI.nazev"_s, u"Název"_s, u"obsahuje"_s, u"Šroub 'M6'"_s, u""_s},
           {u"nebo"_s, u"ZBOZI.druh"_s, u"Druh"_s, u"mezi"_s, u"2"_s, u"3"_s},
           {u"a zároveň"_s, u"ZBOZI.datum"_s, u"Datum"_s, u"menší než"_s, u"10.03.2026"_s, u""_s}};
    const QString text
        = FiltrCondition::polozka(rows, QDateTime(QDate(2026, 12, 26), QTime(8, 5, 3)));
    EXPECT_TRUE(text.startsWith(u"** Oprava 26.12.2026 čas 08:05:03\r\n"_s));
    EXPECT_EQ(text.count(u"\r\n"_s), 4);
    EXPECT_EQ(text.split(u"\r\n"_s)[2].mid(63, 10), u"mezi      "_s); // operator at 64-73
    EXPECT_EQ(FiltrCondition::rows(text), rows);
}
