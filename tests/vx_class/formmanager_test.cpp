/*
 * Runs vrat_pole() over a table of cases: it takes field n of a separated text, counted from 1,
 * and trims it.
 */
#include <vx_class/core/formmanager.h>

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

struct FieldCase
{
    const char *name;
    // The arguments are variants so that cases can pass a wrong type: a number as the text, or the
    // string "2" as n, gives an empty result.
    QVariant text;
    QVariant n;
    QVariant separator;
    const char *expected;
};

class VratPole : public ::testing::TestWithParam<FieldCase>
{};

TEST_P(VratPole, TakesTheNthFieldTrimmed)
{
    const FieldCase &c = GetParam();
    EXPECT_EQ(vx::FormManager::vrat_pole(c.text, c.n, c.separator), QString::fromUtf8(c.expected));
}

// For "a;b;c", n = 2 gives "b" and n = 5 lies past the end and gives an empty text. With n = 0,
// ";b" comes back whole. The name field becomes the test's suffix, so it must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    VratPole,
    ::testing::Values(FieldCase{"second", u"a;b;c"_s, 2, u";"_s, "b"},
                      FieldCase{"last", u"a;b;c"_s, 3, u";"_s, "c"},
                      FieldCase{"past_the_end", u"a;b;c"_s, 5, u";"_s, ""},
                      FieldCase{"first", u" a ;b"_s, 1, u";"_s, "a"},
                      FieldCase{
                          "first_without_separator", u"  celý text "_s, 1, u";"_s, "celý text"},
                      FieldCase{"first_when_it_begins_with_one", u";b"_s, 0, u";"_s, ";b"},
                      FieldCase{"tab_fields", u"AND\t(\tCENIK.KOD \t1"_s, 3, u"\t"_s, "CENIK.KOD"},
                      FieldCase{"empty_field", u"a;;c"_s, 2, u";"_s, ""},
                      FieldCase{"text_not_text", 5, 1, u";"_s, ""},
                      FieldCase{"n_not_number", u"a;b"_s, u"2"_s, u";"_s, ""}),
    [](const auto &info) { return std::string(info.param.name); });
