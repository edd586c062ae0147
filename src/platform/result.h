// Result<T>: a value or an Error, for the failures that are part of normal work.
#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace platform {

enum class ErrorCode {
    Failed,    // generic failure, text says why
    Locked,    // another session or workstation holds what was asked for
    Conflict,  // the stored row changed since it was read
    Duplicate, // a unique key would be violated
    NotFound,  // file, table, alias or row does not exist
    Invalid,   // the input was refused
    Storage,   // the database or the file system failed
    Cancelled  // the user cancelled
};

struct Error
{
    ErrorCode code = ErrorCode::Failed;
    QString text;
    int native = 0; // engine or OS error number, 0 when none
};

/// Throws StorageError carrying `error`: reading the value of a failed result is a fault, and the
/// error handler shows it with its own text and number.
[[noreturn]] void throwResultError(const Error &error);

template<typename T = void>
class [[nodiscard]] Result
{
public:
    Result(T value)
        : m_state(std::move(value))
    {}
    Result(Error error)
        : m_state(std::move(error))
    {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T &value() const &
    {
        requireValue();
        return std::get<0>(m_state);
    }
    T &value() &
    {
        requireValue();
        return std::get<0>(m_state);
    }
    T &&value() &&
    {
        requireValue();
        return std::get<0>(std::move(m_state));
    }
    const T &operator*() const & { return value(); }
    const T *operator->() const { return &value(); }
    const Error &error() const { return std::get<1>(m_state); }

private:
    void requireValue() const
    {
        if (const Error *failed = std::get_if<1>(&m_state))
            throwResultError(*failed);
    }

    std::variant<T, Error> m_state;
};

template<>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Error error)
        : m_error(std::move(error))
    {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error &error() const { return *m_error; }

private:
    std::optional<Error> m_error;
};

inline Error makeError(ErrorCode code, const QString &text, int native = 0)
{
    return Error{code, text, native};
}

} // namespace platform
