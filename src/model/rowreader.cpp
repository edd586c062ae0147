// RowReader: the few ways the model reads rows of a query.
#include "rowreader.h"

namespace model {

platform::Result<bool> RowReader::first(platform::Query &query, const QVariantList &values)
{
    if (!query.isValid())
        return query.error();
    if (auto done = query.exec(values); !done)
        return done.error();
    return query.next();
}

platform::Result<bool> RowReader::next(platform::Query &query)
{
    return query.next();
}

platform::Result<int> RowReader::write(platform::Query &query, const QVariantList &values)
{
    if (!query.isValid())
        return query.error();
    if (auto done = query.exec(values); !done)
        return done.error();
    return query.changes();
}

} // namespace model
