// The period closing and its reversal: re-perioding, opening balances, refusals, atomicity.
#include "support/casename.h"
#include "support/stockdb.h"

#include <model/uzaverka.h>
#include <platform/query.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

using model::Uzaverka;
using platform::ScriptedMessages;
using testsupport::cy;
using testsupport::StockDb;

namespace {

using testsupport::PrintTo;

/// December 2010 open; item 10 with December stock and January movements posted in December,
/// a non-stock item with a balance row and an item whose balance is 0 and 0.
class Closing : public ::testing::Test
{
protected:
    // The open period is set before anything is posted, so all four documents are stored in 201012
    // whatever their date. They get their ids in posting order, not date order: the last one, id
    // 4, is dated before ids 2 and 3. The expected period lists below therefore follow ids, and a
    // closing that split the documents by id would fail.
    void SetUp() override
    {
        db.exec(u"UPDATE NAST SET obdobi = 201012"_s);
        db.addItem(10);
        db.addItem(11, true);
        db.addItem(12);
        // Item 10 ends at 10 + 5 - 2 = 13 units. The issue is valued at the average price, 160 /
        // 15 = 10,667 to three places, so two units take away 21,334 and leave 138,666.
        postDated(1, 2010, 12, 15, {{10, "10", "100"}, {12, "2", "10"}});
        postDated(1, 2011, 1, 3, {{10, "5", "60"}});
        postDated(2, 2011, 1, 3, {{10, "2"}});
        // This issue takes back the whole receipt of item 12, which leaves a balance row of 0 and
        // 0 rather than no row.
        postDated(2, 2010, 12, 20, {{12, "2"}});
        // The balance of the non-stock item is written directly, without a document. It is not
        // zero, so the closing has to skip it for being non-stock, not for being empty.
        db.exec(u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES (1, 11, ?, ?)"_s,
                {qint64(cy("3").units()), qint64(cy("30").units())});
        // Both invoices start in the open period; the one with the lower id is dated in January
        // and is the one that has to move.
        db.exec(u"INSERT INTO VFAKT (obdobi, d_uzp) VALUES (201012, '2011-01-05'), "
                u"(201012, '2010-12-05')"_s);
        // Messages from the preparation are dropped, so that the first message a test sees comes
        // from the task itself.
        db.messages().clear();
    }

    // Posts one document, a receipt for smer 1 and an issue for 2, under a chosen date. The date
    // is put into the header between entering and saving, so the saved movement already carries
    // it.
    void postDated(int smer, int y, int m, int d, std::initializer_list<testsupport::Line> lines)
    {
        db.enter(smer, smer == 1 ? 5 : 13, 1, 0, lines);
        db.doklad().header().setDate(u"datum"_s, platform::Date::fromYmd(y, m, d));
        // A failed assertion here leaves this helper alone; SetUp goes on with its next line, so
        // later failures of the same test may be mere consequences.
        ASSERT_TRUE(db.doklad().uloz());
    }

    // Renders the opening balances of one period as text, so that a single comparison covers the
    // number of rows, their values and both user stamps. Quantities and amounts appear as stored,
    // in 1/10000: 10 units read 100000. No rows give an empty string.
    QString openingRows(int period)
    {
        platform::Query query = db.session().query(
            u"SELECT id_ask, id_cenik, mnozst, castka, uzivzal, uzivakt FROM STAV_O "
            u"WHERE obdobi = ? ORDER BY id_ask, id_cenik"_s);
        EXPECT_TRUE(query.exec({period}).ok());
        QStringList rows;
        // An error ends the loop just as the last row does; the text then comes out short and the
        // caller's comparison fails.
        for (auto row = query.next(); row.ok() && row.value(); row = query.next())
            rows << u"%1/%2: %3 %4 by %5,%6"_s.arg(query.value(0).toString(),
                                                   query.value(1).toString(),
                                                   query.value(2).toString(),
                                                   query.value(3).toString(),
                                                   query.value(4).toString(),
                                                   query.value(5).toString());
        return rows.join(u"; "_s);
    }

    // Lists the periods of a table in id order, so each position in the text stands for one known
    // document. The table name is joined into the statement because SQL cannot bind it as a
    // parameter.
    QString periodsOf(const QString &table)
    {
        platform::Query query
            = db.session().query(u"SELECT obdobi FROM "_s + table + u" ORDER BY id"_s);
        EXPECT_TRUE(query.exec().ok());
        QStringList periods;
        for (auto row = query.next(); row.ok() && row.value(); row = query.next())
            periods << query.value(0).toString();
        return periods.join(u' ');
    }

    StockDb db;
};

TEST_F(Closing, MovesThePeriodAndWritesOpeningBalancesWithoutLaterMovements)
{
    // The answer must be queued before the task runs, since the question is asked inside the call
    // below.
    db.messages().answer(platform::Answer::Yes);
    // The 7 is the user number; it comes back as both stamps of the opening row.
    EXPECT_EQ(Uzaverka(db.session(), 7).uzaverka(), Uzaverka::Outcome::Done);

    // The month after December carries into the year: 201012 becomes 201101, not 201013.
    EXPECT_EQ(db.scalar(u"SELECT obdobi FROM NAST"_s), 201101);
    EXPECT_EQ(periodsOf(u"POHYB"_s), u"201012 201101 201101 201012"_s);
    EXPECT_EQ(periodsOf(u"VFAKT"_s), u"201101 201012"_s);
    // Current 13 units worth 138,666; less the January receipt (5, 60) and plus the January
    // issue (2, 21,334): 10 units worth 100. No row for the non-stock item nor for 0 and 0.
    EXPECT_EQ(openingRows(201101), u"1/10: 100000 1000000 by 7,7"_s);
    EXPECT_TRUE(db.session().aliases().isEmpty());

    const QStringList shown = [&] {
        QStringList texts;
        for (const ScriptedMessages::Shown &s : db.messages().shown())
            texts << s.text;
        return texts;
    }();
    // Being first matters: the question has to come before any progress text, and so before the
    // work those texts announce.
    EXPECT_EQ(shown.first(), u"Přejete si překlopit období z 2010/12 na 2011/01 ?"_s);
    EXPECT_EQ(db.messages().shown().first().type, 36);
    EXPECT_TRUE(shown.contains(u"Nastavuji období v souboru POHYB"_s));
    EXPECT_TRUE(shown.contains(u"Nastavuji období v souboru VFAKT"_s));
    EXPECT_TRUE(shown.contains(u"Počítám počáteční stav v období"_s));
    // The percentage stands right-aligned in three characters.
    EXPECT_TRUE(shown.contains(u"Počítám počáteční stav v období:  50%"_s));
    EXPECT_TRUE(shown.contains(u"Počítám počáteční stav v období: 100%"_s));
    EXPECT_TRUE(shown.contains(u"Zálohuji počáteční stav: 100%"_s));
}

TEST_F(Closing, IntoAPeriodWithOpeningBalancesKeepsThem)
{
    // The row put in beforehand holds 10000 and 10000 by user 1, where the closing would compute
    // 100000 and 1000000 by user 7. An overwritten, added or restamped row would each change the
    // text compared below.
    db.exec(u"INSERT INTO STAV_O (obdobi, id_ask, id_cenik, mnozst, castka, uzivzal, uzivakt) "
            u"VALUES (201101, 1, 10, 10000, 10000, 1, 1)"_s);
    db.messages().answer(platform::Answer::Yes);
    EXPECT_EQ(Uzaverka(db.session(), 7).uzaverka(), Uzaverka::Outcome::Done);
    EXPECT_EQ(openingRows(201101), u"1/10: 10000 10000 by 1,1"_s);
    // Keeping the old balances does not stop the rest: the period and the documents move as in an
    // ordinary closing.
    EXPECT_EQ(db.scalar(u"SELECT obdobi FROM NAST"_s), 201101);
    EXPECT_EQ(periodsOf(u"POHYB"_s), u"201012 201101 201101 201012"_s);
}

TEST_F(Closing, ReversalDropsTheOpeningBalancesAndPullsDocumentsBack)
{
    db.messages().answer(platform::Answer::Yes);
    ASSERT_EQ(Uzaverka(db.session(), 7).uzaverka(), Uzaverka::Outcome::Done);
    const QString closed = openingRows(201101);
    // Without this the first message would still be the question of the closing, not that of the
    // reversal.
    db.messages().clear();

    db.messages().answer(platform::Answer::Yes);
    EXPECT_EQ(Uzaverka(db.session(), 7).vratObd(), Uzaverka::Outcome::Done);
    EXPECT_EQ(db.messages().shown().first().text,
              u"Opravdu si přejete vrátit z období 2011/01 zpátky na 2010/12 ?"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM STAV_O"_s), 0);
    EXPECT_EQ(db.scalar(u"SELECT obdobi FROM NAST"_s), 201012);
    // The January documents return to 201012 although their dates stay in January, which is the
    // state SetUp left them in.
    EXPECT_EQ(periodsOf(u"POHYB"_s), u"201012 201012 201012 201012"_s);
    EXPECT_EQ(periodsOf(u"VFAKT"_s), u"201012 201012"_s);
    EXPECT_TRUE(db.session().aliases().isEmpty());

    // The next closing moves the documents forward by their dates again.
    db.messages().answer(platform::Answer::Yes);
    EXPECT_EQ(Uzaverka(db.session(), 7).uzaverka(), Uzaverka::Outcome::Done);
    // Equal text means the reversal disturbed neither the current balances nor the movements from
    // which the opening ones are computed.
    EXPECT_EQ(openingRows(201101), closed);
    EXPECT_EQ(periodsOf(u"POHYB"_s), u"201012 201101 201101 201012"_s);
}

struct FailureCase
{
    const char *name;
    bool reversal;
    const char *trigger; // refuses a write the task makes late in its unit of work
};

// The fixture already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in Test a second time.
class ClosingFailures : public Closing, public ::testing::WithParamInterface<FailureCase>
{};

TEST_P(ClosingFailures, LeaveEverythingAsBefore)
{
    const FailureCase &c = GetParam();
    // A reversal needs a closed period to return from, so the closing runs first and has to
    // succeed.
    if (c.reversal) {
        db.messages().answer(platform::Answer::Yes);
        ASSERT_EQ(Uzaverka(db.session(), 7).uzaverka(), Uzaverka::Outcome::Done);
        db.messages().clear();
    }
    // The trigger is created after the preparing closing, because that closing updates VFAKT
    // itself and would be refused by the reversal's trigger.
    db.exec(QString::fromUtf8(c.trigger));
    // The image is taken after the preparation, so any difference found later comes from the
    // failed task.
    const QString before = db.tablesImage();
    db.messages().answer(platform::Answer::Yes);
    Uzaverka task(db.session(), 7);
    EXPECT_EQ(c.reversal ? task.vratObd() : task.uzaverka(), Uzaverka::Outcome::Failed);
    EXPECT_EQ(db.tablesImage(), before);
    EXPECT_TRUE(db.messages().last().text.startsWith(
        u"Změna období se nezdařila, data zůstala beze změny."_s));
    EXPECT_TRUE(db.session().aliases().isEmpty());
}

// The closing has re-perioded the documents before it writes the opening balances; the
// reversal has dropped them and moved the period before it pulls the invoices back.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ClosingFailures,
    ::testing::Values(FailureCase{"closing_opening_balances",
                                  false,
                                  "CREATE TRIGGER refuse BEFORE INSERT ON STAV_O "
                                  "BEGIN SELECT RAISE(ABORT, 'zápis odmítnut'); END"},
                      FailureCase{"reversal_invoices",
                                  true,
                                  "CREATE TRIGGER refuse BEFORE UPDATE ON VFAKT "
                                  "BEGIN SELECT RAISE(ABORT, 'zápis odmítnut'); END"}),
    [](const auto &info) { return std::string(info.param.name); });

struct InvalidPeriodCase
{
    const char *name;
    bool reversal;
    const char *settings; // makes the open period unusable
    const char *message;
};

class InvalidOpenPeriod : public Closing, public ::testing::WithParamInterface<InvalidPeriodCase>
{};

// The period is checked before the user is asked: the refusal is the one box shown, and the queued
// Yes stays unused.
TEST_P(InvalidOpenPeriod, IsRefusedBeforeTheQuestion)
{
    const InvalidPeriodCase &c = GetParam();
    db.exec(QString::fromUtf8(c.settings));
    const QString before = db.tablesImage();
    db.messages().answer(platform::Answer::Yes); // were the question asked
    Uzaverka task(db.session(), 7);
    EXPECT_EQ(c.reversal ? task.vratObd() : task.uzaverka(), Uzaverka::Outcome::Failed);
    EXPECT_EQ(db.tablesImage(), before);
    EXPECT_EQ(db.messages().boxTexts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(db.messages().last().type, 16);
    EXPECT_TRUE(db.session().aliases().isEmpty());
}

// A missing settings row is reported as period 0, the same as a stored 0. In 201013 the year is
// plausible and the last two digits are not a month.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InvalidOpenPeriod,
    ::testing::Values(
        InvalidPeriodCase{"closing_without_settings",
                          false,
                          "DELETE FROM NAST",
                          "Otevřené období v nastavení (0) není platné. Období nelze změnit."},
        InvalidPeriodCase{"closing_month_13",
                          false,
                          "UPDATE NAST SET obdobi = 201013",
                          "Otevřené období v nastavení (201013) není platné. Období nelze změnit."},
        InvalidPeriodCase{"reversal_of_zero",
                          true,
                          "UPDATE NAST SET obdobi = 0",
                          "Otevřené období v nastavení (0) není platné. Období nelze změnit."}),
    [](const auto &info) { return std::string(info.param.name); });

struct RefusalCase
{
    const char *name;
    bool reversal;
    bool otherSessionHoldsPohyb; // else the user answers No
};

// The reversal cases run without a closing before them, on the open December 2010, because they
// have to end before anything is changed.
class ClosingRefusals : public Closing, public ::testing::WithParamInterface<RefusalCase>
{};

TEST_P(ClosingRefusals, ChangeNothing)
{
    const RefusalCase &c = GetParam();
    // A second session on the same folder stands for another user at work.
    auto other = platform::DataSession::open(db.folder());
    ASSERT_TRUE(other.ok());
    // Even a shared use of one table is enough to keep the task out. No answer is queued here, as
    // the tables are opened before the question and it is not reached.
    if (c.otherSessionHoldsPohyb)
        ASSERT_TRUE(other.value()->use(u"POHYB"_s, u"POHYB"_s, platform::OpenMode::Shared).ok());
    else
        db.messages().answer(platform::Answer::No);
    const QString before = db.tablesImage();
    Uzaverka task(db.session(), 7);
    const Uzaverka::Outcome outcome = c.reversal ? task.vratObd() : task.uzaverka();
    EXPECT_EQ(db.tablesImage(), before);
    EXPECT_TRUE(db.session().aliases().isEmpty());
    if (!c.otherSessionHoldsPohyb) {
        EXPECT_EQ(outcome, Uzaverka::Outcome::Declined);
        return;
    }
    EXPECT_EQ(outcome, Uzaverka::Outcome::NotOpened);
    const QStringList texts = db.messages().boxTexts();
    // The size is asserted first because the two texts are then read by index.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].toStdString(),
              u"VX.USE: Nepodařilo se otevřít soubor  POHYB\nZkuste to za chvíli."_s.toStdString());
    EXPECT_EQ(texts[1],
              u"Nebyly otevřeny všechny soubory.\n"
              u"Období nemohlo být uzavřeno. Opakujte uzávěrku později."_s);
    EXPECT_EQ(db.messages().last().type, 64);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         ClosingRefusals,
                         ::testing::Values(RefusalCase{"closing_while_posting", false, true},
                                           RefusalCase{"reversal_while_posting", true, true},
                                           RefusalCase{"closing_declined", false, false},
                                           RefusalCase{"reversal_declined", true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
