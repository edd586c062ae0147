#include "benchfolder.h"

#include <model/dtavro.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/datasession.h>

namespace bench {

bool makeDataFolder(const QString &folder, const QStringList &fill)
{
    model::registerSchema();
    if (!model::DTavro::create(folder))
        return false;
    auto opened = platform::DataSession::open(folder);
    if (!opened || !model::VymazData::writeStartingRows(*opened.value()))
        return false;
    for (const QString &sql : fill)
        if (!opened.value()->exec(sql))
            return false;
    return true;
}

} // namespace bench
