// Open-file-description byte-range locks on the lock file beside the container.
#include "lockfile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {

// Counts the tries after the first one: under LockWait::Retry lock() makes up to 1 + 3 = 4
// attempts and sleeps the calling thread for at most 900 ms.
static constexpr int Retries = 3;
static constexpr std::chrono::milliseconds RetryPause{300};

Result<LockFile> LockFile::open(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // O_RDWR is needed because a read lock wants a descriptor open for reading and a write lock
    // one open for writing. O_CLOEXEC keeps a started program from inheriting the descriptor,
    // which would keep the locks alive after this object closes its own.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Saved at once, because building the message may overwrite errno.
        const int error = errno;
        return makeError(ErrorCode::Storage,
                         u"Soubor zámků %1 nelze vytvořit: %2"_s.arg(
                             path, QString::fromLocal8Bit(std::strerror(error))),
                         error);
    }
    return LockFile(fd, path);
}

// The source is left with -1, so its destructor does not close the descriptor, and with it drop
// the locks, that now belong to this object.
LockFile::LockFile(LockFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_path(std::move(other.m_path))
    , m_holds(std::move(other.m_holds))
{}

LockFile &LockFile::operator=(LockFile &&other) noexcept
{
    // Without this test a self-move would close the descriptor it is about to keep. Closing the
    // old file ends the locks this object held before; the hold list is replaced along with the
    // descriptor, so the two keep matching.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_holds = std::move(other.m_holds);
    }
    return *this;
}

LockFile::~LockFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

static std::uint64_t nameHash(const QString &name)
{
    // FNV-1a over the upper-case name: every process maps a name to the same place.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name.toUpper().toUtf8()) {
        // The cast stops a signed char from being sign-extended: UTF-8 bytes above 127 would
        // otherwise flip the upper bits of the hash.
        hash ^= std::uint8_t(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::int64_t LockFile::nameByte(const QString &name)
{
    // The remainder is 0 to 2^40 - 2, so the result is 1 to 2^40 - 1: byte 0 stays free and the
    // first table range, at 2^40, is never reached.
    return std::int64_t(nameHash(name) % std::uint64_t(RangeSize - 1)) + 1;
}

std::int64_t LockFile::tableBase(const QString &table)
{
    const std::uint64_t hash = nameHash(table);
    // Slots is 2^22 - 1, so a slot runs from 1 to 2^22 - 1. Slot 0 is left to nameByte(), and the
    // highest range ends at 2^62, which still fits a signed 64-bit offset.
    constexpr std::uint64_t Slots = (std::uint64_t(1) << (62 - RangeBits)) - 1;
    const std::uint64_t slot = hash % Slots + 1;
    return std::int64_t(slot << RangeBits);
}

// Never waits: a conflict fails at once, and lock() does the retrying. `length` must be positive,
// since fcntl takes 0 as "to the end of the file however far it grows". `error` is written only on
// failure and may be null.
bool LockFile::setLock(std::int64_t start, std::int64_t length, short type, int *error)
{
    struct flock lock
    {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    lock.l_pid = 0; // required by F_OFD_SETLK
    if (::fcntl(m_fd, F_OFD_SETLK, &lock) == 0)
        return true;
    if (error)
        *error = errno;
    return false;
}

// Sets the kernel's locks in [start, start + length) to what the remaining holds need:
// the strongest hold over each piece, nothing where none is.
void LockFile::reapply(std::int64_t start, std::int64_t length)
{
    const std::int64_t end = start + length;
    // Cutting at every hold edge inside the range makes pieces that a hold covers wholly or not at
    // all. Releasing [0, 10) while a write hold covers [4, 6) gives the cuts 0, 4, 6, 10: the
    // outer pieces are unlocked and the middle one is left alone.
    std::vector<std::int64_t> cuts{start, end};
    for (const Hold &h : m_holds) {
        if (h.start > start && h.start < end)
            cuts.push_back(h.start);
        if (h.start + h.length > start && h.start + h.length < end)
            cuts.push_back(h.start + h.length);
    }
    std::sort(cuts.begin(), cuts.end());
    // Holds that share an edge yield the same cut twice. A repeated cut would make a piece of
    // length 0, which fcntl would stretch to the end of the file.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const std::int64_t a = cuts[i];
        const std::int64_t b = cuts[i + 1];
        short type = F_UNLCK;
        for (const Hold &h : m_holds) {
            if (h.start <= a && h.start + h.length >= b) {
                if (h.kind == LockKind::Write)
                    type = F_WRLCK;
                else if (type == F_UNLCK)
                    type = F_RDLCK;
            }
        }
        // Unlocking and downgrading never conflict; a write piece is already held.
        if (type != F_WRLCK)
            setLock(a, b - a, type, nullptr);
    }
}

Result<void> LockFile::lock(std::int64_t start, std::int64_t length, LockKind kind, LockWait wait)
{
    if (m_fd < 0)
        return makeError(ErrorCode::Storage, u"Soubor zámků není otevřen."_s);
    // An equal hold needs no kernel call, only a higher count. The same range with the other kind
    // becomes a hold of its own.
    for (Hold &h : m_holds) {
        if (h.start == start && h.length == length && h.kind == kind) {
            ++h.count;
            return {};
        }
    }
    int error = 0;
    const int attempts = wait == LockWait::Retry ? 1 + Retries : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(RetryPause);
        bool ok = false;
        if (kind == LockKind::Write) {
            // Our own read locks do not conflict, the kernel converts them. The hold is recorded
            // only once the lock is granted, so a refusal leaves the list as it was.
            ok = setLock(start, length, F_WRLCK, &error);
            if (ok)
                m_holds.push_back(Hold{start, length, kind, 1});
        } else {
            // A read lock must not downgrade what a write hold of ours covers.
            m_holds.push_back(Hold{start, length, kind, 1});
            ok = true;
            std::int64_t from = start;
            const std::int64_t end = start + length;
            // Walks the range and locks only the pieces outside our write holds. With a write hold
            // on [10, 20), a read of [0, 30) locks [0, 10), skips to 20, then locks [20, 30).
            while (ok && from < end) {
                std::int64_t to = end;
                bool covered = false;
                for (const Hold &h : m_holds) {
                    if (h.kind != LockKind::Write)
                        continue;
                    if (h.start <= from && h.start + h.length > from) {
                        covered = true;
                        to = std::min(to, h.start + h.length);
                    } else if (h.start > from) {
                        to = std::min(to, h.start);
                    }
                }
                if (!covered)
                    ok = setLock(from, to - from, F_RDLCK, &error);
                from = to;
            }
            if (!ok) {
                // The hold must go before reapply() runs, so that pieces already locked in this
                // attempt are released unless another hold needs them. reapply() passes no error
                // pointer, so `error` still tells why the lock was refused.
                m_holds.pop_back();
                reapply(start, length);
            }
        }
        if (ok)
            return {};
        // These two errno values mean a conflicting lock, which may go away; for any other error
        // further attempts are pointless.
        if (error != EAGAIN && error != EACCES)
            break;
    }
    if (error == EAGAIN || error == EACCES)
        return makeError(ErrorCode::Locked, u"Zámek drží jiný uživatel."_s, error);
    return makeError(ErrorCode::Storage,
                     u"Zámek nelze vzít: %1"_s.arg(QString::fromLocal8Bit(std::strerror(error))),
                     error);
}

void LockFile::unlock(std::int64_t start, std::int64_t length, LockKind kind)
{
    for (auto it = m_holds.begin(); it != m_holds.end(); ++it) {
        if (it->start == start && it->length == length && it->kind == kind) {
            if (--it->count == 0) {
                // Only the last release touches the kernel. The hold is erased first because
                // reapply() works from the holds that remain; `it` is invalid from here on, hence
                // the return.
                m_holds.erase(it);
                reapply(start, length);
            }
            return;
        }
    }
}

void LockFile::unlockRange(std::int64_t start, std::int64_t length)
{
    const std::int64_t end = start + length;
    // Drops holds whatever their count. One that reaches outside stays whole: after unlockRange(0,
    // 10) a hold on [8, 12) still keeps bytes 8 and 9 locked.
    std::erase_if(m_holds,
                  [&](const Hold &h) { return h.start >= start && h.start + h.length <= end; });
    reapply(start, length);
}

// Asks only this object's list, not the kernel, so locks of other holders do not show here.
bool LockFile::holds(std::int64_t byte, LockKind kind) const
{
    return std::any_of(m_holds.begin(), m_holds.end(), [&](const Hold &h) {
        return h.start <= byte && h.start + h.length > byte
               && (kind == LockKind::Read || h.kind == LockKind::Write);
    });
}

} // namespace platform
