// A full disk for a test: files of this process may grow only to a set size.
#pragma once

#include <sys/resource.h>

namespace testsupport {

/// While it lives, files of this process can grow to `bytes` bytes only, as on a full disk: a
/// longer write fails (EFBIG) instead of raising SIGXFSZ. It binds root as well. Output of the
/// process into a regular file is cut off at that size meanwhile, so keep the scope short.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    /// False when the limit could not be set; the test must not go on then.
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

} // namespace testsupport
