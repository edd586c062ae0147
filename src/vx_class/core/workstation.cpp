// Workstation: how this workstation is named on the network.
#include "workstation.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace vx {

QString Workstation::identification()
{
    QString user;
    if (const passwd *entry = getpwuid(geteuid()))
        user = QString::fromLocal8Bit(entry->pw_name);
    if (user.isEmpty())
        user = qEnvironmentVariable("USER");
    return QSysInfo::machineHostName() + u" # "_s + user;
}

} // namespace vx
