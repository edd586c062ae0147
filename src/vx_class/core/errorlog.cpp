// The text log of errors and events.
#include "errorlog.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace vx {

ErrorLog::ErrorLog(QString folder)
    : m_folder(std::move(folder))
{}

QString ErrorLog::path() const
{
    const QDir dir(m_folder);
    const QString name = QString::fromLatin1(FileName);
    // Without QDir::CaseSensitive the name filter ignores case, so an existing "CHYBY.!!!" is
    // found and continued even where file names are case-sensitive; a missing folder gives an
    // empty list.
    const QStringList found = dir.entryList({name}, QDir::Files | QDir::Hidden);
    for (const QString &entry : found) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

QString ErrorLog::stamp(const QDateTime &moment)
{
    // The pattern gives 19 characters, so one blank follows: "05.03.2024-09:07:02 ". An invalid
    // moment gives 20 blanks.
    return moment.toString(u"dd.MM.yyyy-HH:mm:ss"_s).leftJustified(20, u' ');
}

// Code 12 comes out as "Chyba:   12 - " before the text.
QString ErrorLog::errorLine(const QDateTime &moment,
                            std::int64_t code,
                            const QString &text,
                            const QString &program)
{
    // A code wider than five places keeps all its digits rather than turning into stars.
    return stamp(moment) + u"Chyba:"_s + QString::number(code).rightJustified(5, u' ') + u" - "_s
           + text + u" PROGRAM: "_s + program;
}

QString ErrorLog::outcomeLine(const QDateTime &moment, bool continued)
{
    return stamp(moment) + (continued ? u"POKRAČOVÁNÍ V PROGRAMU"_s : u"PROGRAM UKONČEN"_s);
}

bool ErrorLog::append(const QString &entry) const
{
    // CR LF and the text share one buffer so that a single write can carry both.
    const QByteArray bytes = (u"\r\n"_s + entry).toUtf8();
    const QByteArray file = QFile::encodeName(path());
    // One write on an O_APPEND descriptor: entries of stations sharing the folder never mix.
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    bool ok = true;
    // A write may take fewer bytes than offered, so the loop goes on from `done`; a call
    // interrupted by a signal is simply repeated.
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        done += written;
    }
    // The system may report a failed write only on closing, so that counts as a failure as well.
    if (::close(fd) != 0)
        ok = false;
    return ok;
}

} // namespace vx
