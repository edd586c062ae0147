// The environment window: values taken when it opens, free space in grouped kilobytes.
#include "support/vxfixture.h"

#include <vx_class/access/fm_prostrw.h>
#include <vx_class/core/workstation.h>

#include <QDir>
#include <QLineEdit>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

struct SpaceCase
{
    const char *name;
    // 64 bits wide, as the largest case is far beyond the range of a 32-bit integer.
    qint64 bytes;
    const char *shown;
};

class FreeSpace : public ::testing::TestWithParam<SpaceCase>
{};

// Calls the static formatter directly, so no window and no real disk are involved.
TEST_P(FreeSpace, ShowsWholeKilobytesInGroupsOfThree)
{
    EXPECT_EQ(vx::fm_prostrw::groupedKilobytes(GetParam().bytes),
              QString::fromUtf8(GetParam().shown));
}

// Division rounds down, so 1023 bytes show as 0. Grouping starts at the fourth digit: 1000 * 1024
// bytes are 1000 kilobytes, shown as "1 000". The LL suffix keeps the largest product from
// overflowing int.
INSTANTIATE_TEST_SUITE_P(Sizes,
                         FreeSpace,
                         ::testing::Values(SpaceCase{"nothing", 0, "0"},
                                           SpaceCase{"below_one_kilobyte", 1023, "0"},
                                           SpaceCase{"three_digits", 999 * 1024, "999"},
                                           SpaceCase{"four_digits", 1000 * 1024, "1 000"},
                                           SpaceCase{
                                               "one_gigabyte", 1024LL * 1024 * 1024, "1 048 576"},
                                           SpaceCase{"several_terabytes",
                                                     5LL * 1024 * 1024 * 1024 * 1024 * 200,
                                                     "1 073 741 824 000"}),
                         [](const auto &info) { return std::string(info.param.name); });

class Environment : public VxFixture
{};

TEST_F(Environment, ShowsWhereTheProgramRunsInBoxesTabSkips)
{
    vx::fm_prostrw window(*m_vx);
    EXPECT_EQ(window.windowTitle(), u"Informace o prostředí"_s);
    // Uses EXPECT and returns an empty text for a missing box, because ASSERT cannot be used in a
    // function that returns a value. The remaining boxes are still checked.
    const auto value = [&](const char *name) {
        auto *box = window.findChild<QLineEdit *>(QString::fromLatin1(name));
        EXPECT_TRUE(box) << name;
        if (box) {
            EXPECT_TRUE(box->isReadOnly());
            // Without a focus policy the box is left out of the Tab order.
            EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
        }
        return box ? box->text() : QString();
    };
    EXPECT_EQ(value("adresar"), QDir::toNativeSeparators(QDir::currentPath()));
    EXPECT_TRUE(value("verze").startsWith(u"Qt "_s));
    EXPECT_EQ(value("cesta"), QDir::toNativeSeparators(vx::globals().dataFolder()));
    EXPECT_EQ(value("stanice"), vx::Workstation::identification());
    EXPECT_TRUE(value("stanice").contains(u" # "_s));
    // Free space changes from run to run, so the test asks just for some text.
    EXPECT_FALSE(value("misto").isEmpty());
}

TEST_F(Environment, EveryValueIsShownWhole)
{
    // Set before the window is built, since the window takes its values when it opens. The long
    // path with an accented letter makes a box of fixed width likely to cut it off.
    vx::globals().setDataFolder(QDir(m_dir.path()).filePath(u"data/sklad/pobočka Jihlava/"_s));
    vx::fm_prostrw window(*m_vx);
    window.show();
    const QList<QLineEdit *> boxes = window.findChildren<QLineEdit *>();
    ASSERT_EQ(boxes.size(), 6);
    for (QLineEdit *box : boxes) {
        // The room for text is the width without both frame edges and 4 more pixels: a box 200
        // wide with a frame of 2 leaves 192, and the text may not be wider than that.
        const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
        EXPECT_GE(box->width() - 2 * frame - 4, box->fontMetrics().horizontalAdvance(box->text()))
            << box->objectName().toStdString() << ": " << box->text().toStdString();
    }
}

} // namespace
