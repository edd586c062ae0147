// Text for character printers: lines, code pages and letters without diacritics.
#include <vx_class/printing/charprinter.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vx::CharPrinter;

struct LinesCase
{
    const char *name;
    const char16_t *text;
    // When false, form feeds inside the text are dropped; when true they stay in front of the line
    // they begin.
    bool keepBreaks;
    // What closes the text: a line break, or a form feed that takes the place of the last line
    // break.
    CharPrinter::End end;
    const char16_t *expected;
};

class CharPrinterLines : public ::testing::TestWithParam<LinesCase>
{};

TEST_P(CharPrinterLines, CleansEveryLineAndKeepsEmptyOnes)
{
    const LinesCase &c = GetParam();
    EXPECT_EQ(CharPrinter::lines(QString::fromUtf16(c.text), c.keepBreaks, c.end),
              QString::fromUtf16(c.expected));
}

// Line ends become CR LF and blanks at the end of a line go, while leading ones stay. A page break
// ending the text merges with the closing form feed, so no empty page follows. In "a \f\n" the
// blank stays because the form feed still stands behind it when trailing blanks are cut.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CharPrinterLines,
    ::testing::Values(
        LinesCase{"trailing_blanks_go_empty_lines_stay",
                  u"a  \n\n b \n",
                  false,
                  CharPrinter::End::LineBreak,
                  u"a\r\n\r\n b\r\n"},
        LinesCase{
            "page_breaks_dropped", u"a\n\fb\r\n", false, CharPrinter::End::FormFeed, u"a\r\nb\f"},
        LinesCase{"page_breaks_kept", u"a\n\fb\n", true, CharPrinter::End::FormFeed, u"a\r\n\fb\f"},
        LinesCase{"last_page_break_is_the_final_form_feed",
                  u"a\n\fb\n\f",
                  true,
                  CharPrinter::End::FormFeed,
                  u"a\r\n\fb\f"},
        LinesCase{"blank_before_form_feed_stays",
                  u"a \f\n",
                  false,
                  CharPrinter::End::LineBreak,
                  u"a \r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

struct EncodeCase
{
    const char *name;
    // Sets ctfCESKY: the marks are removed before encoding, and codePage then has no effect on the
    // bytes.
    bool withoutMarks;
    int codePage;
    const char16_t *text;
    const char *expected;
};

class CharPrinterEncode : public ::testing::TestWithParam<EncodeCase>
{};

TEST_P(CharPrinterEncode, WritesThePrintersCodePage)
{
    const EncodeCase &c = GetParam();
    vx::CharPrinterSettings settings;
    settings.ctfCESKY = c.withoutMarks;
    settings.ctfcp = c.codePage;
    const auto bytes = CharPrinter::encode(QString::fromUtf16(c.text), settings);
    ASSERT_TRUE(bytes.ok());
    // The expected bytes are read up to the first zero byte, so a case cannot contain one.
    EXPECT_EQ(bytes.value(), QByteArray(c.expected));
}

// The same letter has different bytes in the two code pages: ť is 9C in 852 and 9D in 1250. In the
// last case 852 is set, yet ť comes out as 9D; capital Ť is among the folded letters and becomes
// T.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CharPrinterEncode,
    ::testing::Values(
        EncodeCase{"czech_in_852", false, 852, u"Žluťoučký kůň", "\xA6lu\x9Cou\x9Fk\xEC k\x85\xE5"},
        EncodeCase{"czech_in_1250",
                   false,
                   1250,
                   u"Šťáva",
                   "\x8A\x9D\xE1"
                   "va"},
        EncodeCase{"missing_character_is_a_question_mark", false, 852, u"1 €.", "1 ?."},
        // The 25 letters lose their marks; ď, ť and ó pass on in 1250.
        EncodeCase{"without_marks", true, 852, u"ŘÍZENÍ žďťó Ť", "RIZENI z\xEF\x9D\xF3 T"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CharPrinter, UnknownCodePageIsRefused)
{
    vx::CharPrinterSettings settings;
    settings.ctfcp = 99999;
    // The result must report a failure and not fall back to another code page.
    EXPECT_FALSE(CharPrinter::encode(u"a"_s, settings).ok());
}
