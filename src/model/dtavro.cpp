// Creation of an empty container: built under a temporary name, moved into place when done.
#include "dtavro.h"

#include "schema.h"

#include <platform/datasession.h>
#include <platform/messages.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>

using namespace Qt::StringLiterals;

using platform::ErrorCode;
using platform::makeError;
using platform::Result;

namespace model {

namespace {

/// Moves `from` to `to` unless `to` exists, atomically where the file system allows it.
/// Returns 0 or the errno of the failure (EEXIST when `to` exists).
int moveWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE)
        == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without the flag: a hard link fails on an existing name, as wanted.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    ::unlink(source.constData());
    return 0;
}

} // namespace

Result<void> DTavro::create(const QString &dataFolder, const Status &status)
{
    const auto show = [&status](const QString &text) {
        if (status)
            status(text);
        else
            platform::messages().wait(text);
    };

    show(u"Creating database..."_s);
    const QFileInfo folder(dataFolder);
    if (!folder.isDir())
        return makeError(ErrorCode::NotFound, u"Složka %1 neexistuje."_s.arg(dataFolder));
    const QString target = QDir(folder.absoluteFilePath())
                               .filePath(QString::fromLatin1(platform::DataSession::ContainerFile));
    // A container is found whatever the case of its name, so any spelling counts as one.
    const QStringList existing
        = QDir(folder.absoluteFilePath())
              .entryList({QString::fromLatin1(platform::DataSession::ContainerFile)},
                         QDir::Files | QDir::Hidden | QDir::System);
    if (QFileInfo::exists(target) || !existing.isEmpty())
        return makeError(ErrorCode::Duplicate, u"Databáze %1 již existuje."_s.arg(target));

    // Built in a folder of its own inside the data folder: the same file system, so the final
    // move is a rename, and whatever a failure leaves goes with the folder.
    QTemporaryDir work(QDir(folder.absoluteFilePath()).filePath(u".DTAVRO-XXXXXX"_s));
    if (!work.isValid())
        return makeError(ErrorCode::Storage,
                         u"Nelze vytvořit pracovní složku databáze: %1"_s.arg(work.errorString()));

    registerSchema();
    {
        platform::SessionOptions options;
        options.createContainer = true;
        auto session = platform::DataSession::open(work.path(), options);
        if (!session)
            return session.error();
        for (const platform::TableDef *table : containerTables()) {
            show(u"Creating table %1..."_s.arg(table->name));
            if (auto created = (*session)->createTable(*table); !created)
                return created.error();
        }
    } // the session ends here, so the container is complete and closed on disk

    const QString built
        = QDir(work.path()).filePath(QString::fromLatin1(platform::DataSession::ContainerFile));
    if (QFileInfo::exists(built + u"-wal"_s) || QFileInfo::exists(built + u"-journal"_s))
        return makeError(ErrorCode::Storage, u"Databáze %1 nebyla řádně uzavřena."_s.arg(built));
    if (const int failure = moveWithoutReplacing(built, target); failure != 0) {
        if (failure == EEXIST)
            return makeError(ErrorCode::Duplicate, u"Databáze %1 již existuje."_s.arg(target));
        return makeError(ErrorCode::Storage,
                         u"Databázi %1 nelze uložit: %2"_s.arg(
                             target, QString::fromLocal8Bit(std::strerror(failure))),
                         failure);
    }
    show(u"Finished."_s);
    return {};
}

} // namespace model
