// SlowHash: secrets kept as salted, deliberately slow hashes, compared in constant time.
#include "slowhash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
// First part of the stored form; matches() compares it whole and with case.
const QString Scheme = u"pbkdf2-sha256"_s;

// Gives exactly HashBytes bytes, or an empty array when OpenSSL fails, so callers can tell the two
// apart by size. Lengths are passed explicitly because a salt may contain zero bytes.
QByteArray derive(const QString &secret, const QByteArray &salt, int iterations)
{
    const QByteArray utf8 = secret.toUtf8();
    QByteArray out(HashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(utf8.constData(),
                          int(utf8.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()),
                          iterations,
                          EVP_sha256(),
                          HashBytes,
                          reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        return {};
    return out;
}

} // namespace

// The salt differs on each call, so the same secret gives a different text every time. Stored
// forms must be checked with matches(), not compared as strings.
QString SlowHash::make(const QString &secret)
{
    QByteArray salt(SaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltBytes) != 1)
        return {};
    const QByteArray hash = derive(secret, salt, Iterations);
    if (hash.isEmpty())
        return {};
    return Scheme + u'$' + QString::number(Iterations) + u'$' + QString::fromLatin1(salt.toHex())
           + u'$' + QString::fromLatin1(hash.toHex());
}

bool SlowHash::matches(const QString &secret, const QString &stored)
{
    // Hex digits and the count contain no '$', so a form written by make() splits into exactly
    // four parts.
    const QStringList parts = stored.trimmed().split(u'$');
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    // A stored form weaker than ours was not written by us.
    if (!ok || iterations < Iterations || salt.size() != SaltBytes || expected.size() != HashBytes)
        return false;
    // The stored count is used, not Iterations, so forms with a higher count still match. Raising
    // Iterations makes the test above refuse every form stored with the old count.
    const QByteArray actual = derive(secret, salt, iterations);
    // The size test comes first because CRYPTO_memcmp reads HashBytes bytes and derive() may have
    // returned none.
    return actual.size() == HashBytes
           && CRYPTO_memcmp(actual.constData(), expected.constData(), HashBytes) == 0;
}

} // namespace platform
