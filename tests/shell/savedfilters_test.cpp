/*
 * Drives the saved-filter and saved-view screens the way a user would and checks both what they
 * report and what they leave in the FILTRY and POHLEDY tables. Set-up fills the database through
 * one session; the tests open screens by name from the registry, act on them, and read the stored
 * rows back through another session. Message boxes are answered in advance, so an answer has to be
 * queued before the call that asks. Many expected values depend on the order in which set-up adds
 * its filters and on the list standing on the right row before an action.
 */
#include "support/formfixture.h"

#include <platform/record.h>
#include <shell/facilityscreens.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/filters/filtry.h>
#include <vx_class/filters/fmfiltr1.h>
#include <vx_class/filters/fmfiltry.h>
#include <vx_class/filters/fmpohl1.h>
#include <vx_class/filters/fmpohledy.h>
#include <vx_class/filters/fmzpr_pohl.h>
#include <vx_class/filters/pohledy.h>
#include <vx_class/grid/vxgrid.h>

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <string>

using namespace Qt::StringLiterals;
using platform::OpenMode;
using platform::Answer::No;
using platform::Answer::Yes;
using vx::FiltrPodminka;

namespace {

// Builds one condition with the parts most tests need first and the rest optional. The defaults
// give a first row: no connective and no parentheses. A later row passes its connective as the
// fourth argument, for example cond(pole, 3, {}, "AND").
FiltrPodminka cond(const QString &pole,
                   int relace,
                   const QString &h1,
                   const QString &spojka = {},
                   const QString &z1 = {},
                   const QString &z2 = {})
{
    // The braces fill the members by position, so this line follows the struct's order and not the
    // parameter order: connective, left parenthesis, field, relation, first value, an empty sixth
    // member, right parenthesis. Reordering the struct's text members would still compile but
    // silently mix the values up.
    return {spojka, z1, pole, relace, h1, {}, z2};
}

} // namespace

// Items, the saved filters and views of user 7 (logged in, no administrator) and of user 3,
// and the framework's screens in the registry.
class SavedScreens : public formtest::FormFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion only leaves the function it stands in, so without this wrapper a
        // failed base set-up would go on to use a session that may not exist.
        ASSERT_NO_FATAL_FAILURE(FormFixture::SetUp());
        // Both tables have to exist before addFilter or addView opens them.
        ASSERT_TRUE(m_admin->createTable(vx::Filtry::table()));
        ASSERT_TRUE(m_admin->createTable(vx::Pohledy::table()));
        shell::registerFacilityScreens(*m_registry);
        addItem(u"A1"_s, u"Šroub M6"_s);
        addItem(u"B2"_s, u"Matice"_s);
        addItem(u"C3"_s, u"Šroubek"_s);
        // The order of these three filters matters: tests take first() for the own one and index 1
        // for the public one of user 3, and expect a filter added later to come last.
        m_own = addFilter(7, u"S"_s, u"Můj"_s, {cond(u"ZBOZI.KOD"_s, 1, u"A1"_s)});
        // Relation 7 is the "contains" relation, the seventh text the editor offers for a text
        // field. The lower-case value finds both "Šroub M6" and "Šroubek" when the same condition
        // is run in the query test.
        m_public3
            = addFilter(3, u"V"_s, u"Veřejný trojky"_s, {cond(u"ZBOZI.NAZEV"_s, 7, u"šroub"_s)});
        // A private filter of somebody else: it counts among the stored rows but must not show in
        // user 7's list.
        m_private3 = addFilter(3, u"S"_s, u"Soukromý trojky"_s, {});
    }

    // Writes a filter through the same class the screens use, not through an editor, so a test can
    // store conditions the editor would not accept, such as an unknown field or a relation code
    // out of range. The checks are EXPECT because ASSERT macros need a function returning void.
    std::int64_t addFilter(std::int64_t owner,
                           const QString &typ,
                           const QString &name,
                           const std::vector<FiltrPodminka> &conditions,
                           const QString &table = u"ZBOZI"_s)
    {
        auto opened = m_admin->use(u"FILTRY"_s, u"FILTRY"_s, OpenMode::Shared);
        EXPECT_TRUE(opened);
        vx::Filtry filtry(*opened.value());
        const auto id = filtry.create(table, owner);
        EXPECT_TRUE(id);
        EXPECT_TRUE(filtry.save(id.value(), owner, true, name, typ, conditions));
        // Closes the cursor that filtry works on, so neither may be used past this point; only the
        // id leaves the function.
        m_admin->close(u"FILTRY"_s);
        return id.value();
    }

    // Makes a view in two steps: create() adds a row with its default name, which stays "Nový
    // pohled" because no name is set here, then the fields are overwritten. The texts vyber and
    // tridit hold field paths, each ended by a carriage return, for example
    // "ZBOZI.KOD\rZBOZI.NAZEV\r".
    std::int64_t
    addView(std::int64_t owner, const QString &typ, const QString &vyber, const QString &tridit)
    {
        auto opened = m_admin->use(u"POHLEDY"_s, u"POHLEDY"_s, OpenMode::Shared);
        EXPECT_TRUE(opened);
        const auto id = vx::Pohledy(*opened.value()).create(u"ZBOZI"_s, owner);
        EXPECT_TRUE(id && opened.value()->goTo(id.value()));
        // This is a copy of the current row, so the changes below reach the table only through
        // update().
        platform::Record row = opened.value()->row();
        row.setText(u"typ"_s, typ);
        row.setText(u"vyber"_s, vyber);
        row.setText(u"tridit"_s, tridit);
        // Not used by the editor tests; the copy test reads it back to see that copying carries
        // this field along too.
        row.setText(u"suma"_s, u"S"_s);
        EXPECT_TRUE(opened.value()->update(row));
        m_admin->close(u"POHLEDY"_s);
        return id.value();
    }

    // Every stored row of `table` as "owner typ name|text".
    QStringList storedRows(const QString &table, const QString &memo)
    {
        // Reading through a second session shows what was really stored, not what a screen still
        // holds unsaved.
        auto other = otherSession();
        auto opened = other->use(table, table, OpenMode::ReadOnly);
        EXPECT_TRUE(opened);
        QStringList out;
        // When first() finds no row the loop body never runs and the list comes back empty.
        for (bool more = opened.value()->first(); more; more = opened.value()->next()) {
            const platform::Record &r = opened.value()->row();
            // A row reads like "7 S Můj|" followed by the memo text. Tests cut it at the first bar
            // with section(), so a filter name used here must not contain a bar itself.
            out << QString::number(r.integer(u"vlastnik"_s)) + u' ' + r.text(u"typ"_s) + u' '
                       + r.text(u"nazev"_s) + u'|' + r.text(memo);
        }
        return out;
    }

    // Returns null when the registry opens nothing and also when the form is of another type, so
    // tests of a refused opening simply compare with nullptr.
    template<typename Screen>
    Screen *open(const QString &name, const QString &caption = {}, qint64 id = 0)
    {
        vx::FrmParent *form = m_registry->open(name, caption, id);
        return dynamic_cast<Screen *>(form);
    }

    // The screen opened last (an editor the list opened).
    template<typename Screen>
    Screen *front()
    {
        // Forms are counted from one here, which makes count() the index of the last one and not
        // one past it.
        return dynamic_cast<Screen *>(m_manager->formAt(m_manager->count()));
    }

    // The list's rows as "type owner name".
    static QStringList listed(vx::FmUlozene *list)
    {
        // Walks the list's own cursor and leaves it past the last row. A test that wants to act on
        // a certain row afterwards has to call standOn() first.
        QStringList out;
        platform::Cursor *c = list->list();
        for (bool more = c->first(); more; more = c->next())
            out << c->row().text(u"ntyp"_s) + u' ' + c->row().text(u"nvlastnik"_s) + u' '
                       + c->row().text(u"nazev"_s);
        return out;
    }

    // Puts the list on the row with this id, since copying, opening and deleting work on the
    // current row. Callers wrap it in ASSERT_NO_FATAL_FAILURE, otherwise they would carry on from
    // the wrong row.
    static void standOn(vx::FmUlozene *list, qint64 id)
    {
        // The result has two layers: the search itself can fail, or it can succeed and find
        // nothing. Both must stop the test.
        const auto found = list->list()->locate(u"\"id\" = ?"_s, {id});
        ASSERT_TRUE(found && found.value());
    }

    // Ids of the three filters from SetUp, for user 7's own one and for the public and private
    // ones of user 3.
    std::int64_t m_own = 0, m_public3 = 0, m_private3 = 0;
};

// Works on one table through refusal, copy, a declined new filter, and a new filter that is
// deleted again. The stored rows go from 3 to 4 with the copy, stay at 4 after No, rise to 5 and
// fall back to 4.
TEST_F(SavedScreens, TheListShowsPublicAndOwnFiltersAndKeepsOthersFromDeletingThem)
{
    auto *list = open<vx::fmfiltry>(u"FMFILTRY"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), u"Filtry"_s);
    ASSERT_TRUE(list->tables().contains(u"Zkušební zboží (ZBOZI)"_s));
    ASSERT_TRUE(list->setTable(u"ZBOZI"_s));
    EXPECT_EQ(listed(list),
              (QStringList{u"Soukromý Svoboda Můj"_s, u"Veřejný Novák Veřejný trojky"_s}));

    // Taken before the refused deletion, and used again below as the source text the copy has to
    // match.
    const QStringList before = storedRows(u"FILTRY"_s, u"filtr"_s);
    ASSERT_NO_FATAL_FAILURE(standOn(list, m_public3));
    list->odstranit();
    EXPECT_EQ(m_messages.last().text, u"Nemůžete mazat cizí filtry !"_s);
    EXPECT_EQ(m_messages.last().type, platform::Box::Stop);
    EXPECT_EQ(storedRows(u"FILTRY"_s, u"filtr"_s), before);

    // The answer must be waiting before kopie() runs, because the question is asked inside that
    // call.
    m_messages.answer(Yes);
    list->kopie();
    EXPECT_EQ(m_messages.last().text, u"Zavést kopii filtru do tabulky: Zkušební zboží"_s);
    EXPECT_EQ(list->list()->row().text(u"nazev"_s), u"Kopie:Veřejný trojky"_s);
    // The copy belongs to user 7 and is private although its source is public, while everything
    // after the first bar, the conditions, equals the source's text.
    EXPECT_EQ(storedRows(u"FILTRY"_s, u"filtr"_s).last(),
              u"7 S Kopie:Veřejný trojky|"_s + before[1].section(u'|', 1));

    // Declining must add nothing: four rows are the three from SetUp and the copy.
    m_messages.answer(No);
    list->novy();
    EXPECT_EQ(m_messages.last().text, u"Zavést nový filtr do tabulky: Zkušební zboží"_s);
    EXPECT_EQ(storedRows(u"FILTRY"_s, u"filtr"_s).size(), 4);
    // Two answers are queued, the first for the question of novy() and the second for that of
    // odstranit() below.
    m_messages.answer(Yes).answer(Yes);
    list->novy();
    EXPECT_EQ(list->list()->row().text(u"nazev"_s), u"Nový filtr"_s);
    // No row is chosen here because novy() leaves the list standing on the filter it has just
    // made.
    list->odstranit();
    EXPECT_EQ(m_messages.last().text, u"Vymazat filtr do tabulky: Zkušební zboží"_s);
    // Four rows are stored but three are listed, as the private filter of user 3 stays hidden.
    EXPECT_EQ(listed(list).size(), 3);
}

// Replaces the only condition of the own filter, edits it through the grid's cells and compares
// the stored text character by character, so a change of any column width shows up here.
TEST_F(SavedScreens, TheEditorStoresAConditionInItsFixedLineFormat)
{
    auto *list = open<vx::fmfiltry>(u"FMFILTRY"_s);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->setTable(u"ZBOZI"_s));
    ASSERT_NO_FATAL_FAILURE(standOn(list, m_own));
    list->otevrit();
    auto *editor = front<vx::fmfiltr1>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), u"Filtr Můj(%1)"_s.arg(m_own));
    EXPECT_EQ(editor->candidates().first(), u"ZBOZI.ID"_s);
    // Removes the condition from SetUp so that the one added next becomes row 0, which the checks
    // below address.
    editor->odstran();
    editor->candidateList()->setCurrentRow(int(editor->candidates().indexOf(u"ZBOZI.KOD"_s)));
    editor->pridej();
    // The relation cell offers the field's texts; a choice there is the row's code.
    auto *relace = qobject_cast<QComboBox *>(editor->grid()->cellWidget(0, vx::fmfiltr1::Relace));
    ASSERT_NE(relace, nullptr);
    EXPECT_EQ(relace->itemText(6), u"OBSAHUJE"_s);
    relace->setCurrentIndex(6);
    // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so the test emits
    // it itself; the editor's row would otherwise not be expected to follow.
    emit relace->activated(6);
    // The code is the index plus one: index 6 is stored as 7, and index 0 chosen below as 1.
    EXPECT_EQ(editor->rows()[0].podminka.relace, 7);
    relace->setCurrentIndex(0);
    emit relace->activated(0);
    editor->grid()->item(0, vx::fmfiltr1::Hodnota1)->setText(u"100"_s);
    EXPECT_EQ(editor->rows()[0].podminka.hodnota1, u"100"_s);
    editor->nameBox()->setText(u"Kód sto"_s);
    editor->kindBox()->setValue(u"V"_s);
    ASSERT_TRUE(editor->ulozit());
    // The line has fixed widths separated by tabs: connective 3, left parenthesis 1, field 20,
    // relation 1, first value 30, second value 30, right parenthesis 1, then a carriage return.
    // "ZBOZI.KOD" has 9 characters and gets 11 blanks, "100" gets 27.
    EXPECT_EQ(storedRows(u"FILTRY"_s, u"filtr"_s).first(),
              u"7 V Kód sto|   \t \tZBOZI.KOD"_s + QString(11, u' ') + u"\t1\t100"_s
                  + QString(27, u' ') + u'\t' + QString(30, u' ') + u"\t \r"_s);
    EXPECT_EQ(m_manager->count(), 1); // the editor closed
}

// Loads four conditions that are odd on purpose, checks how they are read and that saving is
// refused, and then uses the same rows to check how connectives behave when rows are deleted and
// moved.
TEST_F(SavedScreens, TheEditorReadsStoredCodesIntoTheirRangeAndOffersTheTypesRelations)
{
    const std::int64_t id = addFilter(7,
                                      u"S"_s,
                                      u"Kódy"_s,
                                      {cond(u"ZBOZI.MNOZSTVI"_s, 9, u"1"_s),
                                       cond(u"ZBOZI.AKTIVNI"_s, 3, {}, u"AND"_s),
                                       cond(u"ZBOZI.DATUM"_s, 7, u"1.1.2026"_s, u"OR"_s),
                                       cond(u"ZBOZI.BARVA"_s, 2, u"modrá"_s, u"AND"_s)});
    auto *editor = open<vx::fmfiltr1>(u"FMFILTR1"_s, u"Kódy"_s, id);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->rows().size(), 4u);
    // The stored code 9 is beyond the relations of this field and is read as 1. The same happens
    // to code 3 in the next row, whose field has just two relations.
    EXPECT_EQ(editor->rows()[0].podminka.relace, 1);
    EXPECT_EQ(editor->rows()[1].podminka.relace, 1);
    EXPECT_EQ(editor->relationTexts(1), (QStringList{u"PRAVDA"_s, u"NEPRAVDA"_s}));
    EXPECT_EQ(editor->relationTexts(2).last(), u"JE MEZI"_s);
    // The table has no such field, yet the row is kept: it gets the relations ending in
    // "contains", shows its path as its name and has an empty type.
    EXPECT_EQ(editor->relationTexts(3).last(), u"OBSAHUJE"_s);
    EXPECT_EQ(editor->rows()[3].nazev, u"ZBOZI.BARVA"_s);
    EXPECT_EQ(editor->rows()[3].typ, QString());

    // A condition on a field the table does not have is refused at saving.
    const QStringList before = storedRows(u"FILTRY"_s, u"filtr"_s);
    EXPECT_FALSE(editor->ulozit());
    EXPECT_EQ(m_messages.last().text,
              u"Položka ZBOZI.BARVA v tabulce není, podmínku opravte nebo odstraňte."_s);
    EXPECT_EQ(storedRows(u"FILTRY"_s, u"filtr"_s), before);

    // Deleting the first row leaves the second first, without a connective; moves keep it so.
    editor->setCurrentRow(0);
    // The rows were MNOZSTVI, AKTIVNI with AND, DATUM with OR, and BARVA with AND. Once the first
    // is gone, AKTIVNI leads and loses its AND, since a first condition has nothing to be joined
    // to.
    editor->odstran();
    EXPECT_EQ(editor->rows()[0].podminka.pole, u"ZBOZI.AKTIVNI"_s);
    EXPECT_EQ(editor->rows()[0].podminka.spojka, QString());
    editor->setCurrentRow(1);
    // Moving DATUM up swaps the fields but leaves the connectives in their places: the top row
    // stays without one and AKTIVNI, now second, takes the OR.
    editor->posun(-1);
    EXPECT_EQ(editor->rows()[0].podminka.pole, u"ZBOZI.DATUM"_s);
    EXPECT_EQ(editor->rows()[0].podminka.spojka, QString());
    EXPECT_EQ(editor->rows()[1].podminka.spojka, u"OR"_s);
    editor->setCurrentRow(0);
    // Moving the top row up has no effect and must not disturb the order.
    editor->posun(-1);
    EXPECT_EQ(editor->rows()[0].podminka.pole, u"ZBOZI.DATUM"_s);
}

// One arrangement of parentheses with the message expected at saving.
struct ParenCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char *name;
    std::vector<std::pair<const char *, const char *>> parens; // "(" and ")" per row
    const char *message;                                       // "" when it saves
};

// Adds the parameter through WithParamInterface because the fixture already is a test class;
// TestWithParam would bring in a second test base.
class SavedScreensParens : public SavedScreens, public ::testing::WithParamInterface<ParenCase>
{};

// Enters the parentheses through the editor's cells and checks three results that must agree: the
// return value, the message, and whether conditions were stored.
TEST_P(SavedScreensParens, AreCheckedBeforeSaving)
{
    std::vector<FiltrPodminka> conditions;
    // The names bound here hide the fixture's open() inside the loop, so that template can be
    // called only after it.
    for (const auto &[open, close] : GetParam().parens)
        conditions.push_back(cond(u"ZBOZI.KOD"_s,
                                  1,
                                  u"A1"_s,
                                  conditions.empty() ? QString() : u"AND"_s,
                                  QString::fromLatin1(open),
                                  QString::fromLatin1(close)));
    // Starts with no conditions, so its stored text stays empty unless the save goes through.
    const std::int64_t id = addFilter(7, u"S"_s, u"Závorky"_s, {});
    auto *editor = open<vx::fmfiltr1>(u"FMFILTR1"_s, u"Závorky"_s, id);
    ASSERT_NE(editor, nullptr);
    for (size_t i = 0; i < conditions.size(); ++i) {
        editor->candidateList()->setCurrentRow(int(editor->candidates().indexOf(u"ZBOZI.KOD"_s)));
        editor->pridej();
        // Just the parentheses are taken from the prepared conditions; the other parts stay as
        // pridej() set them.
        editor->setCell(int(i), vx::fmfiltr1::Zavorka1, conditions[i].zavorka1);
        editor->setCell(int(i), vx::fmfiltr1::Zavorka2, conditions[i].zavorka2);
    }
    const QString message = QString::fromUtf8(GetParam().message);
    EXPECT_EQ(editor->ulozit(), message.isEmpty());
    if (!message.isEmpty()) {
        EXPECT_EQ(m_messages.last().text, message);
    }
    // The filter was added last, so it is the last row, and section() keeps what follows the first
    // bar.
    const QString stored = storedRows(u"FILTRY"_s, u"filtr"_s).last().section(u'|', 1);
    EXPECT_EQ(stored.isEmpty(), !message.isEmpty());
}

// Parentheses may span rows but not nest. In OpenAgain the second row opens while the first is
// still open, which is one left too many; OnlyClose closes with nothing open; OnlyOpen reaches the
// end with one still open.
INSTANTIATE_TEST_SUITE_P(
    Parentheses,
    SavedScreensParens,
    ::testing::Values(
        ParenCase{"OpenThenClose", {{"(", ""}, {"", ")"}}, ""},
        ParenCase{"OneRowBoth", {{"(", ")"}}, ""},
        ParenCase{"OpenAgain", {{"(", ""}, {"(", ")"}}, "Chyba v závorkách - navíc levá závorka."},
        ParenCase{"OnlyClose", {{"", ")"}}, "Chyba v závorkách - navíc pravá závorka."},
        ParenCase{"OnlyOpen", {{"(", ""}}, "Chyba v závorkách - neuzavřená poslední závorka."}),
    [](const auto &info) { return std::string(info.param.name); });

// The right to open and the right to change are checked at different moments: a private filter of
// another user is refused at opening, a public one opens and is refused only at saving.
TEST_F(SavedScreens, OthersPrivateFiltersStayClosedAndTheirPublicOnesUnchanged)
{
    EXPECT_EQ(open<vx::fmfiltr1>(u"FMFILTR1"_s, u"Soukromý trojky"_s, m_private3), nullptr);
    EXPECT_EQ(m_messages.last().text, u"Cizí soukromý záznam nelze otevřít."_s);
    // An id with no row gives no form either.
    EXPECT_EQ(open<vx::fmfiltr1>(u"FMFILTR1"_s, u"Nic"_s, 999), nullptr);

    const QStringList before = storedRows(u"FILTRY"_s, u"filtr"_s);
    auto *editor = open<vx::fmfiltr1>(u"FMFILTR1"_s, u"Veřejný trojky"_s, m_public3);
    ASSERT_NE(editor, nullptr);
    editor->nameBox()->setText(u"Přepsaný"_s);
    EXPECT_FALSE(editor->ulozit());
    EXPECT_EQ(m_messages.last().text, u"Cizí filtr může změnit jen jeho vlastník nebo správce."_s);
    EXPECT_EQ(storedRows(u"FILTRY"_s, u"filtr"_s), before);
    QTest::keyClick(editor, Qt::Key_Escape);
    // Zero also shows that the two refused openings left no form behind.
    EXPECT_EQ(m_manager->count(), 0);
}

// Covers the rule that each sort field must also be a shown field, on a view that starts with KOD
// and NAZEV shown and NAZEV as its sort field.
TEST_F(SavedScreens, TheViewEditorKeepsSortFieldsAmongTheShownOnes)
{
    const std::int64_t id
        = addView(7, u"S"_s, u"ZBOZI.KOD\rZBOZI.BARVA\rZBOZI.NAZEV\r"_s, u"ZBOZI.NAZEV\r"_s);
    auto *editor = open<vx::fmpohl1>(u"FMPOHL1"_s, u"Nový pohled"_s, id);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), u"Pohled Nový pohled(%1)"_s.arg(id));
    // The stored view also names BARVA, which the table lacks; it is dropped on loading and is
    // therefore missing from the text saved at the end.
    EXPECT_EQ(editor->vybrane(), (QStringList{u"ZBOZI.KOD"_s, u"ZBOZI.NAZEV"_s}));
    EXPECT_EQ(editor->trideni(), (QStringList{u"ZBOZI.NAZEV"_s}));

    editor->candidateList()->setCurrentRow(int(editor->candidates().indexOf(u"ZBOZI.KOD"_s)));
    // KOD is already chosen, so adding it makes no duplicate and just selects its row.
    editor->pridejVyber();
    EXPECT_EQ(editor->vybrane().size(), 2);
    EXPECT_EQ(editor->chosenList()->currentRow(), 0);
    // On the first row the move up does nothing; the move down below puts KOD behind NAZEV, and
    // the selection follows it to row 1.
    QTest::keyClick(editor->chosenList(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(editor->vybrane().first(), u"ZBOZI.KOD"_s);
    QTest::keyClick(editor->chosenList(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(editor->vybrane(), (QStringList{u"ZBOZI.NAZEV"_s, u"ZBOZI.KOD"_s}));
    EXPECT_EQ(editor->chosenList()->currentRow(), 1);

    // NAZEV now stands in row 0 and is a sort field, so it cannot be taken out of the shown ones.
    editor->chosenList()->setCurrentRow(0);
    editor->odstranVyber();
    EXPECT_EQ(m_messages.last().text, u"Nelze vyřadit třídící znak"_s);
    EXPECT_EQ(editor->vybrane().size(), 2);
    editor->chosenList()->setCurrentRow(1);
    editor->pridejTrideni();
    EXPECT_EQ(editor->trideni(), (QStringList{u"ZBOZI.NAZEV"_s, u"ZBOZI.KOD"_s}));
    // Takes off KOD, the sort field added last, without needing a row to be selected first.
    editor->odstranTrideni();
    EXPECT_EQ(editor->trideni(), (QStringList{u"ZBOZI.NAZEV"_s}));
    editor->kindBox()->setValue(u"V"_s);
    ASSERT_TRUE(editor->ulozit());
    EXPECT_EQ(storedRows(u"POHLEDY"_s, u"vyber"_s).first(),
              u"7 V Nový pohled|ZBOZI.NAZEV\rZBOZI.KOD\r"_s);
    EXPECT_EQ(storedRows(u"POHLEDY"_s, u"tridit"_s).first(), u"7 V Nový pohled|ZBOZI.NAZEV\r"_s);
}

TEST_F(SavedScreens, AnotherUsersPublicViewIsCopiedAsOwnPrivateWithItsFields)
{
    // Owned by user 3 and public, so user 7 may see and copy it but not delete it.
    const std::int64_t id = addView(3, u"V"_s, u"ZBOZI.KOD\r"_s, u"ZBOZI.KOD\r"_s);
    auto *list = open<vx::fmpohledy>(u"FMPOHLEDY"_s);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->setTable(u"ZBOZI"_s));
    ASSERT_NO_FATAL_FAILURE(standOn(list, id));
    list->odstranit();
    EXPECT_EQ(m_messages.last().text, u"Nemůžete mazat cizí výběry !"_s);
    m_messages.answer(Yes);
    list->kopie();
    // The source row is unchanged, and the copy gets the new owner, kind S and the prefix in its
    // name.
    EXPECT_EQ(
        storedRows(u"POHLEDY"_s, u"vyber"_s),
        (QStringList{u"3 V Nový pohled|ZBOZI.KOD\r"_s, u"7 S Kopie:Nový pohled|ZBOZI.KOD\r"_s}));
    EXPECT_EQ(storedRows(u"POHLEDY"_s, u"suma"_s).last(), u"7 S Kopie:Nový pohled|S"_s);
}

// A view made in its screens and run through the query form, without and with a filter.
TEST_F(SavedScreens, AViewIsMadeAndRunWithAndWithoutAFilter)
{
    auto *views = open<vx::fmpohledy>(u"FMPOHLEDY"_s);
    ASSERT_NE(views, nullptr);
    ASSERT_TRUE(views->setTable(u"ZBOZI"_s));
    m_messages.answer(Yes);
    views->novy();
    // Opens the view novy() has just made, as the list already stands on it.
    views->otevrit();
    auto *editor = front<vx::fmpohl1>();
    ASSERT_NE(editor, nullptr);
    // The order of adding is the order of the columns, so NAZEV comes before KOD in the result.
    for (const QString &path : {u"ZBOZI.NAZEV"_s, u"ZBOZI.KOD"_s}) {
        editor->candidateList()->setCurrentRow(int(editor->candidates().indexOf(path)));
        editor->pridejVyber();
    }
    editor->chosenList()->setCurrentRow(0);
    editor->pridejTrideni();
    editor->nameBox()->setText(u"Zboží podle názvu"_s);
    ASSERT_TRUE(editor->ulozit());
    views->releaseForm();

    // No filter of the table yet: No leaves the screen as it was, Yes shows every row.
    {
        // Removes the filters from SetUp so that the query form finds none for the table and has
        // to offer its placeholder.
        auto filtry = m_admin->use(u"FILTRY"_s, u"FILTRY"_s, OpenMode::Shared);
        ASSERT_TRUE(filtry);
        for (const std::int64_t id : {m_own, m_public3, m_private3})
            ASSERT_TRUE(filtry.value()->remove(id));
        m_admin->close(u"FILTRY"_s);
    }
    auto *query = open<vx::fmzpr_pohl>(u"FMZPR_POHL"_s);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->views(), (QStringList{u"Zboží podle názvu - ZBOZI"_s}));
    EXPECT_EQ(query->filters(), (QStringList{u"Není zadán filtr"_s}));
    // Asks the form for its result on each call, so it shows the latest run and not the one from
    // when the lambda was made.
    const auto shownRows = [query] {
        QStringList out;
        platform::Cursor *rows = query->result();
        for (bool more = rows->first(); more; more = rows->next())
            out << rows->row().text(u"nazev"_s) + u'/' + rows->row().text(u"kod"_s);
        return out;
    };
    m_messages.answer(No);
    query->provest();
    EXPECT_EQ(m_messages.last().text,
              u"Není zadán filtr do tabulky ! Přejete si zobrazit všechny položky ?"_s);
    // After No there is still no result, which is also why the export below refuses.
    EXPECT_EQ(query->result(), nullptr);
    EXPECT_FALSE(query->exportTo2({}));
    EXPECT_EQ(m_messages.last().text, u"Nejprve proveďte výběr."_s);
    m_messages.answer(Yes);
    query->provest();
    EXPECT_EQ(shownRows(), (QStringList{u"Matice/B2"_s, u"Šroub M6/A1"_s, u"Šroubek/C3"_s}));
    EXPECT_FALSE(query->grid()->isHidden());
    EXPECT_TRUE(query->exportButton()->isEnabled());
    EXPECT_EQ(query->grid()->model()->headerData(0, Qt::Horizontal).toString(), u"nazev"_s);

    // With a filter: only its rows, in the view's order.
    addFilter(3, u"V"_s, u"Šrouby"_s, {cond(u"ZBOZI.NAZEV"_s, 7, u"šroub"_s)});
    // Somebody else's private filter must not be offered, so the list below holds one entry and no
    // placeholder.
    addFilter(3, u"S"_s, u"Cizí soukromý"_s, {});
    // Choosing the view again makes the form read the filters anew; the two above were added while
    // it was open. The same step is repeated after each later addFilter().
    ASSERT_TRUE(query->setView(u"Zboží podle názvu - ZBOZI"_s));
    EXPECT_EQ(query->filters(), (QStringList{u"Šrouby"_s}));
    query->provest();
    EXPECT_EQ(shownRows(), (QStringList{u"Šroub M6/A1"_s, u"Šroubek/C3"_s}));
    const QString file = m_dir.filePath(u"vyber.csv"_s);
    ASSERT_TRUE(query->exportTo2(file));
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray written = csv.readAll();
    // The filter lets A1 and C3 through; B2 is the row it leaves out, so its absence shows that
    // the export writes the result and not the whole table.
    EXPECT_TRUE(written.contains("A1")) << written.constData();
    EXPECT_TRUE(written.contains("C3"));
    EXPECT_FALSE(written.contains("B2"));

    // A filter naming a field the table lacks is refused and the last result stays.
    const std::int64_t bad = addFilter(7, u"S"_s, u"Špatný"_s, {cond(u"ZBOZI.BARVA"_s, 1, u"x"_s)});
    ASSERT_TRUE(query->setView(u"Zboží podle názvu - ZBOZI"_s));
    ASSERT_TRUE(query->setFilter(u"Špatný"_s)) << bad;
    query->provest();
    EXPECT_EQ(m_messages.last().text, u"Položka ZBOZI.BARVA v tabulce ZBOZI není."_s);
    EXPECT_EQ(shownRows(), (QStringList{u"Šroub M6/A1"_s, u"Šroubek/C3"_s}));

    // A value beginning with a question mark is not compared as it stands but asked for when the
    // query runs.
    const std::int64_t none
        = addFilter(7, u"S"_s, u"Žádný"_s, {cond(u"ZBOZI.KOD"_s, 1, u"?Kód"_s)});
    ASSERT_TRUE(query->setView(u"Zboží podle názvu - ZBOZI"_s));
    ASSERT_TRUE(query->setFilter(u"Žádný"_s)) << none;
    QStringList prompts;
    // Stands in for the input dialog and records each prompt. It holds a reference to prompts, so
    // the form must not ask once that list is gone.
    query->askValue = [&prompts](const QString &prompt) -> std::optional<QString> {
        prompts << prompt;
        return u"ZZ"_s;
    };
    query->provest();
    EXPECT_EQ(prompts, (QStringList{u"?Kód"_s}));
    EXPECT_EQ(m_messages.last().text, u"Zadaným podmínkám nevyhovují žádná data."_s);
    // A run that finds nothing replaces the earlier result, unlike the refused filter above: the
    // grid hides and exporting is off again, even to the file written before. No item has the code
    // ZZ.
    EXPECT_TRUE(query->grid()->isHidden());
    EXPECT_FALSE(query->exportButton()->isEnabled());
    EXPECT_FALSE(query->exportTo2(file));
    EXPECT_EQ(m_messages.last().text, u"Nejprve proveďte výběr."_s);
}
