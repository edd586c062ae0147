// The import from the old version: every stage field by field, and all or nothing.
#include "common/dbftable.h"
#include "common/oldversion.h"
#include "support/stockdb.h"

#include <model/importdos.h>
#include <platform/codepage.h>
#include <platform/query.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using model::ImportDos;
using testsupport::StockDb;

namespace {

// Gives the tests two data sets: an old version's folder in m_old, and a StockDb that is not
// empty, holding an item, a posted document and an order. The rows already in the StockDb let a
// successful import show what it replaces and what it keeps, and let a failed one show that
// nothing was lost.
class Import : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_old.isValid());
        // An ASSERT inside a helper returns from that helper and no further, so the wrapper is
        // what stops SetUp when writing the old folder fails.
        ASSERT_NO_FATAL_FAILURE(testsupport::writeOldVersion(m_old.path()));
        db.addItem(10);
        ASSERT_TRUE(db.post(1, 5, 1, {{10, "2", "20"}}));
        // The import adds orders to those already there: this row keeps id 1 and the imported Z-01
        // becomes id 2.
        db.exec(u"INSERT INTO UZAKAZ (zkratka, nazev) VALUES ('STARA', 'Stávající')"_s);
        // Clearing here leaves the texts of the import itself for the tests to search.
        db.messages().clear();
    }
    // Runs the import over the old folder and returns its result. The callback stores each review
    // it is handed, in order, and executes the review's query, so a query that does not run fails
    // the test as well.
    bool run()
    {
        ImportDos import(db.session(), u"TAVRO-win"_s, [this](const ImportDos::Review &review) {
            reviews << review;
            platform::Query rows = db.session().query(review.sql);
            EXPECT_TRUE(rows.exec().ok()) << review.sql.toStdString();
            // The statement is finished before the callback returns, so no open read stands in the
            // way while the import goes on.
            rows.finish();
        });
        return import.run(m_old.path());
    }
    // Returns one text for each row, its columns joined with '|'. NULL and empty text look the
    // same in the result, and a read that fails ends the list just as the end of the data does, so
    // it shows up as missing rows.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        platform::Query query = db.session().query(sql);
        EXPECT_TRUE(query.exec().ok()) << sql.toStdString();
        for (auto row = query.next(); row.ok() && row.value(); row = query.next()) {
            QStringList values;
            for (int i = 0; i < query.columnCount(); ++i)
                values << query.value(i).toString();
            out << values.join(u'|');
        }
        return out;
    }
    // A sample of the old data taken before and after a run: items, document totals and orders.
    // Equal lists mean that neither the reset nor an imported row has stayed behind in these three
    // tables.
    QStringList unchanged()
    {
        return rows(
            u"SELECT id, kod FROM CENIK UNION ALL SELECT id, castka FROM POHYB UNION ALL SELECT id, zkratka FROM UZAKAZ"_s);
    }
    QString path(const char *name) const
    {
        return QDir(m_old.path()).filePath(QString::fromLatin1(name));
    }

    QTemporaryDir m_old;
    StockDb db;
    // One entry for each call of the callback; its size tells how far an import got.
    QList<ImportDos::Review> reviews;
};

// Compares the imported rows as stored. Ids are given anew, so the old warehouse code 5 becomes id
// 2, and the balances further down refer to that id and not to the code.
TEST_F(Import, CopiesEveryStageFieldByField)
{
    ASSERT_TRUE(run()) << db.messages().boxTexts().join(u'\n').toStdString();
    EXPECT_EQ(rows(u"SELECT id, zkratka, nazev, do_ceniku FROM ASK ORDER BY id"_s),
              (QStringList{u"1|1|Hlavní sklad|1"_s, u"2|5|Sklad Žďár|1"_s}));
    // The cost centre's code 12 fills both stred and zkratka.
    EXPECT_EQ(rows(u"SELECT id, stred, zkratka, nazev FROM STR"_s),
              QStringList{u"1|12|12|Středisko dvanáct"_s});
    EXPECT_EQ(rows(u"SELECT id, zkratka, nazev, uzav FROM UZAKAZ ORDER BY id"_s),
              (QStringList{u"1|STARA|Stávající|0"_s, u"2|Z-01|Oprava střechy|1"_s}));
    EXPECT_EQ(
        rows(u"SELECT id, zkratka, nazev, ucet, ucet_1, ucet_2, ucet_11, ucet_19 FROM CENIK_U "
             u"ORDER BY id"_s),
        (QStringList{u"1|MAT|materiál|112|501|0|504|519"_s, u"2|ZBO|zboží|132|0|0|0|0"_s}));
    EXPECT_EQ(
        rows(u"SELECT kod, nazev1, nazev2, ulice, mesto, psc, ico, dic, telefon1, fax, banka, "
             u"ucet FROM AFM WHERE id > 1 ORDER BY id"_s),
        (QStringList{u"3|Odběratel|||Brno|60200|12345|||||"_s,
                     u"7|Železářství Říha|s.r.o.|Úzká 5|Praha 1|11000|0|CZ12345|222 111 000|"
                     u"222 111 001|Česká banka|123-456/0100"_s}));
    // The supplement and the unit are taken byte for byte, as the new program shows them.
    const QString supplement = platform::CodePage::decode(testsupport::DbfTable::cp852(u"Šipka"_s),
                                                          platform::CodePage::Cp1250);
    // The code 123456789 is stored as 12345678, and its key is built from the shortened code.
    EXPECT_EQ(rows(u"SELECT id, kod, klic, nazev, nazev2, jm, saz_dph, eu, id_ucto FROM CENIK "
                   u"ORDER BY id"_s),
              (QStringList{u"1|12|12|Matice ČSN|"_s + supplement + u"|ks|15|1234500|0"_s,
                           u"2|120|120|Šroubek M6||ks|21|15000|1"_s,
                           u"3|12345678|12345678|Dlouhý kód||m|21|0|2"_s}));
    // Warehouse 5 is id 2; the two rows of item 12 in warehouse 1 are one balance.
    EXPECT_EQ(
        rows(u"SELECT id_ask, id_cenik, mnozst, castka FROM STAV ORDER BY id_ask, id_cenik"_s),
        (QStringList{u"1|1|60000|600000"_s, u"2|2|25000|251300"_s}));
    // The document posted in SetUp is gone and no opening balances are made; the imported stock
    // lives in STAV alone.
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM POHYB UNION ALL SELECT COUNT(*) FROM STAV_O"_s),
              (QStringList{u"0"_s, u"0"_s}));
    EXPECT_EQ(rows(u"SELECT obdobi, id_ask, id_str, c_id_ucto FROM NAST"_s),
              QStringList{u"201011|1|1|1"_s});

    // Unknown item 13, unknown warehouse 9 and the cut code; the quantity 0 is no error.
    EXPECT_TRUE(db.messages().boxTexts().contains(u"Počet chyb při převodu skladu          3"_s))
        << db.messages().boxTexts().join(u'\n').toStdString();
    QStringList titles;
    for (const ImportDos::Review &review : reviews)
        titles << review.title;
    // The order matters as well as the set: the indexes 5 and 6 used below are the items and the
    // stock balances.
    EXPECT_EQ(titles,
              (QStringList{u"Sklady"_s,
                           u"Střediska"_s,
                           u"Zakázky"_s,
                           u"Účetní skupiny"_s,
                           u"Obchodní partneři"_s,
                           u"Ceník položek"_s,
                           u"Stav skladu"_s}));
    // Fatal on purpose, because the next checks index into the list and would read past its end if
    // a stage were missing.
    ASSERT_EQ(reviews.size(), 7);
    EXPECT_EQ(reviews[5].problems,
              QStringList{u"Položka 123456789: kod „123456789“ je delší než 8 znaků, uloženo "
                          u"„12345678“."_s});
    // The review of the balances lists four entries while the message counts 3 errors, so the two
    // figures are not the same count.
    EXPECT_EQ(reviews[6].problems.size(), 4) << reviews[6].problems.join(u'\n').toStdString();
    // A successful import leaves these tables closed in the session, the alias c_ask included;
    // code that goes on with them has to open them again.
    for (const QString &table : {u"CENIK"_s, u"STAV"_s, u"UZAKAZ"_s, u"c_ask"_s})
        EXPECT_FALSE(db.session().isOpen(table)) << table.toStdString();
}

// One way of damaging the old folder. The import must then refuse and name the place in its
// message.
struct FailureCase
{
    const char *name;
    // Runs after SetUp has written a good folder, so a case changes just the one file it is about.
    // It returns void, which the ASSERT macros inside the lambdas need.
    std::function<void(const QString &folder)> spoil;
    const char *told; // a part of the message
};

class ImportFailure : public Import, public ::testing::WithParamInterface<FailureCase>
{};

// The folder is spoiled first and the snapshot taken after it. No review may have been shown, even
// when the damaged table belongs to the last stage, as STAV.DBF does.
TEST_P(ImportFailure, LeavesTheOldDataUntouchedAndTellsWhere)
{
    GetParam().spoil(m_old.path());
    const QStringList before = unchanged();
    EXPECT_FALSE(run());
    EXPECT_EQ(unchanged(), before);
    EXPECT_TRUE(reviews.isEmpty());
    // Guards the call of last() below, which must not be made on an empty list.
    ASSERT_FALSE(db.messages().boxTexts().isEmpty());
    const QString told = db.messages().boxTexts().last();
    EXPECT_TRUE(told.startsWith(u"Data nebyla nahrána, zůstala beze změny."_s))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8(GetParam().told))) << told.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    ImportFailure,
    ::testing::Values(FailureCase{"MissingTable",
                                  [](const QString &folder) {
                                      ASSERT_TRUE(
                                          QFile::remove(QDir(folder).filePath(u"DBFS/STAV.DBF"_s)));
                                  },
                                  "STAV.DBF neexistuje."},
                      FailureCase{"BrokenRecord",
                                  [](const QString &folder) {
                                      // The first record is good and the second holds 12a in its
                                      // sixth field, so the message has to count records from 1
                                      // and name the field.
                                      testsupport::DbfTable(testsupport::oldItemFields())
                                          .row({u"1"_s, u"Dobrá"_s})
                                          .row({u"2"_s, u"Zlá"_s, u""_s, u""_s, u"21"_s, u"12a"_s})
                                          .save(QDir(folder).filePath(u"CIS/SUR.DBF"_s));
                                  },
                                  "SUR.DBF: záznam 2, pole MCEN0: „12a“ není číslo."},
                      FailureCase{"MissingField",
                                  [](const QString &folder) {
                                      // A readable table with a single field: the import has to
                                      // notice the absent SNA1 by name.
                                      testsupport::DbfTable({{"scis", 'N', 3}})
                                          .row({u"1"_s})
                                          .save(QDir(folder).filePath(u"CIS/ASK.DBF"_s));
                                  },
                                  "Tabulka CIS\\ASK nemá pole SNA1."},
                      FailureCase{"CutShortTable",
                                  [](const QString &folder) {
                                      QFile file(QDir(folder).filePath(u"CIS/AFM.DBF"_s));
                                      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                                      // The header still promises the full number of records while
                                      // the last 40 bytes of the data are gone.
                                      ASSERT_TRUE(file.resize(file.size() - 40));
                                  },
                                  "AFM.DBF: tabulka je zkrácená"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Import, AWriteFailingAfterTheResetRollsAllOfItBack)
{
    // The last stage fails after the reset and every earlier stage have written.
    db.exec(
        u"CREATE TRIGGER porucha BEFORE INSERT ON STAV BEGIN SELECT RAISE(ABORT, 'porucha disku'); END"_s);
    const QStringList before = unchanged();
    // The lines table is not part of unchanged(), so its row count is compared separately.
    const qint64 lines = db.scalar(u"SELECT COUNT(*) FROM POHYBP"_s);
    EXPECT_FALSE(run());
    EXPECT_EQ(unchanged(), before);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM POHYBP"_s), lines);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM ASK WHERE nazev = 'Sklad Žďár'"_s), 0);
    // Seven stages would give seven reviews. Five were shown, so the review of the items, the
    // sixth, had not come yet when the write into STAV failed.
    EXPECT_EQ(reviews.size(), 5);
    EXPECT_TRUE(db.messages().boxTexts().last().contains(u"porucha disku"_s))
        << db.messages().boxTexts().join(u'\n').toStdString();
}

// The second session stays open until the test ends, so the import meets it during the whole run
// and must give up before it shows any review.
TEST_F(Import, IsRefusedWhileAnotherWorkstationWorksAndChangesNothing)
{
    auto other = testsupport::openPostingSession(db.folder());
    ASSERT_NE(other, nullptr);
    const QStringList before = unchanged();
    EXPECT_FALSE(run());
    EXPECT_EQ(unchanged(), before);
    EXPECT_TRUE(reviews.isEmpty());
    EXPECT_FALSE(db.messages().boxTexts().isEmpty());
}

TEST_F(Import, FolderCheckFindsTheSubfoldersInAnyCase)
{
    EXPECT_TRUE(ImportDos::hasOldFolders(m_old.path()));
    ASSERT_TRUE(QDir(m_old.path()).rename(u"DBFS"_s, u"dbfs"_s));
    EXPECT_TRUE(ImportDos::hasOldFolders(m_old.path()));
    // The other subfolder, CIS, is still there, so one missing folder is enough for a refusal.
    ASSERT_TRUE(QDir(m_old.path()).rename(u"dbfs"_s, u"STOCK"_s));
    EXPECT_FALSE(ImportDos::hasOldFolders(m_old.path()));
}

} // namespace
