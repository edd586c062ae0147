// The layout file format: what it reads, and the line and reason of every mistake.
#include <platform/reportlayoutparser.h>

#include <QSizeF>

#include <gtest/gtest.h>

using platform::ReportBand;
using platform::ReportElement;
using platform::ReportLayoutParser;
using platform::ReportTotal;

// One layout uses most statements once, and the checks then pick the values where reading involves
// more than copying: swapped page sides, inherited fonts, escaped quotes and lookups by group.
TEST(ReportLayoutParser, ReadsPageGroupsTotalsAndBands)
{
    // The raw string keeps the inner quotes and backslashes as the parser would see them in a
    // file. The first line is a comment and must be skipped.
    const auto layout = ReportLayoutParser::parse(uR"L(# zkouška
layout name=RZKOUS title="Zkušební sestava"
page size=A5 orientation=landscape margins="10 11 12 13" textcolumns=90
font family="DejaVu Sans" size=8
group name=SKLAD expr="R.sklad" newpage=yes
total name=CELKEM sum="R.castka"
total name=RADKU count reset=SKLAD
band groupheader group=sklad height=6
  text x=0 y=0 w=50 h=5 value="Sklad \"hlavní\"" bold=yes
end
band detail height=5 when="R.castka <> 0"
  field x=0 y=0 w=30 h=5 expr="R.castka" mask="999,999.99" align=right blankzero=yes
  line x=0 y=5 w=100
  box x=0 y=0 w=100 h=5 width=0.5 fill=yes
end
)L"_qs,
                                                  u"RZKOUS"_qs);
    ASSERT_TRUE(layout.ok()) << layout.error().text.toStdString();
    const auto &l = layout.value();
    EXPECT_EQ(l.title, u"Zkušební sestava"_qs);
    EXPECT_TRUE(l.page.landscape);
    // A5 is 148 by 210 mm upright; landscape swaps the sides.
    EXPECT_EQ(ReportLayoutParser::pageSizeMm(l.page), QSizeF(210, 148));
    // The left margin is the fourth number of margins, not the first.
    EXPECT_DOUBLE_EQ(l.page.left, 13);
    EXPECT_EQ(l.page.textColumns, 90);
    ASSERT_EQ(l.groups.size(), 1);
    EXPECT_TRUE(l.groups[0].newPage);
    ASSERT_EQ(l.totals.size(), 2);
    // This total was declared with the bare word count instead of a sum expression.
    EXPECT_EQ(l.totals[1].kind, ReportTotal::Kind::Count);
    EXPECT_EQ(l.totals[1].reset, u"SKLAD"_qs);
    // Group header bands are looked up by type and group name, since there can be one for each
    // group. The group was written in lower case in the file and is asked for in upper case.
    const ReportBand *header = l.band(ReportBand::Type::GroupHeader, u"SKLAD"_qs);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->elements[0].text, u"Sklad \"hlavní\""_qs);
    EXPECT_TRUE(header->elements[0].font.bold);
    // The text element sets bold but no size, so the size comes from the font statement.
    EXPECT_DOUBLE_EQ(header->elements[0].font.size, 8);
    const ReportBand *detail = l.band(ReportBand::Type::Detail);
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->elements.size(), 3);
    EXPECT_EQ(detail->elements[0].align, ReportElement::Align::Right);
    EXPECT_TRUE(detail->elements[0].blankZero);
    EXPECT_EQ(detail->elements[1].kind, ReportElement::Kind::Line);
    EXPECT_TRUE(detail->elements[2].fill);
    // Filled from the band's when attribute.
    EXPECT_FALSE(detail->printWhen.isEmpty());
}

// A faulty layout text and a piece of the message it must produce. Where the fragment includes the
// line number, that number is tested too.
struct BadLayout
{
    const char *name;
    const char16_t *text;
    const char16_t *fragment;
};

class ReportLayoutError : public ::testing::TestWithParam<BadLayout>
{};

// The prefix is checked for all cases, so even a fragment without a line number proves that the
// message names the layout and some line.
TEST_P(ReportLayoutError, NamesLineAndReason)
{
    const BadLayout &c = GetParam();
    const auto layout = ReportLayoutParser::parse(QString::fromUtf16(c.text), u"RCHYBA"_qs);
    ASSERT_FALSE(layout.ok());
    const QString message = layout.error().text;
    EXPECT_TRUE(message.startsWith(u"Sestava RCHYBA, řádek "_qs)) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf16(c.fragment))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    ReportLayoutError,
    ::testing::Values(
        BadLayout{"unknown_attribute",
                  u"band detail height=5\ntext x=0 y=0 w=5 h=5 colour=red\nend",
                  u"řádek 2: neznámý atribut „colour“"},
        BadLayout{"band_without_end", u"\nband detail height=5\n", u"řádek 2: pás nemá „end“"},
        BadLayout{"element_below_band",
                  u"band detail height=5\ntext x=0 y=3 w=5 h=5\nend",
                  u"řádek 2: prvek leží mimo pás"},
        BadLayout{"field_without_expression",
                  u"band detail height=5\nfield x=0 y=0 w=5 h=5\nend",
                  u"chybí výraz"},
        BadLayout{"bad_expression",
                  u"band detail height=5\nfield x=0 y=0 w=5 h=5 expr=\"1 +\"\nend",
                  u"řádek 2: Chyba ve výrazu „1 +“"},
        BadLayout{"unknown_group",
                  u"band groupheader group=X height=5\nend",
                  u"řádek 1: pás skupiny potřebuje group="},
        BadLayout{"twice_the_same_band",
                  u"band detail height=5\nend\nband detail height=5\nend",
                  u"řádek 3: pás „detail“ je v sestavě dvakrát"},
        BadLayout{
            "band_taller_than_page", u"band detail height=400\nend", u"pás se nevejde na stránku"},
        BadLayout{"unknown_statement", u"print x", u"řádek 1: neznámý příkaz „print“"},
        BadLayout{"not_a_number", u"band detail height=abc\nend", u"musí být číslo"},
        BadLayout{"unclosed_quote", u"layout title=\"abc", u"neukončené uvozovky"},
        BadLayout{"total_reset_by_unknown_group",
                  u"total name=T sum=\"1\" reset=NIC",
                  u"neznámé skupiny „NIC“"},
        BadLayout{"name_used_twice",
                  u"group name=A expr=\"1\"\ntotal name=a count",
                  u"řádek 2: název „a“ je už použit"}),
    [](const auto &info) { return std::string(info.param.name); });
