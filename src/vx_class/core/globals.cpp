// The program's globals.
#include "globals.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vx {

QString Globals::nativeForm(const QString &stored)
{
    QString path = stored;
    // Done first because toNativeSeparators leaves a "\" unchanged on systems that separate with
    // "/".
    path.replace(u'\\', u'/');
    return QDir::toNativeSeparators(path);
}

QString Globals::absolutePath(const QString &stored) const
{
    QString path = stored;
    path.replace(u'\\', u'/');
    // An already absolute path ignores workFolder. cleanPath also drops the final separator:
    // "DATA/" under "/srv" becomes "/srv/DATA".
    return QDir::cleanPath(QDir(workFolder).absoluteFilePath(path));
}

QString Globals::dataFolder() const
{
    return absolutePath(ccfcis);
}

QString Globals::shownPath(const QString &stored) const
{
    return QDir::toNativeSeparators(absolutePath(stored.trimmed()));
}

void Globals::setDataFolder(const QString &folder)
{
    ccfcis = folder;
    // An empty folder stays empty; an added "/" would turn it into the root folder.
    if (!ccfcis.isEmpty() && !ccfcis.endsWith(u'/') && !ccfcis.endsWith(u'\\'))
        ccfcis += u'/';
    ccfuzi = ccfcis + u"UZIVATEL"_s;
    cAppUziv = ccfuzi;
}

Globals &globals()
{
    static Globals values;
    return values;
}

} // namespace vx
