// ImportPassword: the password of the import from the old version, set by an administrator.
#include "importpassword.h"

#include <platform/savefile.h>
#include <platform/slowhash.h>
#include <vx_class/core/globals.h>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// Gives an empty text when the file is missing or cannot be opened, which the callers treat as no
// password set. Trimming removes the line end that set() adds.
QString stored()
{
    QFile file(ImportPassword::path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).trimmed();
}

} // namespace

QString ImportPassword::path()
{
    return QDir(vx::globals().workFolder).filePath(u"dosimport.key"_s);
}

bool ImportPassword::isSet()
{
    return !stored().isEmpty();
}

bool ImportPassword::matches(const QString &typed)
{
    const QString hash = stored();
    // With no hash stored nothing matches, not even an empty text.
    return !hash.isEmpty() && platform::SlowHash::matches(typed, hash);
}

platform::Result<void> ImportPassword::set(const QString &password)
{
    if (password.isEmpty())
        return platform::Error{platform::ErrorCode::Invalid, u"Heslo nesmí být prázdné."_s};
    const QString hash = platform::SlowHash::make(password);
    // An empty hash must not reach the file: the old password would be lost and isSet() would
    // report that none is set.
    if (hash.isEmpty())
        return platform::Error{platform::ErrorCode::Failed, u"Heslo nelze zabezpečit."_s};
    return platform::saveFile(path(), hash.toLatin1() + '\n');
}

} // namespace shell
