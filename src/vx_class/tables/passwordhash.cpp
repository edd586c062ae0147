// PasswordHash: the one rule by which passwords are stored and compared.
#include "passwordhash.h"

#include <QCryptographicHash>

namespace vx {

QString PasswordHash::of(const QString &password)
{
    const QString trimmed = password.trimmed();
    if (trimmed.isEmpty())
        return {};
    return QString::fromLatin1(
        QCryptographicHash::hash(trimmed.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool PasswordHash::matches(const QString &password, const QString &storedHash)
{
    return of(password) == storedHash.trimmed();
}

} // namespace vx
