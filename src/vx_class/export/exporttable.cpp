/*
 * Turns table records into typed cells that can be written without the cursor. addRows reads the
 * cursor page by page, has ExportCell::of convert each requested field by its type letter, and
 * moves the finished rows behind those already in the table. The functions that make a cell set
 * only the members that belong to its kind; the others keep their defaults.
 */
#include "exporttable.h"

#include <platform/cursor.h>
#include <platform/date.h>
#include <platform/record.h>

#include <algorithm>
#include <utility>

namespace vx {

ExportCell ExportCell::ofText(const QString &text)
{
    ExportCell cell;
    cell.kind = Kind::Text;
    cell.text = text;
    return cell;
}

ExportCell ExportCell::ofNumber(std::int64_t units, int scale)
{
    ExportCell cell;
    cell.kind = Kind::Number;
    cell.units = units;
    cell.scale = scale;
    return cell;
}

ExportCell ExportCell::ofDate(QDate date)
{
    ExportCell cell;
    // An invalid date leaves the cell Empty, so a Date cell made here holds a valid date.
    if (!date.isValid())
        return cell;
    cell.kind = Kind::Date;
    cell.when = QDateTime(date, QTime(0, 0));
    return cell;
}

ExportCell ExportCell::ofDateTime(const QDateTime &when)
{
    ExportCell cell;
    if (!when.isValid())
        return cell;
    cell.kind = Kind::DateTime;
    cell.when = when;
    return cell;
}

ExportCell ExportCell::ofLogical(bool flag)
{
    ExportCell cell;
    cell.kind = Kind::Logical;
    cell.flag = flag;
    return cell;
}

ExportCell ExportCell::of(const platform::Record &record, int index)
{
    const platform::FieldDef &field = record.field(index);
    switch (field.type) {
    case 'N':
        return ofNumber(record.raw(index).toLongLong(), field.dec);
    // The raw value counts ten-thousandths: 12500 at scale 4 is 1.25.
    case 'Y':
        return ofNumber(record.raw(index).toLongLong(), 4);
    case 'I':
        return ofNumber(record.raw(index).toLongLong(), 0);
    case 'L':
        return ofLogical(record.logical(index));
    case 'D':
        return ofDate(record.date(index).qdate());
    case 'T':
        return ofDateTime(record.dateTime(index).qdatetime());
    default:
        return ofText(record.text(index));
    }
}

void ExportTable::addRows(const platform::Cursor &cursor,
                          const std::vector<int> &fields,
                          RowOrder order)
{
    std::vector<std::pair<std::int64_t, std::vector<ExportCell>>> read;
    constexpr int Page = 500;
    QList<platform::Record> page = cursor.page(nullptr, Page);
    while (!page.isEmpty()) {
        for (const platform::Record &record : page) {
            std::vector<ExportCell> cells;
            cells.reserve(fields.size());
            for (int field : fields)
                cells.push_back(ExportCell::of(record, field));
            read.emplace_back(record.rowid(), std::move(cells));
        }
        if (page.size() < Page)
            break;
        // A copy, because page is overwritten while its last record marks where the next page
        // begins. With 1000 records the third call returns an empty page and ends the loop; with
        // 1200 the third page has 200 and the test above ends it.
        const platform::Record last = page.last();
        page = cursor.page(&last, Page);
    }
    // Only the rows read in this call are sorted; rows added earlier keep their place.
    if (order == RowOrder::Stored)
        std::stable_sort(read.begin(), read.end(), [](const auto &a, const auto &b) {
            return a.first < b.first;
        });
    rows.reserve(rows.size() + read.size());
    for (auto &row : read)
        rows.push_back(std::move(row.second));
}

} // namespace vx
