/*
 * Checks the filters stored in the table FILTRY: who may see, change, delete and copy them, and
 * how their conditions become text and are read back. The access tests share a fixture that fills
 * a temporary data folder through create and save, then act as a user by passing that user's
 * number. The tests of text and brackets call static functions of Filtry and need no table.
 */
#include "common/datafolder.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <vx_class/filters/filtry.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;
using vx::FiltrPodminka;
using vx::Filtry;

// FILTRY of a data folder with filters of users 5 and 7.
class SavedFilters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A failed ASSERT inside the helper ends only the helper; the wrapper stops SetUp too,
        // before m_session is used.
        ASSERT_NO_FATAL_FAILURE(
            testsupport::createDataFolder(m_dir.path(), {&Filtry::table()}, m_session));
        auto opened = m_session->use(u"FILTRY"_s, u"FILTRY"_s, platform::OpenMode::Shared);
        ASSERT_TRUE(opened);
        m_filtry = std::make_unique<Filtry>(*opened.value());
        // S is a private filter and V a public one. CENIK is also written in small letters, to
        // show that case does not separate tables. The filter of AFM is public and belongs to user
        // 5, so only its table can keep it out of a list.
        m_ownPrivate = add(5, u"CENIK"_s, u"S"_s, u"Můj"_s);
        m_otherPublic = add(7, u"cenik"_s, u"V"_s, u"Veřejný sedmičky"_s);
        m_otherPrivate = add(7, u"CENIK"_s, u"S"_s, u"Soukromý sedmičky"_s);
        add(5, u"AFM"_s, u"V"_s, u"Jiná tabulka"_s);
    }

    // A filter takes two steps: create makes the record for a table and owner and returns its
    // number, then save gives it a name and typ. The owner does the saving, so no administrator
    // flag is needed.
    std::int64_t
    add(std::int64_t owner, const QString &table, const QString &typ, const QString &name)
    {
        const auto id = m_filtry->create(table, owner);
        EXPECT_TRUE(id);
        EXPECT_TRUE(m_filtry->save(id.value(), owner, false, name, typ, {}));
        return id.value();
    }

    // Keeps the order in which visible returns the filters, so the comparisons check that too.
    QStringList names(const QString &table, std::int64_t user)
    {
        QStringList out;
        for (const vx::SavedFilter &f : m_filtry->visible(table, user))
            out << f.nazev;
        return out;
    }

    // Members are destroyed from last to first: Filtry before the session whose cursor it was
    // built on, and the session before the folder with its files is removed. Keep this order.
    QTemporaryDir m_dir;
    std::unique_ptr<platform::DataSession> m_session;
    std::unique_ptr<Filtry> m_filtry;
    std::int64_t m_ownPrivate = 0, m_otherPublic = 0, m_otherPrivate = 0;
};

TEST_F(SavedFilters, AUserSeesPublicOnesAndTheirOwnOfTheTable)
{
    // Blanks around the table name and its case do not matter.
    EXPECT_EQ(names(u" cenik "_s, 5), (QStringList{u"Můj"_s, u"Veřejný sedmičky"_s}));
    EXPECT_EQ(names(u"CENIK"_s, 7), (QStringList{u"Veřejný sedmičky"_s, u"Soukromý sedmičky"_s}));
}

struct ChangeCase
{
    const char *name;
    int which; // 0 own private, 1 another's public, 2 another's private
    bool admin;
    // Concerns save alone; whether deleting is allowed follows from which.
    bool allowed;
};

class SavedFilterChanges : public SavedFilters, public ::testing::WithParamInterface<ChangeCase>
{};

TEST_P(SavedFilterChanges, AreForTheOwnerAndForAnAdministratorOnPublicOnes)
{
    const ChangeCase &c = GetParam();
    const std::int64_t id = c.which == 0   ? m_ownPrivate
                            : c.which == 1 ? m_otherPublic
                                           : m_otherPrivate;
    // Read before the save, to show that a refused one leaves the name as it was.
    const QString before = m_filtry->find(id)->nazev;
    const auto saved = m_filtry->save(id, 5, c.admin, u"Přejmenovaný"_s, u"V"_s, {});
    EXPECT_EQ(saved.ok(), c.allowed);
    EXPECT_EQ(m_filtry->find(id)->nazev, c.allowed ? u"Přejmenovaný"_s : before);
    // remove takes no administrator flag. A public filter changed by an administrator still
    // belongs to user 7, so user 5 is refused here as well. This comes last because success takes
    // the record away.
    const auto removed = m_filtry->remove(id, 5);
    EXPECT_EQ(removed.ok(), c.which == 0); // deleting is the owner's alone
    if (c.which != 0) {
        EXPECT_EQ(removed.error().text, u"Nemůžete mazat cizí filtry !"_s);
        EXPECT_TRUE(m_filtry->find(id));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         SavedFilterChanges,
                         ::testing::Values(ChangeCase{"own_private", 0, false, true},
                                           ChangeCase{"others_public", 1, false, false},
                                           ChangeCase{"others_public_admin", 1, true, true},
                                           ChangeCase{"others_private_admin", 2, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SavedFilters, ACopyOfAnothersFilterIsTheUsersOwnPrivateOne)
{
    const std::vector<FiltrPodminka> conditions{{{}, {}, u"CENIK.KOD"_s, 1, u"100"_s, {}, {}}};
    // The owner stores a condition first, since comparing two empty lists would not show that
    // conditions are copied.
    ASSERT_TRUE(m_filtry->save(m_otherPublic, 7, false, u"Veřejný sedmičky"_s, u"V"_s, conditions));
    const auto copy = m_filtry->copy(m_otherPublic, 5);
    ASSERT_TRUE(copy);
    const auto made = m_filtry->find(copy.value());
    EXPECT_EQ(made->nazev, u"Kopie:Veřejný sedmičky"_s);
    EXPECT_EQ(made->vlastnik, 5);
    EXPECT_EQ(made->typ, u"S"_s);
    EXPECT_EQ(Filtry::conditions(made->filtr), conditions);
    EXPECT_FALSE(m_filtry->copy(m_otherPrivate, 5)); // one the user does not see
}

TEST(SavedFilterLines, AreStoredAtTheirWidthsAndReadBackWithCodesInRange)
{
    const QString line = Filtry::lines({{{}, {}, u"CENIK.KOD"_s, 1, u"100"_s, {}, {}}});
    // Tabs separate the fields, which are filled with blanks to 3, 1, 20, 1, 30, 30 and 1
    // characters, and a carriage return ends the line. CENIK.KOD has 9 characters and gets 11
    // blanks; 100 gets 27.
    EXPECT_EQ(line,
              u"   \t \tCENIK.KOD"_s + QString(11, u' ') + u"\t1\t100"_s + QString(27, u' ')
                  + u"\t"_s + QString(30, u' ') + u"\t \r"_s);
    const auto typeOf = [](const QString &path) { return path.endsWith(u"AKTIVNI"_s) ? 'L' : 'N'; };
    // The empty line in front is skipped, and fields need not be filled to their widths. Code 9
    // for a number and code 3 for a logical field lie outside their ranges, and both are read as
    // 1.
    const auto read = Filtry::conditions(
        u"\r   \t \tCENIK.CENA\t9\t1\t\t \rAND\t(\tCENIK.AKTIVNI\t3\t\t\t)\r"_s, typeOf);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].relace, 1);
    EXPECT_EQ(read[1].relace, 1);
    EXPECT_EQ(read[1].spojka, u"AND"_s);
    // The meaning of a code depends on the type: 7 is JE MEZI for D but OBSAHUJE for C. An unknown
    // type gives the type and code themselves, as in G-7.
    EXPECT_EQ(Filtry::relationText('D', 7), u"JE MEZI"_s);
    EXPECT_EQ(Filtry::relationText('C', 7), u"OBSAHUJE"_s);
    EXPECT_EQ(Filtry::relationText('L', 2), u"NEPRAVDA"_s);
    EXPECT_EQ(Filtry::relationText('G', 7), u"G-7"_s);
}

struct ParenthesisCase
{
    const char *name;
    std::vector<std::pair<const char *, const char *>> rows; // "(" and ")" of each row
    const char *fault;                                       // "" when they pair
};

class SavedFilterParentheses : public ::testing::TestWithParam<ParenthesisCase>
{};

TEST_P(SavedFilterParentheses, PairOneLevelDeep)
{
    std::vector<FiltrPodminka> conditions;
    for (const auto &[open, close] : GetParam().rows)
        conditions.push_back(
            {{}, QString::fromLatin1(open), u"CENIK.KOD"_s, 1, {}, {}, QString::fromLatin1(close)});
    // An empty result means that the brackets pair, and it is compared as an empty text.
    const auto fault = Filtry::checkParentheses(conditions);
    EXPECT_EQ(fault ? fault->text : QString(), QString::fromUtf8(GetParam().fault));
}

// Within a row the left bracket counts before the right one, so both in one row pair. In
// open_twice the second ( comes while the first is still open and is a fault, although a )
// follows. close_only closes with nothing open, and left_open reaches the end with one open.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    SavedFilterParentheses,
    ::testing::Values(
        ParenthesisCase{"open_then_close", {{"(", ""}, {"", ")"}}, ""},
        ParenthesisCase{"both_in_one_row", {{"(", ")"}}, ""},
        ParenthesisCase{
            "open_twice", {{"(", ""}, {"(", ")"}}, "Chyba v závorkách - navíc levá závorka."},
        ParenthesisCase{"close_only", {{"", ")"}}, "Chyba v závorkách - navíc pravá závorka."},
        ParenthesisCase{
            "left_open", {{"(", ""}}, "Chyba v závorkách - neuzavřená poslední závorka."}),
    [](const auto &info) { return std::string(info.param.name); });
