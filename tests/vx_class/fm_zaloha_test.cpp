#include <vx_class/backup/fm_zaloha.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct FolderChoice
{
    const char *name;
    bool doubleClick; // the folder box double-clicked instead of "..." pressed
    const char *picked;
    const char *shown;
};

class FmZalohaChoice : public ::testing::TestWithParam<FolderChoice>
{};

TEST_P(FmZalohaChoice, OpensTheFolderChoiceAtTheShownFolder)
{
    vx::fm_zaloha dialog(u"Uložení datových souborů do zálohy"_s, u"/data/zal/"_s, false);
    QString openedAt;
    // Set before the click, because the picker is called while the click is handled.
    dialog.setFolderPicker([&](QWidget *, const QString &folder) {
        openedAt = folder;
        return QString::fromUtf8(GetParam().picked);
    });
    auto *box = dialog.findChild<QLineEdit *>(u"txtCesta"_s);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isReadOnly());
    if (GetParam().doubleClick) {
        QTest::mouseDClick(box, Qt::LeftButton);
    } else {
        auto *pick = dialog.findChild<QPushButton *>(u"cmdVyber"_s);
        ASSERT_NE(pick, nullptr);
        pick->click();
    }
    EXPECT_EQ(openedAt, u"/data/zal/"_s);
    EXPECT_EQ(dialog.folder(), QString::fromUtf8(GetParam().shown));
}

// "/jinam" gains a closing slash, "/jinam/" does not get a second one, and an empty answer counts
// as cancelled, so "/data/zal/" stays.
INSTANTIATE_TEST_SUITE_P(Cases,
                         FmZalohaChoice,
                         ::testing::Values(FolderChoice{"button", false, "/jinam", "/jinam/"},
                                           FolderChoice{"double_click", true, "/jinam/", "/jinam/"},
                                           FolderChoice{"cancelled", true, "", "/data/zal/"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
