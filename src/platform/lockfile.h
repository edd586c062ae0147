// LockFile: operating-system byte-range locks that die with their holder.
#pragma once

#include "result.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace platform {

enum class LockKind { Read, Write };

/// NoWait tries once; Retry tries again three times 300 ms apart before giving up.
enum class LockWait { NoWait, Retry };

/// One open of the lock file beside the container. Locks are Linux open-file-description locks
/// (F_OFD_SETLK): they belong to this open, so two LockFile objects conflict even inside one
/// process, and the kernel drops them when the holder closes the file or dies (kill -9 too).
/// They exclude only this program's sessions; nothing is ever written into the file.
///
/// Each table owns a range of 2^40 bytes starting at tableBase(name): byte 0 is its presence
/// lock (read for a shared open, write for an exclusive one), byte 1 its header lock, byte
/// 2 + rowid the lock of record `rowid`, and bytes 1 to the range's end its table lock.
///
/// Holds are counted: taking the same range twice needs two releases, and releasing a range
/// keeps what other holds of this object still cover (a write under a read falls back to read).
class LockFile
{
public:
    static constexpr std::int64_t RangeBits = 40;
    static constexpr std::int64_t RangeSize = std::int64_t(1) << RangeBits;

    /// Opens (creating when missing, mode 0666 & umask) the lock file at `path`.
    /// Fails with Storage and the errno when it cannot be created or opened.
    static Result<LockFile> open(const QString &path);

    LockFile() = default;
    LockFile(LockFile &&other) noexcept;
    LockFile &operator=(LockFile &&other) noexcept;
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;
    ~LockFile(); // closes the file: every lock of this object ends

    bool isOpen() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }

    /// First byte of the range of `table` (case-insensitive name).
    static std::int64_t tableBase(const QString &table);
    /// The byte of the logical lock named `name` (case-insensitive): in the range below every
    /// table's, after the folder's presence byte, so it never meets a record or table lock.
    static std::int64_t nameByte(const QString &name);

    /// Takes a lock of `length` bytes at `start`. Fails with Locked (native EAGAIN) when another
    /// holder's lock conflicts after the waiting that `wait` allows, or Storage on other errors.
    Result<void> lock(std::int64_t start, std::int64_t length, LockKind kind, LockWait wait);
    /// Ends one hold taken by lock() with the same arguments; nothing when there is none.
    void unlock(std::int64_t start, std::int64_t length, LockKind kind);
    /// Ends every hold inside [start, start + length).
    void unlockRange(std::int64_t start, std::int64_t length);
    /// True when this object holds a lock of `kind` (or stronger) covering the byte.
    bool holds(std::int64_t byte, LockKind kind) const;

private:
    struct Hold
    {
        std::int64_t start;
        std::int64_t length;
        LockKind kind;
        int count;
    };
    explicit LockFile(int fd, QString path)
        : m_fd(fd)
        , m_path(std::move(path))
    {}
    bool setLock(std::int64_t start, std::int64_t length, short type, int *error);
    void reapply(std::int64_t start, std::int64_t length);

    int m_fd = -1;
    QString m_path;
    std::vector<Hold> m_holds;
};

} // namespace platform
