// FiltrCondition: the rows of a filter builder's condition, their stored text and the filter
// they make of a table's cursor.
#pragma once

#include <platform/result.h>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace platform {
class Cursor;
}

namespace vx {

/// One row: `spojeni` "" (the first row), "a zároveň" or "nebo"; `pole` the field, qualified
/// by the table's alias ("ZBOZI.nazev"); `popis` the column's caption; `podminka` the operator
/// of the field's type; the two values as text (a number whole, a date dd.mm.yyyy).
struct FiltrRow
{
    QString spojeni;
    QString pole;
    QString popis;
    QString podminka;
    QString hodnota1;
    QString hodnota2;
    friend bool operator==(const FiltrRow &, const FiltrRow &) = default;
};

/// A filter ready for Cursor::setFilter: constant SQL over schema field names with `?` for
/// the values, which are bound. Empty SQL is every row.
struct FiltrWhere
{
    QString sql;
    QVariantList values;

    /// `base` AND `condition`: either empty gives the other.
    static FiltrWhere both(const FiltrWhere &base, const FiltrWhere &condition);
};

class FiltrCondition
{
public:
    static const QString And;     // "a zároveň"
    static const QString Or;      // "nebo"
    static const QString Between; // "mezi"

    /// The operators a field of `type` offers: L "ANO", "NE"; N, I and D "rovno", "větší
    /// než", "menší než", "mezi"; C "rovno", "obsahuje"; none for other types.
    static QStringList operatorsFor(char type);

    /// The stored text: a header line "** Oprava dd.mm.yyyy čas hh:mm:ss", then one line per
    /// row of six fixed-width fields (10, 20, 30, 10, 25, 25) one blank apart, CR LF each.
    static QString polozka(const std::vector<FiltrRow> &rows, const QDateTime &saved);
    /// The rows of a stored text (the header line is skipped).
    static std::vector<FiltrRow> rows(const QString &polozka);

    /// The filter of `cursor` that the rows make: runs of rows joined by "a zároveň", the runs
    /// joined by "nebo". Each row's field must be a field of the cursor (under its alias, or
    /// bare) of a type that offers the row's operator; a value must read as its type. Invalid
    /// with a Czech text naming the row otherwise; nothing is applied then. A row whose
    /// operator is none of its type's is left out and named in `unknown` (the caller tells it).
    static platform::Result<FiltrWhere> where(const std::vector<FiltrRow> &rows,
                                              const platform::Cursor &cursor,
                                              QStringList *unknown = nullptr);
};

} // namespace vx
