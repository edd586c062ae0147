// Find by value: the three directions, the match rules, the offered value, the dialog and the
// search box's settings.
#include "support/tablefixture.h"
#include "support/typing.h"

#include <platform/datasession.h>
#include <vx_class/controls/maskvalidator.h>
#include <vx_class/grid/fmhledej.h>
#include <vx_class/grid/search.h>
#include <vx_class/grid/vxgtbox.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vx::Search;

namespace {

// Fills the goods table with five rows and keeps their ids in order, so that tests can speak of
// rows 1 to 5 instead of record numbers.
class SearchTest : public vxtest::TableFixture
{
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        // The names are picked to tell the rules apart: rows 2 and 3 both begin with the same word
        // in different case, row 3 has an accented word in the middle, and row 4 holds a quote and
        // operators. The quantity 2500 of row 2 is what a search for "2,5" finds.
        m_ids = addGoods({{u"K1"_s, u"Chléb"_s, 1000},
                          {u"K2"_s, u"čaj zelený"_s, 2500},
                          {u"K3"_s, u"ČAJ černý"_s, 0},
                          {u"K4"_s, u"cibule ' OR 1=1 --"_s, 0},
                          {u"K5"_s, u"Hruška"_s, 0}});
    }
    // Stands on row `row` (1-based; 0 for the end of the table).
    void standOn(int row)
    {
        if (row == 0) {
            // Stepping on from the last row is what puts the cursor at its end.
            m_goods->last();
            m_goods->next();
        } else {
            ASSERT_TRUE(m_goods->goTo(m_ids[std::size_t(row - 1)]));
        }
    }
    int rowNow() const
    {
        // The end is tested first, as no record is current there. Row 0 thus means the end, and -1
        // a record that is not one of the five, so a wrong position cannot pass for either.
        if (m_goods->eof())
            return 0;
        for (std::size_t i = 0; i < m_ids.size(); ++i)
            if (m_ids[i] == m_goods->recno())
                return int(i) + 1;
        return -1;
    }
    // One search object serves a whole test, so its options, last typed value and found flag carry
    // over from one call to the next.
    Search m_search;
    std::vector<std::int64_t> m_ids;
};

struct WalkCase
{
    const char *name;
    int start;
    Search::Action action;
    const char *field;
    char type;
    const char *value;
    // Goes to dlePocatku: the value must stand at the beginning of the field instead of anywhere
    // in it.
    bool prefix;
    // Goes to bezDiakritiky: accents are ignored both in the typed value and in the field.
    bool fold;
    int expected; // the row found, or where the pointer stays when nothing is
    bool found;
};

class SearchWalk : public SearchTest, public ::testing::WithParamInterface<WalkCase>
{};

TEST_P(SearchWalk, LeavesThePointerWhereTheRulesSay)
{
    const WalkCase &c = GetParam();
    standOn(c.start);
    m_search.dlePocatku = c.prefix;
    m_search.bezDiakritiky = c.fold;
    // Calls the walk directly, with no dialog and no script, so a case depends only on the start
    // row, the two options and the arguments.
    const bool found = m_search.find(
        *m_goods, c.type, QString::fromUtf8(c.field), QString::fromUtf8(c.value), c.action);
    EXPECT_EQ(found, c.found);
    // The flag has to agree with the return value, since callers of hledej, as used further down,
    // read only the flag.
    EXPECT_EQ(m_search.nasel(), c.found);
    EXPECT_EQ(rowNow(), c.expected);
    // A failed walk also puts up the short wait notice, as neither message option is set here.
    if (!c.found) {
        ASSERT_FALSE(m_messages.shown().isEmpty());
        EXPECT_EQ(m_messages.last().text, u"Nenašel jsem"_s);
        EXPECT_EQ(m_messages.last().kind, platform::ScriptedMessages::Kind::Wait);
    }
}

using A = Search::Action;
// From row 2, Next with "čaj" finds row 3, although row 2 matches too, because the walk starts
// beyond the current row. Backwards from row 5 meets row 3 before row 2. FromTop starts at row 1
// wherever the pointer stood. When nothing matches, the pointer returns to its start: row 2 for
// "mléko", and the end of the table (0) for a Next begun there. Numbers compare as whole values,
// so "2" does not find 2,5, and text with quotes is matched letter by letter.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    SearchWalk,
    ::testing::Values(
        WalkCase{"from_top_tests_the_first_row",
                 3,
                 A::FromTop,
                 "nazev",
                 'C',
                 "chl",
                 false,
                 false,
                 1,
                 true},
        WalkCase{"next_never_tests_the_current_row",
                 2,
                 A::Next,
                 "nazev",
                 'C',
                 "čaj",
                 false,
                 false,
                 3,
                 true},
        WalkCase{"czech_letters_match_either_case",
                 1,
                 A::Next,
                 "nazev",
                 'C',
                 "čAJ ZEL",
                 false,
                 false,
                 2,
                 true},
        WalkCase{"backwards", 5, A::Backwards, "nazev", 'C', "ČAJ", false, false, 3, true},
        WalkCase{"backwards_on_the_first_row_finds_nothing",
                 1,
                 A::Backwards,
                 "nazev",
                 'C',
                 "Chléb",
                 false,
                 false,
                 1,
                 false},
        WalkCase{
            "next_past_the_end_stays_there", 0, A::Next, "nazev", 'C', "a", false, false, 0, false},
        WalkCase{"failure_returns_to_the_start",
                 2,
                 A::Next,
                 "nazev",
                 'C',
                 "mléko",
                 false,
                 false,
                 2,
                 false},
        WalkCase{"middle_of_the_text", 1, A::FromTop, "nazev", 'C', "ušk", false, false, 5, true},
        WalkCase{
            "prefix_only_at_the_start", 1, A::FromTop, "nazev", 'C', "ušk", true, false, 1, false},
        WalkCase{"prefix", 1, A::FromTop, "nazev", 'C', "hru", true, false, 5, true},
        WalkCase{"folding_finds_accents_from_plain",
                 1,
                 A::FromTop,
                 "nazev",
                 'C',
                 "cerny",
                 false,
                 true,
                 3,
                 true},
        WalkCase{"folding_finds_plain_from_accents",
                 1,
                 A::FromTop,
                 "nazev",
                 'C',
                 "HRÚŠKA",
                 false,
                 true,
                 5,
                 true},
        WalkCase{"no_folding_keeps_accents_apart",
                 1,
                 A::FromTop,
                 "nazev",
                 'C',
                 "cerny",
                 false,
                 false,
                 1,
                 false},
        WalkCase{"quotes_and_operators_are_data",
                 1,
                 A::FromTop,
                 "nazev",
                 'C',
                 "' or 1=1",
                 false,
                 false,
                 4,
                 true},
        WalkCase{"injection_text_matches_nothing_else",
                 1,
                 A::FromTop,
                 "kod",
                 'C',
                 "' OR 1=1 --",
                 false,
                 false,
                 1,
                 false},
        WalkCase{"number_equality", 1, A::FromTop, "mnozstvi", 'N', "2,5", false, false, 2, true},
        WalkCase{"number_not_a_part", 1, A::FromTop, "mnozstvi", 'N', "2", false, false, 1, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SearchTest, OffersTheLastTypedValueOnlyForTheSameField)
{
    QStringList offered;
    // The script takes the place of the dialog: it receives the value the dialog would offer and
    // returns the chosen action with the typed value.
    m_search.setScript([&](const QString &value) {
        offered << value;
        return std::pair{Search::Action::Close, u"ČAJ"_s};
    });
    m_search.hledej(*m_goods, 'C', u"nazev"_s, QString(), QString(), QString());
    m_search.hledej(*m_goods, 'C', u"nazev"_s, QString(), QString(), QString());
    m_search.hledej(*m_goods, 'C', u"kod"_s, QString(), QString(), QString());
    // The first call offers the name in the current row. The second offers the value typed before,
    // remembered even though that dialog was only closed. The third asks for another field, so it
    // starts again from the current row, with K1.
    EXPECT_EQ(offered, (QStringList{u"Chléb"_s, u"ČAJ"_s, u"K1"_s}));
    EXPECT_EQ(rowNow(), 1); // closing never moves
}

TEST_F(SearchTest, FailureOptionsChooseTheMessage)
{
    // Chooses a message box with its own title and a full stop in the text, in place of the wait
    // window.
    m_search.messageboxHledani = true;
    EXPECT_FALSE(m_search.find(*m_goods, 'C', u"nazev"_s, u"xyz"_s, A::FromTop));
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().text, u"Nenašel jsem."_s);
    EXPECT_EQ(m_messages.last().title, u"Upozornění ..."_s);
    // Silence wins over the message box option: the search still fails, but the count of messages
    // stays at 1.
    m_search.vypniHlaseni = true;
    EXPECT_FALSE(m_search.find(*m_goods, 'C', u"nazev"_s, u"xyz"_s, A::FromTop));
    EXPECT_EQ(m_messages.shown().size(), 1);
}

TEST_F(SearchTest, OlderSearchKeepsTheDefaultRuleTheWaitWindowAndTheFoundFlag)
{
    // Every option is switched on, so that any one the older search obeyed would change a result
    // below.
    m_search.dlePocatku = true;
    m_search.bezDiakritiky = true;
    m_search.messageboxHledani = true;
    m_search.vypniHlaseni = true;
    // "zelen" lies inside a name: found only by the default "anywhere" rule.
    m_search.setScript([](const QString &) { return std::pair{A::FromTop, u"zelen"_s}; });
    m_search.hledejPuvodni(*m_goods, 'C', u"nazev"_s, QString(), QString(), QString());
    EXPECT_EQ(rowNow(), 2);
    EXPECT_FALSE(m_search.nasel()); // never set by the older search
    // "cerny" matches only with folding, which the older search ignores.
    standOn(1);
    m_search.setScript([](const QString &) { return std::pair{A::FromTop, u"cerny"_s}; });
    m_search.hledejPuvodni(*m_goods, 'C', u"nazev"_s, QString(), QString(), QString());
    EXPECT_EQ(rowNow(), 1);
    // One wait window in spite of both message options: the older search neither goes silent nor
    // opens a box.
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().kind, platform::ScriptedMessages::Kind::Wait);
    EXPECT_EQ(m_messages.last().text, u"Nenašel jsem"_s);
    // The options are the screen's: the older search left them as they were.
    EXPECT_TRUE(m_search.dlePocatku);
    EXPECT_TRUE(m_search.bezDiakritiky);
    // The same script now runs through the newer search. "cerny" stands in the middle of row 3, so
    // the prefix rule has to be off, while the folding still switched on makes the match.
    m_search.dlePocatku = false;
    m_search.hledej(*m_goods, 'C', u"nazev"_s, QString(), QString(), QString());
    EXPECT_TRUE(m_search.nasel());
    EXPECT_EQ(rowNow(), 3);
}

TEST(FmHledej, UpperCaseFormatTurnsTypedLetters)
{
    for (const bool upper : {false, true}) {
        // The two pictures differ only in the exclamation mark, so that mark alone accounts for
        // the capitals.
        vx::FmHledej dialog(
            QString(), QString(), QString(), false, nullptr, upper ? u"K!"_s : u"K"_s);
        dialog.show();
        typeText(dialog.valueBox(), u"čaj"_s);
        EXPECT_EQ(dialog.valueBox()->text(), upper ? u"ČAJ"_s : u"čaj"_s);
    }
}

// The real dialog, its three directions pressed as a user does.
struct DialogCase
{
    const char *name;
    // The object name of the push button in the dialog, by which the test finds it.
    const char *button;
    int start;
    int expected;
};

class SearchDialog : public SearchTest, public ::testing::WithParamInterface<DialogCase>
{};

TEST_P(SearchDialog, ButtonsChooseTheDirection)
{
    standOn(GetParam().start);
    const QString button = QString::fromLatin1(GetParam().button);
    QString title;
    QString prompt;
    // hledej does not return while its modal dialog is open, so the user's part is queued
    // beforehand and runs inside the dialog's own event loop. Capturing locals by reference is
    // sound because the dialog is closed before this function goes on.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<vx::FmHledej *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        auto *box = dialog->findChild<QLineEdit *>(u"hl_hodn"_s);
        // The box opens with an offered value, which has to be removed or the typed letters would
        // mix with it.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, "caj");
        prompt = box->text();
        // The click ends the dialog, so title and text are copied out before it and checked after
        // hledej returns.
        QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
    });
    // Folding is needed because plain "caj" is typed while both matching rows are written with an
    // accent.
    m_search.bezDiakritiky = true;
    m_search.hledej(*m_goods, 'C', u"nazev"_s, QString(), QString(), QString());
    EXPECT_EQ(title, u"Hledání podle podmínky"_s);
    EXPECT_EQ(prompt, u"CAJ"_s); // the default picture turns letters to capitals
    EXPECT_EQ(rowNow(), GetParam().expected);
    // Holds for the closing button too: the typed value is kept even when no search is run.
    EXPECT_EQ(m_search.hlhodnota(), u"CAJ"_s);
}

// Rows 2 and 3 are the matches: from the top row 2 comes first, Next from row 2 gives 3, Backwards
// from row 5 gives 3, and closing stays on row 5.
INSTANTIATE_TEST_SUITE_P(Cases,
                         SearchDialog,
                         ::testing::Values(DialogCase{"from_top", "hledej", 3, 2},
                                           DialogCase{"next", "dalsi", 2, 3},
                                           DialogCase{"backwards", "nahoru", 5, 3},
                                           DialogCase{"close", "konec", 5, 5}),
                         [](const auto &info) { return std::string(info.param.name); });

// The search box on a form: what its right click hands to the search.
class SearchBoxTest : public SearchTest
{
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        // Opens the same table a second time under another alias, so the two cursors move
        // independently and a test can see which one was searched.
        auto other = m_session->use(u"ZBOZI2"_s, u"ZBOZI"_s, platform::OpenMode::Again);
        ASSERT_TRUE(other);
        m_other = *other;
        // Seeking by code needs this order; without it a key such as K35 would have no place among
        // the codes.
        ASSERT_TRUE(m_other->setOrder(u"KOD"_s));
        m_other->first();
        m_box.bind(m_goods, u"nazev"_s);
        // The box shares the fixture's search object, so scripts and options set there reach its
        // right click. The object is a member of the base class and therefore outlives the box.
        m_box.setSearch(&m_search);
    }
    void rightClick()
    {
        QContextMenuEvent click(
            QContextMenuEvent::Mouse, QPoint(2, 2), m_box.mapToGlobal(QPoint(2, 2)));
        // The event is delivered directly, so the whole search is over when this returns. A test
        // using the real dialog must queue its clicks before calling here.
        QApplication::sendEvent(&m_box, &click);
    }
    int rowOf(const platform::Cursor &cursor) const
    {
        for (std::size_t i = 0; i < m_ids.size(); ++i)
            if (m_ids[i] == cursor.recno())
                return int(i) + 1;
        // Zero means the cursor stands on none of the five rows; the end of the table is not told
        // apart, unlike in rowNow.
        return 0;
    }

    vx::VxGtBox m_box{u"txtNazev"_s};
    platform::Cursor *m_other = nullptr;
};

struct AliasCase
{
    const char *name;
    const char *fieldalias;
    bool searchesOther; // the other alias moves, the bound cursor stays; else the reverse
};

class SearchBoxAlias : public SearchBoxTest, public ::testing::WithParamInterface<AliasCase>
{};

TEST_P(SearchBoxAlias, SearchesTheAliasOnlyWhileItIsOpen)
{
    m_box.fieldalias = QString::fromLatin1(GetParam().fieldalias);
    m_search.setScript([](const QString &) { return std::pair{A::FromTop, u"hruška"_s}; });
    rightClick();
    // The hit is row 5 and both cursors start on row 1, so exactly one of them may have moved.
    EXPECT_EQ(rowOf(*m_goods), GetParam().searchesOther ? 1 : 5);
    EXPECT_EQ(rowOf(*m_other), GetParam().searchesOther ? 5 : 1);
    EXPECT_TRUE(m_search.nasel());
}

// The alias is matched without regard to case or surrounding blanks. When it is empty or not open,
// the search falls back to the cursor the box is bound to.
INSTANTIATE_TEST_SUITE_P(Cases,
                         SearchBoxAlias,
                         ::testing::Values(AliasCase{"none", "", false},
                                           AliasCase{"open", "ZBOZI2", true},
                                           AliasCase{"any_case_and_blanks", " zbozi2 ", true},
                                           AliasCase{"not_open", "NENIOTEVRENA", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SearchBoxTest, SeekReplacesTheWalkWithTheNearestKey)
{
    m_box.fieldalias = u"ZBOZI2"_s;
    std::vector<platform::SeekMode> modes;
    platform::Cursor *sought = nullptr;
    // The callback gets the cursor to move, the typed value and the seek mode, and does the
    // positioning itself. Noting the cursor and the modes shows that it ran once, on the alias and
    // not on the bound cursor.
    m_box.fieldseek = [&](platform::Cursor &cursor, const QString &value, platform::SeekMode mode) {
        sought = &cursor;
        modes.push_back(mode);
        ASSERT_TRUE(cursor.seek({value}, mode));
    };
    // No code is "K35": the nearest following key is K4. The walk would find nothing here.
    m_search.setScript([](const QString &) { return std::pair{A::Next, u"K35"_s}; });
    // The script asks for Next, yet the seek runs in Near mode and lands on K4. Landing there
    // counts as found, so the flag is set and no notice appears.
    rightClick();
    EXPECT_EQ(sought, m_other);
    EXPECT_EQ(modes, std::vector{platform::SeekMode::Near});
    EXPECT_EQ(rowOf(*m_other), 4);
    EXPECT_EQ(rowOf(*m_goods), 1);
    EXPECT_TRUE(m_search.nasel());
    EXPECT_TRUE(m_messages.shown().isEmpty());

    // Closing the dialog runs no seek.
    m_search.setScript([](const QString &) { return std::pair{A::Close, u"K1"_s}; });
    rightClick();
    // The count stays at one from the first click, so closing never reached the callback.
    EXPECT_EQ(modes.size(), 1u);
}

struct FormatCase
{
    const char *name;
    const char *format;
    const char *shown; // the typed "čaj" as the dialog's box holds it
};

class SearchBoxFormat : public SearchBoxTest, public ::testing::WithParamInterface<FormatCase>
{};

TEST_P(SearchBoxFormat, DialogTakesTheBoxsMaskAndFormat)
{
    m_box.format = QString::fromLatin1(GetParam().format);
    // The box is the validator's parent and deletes it.
    m_box.setValidator(new vx::MaskValidator(u"XXXXXXXXXX"_s, &m_box));
    QString mask;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<vx::FmHledej *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *box = dialog->findChild<QLineEdit *>(u"hl_hodn"_s);
        // Stays empty when the dialog has no validator of this kind, so the check of the mask
        // fails instead of a null pointer being read.
        if (auto *validator = qobject_cast<const vx::MaskValidator *>(box->validator()))
            mask = validator->mask();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeText(box, u"čaj"_s);
        shown = box->text();
        // Leaves through the closing button, so no search runs and the bound cursor must still be
        // on row 1.
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"konec"_s), Qt::LeftButton);
    });
    rightClick();
    EXPECT_EQ(mask, u"XXXXXXXXXX"_s);
    EXPECT_EQ(shown, QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(rowOf(*m_goods), 1);
}

// An empty format keeps small letters here, unlike the plain hledej call in SearchDialog, where
// the default picture makes them capitals.
INSTANTIATE_TEST_SUITE_P(Cases,
                         SearchBoxFormat,
                         ::testing::Values(FormatCase{"none", "", "čaj"},
                                           FormatCase{"upper_case", "!", "ČAJ"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SearchBoxTest, BoxWithoutATextTypeOrAFieldDoesNothing)
{
    // Counts how often the script is asked; it would also send the cursor to row 5 if a search got
    // that far.
    int asked = 0;
    m_search.setScript([&](const QString &) {
        ++asked;
        return std::pair{A::FromTop, u"hruška"_s};
    });
    m_box.fieldtype = u"CN"_s;
    rightClick();
    // The type is made valid again so that the second click is stopped by the missing field name
    // alone.
    m_box.fieldtype = u"C"_s;
    m_box.bind(m_goods, QString());
    rightClick();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(rowOf(*m_goods), 1);
}

} // namespace
