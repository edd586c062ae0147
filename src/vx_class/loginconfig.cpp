// LoginConfig: login.cfg, who logged in last on this workstation (never a password).
#include "loginconfig.h"

#include <platform/savefile.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace vx {

// Finds the file by its exact name first, then by the name in any case, and otherwise gives the
// path where it is to be created. Because load and save both come through here, an existing
// LOGIN.CFG is read and rewritten in place instead of gaining a second file beside it.
static QString configPath(const QString &folder)
{
    const QDir dir(folder);
    const QString wanted = QString::fromLatin1(LoginConfig::FileName);
    const QStringList found = dir.entryList({wanted}, QDir::Files | QDir::CaseSensitive);
    if (!found.isEmpty())
        return dir.filePath(found.first());
    for (const QString &entry : dir.entryList(QDir::Files)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(wanted);
}

LoginConfig LoginConfig::parse(const QString &text)
{
    LoginConfig config;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf(u'=');
        // Skips a line with no "=" or with nothing before it. Only the first "=" splits, so
        // "uz_jmeno=A=B" gives the name "A=B".
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1);
        if (key == u"uz_cislo") {
            bool ok = false;
            const int number = value.trimmed().toInt(&ok);
            // A number that is unreadable or out of range leaves the earlier value, at first the
            // default. When a key is repeated, the last valid line wins.
            if (ok && number >= 0 && number <= MaxNumber)
                config.number = number;
        } else if (key == u"uz_jmeno") {
            config.name = value.left(MaxNameLength);
        } else if (key == u"uz_datum") {
            const QDate date = QDate::fromString(value.trimmed(), Qt::ISODate);
            if (date.isValid())
                config.date = date;
        }
    }
    return config;
}

QString LoginConfig::text() const
{
    QString safeName = name.left(MaxNameLength);
    // A line break inside the name would start a new line that parse could take for another key,
    // such as a second uz_cislo.
    safeName.replace(u'\n', u' ').replace(u'\r', u' ');
    // An invalid date is written as an empty value, which parse skips, so the date stays at its
    // default after reading.
    return u"uz_cislo="_s + QString::number(number) + u"\nuz_jmeno="_s + safeName + u"\nuz_datum="_s
           + (date.isValid() ? date.toString(Qt::ISODate) : QString()) + u'\n';
}

LoginConfig LoginConfig::load(const QString &folder)
{
    QFile file(configPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // login.cfg holds three short lines; anything longer is not ours.
    return parse(QString::fromUtf8(file.read(4096)));
}

platform::Result<void> LoginConfig::save(const QString &folder) const
{
    // QSaveFile writes to a temporary file and replaces the old one only at the commit, so a
    // failed save leaves the previous login.cfg whole.
    QSaveFile file(configPath(folder));
    if (!file.open(QIODevice::WriteOnly))
        return platform::makeError(platform::ErrorCode::Storage, file.errorString());
    file.write(text().toUtf8());
    if (!platform::commitSaveFile(file))
        return platform::makeError(platform::ErrorCode::Storage, file.errorString());
    return {};
}

} // namespace vx
