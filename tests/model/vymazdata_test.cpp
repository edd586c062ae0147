// The data reset: emptied tables, restarted counters, starting rows, and all or nothing.
#include "support/stockdb.h"

#include <model/vymazdata.h>
#include <platform/query.h>

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using model::VymazData;
using testsupport::StockDb;

namespace {

class Reset : public ::testing::Test
{
protected:
    // Puts rows both into tables the reset empties and into UZIVATEL, UZAKAZ and NASTIMP, which it
    // leaves alone. Without a row in each, a check for emptied or for kept data would prove
    // nothing.
    void SetUp() override
    {
        db.addItem(10);
        // The receipt fills the movement and balance tables and uses up the first ids, so
        // restarted counters can be told from untouched ones.
        ASSERT_TRUE(db.post(1, 5, 1, {{10, "2", "20"}}));
        db.exec(u"INSERT INTO AFM (kod, nazev1) VALUES (5, 'Dodavatel')"_s);
        db.exec(u"INSERT INTO UZIVATEL (jm_cislo, jm_uziv, jm_hash) VALUES (1, 'Správce', 'x')"_s);
        db.exec(u"INSERT INTO UZAKAZ (zkratka, nazev) VALUES ('Z1', 'Zakázka')"_s);
        db.exec(u"INSERT INTO NASTIMP (typ, nazev) VALUES ('P', 'Import')"_s);
        db.exec(u"INSERT INTO UREPORTY (report, ureport) VALUES ('RPRIJ', 'RPRIJ1')"_s);
        db.exec(
            u"INSERT INTO STAV_O (obdobi, id_ask, id_cenik, mnozst) VALUES (201011, 1, 10, 1)"_s);
        // The success test expects no message at all, so those of the preparation have to go.
        db.messages().clear();
    }

    StockDb db;
};

TEST_F(Reset, EmptiesTheDataAndWritesTheStartingRows)
{
    // A successful reset reports nothing and returns true; messages belong to the refusals and
    // failures tested further down.
    ASSERT_TRUE(VymazData::vymazData(db.session(), u"TAVRO-win"_s));
    EXPECT_TRUE(db.messages().shown().isEmpty());
    for (const QString &table :
         {u"CENIK"_s, u"ASK"_s, u"STAV"_s, u"STAV_O"_s, u"POHYB"_s, u"POHYBP"_s, u"UREPORTY"_s})
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM "_s + table), 0) << table.toStdString();
    // Exactly one row means the old one was replaced, neither kept beside the new one nor just
    // deleted.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM NAST"_s), 1);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM FIRMA"_s), 1);
    EXPECT_EQ(db.scalar(u"SELECT obdobi FROM NAST"_s), 201011);
    EXPECT_EQ(db.scalar(u"SELECT barva_prij FROM NAST"_s), 13959124);
    EXPECT_EQ(db.scalar(u"SELECT barva_vyd FROM NAST"_s), 16766164);
    // Two settings are read in one number: pocdes_nak 3 and pocdes 2 give 3 * 10 + 2 = 32.
    EXPECT_EQ(db.scalar(u"SELECT pocdes_nak * 10 + pocdes FROM NAST"_s), 32);
    // Rates are stored in 1/10000, so this is 25.
    EXPECT_EQ(db.scalar(u"SELECT kurs FROM MENY WHERE mena = 'EUR'"_s), 250000);
    // Users, jobs and import programs survive.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM UZIVATEL"_s), 1);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM UZAKAZ"_s), 1);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM NASTIMP"_s), 1);

    // Counters restart: the first items and the next partner and currency.
    db.exec(u"INSERT INTO ASK (zkratka, nazev) VALUES ('H', 'Hlavní')"_s);
    db.exec(u"INSERT INTO CENIK (kod, nazev) VALUES ('1001', 'První')"_s);
    // The starting rows already occupy the first ids: one partner, so the next gets 2, and two
    // currencies, so the next gets 3. Items and stores have no starting row and begin at 1.
    db.exec(u"INSERT INTO AFM (kod, nazev1) VALUES (2, 'Odběratel')"_s);
    db.exec(u"INSERT INTO MENY (mena, nazev) VALUES ('USD', 'Dolar')"_s);
    EXPECT_EQ(db.scalar(u"SELECT id FROM ASK"_s), 1);
    EXPECT_EQ(db.scalar(u"SELECT id FROM CENIK"_s), 1);
    EXPECT_EQ(db.scalar(u"SELECT id FROM AFM WHERE kod = 2"_s), 2);
    EXPECT_EQ(db.scalar(u"SELECT id FROM MENY WHERE mena = 'USD'"_s), 3);

    // The first receipt and issue after the reset.
    for (const QString &table : VymazData::tables())
        db.session().close(table);
    // Posting uses its own session on the same folder, so the first session gives up the tables of
    // the reset before it opens.
    auto session = testsupport::openPostingSession(db.folder());
    ASSERT_NE(session, nullptr);
    auto doklad = model::Doklad::create(*session, {});
    ASSERT_TRUE(doklad->novy(1));
    // The document takes its period from the new settings row.
    EXPECT_EQ(doklad->header().integer(u"obdobi"_s), 201011);
    ASSERT_TRUE(doklad->uloz());
    // The number comes from the starting row of the receipt series, whose next number is 1001; the
    // issue below draws on its own series from 2001.
    EXPECT_EQ(doklad->cislo(), 1001);
    // The receipt posted in SetUp had an id as well, so 1 shows that the counter of the documents
    // restarted too.
    EXPECT_EQ(doklad->id(), 1);
    ASSERT_TRUE(doklad->novy(2));
    ASSERT_TRUE(doklad->uloz());
    EXPECT_EQ(doklad->cislo(), 2001);
}

TEST_F(Reset, ATableHeldElsewhereStopsItBeforeAnythingChanges)
{
    auto other = platform::DataSession::open(db.folder());
    ASSERT_TRUE(other.ok());
    // Shared use of a single table is enough, since the reset needs its tables for itself. It must
    // find this out before deleting anything.
    ASSERT_TRUE(other.value()->use(u"CENIK"_s, u"CENIK"_s, platform::OpenMode::Shared).ok());
    const QString before = db.tablesImage();

    EXPECT_FALSE(VymazData::vymazData(db.session(), u"TAVRO-win"_s));
    // The one box names the table that could not be had.
    EXPECT_EQ(db.messages().boxTexts(), QStringList{u"Neotevřel soubor CENIK"_s});
    EXPECT_EQ(db.tablesImage(), before);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM UREPORTY"_s), 1);
    // Nothing stays held: the other session can now have everything.
    for (const QString &table : VymazData::tables())
        EXPECT_FALSE(db.session().isExclusive(table)) << table.toStdString();
}

TEST_F(Reset, AWriteFailingPartWayLeavesEverythingAsBefore)
{
    // The series are written last, after every table has been emptied.
    db.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON CRADY "
            u"BEGIN SELECT RAISE(ABORT, 'zápis odmítnut'); END"_s);
    // Taken once the trigger exists, so the image differs afterwards if any part of the reset was
    // left behind.
    const QString before = db.tablesImage();
    EXPECT_FALSE(VymazData::vymazData(db.session(), u"TAVRO-win"_s));
    EXPECT_EQ(db.tablesImage(), before);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM UREPORTY"_s), 1);
    // The two partners are the starting one and the supplier from SetUp. A reset kept halfway
    // would show one, the new starting row.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM AFM"_s), 2);
    EXPECT_TRUE(
        db.messages().last().text.startsWith(u"Data nebyla vymazána, zůstala beze změny."_s));
}

TEST(FirstStart, PreparesAnEmptyFolderOnceAndCompletesAHalfPreparedOne)
{
    QTemporaryDir dir;
    platform::ScriptedMessages messages;
    // The scope makes the scripted messages the receiver while it lives. It is declared after them
    // and so ends before they are destroyed.
    platform::MessagesScope scope(messages);
    ASSERT_TRUE(VymazData::prepareFolder(dir.path()).ok());
    EXPECT_TRUE(messages.shown().last().text.startsWith(u"Finished"_s));
    // The second call finds a prepared folder and must add nothing; the counts below would double
    // otherwise.
    ASSERT_TRUE(VymazData::prepareFolder(dir.path()).ok());
    auto session = platform::DataSession::open(dir.path());
    ASSERT_TRUE(session.ok());
    // Runs a statement with one number as its result. A new query is made for each call, so it
    // reads what later calls of prepareFolder have written through this same open session.
    const auto count = [&](const QString &sql) {
        platform::Query query = session.value()->query(sql);
        EXPECT_TRUE(query.exec().ok());
        EXPECT_TRUE(query.next().value());
        return query.value(0).toLongLong();
    };
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NAST"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CRADY"_s), 2);
    EXPECT_EQ(count(u"SELECT ncislo FROM CRADY WHERE zkratka = 'VYD'"_s), 2001);

    // A start that stopped after creating the container gets its rows at the next one.
    ASSERT_TRUE(session.value()->exec(u"DELETE FROM NAST"_s).ok());
    ASSERT_TRUE(session.value()->exec(u"DELETE FROM CRADY"_s).ok());
    ASSERT_TRUE(session.value()->exec(u"DELETE FROM MENY"_s).ok());
    ASSERT_TRUE(session.value()->exec(u"DELETE FROM AFM"_s).ok());
    ASSERT_TRUE(session.value()->exec(u"DELETE FROM FIRMA"_s).ok());
    ASSERT_TRUE(VymazData::prepareFolder(dir.path()).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NAST"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MENY"_s), 2);
}

} // namespace

namespace {

/// One starting row: the stored values of the fields it sets (Y in 1/10000, L as 0/1);
/// every other field must hold its empty value, and datzal the time of writing.
struct StartingRowCase
{
    const char *name;
    const char *table;
    // Has to match one row. For NAST and FIRMA it is true for every row, so the count also proves
    // that the table holds no second one.
    const char *where;
    const char *fields; // "field=value;..."
};

class StartingRows : public ::testing::TestWithParam<StartingRowCase>
{};

TEST_P(StartingRows, HoldExactlyTheirValues)
{
    const StartingRowCase &c = GetParam();
    // Each case resets a database of its own, so no case depends on what another has left.
    StockDb db;
    // The settings are spoiled first: the period has to return to 201011, while ver_stru and
    // dzaldata are not listed in the case and so have to come out empty or zero.
    db.exec(u"UPDATE NAST SET obdobi = 201205, ver_stru = 2, dzaldata = 'x'"_s);
    ASSERT_TRUE(VymazData::vymazData(db.session(), u"TAVRO-win"_s));

    QMap<QString, QString> expected;
    for (const QString &pair : QString::fromUtf8(c.fields).split(u';', Qt::SkipEmptyParts)) {
        // Splitting at the first equals sign leaves any later one in the value.
        const qsizetype at = pair.indexOf(u'=');
        expected.insert(pair.left(at), pair.mid(at + 1));
    }
    const QString table = QString::fromLatin1(c.table);
    EXPECT_EQ(
        db.scalar(u"SELECT COUNT(*) FROM "_s + table + u" WHERE "_s + QString::fromLatin1(c.where)),
        1);
    // All columns are read, so a column added to the table later is checked as well and has to be
    // empty unless its case lists it.
    platform::Query row = db.session().query(u"SELECT * FROM "_s + table + u" WHERE "_s
                                             + QString::fromLatin1(c.where));
    ASSERT_TRUE(row.exec().ok());
    ASSERT_TRUE(row.next().value());
    QStringList seen;
    for (int i = 0; i < row.columnCount(); ++i) {
        // The names in the cases are in lower case, whatever the table declares.
        const QString field = row.columnName(i).toLower();
        const QString value = row.value(i).toString();
        if (field == u"datzal"_s) {
            EXPECT_FALSE(value.isEmpty());
        } else if (expected.contains(field)) {
            EXPECT_EQ(value, expected.value(field)) << field.toStdString();
            seen << field;
        } else {
            // A field the case does not mention may hold nothing or zero; anything else is a
            // starting value nobody listed.
            EXPECT_TRUE(value.isEmpty() || value == u"0"_s)
                << field.toStdString() << " = " << value.toStdString();
        }
    }
    // Catches a listed field that the table does not have: it would match no column and pass
    // unnoticed. For the home currency six fields are listed and six must be seen.
    EXPECT_EQ(seen.size(), expected.size()) << seen.join(u',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    StartingRows,
    ::testing::Values(
        StartingRowCase{"settings",
                        "NAST",
                        "1 = 1",
                        "obdobi=201011;sd1=10;sd2=20;sd3=9;sd4=19;cr_prij=1;cr_vyd=2;cr_dl=2;"
                        "id_ask=1;id_ask2=1;id_str=1;id_meny=1;id_typp=1;id_typv=11;"
                        "hot_id_afm=1;hot_id_str=1;hot_sdph=1;c_id_ucto=1;c_jm=ks;c_saz_dph=20;"
                        "pocdes=2;pocdes_nak=3;next_afm=1;next_cen=1001;cen_cislo=1;ckod_num=1;"
                        "ckod_len=4;ckod_trid=1;ckod_tridp=1;barva_prij=13959124;"
                        "barva_vyd=16766164;uzivzal=1"},
        StartingRowCase{"own_company", "FIRMA", "1 = 1", "nazev1=Název firmy;uzivzal=1"},
        StartingRowCase{"home_currency",
                        "MENY",
                        "id = 1",
                        "id=1;mena=CZK;nazev=Koruna česká;pomer=10000;kurs=10000;uzivzal=1"},
        StartingRowCase{
            "euro", "MENY", "id = 2", "id=2;mena=EUR;nazev=Euro;pomer=10000;kurs=250000;uzivzal=1"},
        StartingRowCase{
            "cash_sale_partner", "AFM", "id = 1", "id=1;kod=1;nazev1=Prodej za hotové;uzivzal=1"},
        StartingRowCase{"receipt_series",
                        "CRADY",
                        "id = 1",
                        "id=1;zkratka=PRI;nazev=Příjemka;ncislo=1001;icislo=1;uzivzal=1"},
        StartingRowCase{"issue_series",
                        "CRADY",
                        "id = 2",
                        "id=2;zkratka=VYD;nazev=Výdejka;ncislo=2001;icislo=1;uzivzal=1"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
