// The rights object: levels by number, loaded and saved per user, never leaking between users.
#include "support/usersfixture.h"

#include <vx_class/access/security.h>
#include <vx_class/core/arraymemo.h>

using namespace Qt::StringLiterals;

namespace {

/// A rights memo of `rows` rows, all forbidden except the listed (right, level) pairs.
QString rightsMemo(int rows, std::initializer_list<std::pair<int, int>> levels)
{
    // Two columns for each right: its level and a text, which stays empty here.
    vx::MemoArray array{u"aPRAVA"_s, rows, 2, {}};
    for (int i = 1; i <= rows; ++i) {
        // Level 1 is the forbidden one, so a right that is not listed stays closed. If a right is
        // listed twice, the last pair counts.
        qint64 level = 1;
        for (const auto &[right, value] : levels) {
            if (right == i)
                level = value;
        }
        // Values are laid out row by row. With ten rows and the pair (3, 2) there are 20 values,
        // and the fifth is the 2.
        array.values << level << QString();
    }
    return vx::ArrayMemo::write(array);
}

class SecurityTest : public UsersFixture
{
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        // Three users for three states of the memo: a full one of 500 rows, a short one of ten,
        // and one never saved.
        m_admin = addUser(
            {1, u"Správce"_s, {}, {}, false, true, rightsMemo(500, {{11, 2}, {21, 3}, {42, 2}})});
        m_short = addUser({2, u"Starý"_s, {}, {}, false, false, rightsMemo(10, {{3, 2}})});
        m_new = addUser({3, QString()});
        m_security = std::make_unique<vx::Security>(*m_vx, 500);
        // The application name is also the name of the memo field in the users table, which is why
        // the tests read the field "tavro".
        m_security->setApplication(u"tavro"_s);
    }

    // Switches the one shared rights object to another user and loads him. The object is reused on
    // purpose: levels left over from the user before would show up.
    bool load(int user)
    {
        m_security->setUserId(user);
        return m_security->restoreFromMemo();
    }

    // These are what addUser returned and serve to look a row up again; they are not the user
    // numbers 1 to 3 that load() takes.
    std::int64_t m_admin = 0, m_short = 0, m_new = 0;
    std::unique_ptr<vx::Security> m_security;
};

TEST_F(SecurityTest, ShortMemoLeavesTheRestForbiddenNotThePreviousUsersLevels)
{
    // Loaded first so that rights 11, 21 and 42 hold raised levels, which the ten-row memo of user
    // 2 says nothing about.
    ASSERT_TRUE(load(1));
    EXPECT_EQ(m_security->level(11), 2);
    EXPECT_EQ(m_security->level(21), 3);
    ASSERT_TRUE(load(2));
    EXPECT_EQ(m_security->level(3), 2);
    for (const int right : {11, 21, 42, 500})
        EXPECT_EQ(m_security->level(right), vx::Security::Forbidden) << right;
}

TEST_F(SecurityTest, RightsSavedForOneUserStayHisAcrossLoadsOfAnother)
{
    ASSERT_TRUE(load(1));
    m_security->setLevel(12, 2);
    // One right is raised and one lowered from 3 to 1, so the save has to carry changes in both
    // directions.
    m_security->setLevel(21, 1);
    ASSERT_TRUE(m_security->saveToMemo());
    ASSERT_TRUE(load(2));
    m_security->setLevel(4, 2);
    ASSERT_TRUE(m_security->saveToMemo());

    ASSERT_TRUE(load(1));
    EXPECT_EQ(m_security->level(12), 2);
    EXPECT_EQ(m_security->level(21), 1);
    EXPECT_EQ(m_security->level(11), 2);
    EXPECT_EQ(m_security->level(4), 1);
    ASSERT_TRUE(load(2));
    EXPECT_EQ(m_security->level(4), 2);
    EXPECT_EQ(m_security->level(12), 1);
    // The memo now holds every row, not only the ten it had.
    const auto saved = vx::ArrayMemo::read(row(m_short).text(u"tavro"_s), u"aPRAVA"_s, 2);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rows, 500);
}

TEST_F(SecurityTest, NeverSavedMemoGetsTheAllForbiddenDefaultWritten)
{
    // Raised levels are in the array before the user without a memo is loaded, so the default must
    // overwrite them and not merely be assumed.
    ASSERT_TRUE(load(1));
    ASSERT_TRUE(load(3));
    for (int right = 1; right <= 500; ++right)
        ASSERT_EQ(m_security->level(right), vx::Security::Forbidden) << right;
    EXPECT_EQ(row(m_new).text(u"tavro"_s), vx::Security::memoOf(500, 1));
    // A memo never saved is an ordinary case and gets its default silently, unlike an unreadable
    // one, which brings a warning.
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

TEST_F(SecurityTest, UserNotInTheTableLeavesTheArrayAsItWas)
{
    ASSERT_TRUE(load(1));
    EXPECT_FALSE(load(77));
    // A failed load changes nothing, so the array still holds user 1's levels although the user id
    // has already been set to 77. The return value has to be checked before the levels are used.
    EXPECT_EQ(m_security->level(11), 2);
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().kind, platform::ScriptedMessages::Kind::WaitKey);
    EXPECT_EQ(m_messages.last().text,
              u"Security : specifikovaný uživatel nenalezen v tabulce uživatelů"_s);
}

struct NoticeCase
{
    const char *name;
    const char *application;
    // Zero stands for no user set; 77 is a number that is not in the table.
    int user;
    bool save;
    const char *notice;
};

class SecurityNotices : public SecurityTest, public ::testing::WithParamInterface<NoticeCase>
{};

TEST_P(SecurityNotices, MissingSettingsStopWithTheirNotice)
{
    const NoticeCase &c = GetParam();
    m_security->setApplication(QString::fromUtf8(c.application));
    m_security->setUserId(c.user);
    // One test body serves both directions; each must return false and name its own missing
    // setting.
    EXPECT_FALSE(c.save ? m_security->saveToMemo() : m_security->restoreFromMemo());
    ASSERT_FALSE(m_messages.shown().isEmpty());
    EXPECT_EQ(m_messages.last().text, QString::fromUtf8(c.notice));
    // The stored memo must equal the one written in SetUp, so a refused call has not touched it.
    EXPECT_EQ(row(m_admin).text(u"tavro"_s), rightsMemo(500, {{11, 2}, {21, 3}, {42, 2}}));
}

// Loading and saving have separate texts, also for an unknown user: the one for saving is shorter
// than the one checked for loading above.
INSTANTIATE_TEST_SUITE_P(
    Settings,
    SecurityNotices,
    ::testing::Values(
        NoticeCase{"load_without_application",
                   "",
                   1,
                   false,
                   "Security : není uveden název aplikace, pro kterou chcete práva načíst"},
        NoticeCase{"load_without_user",
                   "tavro",
                   0,
                   false,
                   "Security : není nastaven uživatel, pro kterého chcete práva načíst"},
        NoticeCase{"save_without_application",
                   "",
                   1,
                   true,
                   "Security : není uveden název aplikace, pro kterou chcete práva uložit"},
        NoticeCase{"save_without_user",
                   "tavro",
                   0,
                   true,
                   "Security : není nastaven uživatel, pro kterého chcete práva uložit"},
        NoticeCase{"save_for_unknown_user",
                   "tavro",
                   77,
                   true,
                   "Security : specifikovaný uživatel nenalezen"}),
    [](const auto &info) { return std::string(info.param.name); });

class CraftedRights : public SecurityTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(CraftedRights, UnreadableMemoIsReplacedByTheSafeSetting)
{
    addUser({4, u"Podvodník"_s, {}, {}, false, false, QString::fromUtf8(GetParam())});
    ASSERT_TRUE(load(1)); // an administrator's levels loaded before must not survive
    // The load succeeds even though the memo is rejected, because the forbidden default takes its
    // place. Only the warning tells a caller what happened.
    ASSERT_TRUE(load(4));
    for (int right = 1; right <= 500; ++right)
        ASSERT_EQ(m_security->level(right), vx::Security::Forbidden) << right;
    ASSERT_FALSE(m_messages.shown().isEmpty());
    EXPECT_EQ(m_messages.last().text,
              u"Nastavení práv bylo ilegálně změněno !\nBylo obnoveno bezpečné nastavení."_s);
    EXPECT_EQ(m_messages.last().type, platform::Box::Warning);
    EXPECT_EQ(m_messages.last().title, vx::globals().msgcap);
    // The default is written back to the user's row as well, so the next load finds a readable
    // memo.
    EXPECT_EQ(rowOfNumber(4).text(u"tavro"_s), vx::Security::memoOf(500, 1));
}

// The memos fail in different ways: another array name, a first level marked C where the second
// has N, a further array after the right one, and no such layout at all. Nothing is kept from a
// partly readable memo, not even the N 2 in the second.
INSTANTIATE_TEST_SUITE_P(Memos,
                         CraftedRights,
                         ::testing::Values("uz_cislo\n1 1\nN 1\n",
                                           "aPRAVA\n2 2\nC 2\nC \nN 2\nC \n",
                                           "aPRAVA\n1 2\nN 2\nC \nuz_cislo\n1 1\nN 1\n",
                                           "\x01\x02 old binary memo"));

TEST_F(SecurityTest, ClearMemoAllBlanksEveryMemoAndTheNextLoadForbidsAll)
{
    // No user has been set at this point; clearing goes over all rows and needs only the
    // application name.
    ASSERT_TRUE(m_security->clearMemoAll());
    EXPECT_EQ(row(m_admin).text(u"tavro"_s), QString());
    EXPECT_EQ(row(m_short).text(u"tavro"_s), QString());
    ASSERT_TRUE(load(1));
    // A blanked memo is treated like one never saved, so the former level 2 of right 11 is gone.
    EXPECT_EQ(m_security->level(11), vx::Security::Forbidden);
}

TEST_F(SecurityTest, FindGoesByTheBeginningOfANameAndForbidsWhenNoneMatches)
{
    EXPECT_EQ(m_security->find(u"cokoli"_s), vx::Security::Forbidden);
    m_security->setName(7, u"Ceník položek"_s);
    m_security->setLevel(7, 3);
    EXPECT_EQ(m_security->find(u"Ceník"_s), 3);
    // The comparison respects case, so a small first letter finds nothing.
    EXPECT_EQ(m_security->find(u"ceník"_s), vx::Security::Forbidden);
    // An empty name is ruled out explicitly; as the beginning of every name it would otherwise
    // match.
    EXPECT_EQ(m_security->find(QString()), vx::Security::Forbidden);
    // Rights run from 1 to 500. A number just outside either end reads as forbidden instead of
    // reaching beyond the array.
    EXPECT_EQ(m_security->level(0), vx::Security::Forbidden);
    EXPECT_EQ(m_security->level(501), vx::Security::Forbidden);
}

} // namespace
