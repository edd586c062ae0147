// A failed result read as a value: a storage error with the failure's own text and number.
#include <platform/result.h>
#include <platform/storageerror.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using platform::Result;

namespace {

// What value() threw, or nothing.
std::optional<platform::Error> thrown(const std::function<void()> &read)
{
    try {
        // Only a StorageError is turned into a return value. Another exception type leaves this
        // function and fails the test.
        read();
    } catch (const platform::StorageError &failure) {
        EXPECT_EQ(failure.what(), failure.error().text.toStdString());
        return failure.error();
    }
    return std::nullopt;
}

TEST(ResultValue, OfAFailureThrowsAStorageErrorWithTheFailure)
{
    // The code, text and number all differ from one another in kind, so each must survive the way
    // through the exception by itself.
    const platform::Error busy = platform::makeError(
        platform::ErrorCode::Locked, u"Tabulku NAST má otevřenou jiný uživatel."_s, 5);
    Result<int> number(busy);
    const Result<int> &constant = number;
    // A unique_ptr cannot be copied, so its value is taken from an rvalue, which is a separate
    // path from the reads of number.
    Result<std::unique_ptr<int>> owner(busy);
    // Covers value() on a plain, a constant and a moved result, and operator*. The lambdas capture
    // by reference because std::function needs copyable ones and owner is not.
    for (const auto &read :
         std::initializer_list<std::function<void()>>{[&] { (void)number.value(); },
                                                      [&] { (void)constant.value(); },
                                                      [&] { (void)*constant; },
                                                      [&] { (void)std::move(owner).value(); }}) {
        const auto error = thrown(read);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, platform::ErrorCode::Locked);
        EXPECT_EQ(error->text, busy.text);
        EXPECT_EQ(error->native, 5);
    }
}

TEST(ResultValue, OfASuccessIsTheValue)
{
    Result<std::unique_ptr<int>> owner(std::make_unique<int>(7));
    ASSERT_TRUE(owner.ok());
    // Moving the result hands the pointer over, so taken owns the integer from here on.
    const std::unique_ptr<int> taken = std::move(owner).value();
    EXPECT_EQ(*taken, 7);
    const Result<int> number(3);
    EXPECT_EQ(*number, 3);
}

} // namespace
