// The one way out of Result::value() on a failure.
#include "result.h"

#include "storageerror.h"

namespace platform {

void throwResultError(const Error &error)
{
    throw StorageError(error);
}

} // namespace platform
