// NastFormats: the settings of NAST that the item and partner blocks show their values by.
#include "nastformats.h"

#include <platform/datasession.h>
#include <platform/query.h>

using namespace Qt::StringLiterals;

namespace shell {

NastFormats NastFormats::read(platform::DataSession &session)
{
    NastFormats formats;
    platform::Query query
        = session.query(u"SELECT ckod_len, ckod_num, pocdes, pocdes_nak FROM NAST LIMIT 1"_s);
    // A failed query, a failed read and an empty table all end with the defaults of the struct.
    if (!query.exec())
        return formats;
    auto row = query.next();
    if (!row.ok() || !row.value())
        return formats;
    // A length of 0 or less keeps the default of 4; the other three settings are taken as stored.
    if (const int length = query.value(0).toInt(); length > 0)
        formats.ckod_len = length;
    formats.ckod_num = query.value(1).toBool();
    formats.pocdes = query.value(2).toInt();
    formats.pocdes_nak = query.value(3).toInt();
    return formats;
}

QString NastFormats::euMask() const
{
    // With pocdes 4 this gives "9 999 999.9999"; 0 to 2 keep two decimals.
    return pocdes > 2 ? u"9 999 999."_s + QString(pocdes, u'9') : u"999 999.99"_s;
}

QString NastFormats::cenaMask() const
{
    // With pocdes_nak 5 this gives "99 999 999.99999".
    return pocdes_nak > 3 ? u"99 999 999."_s + QString(pocdes_nak, u'9') : u"99 999 999.999"_s;
}

} // namespace shell
