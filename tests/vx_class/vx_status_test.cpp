/*
 * Checks a status bar's section count and the texts written into it. Each case builds a bar, sets
 * its picture, writes one text and then reads sections 1 and 2 back.
 */
#include <vx_class/controls/vx_status.h>

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

struct StatusCase
{
    const char *name;
    int sections;
    const char *picture;
    int section;
    const char *written;
    int expectedSections;
    const char *shown1; // section 1 afterwards
    const char *shown2; // section 2 afterwards
};

class VxStatus : public ::testing::TestWithParam<StatusCase>
{};

TEST_P(VxStatus, WritesTrimmedTextsIntoItsSections)
{
    const StatusCase &c = GetParam();
    vx::vx_status status(c.sections);
    // Set before the text is written, because a picture changes what section 1 shows.
    status.setXx_obrazek(QString::fromUtf8(c.picture));
    status.zapis(c.section, QString::fromUtf8(c.written));
    EXPECT_EQ(status.xx_pocet_oddilu(), c.expectedSections);
    EXPECT_EQ(status.text(1), QString::fromUtf8(c.shown1));
    // Reading a section that the bar lacks is expected to give an empty text.
    EXPECT_EQ(status.text(2), QString::fromUtf8(c.shown2));
}

// The count is held between 1 and 3, so 7 becomes 3 and 0 becomes 1. Outer blanks are trimmed and
// inner ones kept; beside a picture, section 1 gains seven leading blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    VxStatus,
    ::testing::Values(
        StatusCase{"first_without_picture", 3, "", 1, "  Hotovo  ", 3, "Hotovo", ""},
        StatusCase{
            "first_beside_picture", 2, "webservice.gif", 1, " Hotovo", 2, "       Hotovo", ""},
        StatusCase{"second_no_blanks", 2, "webservice.gif", 2, " Čas:  1.00 ", 2, "", "Čas:  1.00"},
        StatusCase{"section_it_lacks", 1, "", 2, "nic", 1, "", ""},
        StatusCase{"too_many_kept_at_three", 7, "", 3, "x", 3, "", ""},
        StatusCase{"none_kept_at_one", 0, "", 1, "x", 1, "x", ""}),
    [](const auto &info) { return std::string(info.param.name); });
