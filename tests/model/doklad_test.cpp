// Posting documents: numbers, balances at the moving average price, lines, refusals, transfers.
#include "support/casename.h"
#include "support/stockdb.h"

#include <model/afm.h>
#include <model/doklad.h>
#include <model/stav.h>
#include <platform/cursor.h>
#include <platform/query.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

using platform::Currency;
using testsupport::Balance;
using testsupport::cy;
using testsupport::Line;
using testsupport::StockDb;

namespace {

using testsupport::PrintTo;

// The expected POHYBP row of one line. pmnozst and pcastka are the balance just before the line
// moved it, mnozst and castka what the line really moved, which for an issue can be less than was
// entered. Amounts are text with a decimal comma, parsed by cy().
struct StoredLine
{
    // Counts from 1 over the stored lines; a skipped line uses up no number, so the positions have
    // no gaps.
    int pozice;
    const char *pmnozst, *pcastka, *mnozst, *castka;
};

// One document to post. smer is 1 for a receipt and 2 for an issue, and it also decides which
// number series is used.
struct Doc
{
    int smer;
    int druh;
    std::vector<Line> lines;
};

// A chain of documents posted into one database. Line and total expectations concern the last
// document, the balance expectations the state after the whole chain.
struct PostingCase
{
    const char *name;
    // Written to NAST.pocdes_nak before the first document, so it already holds when the average
    // price is worked out.
    int pocdes;
    // When this is set, startValue must be set too, because both are parsed for the same INSERT.
    const char *startQty; // a balance row of item 10 before the documents, nullptr for none
    const char *startValue;
    std::vector<Doc> docs;
    std::vector<StoredLine> lastLines; // the stored lines of the last document
    const char *total;
    // False means that posting must not even create a STAV row; afterQty and afterValue are then
    // "0", which is what the balance helper is expected to give for a missing row.
    bool balanceExists;
    const char *afterQty, *afterValue;
};

class Posting : public ::testing::TestWithParam<PostingCase>
{};

// Posts the documents one after another through the same Doklad object, then compares four views
// of the result: the object, the POHYB and POHYBP rows, the working lines in DOKLADP and the STAV
// balance.
TEST_P(Posting, StoresLinesAndMovesTheBalance)
{
    const PostingCase &c = GetParam();
    StockDb db;
    db.addItem(10);
    db.exec(u"UPDATE NAST SET pocdes_nak = ?"_s, {c.pocdes});
    // The row is written straight into STAV because some cases need a state that no receipt here
    // produces, such as a negative quantity or a value on a quantity of 0.
    if (c.startQty)
        db.exec(u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES (1, 10, ?, ?)"_s,
                {qint64(cy(c.startQty).units()), qint64(cy(c.startValue).units())});
    for (const Doc &doc : c.docs) {
        // The header is entered with no lines; they are inserted below through the cursor, so
        // posting starts from lines that carry nothing but item, quantity and value.
        db.enter(doc.smer, doc.druh, 1, 0, {});
        platform::Cursor *cursor = db.doklad().lines();
        for (const Line &line : doc.lines) {
            platform::Record record = cursor->blank();
            record.setInteger(u"id_cenik"_s, line.idCenik);
            record.setCurrency(u"mnozst"_s, cy(line.mnozst));
            record.setCurrency(u"castka"_s, cy(line.castka));
            // Stops the test at once, since a missing line would make the later comparisons
            // misleading.
            ASSERT_TRUE(cursor->insert(record).ok());
        }
        // On a refusal the texts of the message boxes are printed, as they hold the reason.
        ASSERT_TRUE(db.doklad().uloz()) << db.messages().boxTexts().join(u'\n').toStdString();
    }
    // The object now holds the last document of the chain, so this id selects the rows that
    // lastLines describes.
    const qint64 id = db.doklad().id();
    EXPECT_EQ(db.doklad().castka(), cy(c.total));
    // The database keeps amounts as whole units, ten thousand to 1, so 30 is compared as 300000.
    EXPECT_EQ(db.scalar(u"SELECT castka FROM POHYB WHERE id = ?"_s, {id}), cy(c.total).units());

    platform::Query query = db.session().query(
        u"SELECT pozice, pmnozst, pcastka, mnozst, castka FROM POHYBP WHERE id_pohyb = ? "
        u"ORDER BY pozice"_s);
    ASSERT_TRUE(query.exec({id}).ok());
    size_t n = 0;
    // The loop ends at the last row and also on a read error; the count check after it catches an
    // error that cuts the rows short.
    for (auto row = query.next(); row.ok() && row.value(); row = query.next(), ++n) {
        // Must come before the indexing below: one stored row too many would otherwise read past
        // the end of lastLines.
        ASSERT_LT(n, c.lastLines.size());
        const StoredLine &want = c.lastLines[n];
        EXPECT_EQ(query.value(0).toInt(), want.pozice) << n;
        EXPECT_EQ(query.value(1).toLongLong(), cy(want.pmnozst).units()) << n;
        EXPECT_EQ(query.value(2).toLongLong(), cy(want.pcastka).units()) << n;
        EXPECT_EQ(query.value(3).toLongLong(), cy(want.mnozst).units()) << n;
        EXPECT_EQ(query.value(4).toLongLong(), cy(want.castka).units()) << n;
    }
    EXPECT_EQ(n, c.lastLines.size());

    // DOKLADP holds what was stored, line for line.
    platform::Query lines = db.session().query(
        u"SELECT pozice, mnozst, castka FROM DOKLADP WHERE mnozst <> 0 OR pozice <> 0 "
        u"ORDER BY rowid"_s);
    // The filter drops lines that posting skipped, which have quantity 0 and position 0. A stored
    // line that moved quantity 0, as in issue_without_balance, has position 1 and stays in the
    // result.
    ASSERT_TRUE(lines.exec().ok());
    n = 0;
    for (auto row = lines.next(); row.ok() && row.value(); row = lines.next(), ++n) {
        ASSERT_LT(n, c.lastLines.size());
        EXPECT_EQ(lines.value(0).toInt(), c.lastLines[n].pozice);
        EXPECT_EQ(lines.value(1).toLongLong(), cy(c.lastLines[n].mnozst).units());
        EXPECT_EQ(lines.value(2).toLongLong(), cy(c.lastLines[n].castka).units());
    }

    const Balance after = db.balance(1, 10);
    EXPECT_EQ(after.exists, c.balanceExists);
    EXPECT_EQ(after.mnozst, cy(c.afterQty));
    EXPECT_EQ(after.castka, cy(c.afterValue));
    // Counts the whole table, so a second row for the same item or a row for another warehouse
    // fails the test even when the balance itself is right.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM STAV"_s), c.balanceExists ? 1 : 0);
}

// Kind 5 is used because it needs no partner and leaves the purchase price history of the item
// alone.
const Doc receipt(const char *qty, const char *value)
{
    return {1, 5, {{10, qty, value}}};
}
// No value is given: posting works it out from the balance and writes it back to the line.
const Doc issue(const char *qty)
{
    return {2, 13, {{10, qty}}};
}

// An issue is valued at the rounded average price: 3 pieces for 10 give 3,333 each, so issuing 2
// takes 6,666 and leaves 1 piece worth 3,334. Issuing that last piece takes the whole 3,334, not
// 3,333, so no value stays on an empty balance. An issue of 8 from 5 pieces worth 17 is cut to 5
// and 17. From a negative balance nothing moves, while from quantity 0 with value 5 the 5 still
// leaves.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    Posting,
    ::testing::Values(PostingCase{"receipt_into_empty",
                                  3,
                                  nullptr,
                                  nullptr,
                                  {receipt("10", "123,45")},
                                  {{1, "0", "0", "10", "123,45"}},
                                  "123,45",
                                  true,
                                  "10",
                                  "123,45"},
                      PostingCase{"issue_below_balance",
                                  2,
                                  nullptr,
                                  nullptr,
                                  {receipt("10", "100"), issue("3")},
                                  {{1, "10", "100", "3", "30"}},
                                  "30",
                                  true,
                                  "7",
                                  "70"},
                      PostingCase{"issue_of_the_rest_takes_the_residue",
                                  3,
                                  nullptr,
                                  nullptr,
                                  {receipt("3", "10"), issue("2"), issue("1")},
                                  {{1, "1", "3,334", "1", "3,334"}},
                                  "3,334",
                                  true,
                                  "0",
                                  "0"},
                      PostingCase{"issue_equal_to_balance",
                                  3,
                                  nullptr,
                                  nullptr,
                                  {receipt("4", "20"), issue("4")},
                                  {{1, "4", "20", "4", "20"}},
                                  "20",
                                  true,
                                  "0",
                                  "0"},
                      PostingCase{"issue_above_balance",
                                  3,
                                  nullptr,
                                  nullptr,
                                  {receipt("5", "17"), issue("8")},
                                  {{1, "5", "17", "5", "17"}},
                                  "17",
                                  true,
                                  "0",
                                  "0"},
                      PostingCase{"issue_without_balance",
                                  3,
                                  nullptr,
                                  nullptr,
                                  {issue("4")},
                                  {{1, "0", "0", "0", "0"}},
                                  "0",
                                  false,
                                  "0",
                                  "0"},
                      PostingCase{"issue_from_negative_balance",
                                  3,
                                  "-2",
                                  "-9",
                                  {issue("1")},
                                  {{1, "-2", "-9", "0", "0"}},
                                  "0",
                                  true,
                                  "-2",
                                  "-9"},
                      PostingCase{"issue_from_zero_quantity_takes_the_value",
                                  3,
                                  "0",
                                  "5",
                                  {issue("1")},
                                  {{1, "0", "5", "0", "5"}},
                                  "5",
                                  true,
                                  "0",
                                  "0"},
                      PostingCase{"zero_quantity_lines_are_skipped",
                                  3,
                                  nullptr,
                                  nullptr,
                                  {{1, 5, {{10, "2", "4"}, {10, "0", "5"}, {10, "3", "9"}}}},
                                  {{1, "0", "0", "2", "4"}, {2, "2", "4", "3", "9"}},
                                  "13",
                                  true,
                                  "5",
                                  "13"},
                      PostingCase{"same_item_twice_sees_the_first_line",
                                  3,
                                  nullptr,
                                  nullptr,
                                  {receipt("10", "100"), {2, 13, {{10, "3"}, {10, "4"}}}},
                                  {{1, "10", "100", "3", "30"}, {2, "7", "70", "4", "40"}},
                                  "70",
                                  true,
                                  "3",
                                  "30"},
                      PostingCase{"four_places_survive",
                                  4,
                                  nullptr,
                                  nullptr,
                                  {receipt("3", "1"), issue("1")},
                                  {{1, "3", "1", "1", "0,333"}},
                                  "0,333",
                                  true,
                                  "2",
                                  "0,667"}),
    [](const auto &info) { return std::string(info.param.name); });

// ncislo and icislo are the series' next number and step before posting, cislo the number the
// document must get, and next the value left in the series.
struct SeriesCase
{
    const char *name;
    int smer;
    qint64 ncislo, icislo, cislo, next;
};

// Runs once per direction with ordinary settings and once per direction with zeros in the series
// row.
class SeriesNumbers : public ::testing::TestWithParam<SeriesCase>
{};

// The number is checked in the object, in POHYB and as the advance of the series, because the
// three must agree or a later document could repeat a number.
TEST_P(SeriesNumbers, TakeTheNextNumberOfTheDirectionsSeries)
{
    const SeriesCase &c = GetParam();
    StockDb db;
    db.addItem(10);
    // Series 1 numbers receipts and series 2 issues; the row updated here must be the one posting
    // picks.
    const int series = c.smer == 1 ? 1 : 2;
    db.exec(u"UPDATE CRADY SET ncislo = ?, icislo = ? WHERE id = ?"_s,
            {c.ncislo, c.icislo, series});
    // The issue cases post from an empty warehouse. Their line moves nothing, yet the document is
    // stored and takes its number.
    ASSERT_TRUE(db.post(c.smer, c.smer == 1 ? 5 : 13, 1, {{10, "1", "1"}}));
    EXPECT_EQ(db.doklad().cislo(), c.cislo);
    EXPECT_EQ(db.doklad().header().integer(u"id_crady"_s), series);
    EXPECT_EQ(db.scalar(u"SELECT ncislo FROM CRADY WHERE id = ?"_s, {series}), c.next);
    EXPECT_EQ(db.scalar(u"SELECT cislo FROM POHYB WHERE id = ?"_s, {db.doklad().id()}), c.cislo);
}

// Zeros count as 1. With ncislo 0 and icislo 5 the document gets 1 and the series goes to 1 + 5 =
// 6; with both at 0 it gets 1 and the series goes to 2.
INSTANTIATE_TEST_SUITE_P(Cases,
                         SeriesNumbers,
                         ::testing::Values(SeriesCase{"receipt", 1, 1001, 1, 1001, 1002},
                                           SeriesCase{"issue", 2, 2001, 1, 2001, 2002},
                                           SeriesCase{"zero_next_and_step_five", 1, 0, 5, 1, 6},
                                           SeriesCase{"zero_step", 2, 0, 0, 1, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// Kind 5 has neither a partner nor a second warehouse, so values left in those header fields must
// be stored as 0, while id_str has to survive.
TEST(Posting, StampsTheHeaderAndClearsTheFieldsTheKindDoesNotUse)
{
    StockDb db;
    db.addItem(10);
    // The fourth argument fills id_askp with 2, the second field that posting has to clear.
    db.enter(1, 5, 1, 2, {{10, "1", "1"}});
    db.doklad().header().setInteger(u"id_afm"_s, 1);
    db.doklad().header().setInteger(u"id_str"_s, 4);
    // The partner is set just before this call, so the zero found later comes from posting and not
    // from entry.
    ASSERT_TRUE(db.doklad().uloz());
    const qint64 id = db.doklad().id();
    EXPECT_GT(id, 0);
    EXPECT_EQ(db.scalar(u"SELECT uzivzal FROM POHYB WHERE id = ?"_s, {id}), 3);
    // One sum covers both fields: had they been kept, it would be 1 + 2 = 3.
    EXPECT_EQ(db.scalar(u"SELECT id_afm + id_askp FROM POHYB WHERE id = ?"_s, {id}), 0);
    EXPECT_EQ(db.scalar(u"SELECT id_str FROM POHYB WHERE id = ?"_s, {id}), 4);
    // The line rows carry the same user number 3 as the header, along with a creation time.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM POHYBP WHERE uzivzal = 3 AND datzal <> ''"_s), 1);
    // The stamp must also reach the object in memory, not just the table, or a document shown
    // right after posting would differ from one read back.
    EXPECT_FALSE(db.doklad().header().dateTime(u"datzal"_s).isEmpty());
}

// Uses kind 1, which keeps the partner id that kind 5 clears. Fields are filled with values unlike
// their defaults so that a column left out of the INSERT shows up.
TEST(Posting, StoresEveryHeaderFieldAsTheObjectHoldsIt)
{
    StockDb db;
    db.addItem(10);
    db.enter(1, 1, 1, 0, {{10, "2", "5"}});
    platform::Record &h = db.doklad().header();
    h.setInteger(u"id_afm"_s, 1);
    h.setInteger(u"id_zakaz"_s, 6);
    h.setDate(u"datum"_s, platform::Date::fromYmd(2010, 11, 3));
    h.setText(u"poznamka"_s, u"Dodávka č. 7"_s);
    h.setText(u"dod_dl"_s, u"DL-15"_s);
    h.setText(u"dod_fa"_s, u"FA-16"_s);
    h.setInteger(u"id_meny"_s, 2);
    h.setCurrency(u"kurs"_s, cy("25,5"));
    ASSERT_TRUE(db.doklad().uloz());
    // Taken after posting, so it includes the id, number, period, total and stamps that posting
    // filled in.
    const platform::Record posted = db.doklad().header();

    // Read back by another object: every field of the row is what the object held.
    auto reader = model::Doklad::create(db.session(), {});
    ASSERT_TRUE(reader->nacti(posted.integer(u"id"_s)));
    // Walks the fields by index, so a column added to the header later is compared without a
    // change here; the field name is printed on a mismatch.
    for (int i = 0; i < posted.count(); ++i)
        EXPECT_EQ(reader->header().raw(i).toString(), posted.raw(i).toString())
            << posted.field(i).name.toStdString();
    // The period comes from the document date as year * 100 + month: 3 November 2010 gives 2010 *
    // 100 + 11 = 201011.
    EXPECT_EQ(posted.integer(u"obdobi"_s), 201011);
    // The total was never entered; it is the sum of the line values, here the single 5.
    EXPECT_EQ(posted.currency(u"castka"_s), cy("5"));
    // Posting sets only the creation stamps.
    EXPECT_EQ(posted.integer(u"uzivakt"_s), 0);
    EXPECT_TRUE(posted.dateTime(u"datakt"_s).isEmpty());
}

// A kind 1 receipt pushes its price onto the front of the item's history once for each of its two
// lines, while a kind 5 receipt changes nothing.
TEST(Posting, PurchaseShiftsTheHistoryOncePerLineOtherReceiptsLeaveIt)
{
    StockDb db;
    db.addItem(10);
    db.addItem(11);
    // There is no WHERE, so both items start with the same history: 70 at price 10, then 71 at
    // price 11, written as units.
    db.exec(u"UPDATE CENIK SET id_pohybn = 70, nakup = 100000, id_pohybn1 = 71, nakup1 = 110000"_s);
    // The fourth value of a line is its unit price, the one that goes into the history. The item
    // appears twice to show that the lines are not merged.
    ASSERT_TRUE(db.post(1, 1, 1, {{10, "2", "25", "12,5"}, {10, "1", "13", "13"}}));
    // Must be read before the next post, which puts another document into the same object.
    const qint64 purchase = db.doklad().id();
    ASSERT_TRUE(db.post(1, 5, 1, {{11, "2", "30", "15"}}));

    platform::Query query = db.session().query(
        u"SELECT id_pohybn, nakup, id_pohybn1, nakup1, id_pohybn2, nakup2 FROM CENIK "
        u"WHERE id = ?"_s);
    ASSERT_TRUE(query.exec({10}).ok());
    ASSERT_TRUE(query.next().value());
    // After 12,5 the history is 12,5, 10, 11; after 13 it is 13, 12,5, 10. The purchase therefore
    // fills the first two places and the old document 70 lands in the third.
    EXPECT_EQ(query.value(0).toLongLong(), purchase);
    EXPECT_EQ(query.value(1).toLongLong(), cy("13").units());
    EXPECT_EQ(query.value(2).toLongLong(), purchase);
    EXPECT_EQ(query.value(3).toLongLong(), cy("12,5").units());
    EXPECT_EQ(query.value(4).toLongLong(), 70);
    EXPECT_EQ(query.value(5).toLongLong(), cy("10").units());

    ASSERT_TRUE(query.exec({11}).ok());
    ASSERT_TRUE(query.next().value());
    // Item 11 was received at 15 by kind 5, and its history still begins with 70 at 10.
    EXPECT_EQ(query.value(0).toLongLong(), 70);
    EXPECT_EQ(query.value(1).toLongLong(), cy("10").units());
}

// One reason for posting to refuse an issue, with the exact message expected.
struct RefusalCase
{
    const char *name;
    std::vector<Line> lines;
    bool storedId;     // the object already holds a stored document
    bool removeSeries; // the series of the direction is missing
    const char *message;
};

class Refusals : public ::testing::TestWithParam<RefusalCase>
{};

// A refusal must leave no trace: tables, working lines and header are captured just before posting
// and compared after it, and exactly one message is shown.
TEST_P(Refusals, ChangeNeitherTablesNorLines)
{
    const RefusalCase &c = GetParam();
    StockDb db;
    db.addItem(10);
    // Gives the issue 5 pieces to take from, so a refusal cannot be put down to an empty balance;
    // it is also the document with id 1 that the storedId case points to.
    ASSERT_TRUE(db.post(1, 5, 1, {{10, "5", "50"}}));
    db.enter(2, 13, 1, 0, {});
    platform::Cursor *cursor = db.doklad().lines();
    for (const Line &line : c.lines) {
        platform::Record record = cursor->blank();
        record.setInteger(u"id_cenik"_s, line.idCenik);
        record.setCurrency(u"mnozst"_s, cy(line.mnozst));
        ASSERT_TRUE(cursor->insert(record).ok());
    }
    // A header id other than 0 is what marks a document as stored, so setting it is enough to
    // provoke the refusal.
    if (c.storedId)
        db.doklad().header().setInteger(u"id"_s, 1);
    if (c.removeSeries)
        db.exec(u"DELETE FROM CRADY WHERE id = 2"_s);
    // The images are taken after the last setup step, because deleting the series or changing the
    // id would otherwise count as a change.
    const QString tables = db.tablesImage();
    const QString lines = db.linesImage();
    const platform::Record header = db.doklad().header();
    // Needed for the exact count below; messages from the setup would add to it.
    db.messages().clear();

    EXPECT_FALSE(db.doklad().uloz());
    EXPECT_EQ(db.tablesImage(), tables);
    EXPECT_EQ(db.linesImage(), lines);
    // Guards against a half-filled header: a number or id left behind by a failed posting would
    // make the next attempt go wrong.
    EXPECT_TRUE(db.doklad().header().sameValues(header));
    ASSERT_EQ(db.messages().shown().size(), 1);
    EXPECT_EQ(db.messages().last().text, QString::fromUtf8(c.message));
    EXPECT_EQ(db.messages().last().type, 16);
}

// Line numbers in the messages count the entered lines from 1, empty ones included. In
// line_without_item the second line has neither item nor quantity and passes, so the third is the
// one named. In missing_series both lines are good and together need 4 of the 5 pieces, so the
// missing series alone stops the document.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    Refusals,
    ::testing::Values(
        RefusalCase{"stored_document",
                    {{10, "1"}},
                    true,
                    false,
                    "Doklad je už uložen, znovu jej uložit nelze."},
        RefusalCase{"negative_quantity",
                    {{10, "2"}, {10, "-1"}},
                    false,
                    false,
                    "Doklad nelze uložit: řádek 2 má záporné množství."},
        RefusalCase{"line_without_item",
                    {{10, "2"}, {0, "0"}, {0, "1"}},
                    false,
                    false,
                    "Doklad nelze uložit: řádek 3 nemá zadanou položku."},
        RefusalCase{
            "missing_series", {{10, "2"}, {10, "2"}}, false, true, "Není nastavená číselná řada."}),
    [](const auto &info) { return std::string(info.param.name); });

// The table is closed after the fixture has built its object, so uloz() has to check at the time
// of the call. Creating a new object then fails with nullptr and a message of its own.
TEST(Posting, MissingPohybIsTold)
{
    StockDb db;
    db.session().close(u"POHYB"_s);
    db.messages().clear();
    EXPECT_FALSE(db.doklad().uloz());
    EXPECT_EQ(db.messages().last().text,
              u"Třída DOKLAD.ULOZ(): není otevřena tabulka POHYB.DBF."_s);
    EXPECT_EQ(db.messages().last().title, u"Upozornění ... "_s);
    EXPECT_EQ(model::Doklad::create(db.session(), {}), nullptr);
    EXPECT_EQ(db.messages().last().text,
              u"Třída DOKLAD.INIT(): není otevřena tabulka POHYB.DBF."_s);
}

// enteredKind also takes 13, an ordinary issue, for the case in which the transfer is refused.
struct TransferCase
{
    const char *name;
    int enteredKind; // 2 or 12
    bool breakReceiptSeries;
};

class Transfers : public ::testing::TestWithParam<TransferCase>
{};

// A transfer is two documents, an issue from warehouse 1 and a receipt into 2, and both must be
// stored or neither. The result has to be the same whichever side it was entered from, apart from
// the half the object holds afterwards.
TEST_P(Transfers, MoveTheSameAmountsOrNothing)
{
    const TransferCase &c = GetParam();
    StockDb db;
    db.addItem(10);
    db.addItem(11);
    // Sets the prices the transfer uses: item 10 at 40 / 8 = 5 and item 11 at 10 / 3, rounded to
    // 3,333. Item 12 gets no stock.
    ASSERT_TRUE(db.post(1, 5, 1, {{10, "8", "40"}, {11, "3", "10"}}));
    // Warehouse 1 gives, 2 receives; kind 2 is entered from the receiving side.
    const int idAsk = c.enteredKind == 2 ? 2 : 1;
    const int idAskp = c.enteredKind == 2 ? 1 : 2;
    // Direction and warehouses follow the entering side, so for kind 2 the entered document is the
    // receipt and the issue has to be derived from it.
    db.enter(c.enteredKind == 2 ? 1 : 2,
             c.enteredKind,
             idAsk,
             idAskp,
             {{10, "4"}, {11, "1"}, {12, "1"}});
    // Series 1 numbers receipts, so the issue half can still be numbered and the failure comes
    // from the other half; what the issue changed must then be undone.
    if (c.breakReceiptSeries)
        db.exec(u"DELETE FROM CRADY WHERE id = 1"_s);
    // The entry screen stands on a line while it posts.
    platform::Cursor *cursor = db.doklad().lines();
    ASSERT_TRUE(cursor->first());
    // A copy of the current line before posting, needed because the cursor may keep its own values
    // of that line apart from the table.
    const platform::Record current = cursor->row();
    const QString tables = db.tablesImage();
    const QString lines = db.linesImage();
    const platform::Record header = db.doklad().header();

    const bool stored = db.doklad().ulozPrevod();
    // Kind 13 is refused before anything is written, and the checks further down would not apply
    // to it.
    if (!model::Pohyb::isTransfer(c.enteredKind)) {
        EXPECT_FALSE(stored);
        EXPECT_EQ(db.tablesImage(), tables);
        EXPECT_EQ(db.messages().last().text, u"Doklad druhu 13 není převodem mezi sklady."_s);
        return;
    }
    if (c.breakReceiptSeries) {
        EXPECT_FALSE(stored);
        EXPECT_EQ(db.tablesImage(), tables);
        EXPECT_EQ(db.linesImage(), lines);
        // Undoing the table is not enough: the line under the cursor must also lose the value the
        // issue half worked out, or the screen would show an amount that was not posted.
        EXPECT_TRUE(cursor->row().sameValues(current))
            << cursor->row().currency(u"castka"_s).toText(4).toStdString();
        EXPECT_TRUE(db.doklad().header().sameValues(header));
        EXPECT_EQ(db.messages().last().text, u"Není nastavená číselná řada."_s);
        return;
    }
    ASSERT_TRUE(stored);
    // The current line shows what was posted.
    EXPECT_EQ(cursor->row().currency(u"castka"_s), cy("20"));
    // What leaves warehouse 1 arrives in 2 to the last unit: 10 splits into 6,667 and 3,333, with
    // no second rounding on the receiving side.
    EXPECT_EQ(db.balance(1, 10), (Balance{true, cy("4"), cy("20")}));
    EXPECT_EQ(db.balance(2, 10), (Balance{true, cy("4"), cy("20")}));
    EXPECT_EQ(db.balance(1, 11), (Balance{true, cy("2"), cy("6,667")}));
    EXPECT_EQ(db.balance(2, 11), (Balance{true, cy("1"), cy("3,333")}));
    // Item 12 had nothing to give, so the receiving warehouse must not get even an empty balance
    // row.
    EXPECT_FALSE(db.balance(2, 12).exists);

    platform::Query halves = db.session().query(
        u"SELECT druh, smer, id_ask, id_askp, cislo, castka FROM POHYB WHERE id > 1 "
        u"ORDER BY id"_s);
    ASSERT_TRUE(halves.exec().ok());
    ASSERT_TRUE(halves.next().value());
    // The id order shows that the issue is posted first for either way of entry. It has to be, as
    // its values are what the receipt takes over.
    EXPECT_EQ(halves.value(0).toInt(), 12);
    EXPECT_EQ(halves.value(1).toInt(), 2);
    EXPECT_EQ(halves.value(2).toInt(), 1);
    EXPECT_EQ(halves.value(3).toInt(), 2);
    EXPECT_EQ(halves.value(4).toInt(), 2001);
    // 20 for item 10 plus 3,333 for item 11; the receipt must show the same total.
    EXPECT_EQ(halves.value(5).toLongLong(), cy("23,333").units());
    ASSERT_TRUE(halves.next().value());
    EXPECT_EQ(halves.value(0).toInt(), 2);
    EXPECT_EQ(halves.value(1).toInt(), 1);
    EXPECT_EQ(halves.value(2).toInt(), 2);
    EXPECT_EQ(halves.value(3).toInt(), 1);
    // The receipt posted at the start used the number before this one in the same series.
    EXPECT_EQ(halves.value(4).toInt(), 1002);
    EXPECT_EQ(halves.value(5).toLongLong(), cy("23,333").units());
    // The receipt stores only the lines that the issue moved.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM POHYBP WHERE id_pohyb = 3"_s), 2);

    // The object holds the half to print.
    const bool receiptPrinted = c.enteredKind == 2;
    // The half that matches the entered kind stays in the object, so the user prints the side that
    // was entered, with that side's id, number, warehouse and series.
    EXPECT_EQ(db.doklad().druh(), receiptPrinted ? 2 : 12);
    EXPECT_EQ(db.doklad().id(), receiptPrinted ? 3 : 2);
    EXPECT_EQ(db.doklad().cislo(), receiptPrinted ? 1002 : 2001);
    EXPECT_EQ(db.doklad().header().integer(u"id_ask"_s), receiptPrinted ? 2 : 1);
    EXPECT_EQ(db.doklad().header().integer(u"id_crady"_s), receiptPrinted ? 1 : 2);
}

// The broken series is tried with kind 12, where the entered half is the one that could still be
// posted on its own.
INSTANTIATE_TEST_SUITE_P(Cases,
                         Transfers,
                         ::testing::Values(TransferCase{"entered_as_receipt", 2, false},
                                           TransferCase{"entered_as_issue", 12, false},
                                           TransferCase{"receipt_half_not_numbered", 12, true},
                                           TransferCase{"not_a_transfer", 13, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The receipt must copy the amounts the issue moved, not the entered ones, including a line that
// moved a value without a quantity.
TEST(Transfer, ReceivesExactlyWhatLeftTheIssuingWarehouse)
{
    StockDb db;
    db.addItem(10);
    db.addItem(11);
    // Item 10 holds a value on a quantity of 0 (imported data): an issue takes that value.
    db.exec(u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES (1, 10, 0, ?)"_s,
            {qint64(cy("5").units())});
    // Gives item 11 a price of 8 / 2 = 4, so issuing one piece moves 4.
    ASSERT_TRUE(db.post(1, 5, 1, {{11, "2", "8"}}));
    // A line skipped by the issue (quantity 0) carries a value of its own: it moves nothing.
    db.enter(2, 12, 1, 2, {{10, "3"}, {11, "1"}, {11, "0", "7"}});
    ASSERT_TRUE(db.doklad().ulozPrevod());

    EXPECT_EQ(db.balance(1, 10), (Balance{true, cy("0"), cy("0")}));
    // An ordinary receipt skips a line with quantity 0; here such a line must be received, or the
    // 5 that left warehouse 1 would vanish.
    EXPECT_EQ(db.balance(2, 10), (Balance{true, cy("0"), cy("5")}));
    EXPECT_EQ(db.balance(1, 11), (Balance{true, cy("1"), cy("4")}));
    EXPECT_EQ(db.balance(2, 11), (Balance{true, cy("1"), cy("4")}));
    platform::Query halves = db.session().query(
        u"SELECT d.druh, d.castka, COUNT(x.id), SUM(x.castka) FROM POHYB d "
        u"JOIN POHYBP x ON x.id_pohyb = d.id WHERE d.id > 1 GROUP BY d.id ORDER BY d.id"_s);
    ASSERT_TRUE(halves.exec().ok());
    // Both halves hold two lines worth 5 + 4 = 9. If the skipped third line were received, the
    // receipt would come to 16 with three lines.
    for (const int druh : {12, 2}) {
        ASSERT_TRUE(halves.next().value());
        EXPECT_EQ(halves.value(0).toInt(), druh);
        EXPECT_EQ(halves.value(1).toLongLong(), cy("9").units()) << druh;
        EXPECT_EQ(halves.value(2).toInt(), 2) << druh;
        EXPECT_EQ(halves.value(3).toLongLong(), cy("9").units()) << druh;
    }
}

// nacti() trusts the lines over the header: it sums them, and where the stored total differs it
// writes the sum back to POHYB.
TEST(Reading, CorrectsTheTotalAndNamesMissingItems)
{
    StockDb db;
    db.addItem(10);
    ASSERT_TRUE(db.post(1, 5, 1, {{10, "3", "60"}, {10, "2", "30"}}));
    const qint64 id = db.doklad().id();
    // Spoils the total on purpose; the two posted lines come to 60 + 30 = 90.
    db.exec(u"UPDATE POHYB SET castka = ? WHERE id = ?"_s, {qint64(cy("100").units()), id});
    // Adds a line of an item that is not in CENIK, with value 5 on quantity 0, so the right total
    // becomes 95.
    db.exec(u"INSERT INTO POHYBP (id_pohyb, id_cenik, pozice, mnozst, castka) "
            u"VALUES (?, 77, 3, 0, ?)"_s,
            {id, qint64(cy("5").units())});

    ASSERT_TRUE(db.doklad().nacti(id));
    EXPECT_EQ(db.doklad().castka(), cy("95"));
    EXPECT_EQ(db.scalar(u"SELECT castka FROM POHYB WHERE id = ?"_s, {id}), cy("95").units());
    platform::Query lines = db.session().query(
        u"SELECT kod, nazev, jm, mnozst, cena, castka, pozice FROM DOKLADP ORDER BY rowid"_s);
    ASSERT_TRUE(lines.exec().ok());
    ASSERT_TRUE(lines.next().value());
    EXPECT_EQ(lines.value(0).toString(), u"10"_s);
    // The price is not read from the line but worked out as value / quantity: 60 / 3 = 20, and 30
    // / 2 = 15 for the next line.
    EXPECT_EQ(lines.value(4).toLongLong(), cy("20").units());
    // A line read back has position 0 in DOKLADP, although its POHYBP row is numbered.
    EXPECT_EQ(lines.value(6).toLongLong(), 0);
    ASSERT_TRUE(lines.next().value());
    EXPECT_EQ(lines.value(4).toLongLong(), cy("15").units());
    ASSERT_TRUE(lines.next().value());
    EXPECT_EQ(lines.value(0).toString(), QString());
    // A missing item does not drop the line, as the total would then be wrong; its id stands in
    // for the name, while code and unit stay empty.
    EXPECT_EQ(lines.value(1).toString(), u"??? ID: 77"_s);
    EXPECT_EQ(lines.value(2).toString(), QString());
    // With quantity 0 the price is set to 0 instead of dividing.
    EXPECT_EQ(lines.value(4).toLongLong(), 0);
    EXPECT_EQ(lines.value(5).toLongLong(), cy("5").units());
    EXPECT_FALSE(lines.next().value());
}

// The document must be found before the header and lines are replaced, so that a failed read does
// not destroy what the user has entered.
TEST(Reading, UnknownDocumentChangesNothing)
{
    StockDb db;
    db.addItem(10);
    db.enter(1, 5, 1, 0, {{10, "1", "1"}});
    const QString lines = db.linesImage();
    const platform::Record header = db.doklad().header();
    EXPECT_FALSE(db.doklad().nacti(42));
    EXPECT_EQ(db.messages().last().text,
              u"Třída DOKLAD.NACTI: doklad ID = 42 nebyl nalezen v seznamu dokladů."_s);
    EXPECT_EQ(db.messages().last().type, 16);
    EXPECT_EQ(db.linesImage(), lines);
    EXPECT_TRUE(db.doklad().header().sameValues(header));
}

// The document objects of one session share the DOKLADP lines, so creating a second one must not
// empty the table.
TEST(Reading, ASecondDocumentObjectKeepsTheLines)
{
    StockDb db;
    db.addItem(10);
    db.enter(1, 5, 1, 0, {{10, "1", "1"}, {10, "2", "2"}});
    auto second = model::Doklad::create(db.session(), {});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->lines()->count(), 2);
}

// The period and work date given to novy(), and the date and kind that must come out of it.
struct NewCase
{
    const char *name;
    int smer;
    int openPeriod;
    int workY, workM, workD;
    int wantY, wantM, wantD;
    int wantKind;
};

class NewDocument : public ::testing::TestWithParam<NewCase>
{};

// novy() starts a fresh document from the NAST row and the context, and clears the lines left from
// an earlier one.
TEST_P(NewDocument, TakesTheSettingsAndADateInTheOpenPeriod)
{
    const NewCase &c = GetParam();
    StockDb db;
    // These settings differ from the values entered below, so a field that merely kept its old
    // content is noticed.
    db.exec(u"UPDATE NAST SET obdobi = ?, id_typv = 13, id_ask = 2, id_str = 5, id_meny = 2"_s,
            {c.openPeriod});
    model::DokladContext context;
    context.uzDatum = platform::Date::fromYmd(2011, 1, 1);
    context.ddatum = platform::Date::fromYmd(c.workY, c.workM, c.workD);
    // A separate object is needed because the context with the dates is handed over at creation.
    auto doklad = model::Doklad::create(db.session(), context);
    // Leaves one line in the shared DOKLADP; the count of 0 at the end shows that novy() on the
    // other object removed it.
    db.enter(1, 5, 1, 0, {{10, "1", "1"}});
    ASSERT_TRUE(doklad->novy(c.smer));
    const platform::Record &h = doklad->header();
    EXPECT_EQ(h.date(u"datum"_s), platform::Date::fromYmd(c.wantY, c.wantM, c.wantD));
    EXPECT_EQ(h.integer(u"obdobi"_s), c.openPeriod);
    EXPECT_EQ(doklad->druh(), c.wantKind);
    EXPECT_EQ(doklad->smer(), c.smer);
    EXPECT_EQ(h.integer(u"id_ask"_s), 2);
    // The second warehouse starts out equal to the first.
    EXPECT_EQ(h.integer(u"id_askp"_s), 2);
    EXPECT_EQ(h.integer(u"id_str"_s), 5);
    EXPECT_EQ(h.integer(u"id_meny"_s), 2);
    // The rate starts at 1 whatever the currency, here even with id_meny 2.
    EXPECT_EQ(h.currency(u"kurs"_s), Currency::fromWhole(1));
    // 0 marks the document as not stored yet, which uloz() requires.
    EXPECT_EQ(doklad->id(), 0);
    EXPECT_EQ(doklad->lines()->count(), 0);
}

// A date after the open period moves back to its last day: 15 March 2011 with period 201102 gives
// 28 February 2011. A receipt starts as kind 1 although the setting is 13; the issue takes the 13.
// The November 2010 date is kept even though it lies before the context's uzDatum.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    NewDocument,
    ::testing::Values(NewCase{"date_after_the_period", 1, 201102, 2011, 3, 15, 2011, 2, 28, 1},
                      NewCase{"date_in_the_period", 1, 201102, 2011, 2, 10, 2011, 2, 10, 1},
                      NewCase{"issue_kind_from_settings", 2, 201011, 2010, 11, 3, 2010, 11, 3, 13}),
    [](const auto &info) { return std::string(info.param.name); });

// The settings cannot be read: a writer holding the container, or the table not open.
struct SettingsCase
{
    const char *name;
    bool busy; // else NAST is closed
    const char *message;
};

class NewDocumentWithoutSettings : public ::testing::TestWithParam<SettingsCase>
{};

// When the settings cannot be read, novy() must refuse before it touches the header or lines, and
// the message must tell a passing lock from a table that is not open.
TEST_P(NewDocumentWithoutSettings, IsRefusedWithItsReason)
{
    const SettingsCase &c = GetParam();
    StockDb db;
    db.enter(1, 5, 1, 0, {{10, "1", "1"}});
    const platform::Record header = db.doklad().header();
    const QString lines = db.linesImage();
    sqlite3 *writer = nullptr;
    if (c.busy) {
        // A rollback journal, so that another connection's write transaction keeps readers out.
        db.exec(u"PRAGMA journal_mode = DELETE"_s);
        const QByteArray path = QFile::encodeName(QDir(db.folder()).filePath(u"DTAVRO.sqlite"_s));
        ASSERT_EQ(sqlite3_open_v2(path.constData(), &writer, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        // Takes the lock at once and holds it as long as this transaction stays open, so the read
        // inside novy() meets a busy database.
        ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    } else {
        db.session().close(u"NAST"_s);
    }
    // Declared after db, so it is destroyed first: closing the connection ends the open
    // transaction and frees the file before the fixture goes away. With no writer the pointer is
    // null and the deleter is not called.
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closer(writer, sqlite3_close_v2);
    EXPECT_FALSE(db.doklad().novy(1));
    // Stops here when nothing was shown, as last() below needs a message to return.
    ASSERT_FALSE(db.messages().shown().isEmpty());
    EXPECT_EQ(db.messages().last().text, QString::fromUtf8(c.message));
    EXPECT_EQ(db.messages().last().type, 16);
    EXPECT_TRUE(db.doklad().header().sameValues(header));
    EXPECT_EQ(db.linesImage(), lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    NewDocumentWithoutSettings,
    ::testing::Values(SettingsCase{"written_by_another_user",
                                   true,
                                   "Třída DOKLAD.NOVY(): nastavení v tabulce NAST.DBF právě "
                                   "zapisuje jiný uživatel. Opakujte akci za chvíli."},
                      SettingsCase{"table_not_open",
                                   false,
                                   "Třída DOKLAD.NOVY(): není otevřena tabulka NAST.DBF."}),
    [](const auto &info) { return std::string(info.param.name); });

// One Stav object reads three balances in turn, so values of the previous row must not show
// through in the next.
TEST(Balance, ReadsQuantityValueAndAveragePrice)
{
    StockDb db;
    db.exec(u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES (1, 10, ?, ?), "
            u"(1, 11, 0, ?)"_s,
            {qint64(cy("10").units()), qint64(cy("25,556").units()), qint64(cy("5").units())});
    model::Stav stav(db.session());
    stav.nacti(1, 10);
    // 25,556 / 10 = 2,5556, rounded to three places.
    EXPECT_EQ(stav.cena, cy("2,556"));
    EXPECT_EQ(stav.volne, cy("10"));
    stav.nacti(1, 11);
    // Quantity 0 gives price 0 rather than a division, while the value of 5 is still reported.
    EXPECT_EQ(stav.cena, Currency());
    EXPECT_EQ(stav.castka, cy("5"));
    stav.nacti(2, 11);
    // There is no such row; a value of 5 here would be left over from the read before.
    EXPECT_EQ(stav.castka, Currency());
    // The keys asked for are set even when no row is found.
    EXPECT_EQ(stav.id_ask, 2);
}

// Reading an unknown id is not a failure: it returns true and empties the properties, so the
// result cannot be used to test whether a partner exists.
TEST(Partner, ReadsByIdOrEmpties)
{
    StockDb db;
    ASSERT_NE(db.doklad().afm(), nullptr);
    model::Afm &afm = *db.doklad().afm();
    EXPECT_TRUE(afm.nacti(1));
    EXPECT_EQ(afm.properties().text(u"nazev1"_s), u"Prodej za hotové"_s);
    EXPECT_TRUE(afm.nacti(99));
    // The name read for id 1 must be gone, or a document could show the wrong partner.
    EXPECT_EQ(afm.properties().text(u"nazev1"_s), QString());
}

} // namespace
