// The password box: which keys it takes.
#include "support/typing.h"

#include <vx_class/controls/passwordbox.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TypedCase
{
    const char *name;
    const char *typed; // UTF-8
    const char *kept;
};

class PasswordBoxTyping : public ::testing::TestWithParam<TypedCase>
{};

// Refused characters are dropped one by one and the typing goes on: žluťoučký loses ž, ť, č and ý
// and leaves luouk. Of twelve letters the first ten stay.
TEST_P(PasswordBoxTyping, KeepsOnlyLettersAndDigitsUpToTen)
{
    vx::PasswordBox box(u"heslo"_s);
    typeText(&box, QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(box.text(), QString::fromUtf8(GetParam().kept));
    EXPECT_EQ(box.echoMode(), QLineEdit::Password);
}

INSTANTIATE_TEST_SUITE_P(Keys,
                         PasswordBoxTyping,
                         ::testing::Values(TypedCase{"letters_and_digits", "Abc123", "Abc123"},
                                           TypedCase{"blank_ignored", "ab cd", "abcd"},
                                           TypedCase{"punctuation_ignored", "a.b-c!", "abc"},
                                           TypedCase{"diacritics_ignored", "žluťoučký", "luouk"},
                                           TypedCase{"at_most_ten", "abcdefghijkl", "abcdefghij"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The box stands between two others, so the focus has somewhere to go in both directions and
// staying put is the box's own doing.
TEST(PasswordBox, ShiftTabDoesNotLeaveTheBoxButTabDoes)
{
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *box = new vx::PasswordBox(u"heslo"_s, &window);
    auto *after = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    // The casts give the braced list a single element type; from three different pointer types it
    // could not be deduced.
    for (QWidget *w : {static_cast<QWidget *>(before),
                       static_cast<QWidget *>(box),
                       static_cast<QWidget *>(after)})
        layout->addWidget(w);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    // Shift+Tab is sent in both forms, as Key_Backtab, which is how Qt usually reports it, and as
    // Key_Tab with the Shift modifier. The box must keep the focus for both.
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
}

} // namespace
