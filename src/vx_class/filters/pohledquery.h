// PohledQuery: the query that a saved view and a saved filter make of their table.
#pragma once

#include "filtry.h"

#include <platform/result.h>
#include <platform/tabledef.h>

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

namespace vx {

/// SELECT text built only from the schema's own table and field names and constant operators;
/// every value of a condition is bound. Text sorts in the Czech collation.
struct PohledQuery
{
    QString sql;
    QVariantList values;
    std::vector<platform::FieldDef> fields; // the result's fields, in order
    QString table;                          // the schema's name of the view's table

    /// Asks the user for a value whose stored text begins with "?"; gets that stored text as
    /// the prompt and returns the typed text (empty when the user cancels).
    using Ask = std::function<QString(const QString &prompt)>;

    /// The query of the view's `table` showing `vyber` (every field when empty), sorted by
    /// `tridit`, keeping the rows for which `conditions` hold (every row when empty). Each
    /// path must be "TABLE.field" of the view's table in the schema, each connective AND or
    /// OR and the parentheses must pair; Invalid with a Czech text otherwise, before anything
    /// is asked. A number value is read with a decimal comma, a date as dd.mm.yyyy (other text
    /// is the empty date); a date stands for its whole day against a date-time field.
    static platform::Result<PohledQuery> build(const QString &table,
                                               const QStringList &vyber,
                                               const QStringList &tridit,
                                               const std::vector<FiltrPodminka> &conditions,
                                               const Ask &ask);
};

} // namespace vx
