// PasswordHash: the one rule by which passwords are stored and compared.
#pragma once

#include <QString>

namespace vx {

/// Passwords live only as the lower-case hexadecimal MD5 of the trimmed text (32 digits) in
/// `jm_hash` of the users table, a stored format shared with other programs, hence unsalted.
class PasswordHash
{
public:
    /// The hash of `password` after trimming; a password empty after trimming gives the empty
    /// text (no password), never the digest of an empty text.
    static QString of(const QString &password);
    /// True when `password` matches the stored hash `storedHash` (compared trimmed, exactly).
    static bool matches(const QString &password, const QString &storedHash);
};

} // namespace vx
