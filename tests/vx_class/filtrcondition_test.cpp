/*
 * Runs filter conditions against a small table of goods, first as rows turned into SQL and later
 * through the form in which a user builds, saves and runs them. FiltrCondition::where turns rows
 * into SQL text with values, FiltrWhere::both joins that to a base condition, and the cursor takes
 * the result as its filter; the codes that remain show whether it was right. The form works on the
 * same cursor, and its filter is set there by apply. Its questions are answered from m_messages,
 * queued before the step that asks.
 */
#include "support/vxfixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/messages.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/filters/filtr.h>
#include <vx_class/filters/filtrcondition.h>

#include <QComboBox>
#include <QListWidget>

#include <string>

using namespace Qt::StringLiterals;
using platform::Answer::No;
using platform::Answer::Yes;
using vx::FiltrCondition;
using vx::FiltrRow;

// Goods with codes, names, kinds, quantities, an active mark and a date, open as a host has
// them; a condition is applied to the cursor as its filter.
class FiltrConditions : public VxFixture
{
protected:
    void SetUp() override
    {
        // Comes first, because the session below is taken from the base fixture.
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
        // druh runs from 1 to 4, the active mark alternates and the dates lie a month apart, so a
        // list of codes shows which comparison was made. The names mix case, accents, apostrophes
        // and quotes for the text comparisons.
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
            // The result of fromIso is used unchecked, so a new item needs a valid ISO date.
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
        // An empty base, the default, must leave the condition as it is.
        const vx::FiltrWhere both = vx::FiltrWhere::both(base, where.value());
        // Nothing takes the filter off afterwards; m_goods keeps it when this function returns.
        if (auto applied = m_goods->setFilter(both.sql, both.values); !applied)
            return u"!"_s + applied.error().text;
        QStringList codes;
        // With no matching row the loop does not start and the result is an empty text, which
        // differs from a refusal by the missing "!".
        for (bool more = m_goods->first(); more; more = m_goods->next())
            codes << m_goods->row().text(u"kod"_s);
        return codes.join(u',');
    }

    // Obtained from the session in SetUp and not deleted here.
    platform::Cursor *m_goods = nullptr;
};

struct ConditionCase
{
    const char *name;
    std::vector<FiltrRow> rows;
    // Codes in the order of the cursor, joined by commas, or "!" and the full message of a
    // refusal.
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

// Read from left to right, and_before_or would be (druh 1 or active) and druh above 2, which
// leaves C3 alone; A1,C3 needs the last two rows taken together first. Menší než is strict, so
// 10.03.2026 leaves out C3 of that very day, while mezi keeps both ends. A field may come without
// its table, as druh does. In injection_literal the value is searched for as plain text and no
// name contains it. A field name is looked up whole, so one with SQL behind it is simply not
// found.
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
    // An unknown operator is no error: where still succeeds, and its optional third argument
    // collects the operator's text. The row that is left then begins the condition, so its "a
    // zároveň" has nothing before it to join.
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
    // The 3 is given as a value for the ? and not written into the SQL.
    const vx::FiltrWhere base{u"\"druh\" <> ?"_s, {3}};
    // The rows alone let through A1 and C3, and the base takes away C3, whose druh is 3. Without
    // brackets around the rows the base would bind to the first row only, and C3 would return
    // through the part after nebo.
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
    // The time is passed in, so the header line can be compared in full.
    const QString text
        = FiltrCondition::polozka(rows, QDateTime(QDate(2026, 12, 26), QTime(8, 5, 3)));
    EXPECT_TRUE(text.startsWith(u"** Oprava 26.12.2026 čas 08:05:03\r\n"_s));
    // One line break for the header and one for each of the three rows, the last included.
    EXPECT_EQ(text.count(u"\r\n"_s), 4);
    // Part 0 of the split is the header, so part 2 is the second row. mid counts from 0, hence 63
    // for column 64; mezi is filled with blanks to ten characters.
    EXPECT_EQ(text.split(u"\r\n"_s)[2].mid(63, 10), u"mezi      "_s); // operator at 64-73
    // Reading drops the header and the filling blanks but keeps the apostrophes inside a value.
    EXPECT_EQ(FiltrCondition::rows(text), rows);
}

// The builder as a host opens it over the goods, with three columns to test.
class FiltrBuilder : public FiltrConditions
{
protected:
    // Gives null when the user declines to create the table. The tag keeps one caller's saved
    // filters apart from another's. The order of the columns matters, because the tests choose
    // them by index: 0 Název, 1 Druh, 2 Aktivní.
    std::unique_ptr<vx::filtr> openBuilder(const QString &tag = u"ZBOZI1"_s,
                                           const std::optional<vx::FiltrWhere> &base = {})
    {
        return vx::filtr::open(*m_goods,
                               base,
                               tag,
                               u"Zboží "_s,
                               {{u"Název"_s, u"ZBOZI.nazev"_s, {}},
                                {u"Druh"_s, u"ZBOZI.druh"_s, u"99"_s},
                                {u"Aktivní"_s, u"ZBOZI.aktivni"_s, {}}});
    }
    // findChild gives null when no child of type T has this object name, and callers use the
    // result at once, so both must match the form.
    template<typename T>
    static T *child(vx::filtr &form, const char *name)
    {
        return form.findChild<T *>(QString::fromLatin1(name));
    }
    static QStringList savedNames(vx::filtr &form)
    {
        QStringList names;
        auto *list = child<QListWidget>(form, "lstFiltry");
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    // A failed ASSERT leaves just this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    static void choose(vx::filtr &form, const QString &name)
    {
        auto *list = child<QListWidget>(form, "lstFiltry");
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setCurrentItem(found.front());
    }
};

TEST_F(FiltrBuilder, AConditionIsBuiltSavedLoadedAndApplied)
{
    m_messages.answer(Yes); // create the table of saved conditions
    auto form = openBuilder();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(m_messages.boxTexts(),
              QStringList{u"Databáze filtr neexistuje, chcete vytvořit novou ?"_s});
    EXPECT_EQ(form->windowTitle(), u"Zboží Verze 1.08"_s);
    EXPECT_EQ(savedNames(*form), QStringList{u"Bez filtru"_s});
    // A new form starts with one row: the first column, rovno and no values.
    ASSERT_EQ(
        form->rows(),
        (std::vector<FiltrRow>{{u""_s, u"ZBOZI.nazev"_s, u"Název"_s, u"rovno"_s, u""_s, u""_s}}));

    // A combo box emits this signal for a choice by the user and not for one made in code, so the
    // test emits it itself.
    emit child<QComboBox>(*form, "cboPodminka")->textActivated(u"obsahuje"_s);
    // The blanks around the value must be gone from the row, which is expected to hold šroub.
    child<vx::TBox>(*form, "txtHodnota1")->setText(u" šroub "_s);
    emit child<vx::TBox>(*form, "txtHodnota1")->editingFinished();
    m_messages.answer(Yes);
    // The new row goes behind the current one and becomes the edited one: the column and join
    // chosen next land in it, and the first row keeps its values.
    form->vlozitZa();
    emit child<QComboBox>(*form, "cboSloupec")->activated(2); // another type: reset
    emit child<QComboBox>(*form, "cboSpojeni")->textActivated(u"nebo"_s);
    // The change to the logical column Aktivní leaves ANO as the operator and both values empty.
    const std::vector<FiltrRow> built{
        {u""_s, u"ZBOZI.nazev"_s, u"Název"_s, u"obsahuje"_s, u"šroub"_s, u""_s},
        {u"nebo"_s, u"ZBOZI.aktivni"_s, u"Aktivní"_s, u"ANO"_s, u""_s, u""_s}};
    ASSERT_EQ(form->rows(), built);
    EXPECT_TRUE(form->editovano());

    // ulozitJako passes in a name made from the conditions. The callback may replace it through
    // the reference, and with true the filter is saved under the new name.
    form->naz_filtru = [](QString &name) {
        EXPECT_TRUE(name.startsWith(u" Název obsahuje šroub"_s)) << name.toStdString();
        name = u"Šrouby nebo aktivní"_s;
        return true;
    };
    ASSERT_TRUE(form->ulozitJako());
    EXPECT_FALSE(form->editovano());
    EXPECT_EQ(savedNames(*form), (QStringList{u"Bez filtru"_s, u"Šrouby nebo aktivní"_s}));
    // With the form gone, later ones can know the filter only from the stored table. That table
    // now exists, so opening them needs no queued answer.
    form.reset();

    // Another caller does not see it; this one loads it and runs it.
    auto other = openBuilder(u"JINY"_s);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(savedNames(*other), QStringList{u"Bez filtru"_s});
    other.reset();
    form = openBuilder();
    ASSERT_NO_FATAL_FAILURE(choose(*form, u"Šrouby nebo aktivní"_s));
    // Loads the chosen filter into the rows, which must equal those built before saving.
    form->upravitFiltr();
    EXPECT_EQ(form->rows(), built);
    // spustitFiltr asks before it runs, so its answer is queued ahead.
    m_messages.answer(Yes);
    form->spustitFiltr();
    EXPECT_EQ(form->nazev_f, u"Šrouby nebo aktivní"_s);
    // Has to come before the rows are read, as it sets the filter on m_goods. A1 and B2 contain
    // šroub, A1 and C3 are active, and D4 is neither.
    ASSERT_TRUE(form->apply());
    QStringList codes;
    for (bool more = m_goods->first(); more; more = m_goods->next())
        codes << m_goods->row().text(u"kod"_s);
    EXPECT_EQ(codes, (QStringList{u"A1"_s, u"B2"_s, u"C3"_s}));
}

TEST_F(FiltrBuilder, TheBaseConditionStaysAndTheBuiltInRowGivesEveryRowOfIt)
{
    m_messages.answer(Yes);
    auto form = openBuilder(u"ZBOZI1"_s, vx::FiltrWhere{u"\"druh\" <> ?"_s, {3}});
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(choose(*form, u"Bez filtru"_s));
    // This call and the next are refused for the built-in row by a plain message, so no answer is
    // queued for them.
    form->upravitFiltr();
    form->smazatFiltr();
    m_messages.answer(Yes);
    form->spustitFiltr();
    ASSERT_TRUE(form->apply());
    // Running without a filter still keeps the base, which leaves out C3 from the four goods.
    EXPECT_EQ(m_goods->count(), 3);
    // mid(1) skips the question about creating the table.
    EXPECT_EQ(m_messages.boxTexts().mid(1),
              (QStringList{u"Filtr\rBez filtru\rnelze upravit."_s,
                           u"Filtr\rBez filtru\rnelze smazat."_s,
                           u"Spustit bez filtru ?"_s}));
}

TEST_F(FiltrBuilder, TheFirstRowStaysAndARefusedTableOpensNothing)
{
    m_messages.answer(No);
    // After a No the table is still not there, so the next opening asks again and needs its own
    // answer.
    EXPECT_EQ(openBuilder(), nullptr);
    m_messages.answer(Yes);
    auto form = openBuilder();
    ASSERT_NE(form, nullptr);
    form->smazatRadek();
    EXPECT_EQ(m_messages.boxTexts().last(), u"Nelze smazat první řádek"_s);
    EXPECT_EQ(form->rows().size(), 1u);
    // A value that is no number is refused when run: the filter of the table stays.
    emit child<QComboBox>(*form, "cboSloupec")->activated(1);
    // The column just chosen is Druh, a number, so dva cannot be its value.
    child<vx::TBox>(*form, "txtHodnota1")->setText(u"dva"_s);
    emit child<vx::TBox>(*form, "txtHodnota1")->editingFinished();
    m_messages.answer(No);
    form->spustit();
    // The row is named by its column title, Druh, and not by its path.
    EXPECT_EQ(m_messages.boxTexts().last(),
              u"Řádek filtru „Druh rovno dva“: hodnota „dva“ neodpovídá typu položky."_s);
    // After a refused run apply returns false, and all four goods stay visible.
    EXPECT_FALSE(form->apply());
    EXPECT_EQ(m_goods->count(), 4);
}
