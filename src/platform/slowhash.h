// SlowHash: secrets kept as salted, deliberately slow hashes, compared in constant time.
#pragma once

#include <QString>

namespace platform {

/// The stored form is "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>": PBKDF2 with
/// HMAC-SHA-256 over the UTF-8 of the secret, a random 16-byte salt and a 32-byte result.
class SlowHash
{
public:
    static constexpr int Iterations = 600'000;
    /// A new stored form of `secret` with a fresh salt; empty when the system's random source
    /// or the hash fails.
    static QString make(const QString &secret);
    /// True when `secret` gives `stored`; false for a stored form that is not one of ours.
    /// The hashes are compared in constant time.
    static bool matches(const QString &secret, const QString &stored);
};

} // namespace platform
