// The parameters object: false until loaded, its memo read over the array and never written
// by a load.
#include "support/usersfixture.h"

#include <vx_class/tables/parametrs.h>

using namespace Qt::StringLiterals;

namespace {

class ParametrsTest : public UsersFixture
{
protected:
    // Each call makes a new object, so when a test saves with one and loads with another, the
    // values must have passed through the table.
    std::unique_ptr<vx::Parametrs> parameters(int user)
    {
        auto made = std::make_unique<vx::Parametrs>(*m_vx);
        made->setApplication(u"p_tavro"_s);
        made->setLoggedUser(user);
        return made;
    }
};

struct MemoCase
{
    const char *name;
    const char *memo;
    bool firstIsFive; // row 1 column 1 holds 5 afterwards (else false)
};

class ParametersMemo : public ParametrsTest, public ::testing::WithParamInterface<MemoCase>
{};

// A load succeeds also when the memo is empty or holds another variable; the array then stays
// false. The saved memo gives the name aparametrs, the size 1 2, and the values N 5 and L T, so
// value(1, 1) becomes 5 while value(100, 2), outside that size, stays false. The global uz_cislo
// must remain 0 even when the memo carries a variable of that name.
TEST_P(ParametersMemo, LoadsOnlyItsOwnArrayAndWritesNothing)
{
    const std::int64_t rowid
        = addUser({4, u"Eva"_s, {}, {}, false, false, {}, QString::fromUtf8(GetParam().memo)});
    auto loaded = parameters(4);
    ASSERT_TRUE(loaded->restoreFromMemo());
    EXPECT_EQ(loaded->value(1, 1), GetParam().firstIsFive ? QVariant(qint64(5)) : QVariant(false));
    EXPECT_EQ(loaded->value(100, 2), QVariant(false));
    EXPECT_EQ(row(rowid).text(u"p_tavro"_s), QString::fromUtf8(GetParam().memo));
    EXPECT_EQ(vx::globals().uz_cislo, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Memos,
    ParametersMemo,
    ::testing::Values(MemoCase{"empty", "", false},
                      MemoCase{"saved", "aparametrs\n1 2\nN 5\nL T\n", true},
                      MemoCase{"other_variable", "uz_cislo\n1 1\nN 1\n", false},
                      MemoCase{"rights_memo", "aPRAVA\n1 2\nN 5\nC \n", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ParametrsTest, SavedParametersReadBackAndUnknownUserKeepsTheArray)
{
    addUser({4, u"Eva"_s});
    auto saving = parameters(4);
    saving->setValue(3, 2, u"tisk"_s);
    ASSERT_TRUE(saving->saveToMemo());
    auto loaded = parameters(4);
    ASSERT_TRUE(loaded->restoreFromMemo());
    EXPECT_EQ(loaded->value(3, 2), QVariant(u"tisk"_s));

    // A load that fails must leave the array as it was, so tisk is still there after user 77 is
    // not found.
    loaded->setLoggedUser(77);
    EXPECT_FALSE(loaded->restoreFromMemo());
    EXPECT_EQ(loaded->value(3, 2), QVariant(u"tisk"_s));
    EXPECT_EQ(m_messages.last().text,
              u"Parametrs : specifikovaný uživatel nenalezen v tabulce uživatelů"_s);
    loaded->setLoggedUser(0);
    EXPECT_FALSE(loaded->restoreFromMemo());
    EXPECT_EQ(m_messages.last().text, u"Parametrs : není nastaven uživatel"_s);
    // The user is still 0 at this point, yet the last message told is the one about the missing
    // field name.
    loaded->setApplication(QString());
    EXPECT_FALSE(loaded->saveToMemo());
    EXPECT_EQ(m_messages.last().text, u"Parametrs : není uveden název pole pro uložení"_s);
}

} // namespace
