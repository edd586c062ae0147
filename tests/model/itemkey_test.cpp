// The sort key of item codes under both sort modes, and the rebuild of the stored keys.
#include <model/itemkey.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/datasession.h>
#include <platform/query.h>
#include <vx_class/core/frameworktables.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using model::ItemKey;
using namespace Qt::StringLiterals;

// In mode 2 the code is trimmed and cut to 8 characters, its leading digits are padded with zeros
// to 8 places, and the rest is padded with blanks to another 8. So 123AB gives 00000123 and AB
// with six blanks, 16 characters in all. A code without leading digits, the empty one included,
// gets 99999999 in front. Modes 0 and 1 give the trimmed code alone.
TEST(ItemKey, KeysOfCodesUnderEachMode)
{
    struct Case
    {
        const char *code;
        int mode;
        const char *key;
    };
    const Case cases[] = {
        {"123AB", 2, "00000123AB      "},
        {"AB12", 2, "99999999AB12    "},
        {"12345678", 2, "12345678        "},
        {"", 2, "99999999        "},
        {"1A2", 2, "00000001A2      "},
        {"  42  ", 2, "00000042        "},
        {"123456789X", 2, "12345678        "}, // only the first 8 characters count
        {"0012", 2, "00000012        "},
        {"12 A", 2, "00000012 A      "},
        {"123AB", 1, "123AB"},
        {" 123AB ", 0, "123AB"},
        {"ŽÁBA1", 2, "99999999ŽÁBA1   "},
    };
    // The literals are UTF-8, and ŽÁBA1 takes more bytes than characters; decoding first makes the
    // padding count in characters.
    for (const Case &c : cases)
        EXPECT_EQ(ItemKey::genKlic(QString::fromUtf8(c.code), c.mode), QString::fromUtf8(c.key))
            << c.code << " mode " << c.mode;
}

// Keys are compared as text, so the padding carries the order: 00000009 is below 00000010, and
// 00099999 is below 99999999A. Without it, in mode 1, 9 comes after 10 because the first
// characters decide.
TEST(ItemKey, NumberedCodesOrderByTheirNumberInMode2)
{
    EXPECT_LT(ItemKey::genKlic(u"9"_s, 2), ItemKey::genKlic(u"10"_s, 2));
    EXPECT_LT(ItemKey::genKlic(u"99999"_s, 2), ItemKey::genKlic(u"A"_s, 2));
    EXPECT_GT(ItemKey::genKlic(u"9"_s, 1), ItemKey::genKlic(u"10"_s, 1));
}

namespace {

// A fresh data folder with the starting rows, items put in by SQL.
class ItemKeyRebuild : public ::testing::Test
{
protected:
    // The tables are registered first, then the folder is prepared, and the session is opened
    // last, on a folder that already has its starting rows.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        model::registerSchema();
        vx::FrameworkTables::registerAll();
        const auto prepared = model::VymazData::prepareFolder(m_dir.path());
        ASSERT_TRUE(prepared.ok()) << prepared.error().text.toStdString();
        auto session = platform::DataSession::open(m_dir.path());
        ASSERT_TRUE(session.ok());
        m_session = std::move(session).value();
    }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        const auto done = m_session->exec(sql, values);
        ASSERT_TRUE(done.ok()) << done.error().text.toStdString() << " in " << sql.toStdString();
    }
    // Returns the first column of the first row. No row or a failed read gives an invalid
    // QVariant, which the callers see as 0 or as an empty text.
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        platform::Query q = m_session->query(sql);
        EXPECT_TRUE(q.exec(values).ok());
        auto row = q.next();
        const QVariant v = row.ok() && row.value() ? q.value(0) : QVariant();
        q.finish();
        return v;
    }
    // The id decides between equal keys, so the result does not depend on how the database happens
    // to return them.
    QStringList codesInKeyOrder()
    {
        QStringList codes;
        platform::Query q = m_session->query(u"SELECT kod FROM CENIK ORDER BY klic, id"_s);
        EXPECT_TRUE(q.exec().ok());
        while (true) {
            auto row = q.next();
            if (!row.ok() || !row.value())
                break;
            codes << q.value(0).toString();
        }
        q.finish();
        return codes;
    }
    // ckod_trid is the mode wanted and ckod_tridp the mode the stored keys were built for. A
    // rebuild has work to do when the two differ.
    void setModes(int trid, int tridp)
    {
        exec(u"UPDATE NAST SET ckod_trid = ?, ckod_tridp = ?"_s, {trid, tridp});
    }

    // Declared before the session so that it is destroyed after it: the session closes its files
    // before the folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<platform::DataSession> m_session;
};

} // namespace

TEST_F(ItemKeyRebuild, WritesEveryKeyForTheNewModeAndTheModeItWasBuiltFor)
{
    struct Case
    {
        const char *code;
        const char *mode1; // stored keys keep no trailing blanks, as every text field
        const char *mode2;
    };
    const Case cases[] = {
        {"123AB", "123AB", "00000123AB"},
        {" 42", "42", "00000042"},
        {"AB12", "AB12", "99999999AB12"},
        {"12345678", "12345678", "12345678"},
        {"", "", "99999999"},
        {"12 A", "12 A", "00000012 A"},
        {"ŽÁBA1", "ŽÁBA1", "99999999ŽÁBA1"},
    };
    // Rows start with the key 'stale', which no case expects, so a row the rebuild skipped is
    // noticed.
    for (const Case &c : cases)
        exec(u"INSERT INTO CENIK (kod, klic, nazev) VALUES (?, 'stale', 'x')"_s,
             {QString::fromUtf8(c.code)});
    // The second round starts from the keys the first one wrote, which shows that a key is made
    // from the code and not from the previous key.
    for (const int mode : {2, 1}) {
        // The recorded mode is set to the other one, otherwise the rebuild would take the keys for
        // current and return false.
        setModes(mode, mode == 2 ? 1 : 2);
        const auto rebuilt = model::ItemKey::rebuild(*m_session);
        ASSERT_TRUE(rebuilt.ok()) << rebuilt.error().text.toStdString();
        EXPECT_TRUE(rebuilt.value());
        EXPECT_EQ(value(u"SELECT ckod_tridp FROM NAST"_s).toInt(), mode);
        for (const Case &c : cases)
            EXPECT_EQ(value(u"SELECT klic FROM CENIK WHERE kod = ?"_s, {QString::fromUtf8(c.code)})
                          .toString(),
                      QString::fromUtf8(mode == 2 ? c.mode2 : c.mode1))
                << c.code << " mode " << mode;
    }
}

TEST_F(ItemKeyRebuild, OrderOfTheKeysInEachMode)
{
    // The codes are inserted in an order that matches neither expected list, so ids alone cannot
    // make the test pass.
    for (const char *code : {"A1", "100", "10A", "2", "10"})
        exec(u"INSERT INTO CENIK (kod, nazev) VALUES (?, 'x')"_s, {QString::fromUtf8(code)});
    const struct
    {
        int mode;
        QStringList order;
    } cases[] = {
        {2, {u"2"_s, u"10"_s, u"10A"_s, u"100"_s, u"A1"_s}},
        {1, {u"10"_s, u"100"_s, u"10A"_s, u"2"_s, u"A1"_s}},
    };
    for (const auto &c : cases) {
        // 0 differs from both modes under test, so the rebuild runs in both rounds.
        setModes(c.mode, 0);
        ASSERT_TRUE(model::ItemKey::rebuild(*m_session).ok());
        EXPECT_EQ(codesInKeyOrder(), c.order) << "mode " << c.mode;
    }
}

// The key 'kept' is not what mode 2 makes of the code 5, which is 00000005. Its survival, with the
// result false, proves that equal modes skip the writing.
TEST_F(ItemKeyRebuild, CurrentKeysAreLeftAlone)
{
    exec(u"INSERT INTO CENIK (kod, klic, nazev) VALUES ('5', 'kept', 'x')"_s);
    setModes(2, 2);
    const auto rebuilt = model::ItemKey::rebuild(*m_session);
    ASSERT_TRUE(rebuilt.ok());
    EXPECT_FALSE(rebuilt.value());
    EXPECT_EQ(value(u"SELECT klic FROM CENIK"_s).toString(), u"kept"_s);
}

TEST_F(ItemKeyRebuild, AFailedRebuildLeavesEveryOldKeyAndTheOldMode)
{
    for (const char *code : {"1", "2", "3"})
        exec(u"INSERT INTO CENIK (kod, klic, nazev) VALUES (?, ?, 'x')"_s,
             {QString::fromUtf8(code), QString::fromUtf8(code)});
    // The last row's write fails after the first rows were written.
    exec(u"CREATE TRIGGER refuse BEFORE UPDATE OF klic ON CENIK WHEN OLD.kod = '3' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    // Wanted mode 2, recorded mode 1. After the failure the recorded mode must still be 1, because
    // the keys left in the table are the old ones and a later rebuild must see that they need
    // work.
    setModes(2, 1);
    EXPECT_FALSE(model::ItemKey::rebuild(*m_session).ok());
    EXPECT_EQ(value(u"SELECT group_concat(klic, ',') FROM (SELECT klic FROM CENIK ORDER BY id)"_s)
                  .toString(),
              u"1,2,3"_s);
    EXPECT_EQ(value(u"SELECT ckod_tridp FROM NAST"_s).toInt(), 1);
}
