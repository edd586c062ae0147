#include "savefile.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace platform {

Result<void> saveFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !commitSaveFile(file))
        return makeError(ErrorCode::Storage,
                         u"Soubor %1 nelze zapsat: %2."_s.arg(path, file.errorString()));
    return {};
}

bool commitSaveFile(QSaveFile &file)
{
    // Not committed, the temporary file goes with the QSaveFile; its error string says why.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return false;
    return file.commit();
}

} // namespace platform
