// The rows and columns that a grid export writes: typed cells, independent of the grid.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

namespace platform {
class Cursor;
class Record;
} // namespace platform

namespace vx {

/// One exported value. Numbers are exact: `units` divided by 10^`scale`.
struct ExportCell
{
    enum class Kind { Empty, Text, Number, Date, DateTime, Logical };
    Kind kind = Kind::Empty;
    QString text;
    std::int64_t units = 0;
    int scale = 0;
    QDateTime when; // Date: the date part only
    bool flag = false;

    static ExportCell ofText(const QString &text);
    static ExportCell ofNumber(std::int64_t units, int scale = 0);
    static ExportCell ofDate(QDate date);
    static ExportCell ofDateTime(const QDateTime &when);
    static ExportCell ofLogical(bool flag);
    /// The value of field `index` of `record`, typed by the field (an empty date is Empty).
    static ExportCell of(const platform::Record &record, int index);
};

/// A column: its field name in the file and the table type letter it came from
/// (C N I Y L D T M); `dec` is the number of decimals of an N column.
struct ExportColumn
{
    QString name;
    char type = 'C';
    int dec = 0;
};

struct ExportTable
{
    QString title; // the page title of an HTML export, the sheet name of a workbook
    std::vector<ExportColumn> columns;
    std::vector<std::vector<ExportCell>> rows; // each row has one cell per column

    enum class RowOrder { Cursor, Stored };
    /// Appends a row for every record of `cursor` under its filter, holding the fields
    /// `fields` (indexes), in the cursor's order or in stored (record number) order. The
    /// cursor stays where it is.
    void addRows(const platform::Cursor &cursor, const std::vector<int> &fields, RowOrder order);
};

} // namespace vx
