/*
 * Checks how accented Czech letters are replaced by plain ones, with four tables that differ in
 * the letters they cover. A parameterised test folds a text with the table of its case and
 * compares both the result and its length.
 */
#include <vx_class/core/accentfolding.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vx::AccentFolding;

namespace {

struct FoldCase
{
    // Becomes the last part of the test's name, so it must be unique and hold nothing but letters,
    // digits and underscores.
    const char *name;
    AccentFolding::Table table;
    const char *text;
    const char *expected;
};

class AccentFoldingTables : public ::testing::TestWithParam<FoldCase>
{};

// Each table folds exactly its own letters, one for one; the rest passes unchanged.
TEST_P(AccentFoldingTables, FoldTheirOwnLettersOnly)
{
    const QString text = QString::fromUtf8(GetParam().text);
    const QString folded = AccentFolding::fold(text, GetParam().table);
    EXPECT_EQ(folded, QString::fromUtf8(GetParam().expected));
    // Counts UTF-16 units: a result with a base letter and a separate combining mark would be
    // longer and fail here.
    EXPECT_EQ(folded.size(), text.size());
}

constexpr auto Search = AccentFolding::Table::Search;
constexpr auto Printer = AccentFolding::Table::Printer;
constexpr auto FieldName = AccentFolding::Table::FieldName;
constexpr auto HeaderMenu = AccentFolding::Table::HeaderMenu;

// Similar tables differ in single letters: Printer turns Ť into T but leaves ť, so "Žluťoučký kůň"
// becomes "Zluťoucky kun", while Search folds both.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    AccentFoldingTables,
    ::testing::Values(FoldCase{"search_capitals", Search, "ÁČÉĚŇŘŠŤÚŮŽÍÝ", "ACEENRSTUUZIY"},
                      FoldCase{"search_small", Search, "áčéěňřšťúůžíý", "aceenrstuuziy"},
                      FoldCase{"search_keeps_d_and_o", Search, "ĎďÓóäx1", "ĎďÓóäx1"},
                      FoldCase{"printer_capitals", Printer, "ÁČÉĚŇŘŠŤÚŮŽÍÝ", "ACEENRSTUUZIY"},
                      FoldCase{"printer_keeps_small_t", Printer, "Žluťoučký kůň", "Zluťoucky kun"},
                      FoldCase{"printer_keeps_d_and_o", Printer, "ĎďÓó", "ĎďÓó"},
                      FoldCase{"field_name_small", FieldName, "áčďéěíňóřšťůúýž", "acdeeinorstuuyz"},
                      FoldCase{"field_name_leaves_capitals", FieldName, "ÁČĎ", "ÁČĎ"},
                      FoldCase{"header_menu", HeaderMenu, "ěščřžýáíéúůČ", "escrzyaieuuC"},
                      FoldCase{"header_menu_leaves_the_rest", HeaderMenu, "óňťďŠŘ", "óňťďŠŘ"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
