// RuntimeError: a broken invariant raised by the program, with its code and place.
#pragma once

#include <QString>

#include <source_location>
#include <stdexcept>

namespace vx {

/// Thrown where the program cannot go on with what it was doing; caught in one place, the
/// application's handler, which logs it through chyba with the error dialog.
class RuntimeError : public std::runtime_error
{
public:
    /// Code of errors that carry no number of their own.
    static constexpr int Unnumbered = 1;

    explicit RuntimeError(const QString &text,
                          int code = Unnumbered,
                          std::source_location where = std::source_location::current())
        : std::runtime_error(text.toStdString())
        , m_text(text)
        , m_code(code)
        , m_where(where)
    {}

    const QString &text() const { return m_text; }
    int code() const { return m_code; }
    const std::source_location &where() const { return m_where; }

private:
    QString m_text;
    int m_code;
    std::source_location m_where;
};

} // namespace vx
