// Correcting posted documents: the re-valuation of later lines, totals, balances and opening
// balances against hand-computed figures, the refusals of the check, all or nothing.
#include "support/casename.h"
#include "support/invariants.h"
#include "support/stockdb.h"

#include <model/doklad.h>
#include <model/dokladp.h>
#include <model/oprava.h>
#include <model/uzaverka.h>
#include <platform/cursor.h>
#include <platform/query.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

using platform::Currency;
using testsupport::cy;
using testsupport::Line;
using testsupport::StockDb;

namespace {

using testsupport::PrintTo;

// One step of a test's history. A closing and a reversal use neither warehouse nor lines, which is
// why the other members have defaults. Documents get ids from 1 in the order of posting, and a
// transfer takes two: the issuing half, then the receiving half. The cases name documents by these
// ids.
struct Step
{
    enum What { Receipt, Issue, Transfer, Close, Reverse } what = Receipt;
    int ask = 1;
    std::vector<Line> lines;
    int askp = 0; // the receiving warehouse of a transfer
};

Step receipt(int ask, std::vector<Line> lines)
{
    return {Step::Receipt, ask, std::move(lines)};
}
Step issue(int ask, std::vector<Line> lines)
{
    return {Step::Issue, ask, std::move(lines)};
}
// The target warehouse is the last member of Step, so it follows the lines in the braces.
Step transfer(int from, int to, std::vector<Line> lines)
{
    return {Step::Transfer, from, std::move(lines), to};
}
const Step closing{Step::Close};
const Step reversal{Step::Reverse};

/// A corrected line: its document's id, its position, the new quantity and value.
struct Change
{
    int idPohyb;
    int pozice;
    const char *mnozst;
    const char *castka;
};

/// Prints a stored four-place figure without its trailing zeros.
QString figure(qint64 units)
{
    // The text has four places, so the loop stops at the comma at the latest: 1338480 units give
    // 133,8480 and then 133,848, while 1000000 units give 100,0000 and then 100. The zeros before
    // the comma are not touched.
    QString text = Currency::fromUnits(units).toText(4, false);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u','))
        text.chop(1);
    return text;
}

// Posts a history through the real entry screens' model, reads one document for correction,
// changes its lines and saves. The results are turned into short texts, so that a case can state a
// whole table in one literal.
class Correction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.addItem(10);
        db.addItem(11);
    }

    // Plays the steps in order. The ASSERTs end this function and not the test, so callers wrap it
    // in ASSERT_NO_FATAL_FAILURE.
    void run(const std::vector<Step> &steps)
    {
        for (const Step &step : steps) {
            switch (step.what) {
            case Step::Receipt:
            case Step::Issue: {
                const int smer = step.what == Step::Receipt ? 1 : 2;
                // The document is entered without lines and they are added through the cursor,
                // because enter takes a braced list while a step holds a vector.
                db.enter(smer, smer == 1 ? 5 : 13, step.ask, 0, {});
                addLines(step.lines);
                ASSERT_TRUE(db.doklad().uloz());
                break;
            }
            case Step::Transfer:
                db.enter(2, 12, step.ask, step.askp, {});
                addLines(step.lines);
                // ulozPrevod posts both halves of the transfer, so the next document's id is
                // higher by two.
                ASSERT_TRUE(db.doklad().ulozPrevod());
                break;
            case Step::Close:
            case Step::Reverse: {
                // Both the closing and the reversal ask first; the answer must be queued before
                // the task runs.
                db.messages().answer(platform::Answer::Yes);
                model::Uzaverka task(db.session(), 7);
                ASSERT_EQ(step.what == Step::Close ? task.uzaverka() : task.vratObd(),
                          model::Uzaverka::Outcome::Done);
                // The closing closes the session's tables; the screens open theirs again.
                for (const QString &table : {u"NAST"_s,
                                             u"POHYB"_s,
                                             u"POHYBP"_s,
                                             u"STAV"_s,
                                             u"CRADY"_s,
                                             u"CENIK"_s,
                                             u"AFM"_s})
                    ASSERT_TRUE(db.session().use(table, table, platform::OpenMode::Shared));
                // The next step enters its lines through the document's lines table, so that table
                // is made ready again along with the others.
                ASSERT_TRUE(model::DokladP::ensure(db.session()).ok());
                break;
            }
            }
        }
        // Messages of the history are dropped; the refusal tests compare the complete list of
        // texts.
        db.messages().clear();
    }

    void addLines(const std::vector<Line> &lines)
    {
        platform::Cursor *cursor = db.doklad().lines();
        for (const Line &line : lines) {
            platform::Record record = cursor->blank();
            record.setInteger(u"id_cenik"_s, line.idCenik);
            record.setCurrency(u"mnozst"_s, cy(line.mnozst));
            record.setCurrency(u"castka"_s, cy(line.castka));
            ASSERT_TRUE(cursor->insert(record).ok());
        }
    }

    /// Reads the document for correction and sets the changed lines.
    void open(int idPohyb, const std::vector<Change> &changes)
    {
        // nacti has to come first, because it fills DOKLADP with the lines that are changed below.
        ASSERT_TRUE(oprava.nacti(idPohyb));
        for (const Change &change : changes) {
            // The working line in DOKLADP carries the id of the posted line in POHYBP, so document
            // and position are enough to find it.
            const qint64 id
                = db.scalar(u"SELECT id FROM POHYBP WHERE id_pohyb = ? AND pozice = ?"_s,
                            {change.idPohyb, change.pozice});
            // A case that names a position the document does not have stops here; the UPDATE would
            // otherwise match no row and quietly change nothing.
            ASSERT_GT(id, 0);
            db.exec(u"UPDATE DOKLADP SET mnozst = ?, castka = ? WHERE id = ?"_s,
                    {qint64(cy(change.mnozst).units()), qint64(cy(change.castka).units()), id});
        }
    }

    // Turns a query into one text: columns joined by a blank, rows by a semicolon. The first two
    // columns are taken as text and the rest as four-place figures, so a query with a single label
    // needs an empty second column before its numbers.
    QString image(const QString &sql)
    {
        platform::Query query = db.session().query(sql);
        EXPECT_TRUE(query.exec().ok()) << sql.toStdString();
        QStringList rows;
        for (auto row = query.next(); row.ok() && row.value(); row = query.next()) {
            QStringList values;
            for (int i = 0; i < query.columnCount(); ++i)
                values << (i < 2 ? query.value(i).toString() : figure(query.value(i).toLongLong()));
            rows << values.join(u' ');
        }
        return rows.join(u"; "_s);
    }

    /// "document/position balance-before quantity value".
    QString lines()
    {
        return image(u"SELECT id_pohyb || '/' || pozice, '', pmnozst, pcastka, mnozst, castka "
                     u"FROM POHYBP ORDER BY id_pohyb, pozice"_s)
            .replace(u"  "_s, u" "_s);
    }
    QString balances()
    {
        return image(u"SELECT id_ask || '/' || id_cenik, '', mnozst, castka FROM STAV "
                     u"ORDER BY id_ask, id_cenik"_s)
            .replace(u"  "_s, u" "_s);
    }
    QString openings()
    {
        // Period and warehouse/item fill both text columns here, so there is no double blank to
        // fold.
        return image(u"SELECT obdobi, id_ask || '/' || id_cenik, mnozst, castka FROM STAV_O "
                     u"ORDER BY obdobi, id_ask, id_cenik"_s);
    }
    QString totals()
    {
        return image(u"SELECT id, '', castka FROM POHYB ORDER BY id"_s).replace(u"  "_s, u" "_s);
    }

    // Checks that lines, totals, balances and opening balances agree with one another. The order
    // says how the lines of an item follow each other: by posting, or by period once a document
    // was posted into an earlier period after a reversal.
    void expectSound(testsupport::LineOrder order = testsupport::LineOrder::Posting)
    {
        ASSERT_EQ(testsupport::postingViolations(db.session(), order).join(u'\n'), QString());
        ASSERT_EQ(testsupport::openingViolations(db.session()).join(u'\n'), QString());
    }

    StockDb db;
    // Built from db's document, so it has to stay declared after db: members are constructed in
    // the order of declaration and destroyed in reverse.
    model::Oprava oprava{db.doklad()};
};

// A history, one correction and the complete state expected after it. Whole tables are compared,
// so a row that should have been left alone is checked just like one that should change.
struct RevaluationCase
{
    const char *name;
    std::vector<Step> steps;
    // The id of the corrected document, counted over the steps; closings and reversals take no id.
    int corrected;
    std::vector<Change> changes;
    // In issue_lowered the last issue finds 13 pieces worth 145. The price is 145 / 13 = 11.154 to
    // three places, and 12 pieces at that price are 133.848, written here as 4/1 13 145 12
    // 133,848.
    const char *lines; // after the correction: "document/position pm pc m c"
    // What the lines leave behind. In issue_lowered 145 - 133.848 = 11.152 stays on the one
    // remaining piece, which is why the balance is not simply the price of 11.154.
    const char *balances;
    // Empty when the history has no closing. In later_period_opening_balances the corrected
    // receipt of 50 gives 100 + 50 - 40 = 110 for 201101, while 201012 stays at 100.
    const char *openings;
    // A total is the sum of the document's lines. In several_items_of_one_document the receipt is
    // 200 + 66 = 266, and the issue, valued anew, is 80 + 55 = 135.
    const char *totals;
    // Period is for the case with a reversal. There document 3 belongs to an earlier period than
    // document 2: it takes 3 of 10 pieces and leaves 7 worth 84, and document 2 starts from those,
    // although its id is lower.
    testsupport::LineOrder order = testsupport::LineOrder::Posting;
};

class Revaluation : public Correction, public ::testing::WithParamInterface<RevaluationCase>
{};

TEST_P(Revaluation, RewritesLaterLinesTotalsAndBalances)
{
    const RevaluationCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(run(c.steps));
    // The history must be sound before the correction, so that what expectSound finds at the end
    // comes from the save.
    ASSERT_NO_FATAL_FAILURE(expectSound());
    ASSERT_NO_FATAL_FAILURE(open(c.corrected, c.changes));

    // Fatal, since comparing the tables after a refused save would add nothing but noise; the
    // message tells why it was refused.
    ASSERT_TRUE(oprava.uloz()) << db.messages().last().text.toStdString();

    EXPECT_EQ(lines(), QString::fromUtf8(c.lines));
    EXPECT_EQ(balances(), QString::fromUtf8(c.balances));
    EXPECT_EQ(openings(), QString::fromUtf8(c.openings));
    EXPECT_EQ(totals(), QString::fromUtf8(c.totals));
    expectSound(c.order);
}

// Issues are valued at the running average price to three places and the value rounded to
// three places; an issue of the whole quantity takes the whole value.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    Revaluation,
    ::testing::Values(
        // 10 + 10 pieces worth 100 + 120; the issue of 5 at 11 becomes 5 at 240 / 20 = 12.
        RevaluationCase{"receipt_value_later_issue",
                        {receipt(1, {{10, "10", "100"}}),
                         receipt(1, {{10, "10", "120"}}),
                         issue(1, {{10, "5"}})},
                        2,
                        {{2, 1, "10", "140"}},
                        "1/1 0 0 10 100; 2/1 10 100 10 140; 3/1 20 240 5 60",
                        "1/10 15 180",
                        "",
                        "1 100; 2 140; 3 60"},
        // The transfer's issuing half takes the new price 15; the receiving half and the
        // issue from the other warehouse follow it.
        RevaluationCase{
            "receipt_price_transfer_and_issue_elsewhere",
            {receipt(1, {{10, "10", "100"}}), transfer(1, 2, {{10, "4"}}), issue(2, {{10, "2"}})},
            1,
            {{1, 1, "10", "150"}},
            "1/1 0 0 10 150; 2/1 10 150 4 60; 3/1 0 0 4 60; 4/1 4 60 2 30",
            "1/10 6 90; 2/10 2 30",
            "",
            "1 150; 2 60; 3 60; 4 30"},
        // A lower quantity at the same price: a later issue elsewhere keeps its figures.
        RevaluationCase{"receipt_quantity_other_warehouse_untouched",
                        {receipt(1, {{10, "10", "100"}}),
                         receipt(2, {{10, "4", "48"}}),
                         issue(1, {{10, "5"}}),
                         issue(2, {{10, "1"}})},
                        1,
                        {{1, 1, "8", "96"}},
                        "1/1 0 0 8 96; 2/1 0 0 4 48; 3/1 8 96 5 60; 4/1 4 48 1 12",
                        "1/10 3 36; 2/10 3 36",
                        "",
                        "1 96; 2 48; 3 60; 4 12"},
        // A December receipt corrected after the closing into January: the January opening
        // balance is recomputed, December's own stays.
        RevaluationCase{"later_period_opening_balances",
                        {receipt(1, {{10, "10", "100"}}),
                         closing,
                         receipt(1, {{10, "5", "75"}}),
                         issue(1, {{10, "4"}}),
                         closing,
                         issue(1, {{10, "1"}})},
                        2,
                        {{2, 1, "5", "50"}},
                        "1/1 0 0 10 100; 2/1 10 100 5 50; 3/1 15 150 4 40; 4/1 11 110 1 10",
                        "1/10 10 100",
                        "201012 1/10 10 100; 201101 1/10 11 110",
                        "1 100; 2 50; 3 40; 4 10"},
        RevaluationCase{
            "several_items_of_one_document",
            {receipt(1, {{10, "10", "100"}, {11, "5", "50"}}), issue(1, {{10, "4"}, {11, "5"}})},
            1,
            {{1, 1, "10", "200"}, {1, 2, "6", "66"}},
            "1/1 0 0 10 200; 1/2 0 0 6 66; 2/1 10 200 4 80; 2/2 6 66 5 55",
            "1/10 6 120; 1/11 1 11",
            "",
            "1 266; 2 135"},
        RevaluationCase{"second_line_of_one_item",
                        {receipt(1, {{10, "5", "50"}, {10, "5", "60"}}), issue(1, {{10, "8"}})},
                        1,
                        {{1, 2, "5", "40"}},
                        "1/1 0 0 5 50; 1/2 5 50 5 40; 2/1 10 90 8 72",
                        "1/10 2 18",
                        "",
                        "1 90; 2 72"},
        RevaluationCase{"line_zeroed",
                        {receipt(1, {{10, "10", "100"}}),
                         receipt(1, {{10, "10", "120"}}),
                         issue(1, {{10, "5"}})},
                        2,
                        {{2, 1, "0", "0"}},
                        "1/1 0 0 10 100; 2/1 10 100 0 0; 3/1 10 100 5 50",
                        "1/10 5 50",
                        "",
                        "1 100; 2 0; 3 50"},
        // The issue lowered from 3 to 2; the last issue of 12 no longer takes the whole
        // balance: 145 / 13 = 11.154 a piece.
        RevaluationCase{"issue_lowered",
                        {receipt(1, {{10, "10", "100"}}),
                         issue(1, {{10, "3"}}),
                         receipt(1, {{10, "5", "65"}}),
                         issue(1, {{10, "12"}})},
                        2,
                        {{2, 1, "2", "20"}},
                        "1/1 0 0 10 100; 2/1 10 100 2 20; 3/1 8 80 5 65; 4/1 13 145 12 133,848",
                        "1/10 1 11,152",
                        "",
                        "1 100; 2 20; 3 65; 4 133,848"},
        // The last issue takes the whole balance before and after: exactly 0 and 0.
        RevaluationCase{"whole_value_issue",
                        {receipt(1, {{10, "10", "100"}}),
                         issue(1, {{10, "4"}}),
                         receipt(1, {{10, "3", "37"}}),
                         issue(1, {{10, "9"}})},
                        1,
                        {{1, 1, "10", "110"}},
                        "1/1 0 0 10 110; 2/1 10 110 4 44; 3/1 6 66 3 37; 4/1 9 103 9 103",
                        "1/10 0 0",
                        "",
                        "1 110; 2 44; 3 37; 4 103"},
        // After a reversal an issue was posted into November (document 3) while the December
        // issue (document 2) was posted before it: the replay takes November first, so the
        // December opening balance is what November left.
        RevaluationCase{"line_of_an_earlier_period_posted_after_a_reversal",
                        {receipt(1, {{10, "10", "100"}}),
                         closing,
                         issue(1, {{10, "2"}}),
                         reversal,
                         issue(1, {{10, "3"}}),
                         closing},
                        1,
                        {{1, 1, "10", "120"}},
                        "1/1 0 0 10 120; 2/1 7 84 2 24; 3/1 10 120 3 36",
                        "1/10 5 60",
                        "201012 1/10 7 84",
                        "1 120; 2 24; 3 36",
                        testsupport::LineOrder::Period}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Correction, WithoutChangesWritesTheHeaderOnly)
{
    ASSERT_NO_FATAL_FAILURE(run({receipt(1, {{10, "10", "100"}}), issue(1, {{10, "5"}})}));
    ASSERT_NO_FATAL_FAILURE(open(1, {}));
    // Document 1 is opened but no line is changed, so the figures of the later issue must come out
    // the same to the last unit.
    const QString before = lines() + balances() + totals();
    db.doklad().header().setText(u"poznamka"_s, u"opraveno"_s);
    db.doklad().header().setText(u"dod_dl"_s, u"DL-7"_s);
    db.doklad().header().setInteger(u"id_str"_s, 1); // kind 5 keeps the cost centre
    db.doklad().header().setInteger(u"id_afm"_s, 5);
    ASSERT_TRUE(oprava.uloz());
    EXPECT_EQ(lines() + balances() + totals(), before);
    EXPECT_EQ(image(u"SELECT poznamka, dod_dl FROM POHYB WHERE id = 1"_s), u"opraveno DL-7"_s);
    // Both ids are folded into one number: 10 means cost centre 1 and partner 0. The partner 5 set
    // above is therefore not kept for this kind of document, while the cost centre is.
    EXPECT_EQ(db.scalar(u"SELECT id_str * 10 + id_afm FROM POHYB WHERE id = 1"_s), 10);
}

// A correction of document 1 that the check must turn down, with the full text of its message.
struct RefusalCase
{
    const char *name;
    std::vector<Step> steps;
    std::vector<Change> changes;
    const char *message;   // %1: the number of document 2, %2: its date
    bool dropLine = false; // the corrected line's row is gone from the lines table
};

class Refusal : public Correction, public ::testing::WithParamInterface<RefusalCase>
{};

// The check is called alone and then through the save. Both must refuse with the same text, and
// the database must look as it did before.
TEST_P(Refusal, ShowsWhyAndWritesNothing)
{
    const RefusalCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(run(c.steps));
    ASSERT_NO_FATAL_FAILURE(open(1, c.changes));
    // The row goes after the document was read, so the correction still holds a line for which the
    // stored one no longer exists.
    if (c.dropLine)
        db.exec(u"DELETE FROM POHYBP WHERE id_pohyb = 1"_s);
    const QString before = db.tablesImage();
    // A change in the header alone must not slip through when the lines are refused.
    db.doklad().header().setText(u"poznamka"_s, u"nemá se uložit"_s);

    EXPECT_FALSE(oprava.kontrola());
    EXPECT_FALSE(oprava.uloz());

    EXPECT_EQ(db.tablesImage(), before);
    QString expected = QString::fromUtf8(c.message);
    // The message about the missing line has no placeholders, and that history has no document 2
    // to take a number from.
    if (!c.dropLine)
        expected = expected.arg(db.scalar(u"SELECT cislo FROM POHYB WHERE id = 2"_s))
                       .arg(u"15.11.2010"_s);
    // One text comes from kontrola and one from uloz; a third, or a different one, would fail
    // here.
    EXPECT_EQ(db.messages().boxTexts(), QStringList({expected, expected}));
    EXPECT_EQ(db.messages().last().type, 16);
    EXPECT_EQ(db.messages().last().title, u"TAVRO-win"_s);
}

// Each negative stock can be followed by hand. A receipt cut to 5 against an issue of 8 leaves -3;
// lines of 5 and 1 against 8 leave -2. With the transfer, 4 pieces cannot cover the 6 sent on, so
// the document named is 2, the issuing half, and not the later issue in the other warehouse.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    Refusal,
    ::testing::Values(
        RefusalCase{"receipt_lowered_below_a_later_issue",
                    {receipt(1, {{10, "10", "100"}}), issue(1, {{10, "8"}})},
                    {{1, 1, "5", "50"}},
                    "Položka: 10 Položka 10\rDoklad %1 ze dne %2\r"
                    "Stav položky se dostane pod nulu.\rOprava nebyla uložena."},
        // The check counts the corrected second line of the item, not its stored one.
        RefusalCase{"second_line_of_one_item_lowered",
                    {receipt(1, {{10, "5", "50"}, {10, "5", "50"}}), issue(1, {{10, "8"}})},
                    {{1, 2, "1", "10"}},
                    "Položka: 10 Položka 10\rDoklad %1 ze dne %2\r"
                    "Stav položky se dostane pod nulu.\rOprava nebyla uložena."},
        RefusalCase{
            "issue_elsewhere_after_a_transfer",
            {receipt(1, {{10, "10", "100"}}), transfer(1, 2, {{10, "6"}}), issue(2, {{10, "6"}})},
            {{1, 1, "4", "40"}},
            "Položka: 10 Položka 10\rDoklad %1 ze dne %2\r"
            "Stav položky se dostane pod nulu.\rOprava nebyla uložena."},
        RefusalCase{"line_missing",
                    {receipt(1, {{10, "10", "100"}})},
                    {{1, 1, "5", "50"}},
                    "Položka: 10 Položka 10Nebyl nalezen řádek v souboru POHYBP.\r"
                    "Oprava nebyla uložena.",
                    true}),
    [](const auto &info) { return std::string(info.param.name); });

struct FailureCase
{
    const char *name;
    // Created after the document was opened, so it hits the save and not the preparation.
    const char *trigger; // refuses one of the writes of the save
};

class WriteFailure : public Correction, public ::testing::WithParamInterface<FailureCase>
{};

// Breaks one write of the save at a time and compares all tables before and after. A write that
// had succeeded before the refused one has to be rolled back with it.
TEST_P(WriteFailure, LeavesEveryTableAsBefore)
{
    // The closing is there to create opening balances, otherwise the trigger on STAV_O would have
    // nothing to refuse. The receipt of item 11 takes no part in the correction.
    ASSERT_NO_FATAL_FAILURE(run({receipt(1, {{10, "10", "100"}}),
                                 closing,
                                 issue(1, {{10, "4"}}),
                                 receipt(1, {{11, "2", "20"}})}));
    // Raising the receipt from 100 to 150 changes the total, the opening balance and the current
    // balance, so each of the three triggers is reached.
    ASSERT_NO_FATAL_FAILURE(open(1, {{1, 1, "10", "150"}}));
    db.doklad().header().setText(u"poznamka"_s, u"nemá se uložit"_s);
    db.exec(QString::fromUtf8(GetParam().trigger));
    const QString before = db.tablesImage();

    EXPECT_FALSE(oprava.uloz());

    EXPECT_EQ(db.tablesImage(), before);
    // Only the beginning is compared, because the rest of the text depends on what the database
    // reports.
    EXPECT_TRUE(
        db.messages().last().text.startsWith(u"Oprava nebyla uložena. Zápis do dat selhal"_s))
        << db.messages().last().text.toStdString();
}

// The opening balances and the current balances are the last writes of the save.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    WriteFailure,
    ::testing::Values(FailureCase{"opening_balances",
                                  "CREATE TRIGGER refuse BEFORE UPDATE ON STAV_O "
                                  "BEGIN SELECT RAISE(ABORT, 'zápis odmítnut'); END"},
                      FailureCase{"current_balance",
                                  "CREATE TRIGGER refuse BEFORE UPDATE ON STAV "
                                  "BEGIN SELECT RAISE(ABORT, 'zápis odmítnut'); END"},
                      FailureCase{"document_total",
                                  "CREATE TRIGGER refuse BEFORE UPDATE OF castka ON POHYB "
                                  "BEGIN SELECT RAISE(ABORT, 'zápis odmítnut'); END"}),
    [](const auto &info) { return std::string(info.param.name); });

// Keeping the stored value of a transfer's receiving half, as the issuing half is re-valued,
// would leave the two halves apart: value would appear or vanish between the warehouses.
TEST_F(Correction, TransferHalvesStayEqual)
{
    ASSERT_NO_FATAL_FAILURE(run({receipt(1, {{10, "10", "100"}}), transfer(1, 2, {{10, "4"}})}));
    ASSERT_NO_FATAL_FAILURE(open(1, {{1, 1, "10", "130"}}));
    ASSERT_TRUE(oprava.uloz());
    // The new price is 130 / 10 = 13, so both halves carry 4 pieces at 52, and 130 - 52 = 78 stays
    // in warehouse 1.
    EXPECT_EQ(totals(), u"1 130; 2 52; 3 52"_s);
    EXPECT_EQ(balances(), u"1/10 6 78; 2/10 4 52"_s);
    expectSound();
}

// The save holds the write lock from the check on: a posting of another workstation between
// the check and the writes waits and is refused, and what the check saw is what is written.
TEST_F(Correction, NoPostingComesBetweenTheCheckAndTheWrites)
{
    ASSERT_NO_FATAL_FAILURE(run({receipt(1, {{10, "10", "100"}}), issue(1, {{10, "4"}})}));
    // The receipt is lowered to 5 and 4 are issued later, so exactly one piece is left. The check
    // passes, but it would not if another issue came in.
    ASSERT_NO_FATAL_FAILURE(open(1, {{1, 1, "5", "50"}}));
    auto other = testsupport::openPostingSession(db.folder());
    ASSERT_NE(other, nullptr);
    model::DokladContext context;
    // The date puts the other workstation's issue into the same period as the documents under
    // correction.
    context.uzDatum = platform::Date::fromYmd(2010, 11, 15);
    context.ddatum = context.uzDatum;
    auto elsewhere = model::Doklad::create(*other, context);
    ASSERT_NE(elsewhere, nullptr);
    // Starts as true, so the test also fails when the callback is not reached at the expected
    // moment.
    bool postedBetween = true;
    // The save reports its progress through this callback. The text waited for comes after the
    // check and before the writes, which is exactly the gap the test tries to use. Locals are
    // captured by reference, so the save has to run while they are in scope.
    oprava.setNote([&](const QString &text) {
        if (text != u"Uložení..."_s)
            return;
        // An issue of the last piece the check counted on.
        ASSERT_TRUE(elsewhere->novy(2));
        elsewhere->header().setInteger(u"druh"_s, 13);
        platform::Record line = elsewhere->lines()->blank();
        line.setInteger(u"id_cenik"_s, 10);
        line.setCurrency(u"mnozst"_s, cy("1"));
        ASSERT_TRUE(elsewhere->lines()->insert(line).ok());
        // Runs inside the correction's own save. It has to come back with false, as the write lock
        // is held by the session that is waiting for this callback to return.
        postedBetween = elsewhere->uloz();
    });
    ASSERT_TRUE(oprava.uloz());
    EXPECT_FALSE(postedBetween);
    // The text comes from the refused posting, as the correction itself succeeded.
    EXPECT_TRUE(db.messages().last().text.contains(u"jiný uživatel"_s))
        << db.messages().last().text.toStdString();
    // The issue is valued at 50 / 5 = 10 a piece, 40 for 4, and there is no third document.
    EXPECT_EQ(lines(), u"1/1 0 0 5 50; 2/1 5 50 4 40"_s);
    expectSound();
}

} // namespace
