// The stock decimals switch: values rounded half away from zero, totals and balances that
// agree with their lines, and all or nothing.
#include "support/invariants.h"
#include "support/stockdb.h"

#include <model/nastavdes.h>
#include <model/uzaverka.h>
#include <platform/query.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using model::NastavDes;
using testsupport::cy;

namespace {

/// Documents of December 2010 and January 2011, closed into January, with values of four
/// places; a balance without lines, a header without lines.
class Decimals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The period is set to December 2010 before anything is posted, so the December documents
        // fall into the open period.
        db.exec(u"UPDATE NAST SET obdobi = 201012"_s);
        db.addItem(10);
        db.addItem(11);
        db.addItem(12);
        postDated(1, 2010, 12, 15, {{10, "3", "10,1235"}, {12, "1", "0,125"}});
        postDated(2, 2010, 12, 16, {{10, "1"}});
        postDated(1, 2010, 12, 17, {{12, "7", "1,005"}, {10, "1", "2,004"}});
        postDated(2, 2011, 1, 3, {{10, "2"}, {12, "3"}});
        postDated(1, 2011, 1, 4, {{10, "0,5", "0,3333"}});
        // The closing moves the January documents into January and writes its openings.
        db.messages().answer(platform::Answer::Yes);
        ASSERT_EQ(model::Uzaverka(db.session(), 7).uzaverka(), model::Uzaverka::Outcome::Done);
        // Item 11 has balances but no lines, so nothing can be summed for it. The negative value
        // shows the rounding direction: -0.125 must become -0.13.
        db.exec(u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) VALUES (1, 11, 10000, ?), "
                u"(2, 11, 10000, ?)"_s,
                {qint64(cy("10,1235").units()), qint64(cy("-0,125").units())});
        // 1.2345 on a header without lines, which has to become 1.23 without any line to add up.
        db.exec(u"INSERT INTO POHYB (druh, id_ask, obdobi, smer, castka) VALUES (5, 1, 201101, 1, "
                u"12345)"_s);
        // The starting data must agree before the switch, otherwise a violation found later could
        // not be blamed on it.
        ASSERT_EQ(testsupport::postingViolations(db.session()), QStringList());
        db.messages().clear();
    }

    // Enters a receipt of kind 5 or an issue of kind 13 in warehouse 1. The date is put into the
    // header after enter and before the save, so the document is stored with the date given here.
    void postDated(int smer, int y, int m, int d, std::initializer_list<testsupport::Line> lines)
    {
        db.enter(smer, smer == 1 ? 5 : 13, 1, 0, lines);
        db.doklad().header().setDate(u"datum"_s, platform::Date::fromYmd(y, m, d));
        ASSERT_TRUE(db.doklad().uloz());
    }

    // Returns the first column as whole units, four decimal places to one. A read that fails ends
    // the list early, which then differs in length from the expected one.
    QList<qint64> column(const QString &sql)
    {
        QList<qint64> values;
        platform::Query query = db.session().query(sql);
        EXPECT_TRUE(query.exec().ok()) << sql.toStdString();
        for (auto row = query.next(); row.ok() && row.value(); row = query.next())
            values << query.value(0).toLongLong();
        return values;
    }

    // The reference the switch is measured against. Adding 50 and dividing by 100 drops the last
    // two places: 101235 becomes 101285, then 1012, then 101200. The sign is taken off first
    // because integer division cuts towards zero: -1250 goes through 1250 to 1300 and comes back
    // as -1300.
    static qint64 round2(qint64 units)
    {
        const qint64 whole = (std::abs(units) + 50) / 100 * 100;
        return units < 0 ? -whole : whole;
    }

    testsupport::StockDb db;
};

TEST_F(Decimals, TwoPlacesRoundEveryValueAndKeepTheStockInvariants)
{
    // Values and quantities are read before the switch; the expected values are computed from them
    // afterwards.
    const QList<qint64> lines = column(u"SELECT castka FROM POHYBP ORDER BY id"_s);
    const QList<qint64> quantities = column(u"SELECT mnozst FROM POHYBP ORDER BY id"_s);
    ASSERT_TRUE(NastavDes::nastavDes(db.session(), 2, u"TAVRO-win"_s))
        << db.messages().boxTexts().join(u'\n').toStdString();
    EXPECT_EQ(db.scalar(u"SELECT pocdes_nak FROM NAST"_s), 2);

    QList<qint64> expected;
    for (const qint64 value : lines)
        expected << round2(value);
    EXPECT_EQ(column(u"SELECT castka FROM POHYBP ORDER BY id"_s), expected);
    // Quantities are not values: the switch must leave them at their own precision.
    EXPECT_EQ(column(u"SELECT mnozst FROM POHYBP ORDER BY id"_s), quantities);
    // Two decimal places in units of four places means that a value divides by 100 without a
    // remainder.
    for (const char *sql : {"SELECT castka FROM STAV",
                            "SELECT castka FROM STAV_O",
                            "SELECT pcastka FROM POHYBP",
                            "SELECT castka FROM POHYB"})
        for (const qint64 value : column(QString::fromLatin1(sql)))
            EXPECT_EQ(value % 100, 0) << sql << ": " << value;

    // The balance-before chain, the balances and the totals agree with the rounded lines.
    EXPECT_EQ(testsupport::postingViolations(db.session()), QStringList());
    EXPECT_EQ(testsupport::integrity(db.session()), u"ok"_s);
    // Every opening balance of January is December's lines.
    EXPECT_EQ(
        db.scalar(u"SELECT COUNT(*) FROM STAV_O o WHERE o.obdobi = 201101 AND o.castka <> "
                  u"(SELECT COALESCE(SUM(CASE WHEN d.smer = 1 THEN x.castka ELSE -x.castka "
                  u"END), 0) FROM POHYBP x JOIN POHYB d ON d.id = x.id_pohyb WHERE "
                  u"d.id_ask = o.id_ask AND x.id_cenik = o.id_cenik AND d.obdobi < 201101)"_s),
        0);
    // Without any January opening balance the count of differing ones above would be 0 too and
    // prove nothing.
    EXPECT_GT(db.scalar(u"SELECT COUNT(*) FROM STAV_O WHERE obdobi = 201101"_s), 0);

    // Values without lines: rounded on their own.
    EXPECT_EQ(column(u"SELECT castka FROM STAV WHERE id_cenik = 11 ORDER BY id_ask"_s),
              (QList<qint64>{101200, -1300}));
    EXPECT_EQ(db.scalar(u"SELECT castka FROM POHYB WHERE castka = 12300 AND NOT EXISTS (SELECT 1 "
                        u"FROM POHYBP WHERE id_pohyb = POHYB.id)"_s),
              12300);
    // Lines of 10.1235 and 0.125 make 10.12 + 0.13; of 1.005 and 2.004, 1.01 + 2.00.
    EXPECT_EQ(db.scalar(u"SELECT castka FROM POHYB WHERE id = 1"_s), 102500);
    EXPECT_EQ(db.scalar(u"SELECT castka FROM POHYB WHERE id = 3"_s), 30100);
}

// A line whose document is gone has no chain to follow: its values are rounded on their own,
// and the balances of the item stay those of its other lines.
TEST_F(Decimals, ALineWithoutADocumentIsRoundedOnItsOwn)
{
    // There is no document 999. Its figures show both directions: 5555 units go up to 5600 and
    // 12345 down to 12300.
    db.exec(u"INSERT INTO POHYBP (id_pohyb, id_cenik, mnozst, pcastka, castka) VALUES (999, 10, "
            u"10000, 5555, 12345)"_s);
    const qint64 balance
        = db.scalar(u"SELECT castka FROM STAV WHERE id_ask = 1 AND id_cenik = 10"_s);
    ASSERT_TRUE(NastavDes::nastavDes(db.session(), 2, u"TAVRO-win"_s))
        << db.messages().boxTexts().join(u'\n').toStdString();
    EXPECT_EQ(column(u"SELECT pcastka FROM POHYBP WHERE id_pohyb = 999"_s), QList<qint64>{5600});
    EXPECT_EQ(column(u"SELECT castka FROM POHYBP WHERE id_pohyb = 999"_s), QList<qint64>{12300});
    // The stray line goes before the agreement of lines, totals and balances is checked for the
    // documents that exist.
    db.exec(u"DELETE FROM POHYBP WHERE id_pohyb = 999"_s);
    EXPECT_EQ(testsupport::postingViolations(db.session()), QStringList());
    EXPECT_EQ(db.scalar(u"SELECT castka FROM STAV WHERE id_ask = 1 AND id_cenik = 10"_s) % 100, 0);
    // Rounding moves a line by at most 50 units, and the balance follows the sum of its lines. The
    // 200 units allowed here are 0.02.
    EXPECT_NEAR(double(db.scalar(u"SELECT castka FROM STAV WHERE id_ask = 1 AND id_cenik = 10"_s)),
                double(balance),
                200.0);
}

TEST_F(Decimals, ThreePlacesOnlyWriteTheSetting)
{
    // The fixture starts at 3, so the setting is moved to 4 first; otherwise switching to 3 would
    // change nothing.
    db.exec(u"UPDATE NAST SET pocdes_nak = 4"_s);
    const QString before = db.tablesImage();
    ASSERT_TRUE(NastavDes::nastavDes(db.session(), 3, u"TAVRO-win"_s));
    EXPECT_EQ(db.scalar(u"SELECT pocdes_nak FROM NAST"_s), 3);
    // The setting is put back so that the images can be compared whole: apart from this one field,
    // no table may differ.
    db.exec(u"UPDATE NAST SET pocdes_nak = 4"_s);
    EXPECT_EQ(db.tablesImage(), before);
}

TEST_F(Decimals, AnotherWorkstationOrAFailingWriteChangesNothing)
{
    const QString before = db.tablesImage();
    {
        auto other = testsupport::openPostingSession(db.folder());
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(NastavDes::nastavDes(db.session(), 2, u"TAVRO-win"_s));
        EXPECT_TRUE(db.messages().boxTexts().last().startsWith(u"Změna nebyla provedena."_s));
    }
    // Refuses the write of the setting itself, so values already rounded in the same run have to
    // be taken back as well.
    db.exec(u"CREATE TRIGGER porucha BEFORE UPDATE OF pocdes_nak ON NAST BEGIN "
            u"SELECT RAISE(ABORT, 'porucha disku'); END"_s);
    EXPECT_FALSE(NastavDes::nastavDes(db.session(), 2, u"TAVRO-win"_s));
    EXPECT_TRUE(db.messages().boxTexts().last().startsWith(u"Změna nebyla provedena.\n"_s));
    EXPECT_EQ(db.tablesImage(), before);
    EXPECT_EQ(db.scalar(u"SELECT pocdes_nak FROM NAST"_s), 3);
    // The tables must not stay exclusive after a refusal, or other workstations would remain shut
    // out.
    for (const QString &table : NastavDes::tables())
        EXPECT_FALSE(db.session().isExclusive(table)) << table.toStdString();
}

} // namespace
