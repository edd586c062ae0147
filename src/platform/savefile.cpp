#include "savefile.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace platform {

Result<void> saveFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return makeError(ErrorCode::Storage,
                         u"Soubor %1 nelze zapsat: %2."_s.arg(path, file.errorString()));
    return {};
}

} // namespace platform
