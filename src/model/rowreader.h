// RowReader: the few ways the model reads rows of a query.
#pragma once

#include <platform/query.h>
#include <platform/result.h>

#include <QVariantList>

namespace model {

class RowReader
{
public:
    /// Runs `query` with `values`; true when it stands on a first row.
    static platform::Result<bool> first(platform::Query &query, const QVariantList &values = {});
    /// Moves on; true when it stands on a further row.
    static platform::Result<bool> next(platform::Query &query);
    /// Runs a write statement; the number of rows changed.
    static platform::Result<int> write(platform::Query &query, const QVariantList &values);
};

} // namespace model
