// The program's globals.
#include "globals.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vx {

QString Globals::dataFolder() const
{
    // Backslashes become slashes first, as QDir expects; a relative folder then resolves against
    // workFolder, while an absolute one stands as it is.
    QString folder = ccfcis;
    folder.replace(u'\\', u'/');
    return QDir::cleanPath(QDir(workFolder).absoluteFilePath(folder));
}

void Globals::setDataFolder(const QString &folder)
{
    ccfcis = folder;
    // An empty folder gets no slash, so ccfuzi becomes the relative UZIVATEL rather than a path
    // from the root.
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
