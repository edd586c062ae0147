// The memo form of a named array: what is written reads back, and nothing else reads at all.
#include <vx_class/core/arraymemo.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The texts hold a backslash, a line feed and a carriage return, the characters that would break a
// form with one value a line. They must be escaped: a raw line feed in "dva\nřádky\r" would make
// nine line feeds instead of eight.
TEST(ArrayMemo, EveryKindOfValueReadsBackAsWritten)
{
    const vx::MemoArray written{
        u"aparametrs"_s,
        3,
        2,
        {qint64(-12), u"Novák \\ 50% \"x\""_s, true, u"dva\nřádky\r"_s, false, QString()}};
    const QString text = vx::ArrayMemo::write(written);
    const auto read = vx::ArrayMemo::read(text, u"aparametrs"_s, 2);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rows, 3);
    EXPECT_EQ(read->columns, 2);
    EXPECT_EQ(read->values, written.values);
    // One value a line: the name, the dimensions and six elements.
    EXPECT_EQ(text.count(u'\n'), 8);
}

TEST(ArrayMemo, MemoThatLostItsLastLineFeedStillReads)
{
    // The last element is an empty text, "C " with nothing after it, so the end of the memo must
    // count as the end of that line.
    const auto read = vx::ArrayMemo::read(u"aPRAVA\n1 2\nN 2\nC "_s, u"aPRAVA"_s, 2);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at(0, 0), QVariant(qint64(2)));
}

struct CraftedCase
{
    const char *name;
    const char *text;
};

class CraftedMemo : public ::testing::TestWithParam<CraftedCase>
{};

// The reader is asked for the array aPRAVA with 2 as its column argument; a text that breaks one
// rule of the form gives no array at all, not a partial one.
TEST_P(CraftedMemo, CannotBeReadBack)
{
    EXPECT_FALSE(vx::ArrayMemo::read(QString::fromUtf8(GetParam().text), u"aPRAVA"_s, 2));
}

// The element count must match the dimensions exactly: "2 2" calls for four elements and two
// follow, while 99999999 rows are claimed for two elements. Names are compared with case, text
// after the last element is refused, and "N  2" fails for its second blank.
INSTANTIATE_TEST_SUITE_P(
    Texts,
    CraftedMemo,
    ::testing::Values(CraftedCase{"another_variable", "uz_cislo\n1 1\nN 1\n"},
                      CraftedCase{"name_in_other_case", "apravA\n1 2\nN 2\nC \n"},
                      CraftedCase{"second_array_after_the_first",
                                  "aPRAVA\n1 2\nN 2\nC \nuz_cislo\n1 1\nN 1\n"},
                      CraftedCase{"fewer_elements_than_dimensions", "aPRAVA\n2 2\nN 2\nC \n"},
                      CraftedCase{"too_many_columns", "aPRAVA\n1 3\nN 2\nC \nC \n"},
                      CraftedCase{"zero_rows", "aPRAVA\n0 2\n"},
                      CraftedCase{"huge_rows", "aPRAVA\n99999999 2\nN 2\nC \n"},
                      CraftedCase{"negative_dimensions", "aPRAVA\n-1 2\nN 2\nC \n"},
                      CraftedCase{"number_that_is_not", "aPRAVA\n1 2\nN 2x\nC \n"},
                      CraftedCase{"number_with_blanks", "aPRAVA\n1 2\nN  2\nC \n"},
                      CraftedCase{"unknown_kind", "aPRAVA\n1 2\nX 2\nC \n"},
                      CraftedCase{"bad_escape", "aPRAVA\n1 2\nN 2\nC a\\q\n"},
                      CraftedCase{"logical_not_T_or_F", "aPRAVA\n1 2\nL Y\nC \n"},
                      CraftedCase{"old_binary_memo", "\x01\x02\x03 garbage"},
                      CraftedCase{"empty", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
