#include "savefile.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace platform {

// QSaveFile::commit() ignores a failed flush of its write buffer (a full disk, a size limit)
// and would put a cut-off file in place of the old one. Not committed, the temporary file goes
// with the QSaveFile; its error string says why.
static bool commitWhole(QSaveFile &file)
{
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return false;
    return file.commit();
}

Result<void> saveFile(const QString &path, const QByteArray &bytes)
{
    return saveFile(path, [&bytes, &path](QIODevice &file) -> Result<void> {
        if (file.write(bytes) != bytes.size())
            return makeError(ErrorCode::Storage,
                             u"Soubor %1 nelze zapsat: %2."_s.arg(path, file.errorString()));
        return {};
    });
}

Result<void> saveFile(const QString &path, const std::function<Result<void>(QIODevice &)> &write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(ErrorCode::Storage,
                         u"Soubor %1 nelze zapsat: %2."_s.arg(path, file.errorString()));
    if (auto written = write(file); !written) {
        file.cancelWriting();
        return written;
    }
    if (!commitWhole(file))
        return makeError(ErrorCode::Storage,
                         u"Soubor %1 nelze zapsat: %2."_s.arg(path, file.errorString()));
    return {};
}

} // namespace platform
