// StorageError: the exception for a failure of the database or file system under a cursor.
#pragma once

#include "result.h"

#include <stdexcept>

namespace platform {

/// Thrown where a failure is not part of normal work (an I/O error or a corrupt file while
/// moving a cursor); caught in one place, the application's error handler.
class StorageError : public std::runtime_error
{
public:
    explicit StorageError(Error error)
        : std::runtime_error(error.text.toStdString())
        , m_error(std::move(error))
    {}
    const Error &error() const { return m_error; }

private:
    Error m_error;
};

} // namespace platform
