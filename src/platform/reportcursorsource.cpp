/*
 * Feeds the rows of a cursor to a layout as lists of ReportValue. forEachRow() fetches the rows
 * page by page and converts each field through valueOf(), which can also be called alone for a
 * single row.
 */
#include "reportcursorsource.h"

#include "cursor.h"
#include "date.h"
#include "record.h"

namespace platform {

ReportCursorSource::ReportCursorSource(const Cursor &cursor, QString alias)
    : m_cursor(cursor)
    , m_alias(std::move(alias))
{}

QString ReportCursorSource::alias() const
{
    return m_alias.isEmpty() ? m_cursor.alias() : m_alias;
}

QStringList ReportCursorSource::fieldNames() const
{
    QStringList names;
    for (const FieldDef &f : *m_cursor.fields())
        names.append(f.name);
    return names;
}

ReportValue ReportCursorSource::valueOf(const Record &row, int index)
{
    if (index < 0 || index >= row.count())
        return {};
    const FieldDef &f = row.field(index);
    const QVariant &raw = row.raw(index);
    switch (f.type) {
    case 'I':
        return ReportValue::number(raw.toLongLong());
    case 'N':
        // The stored integer is passed with its scale: 1250 and two decimals mean 12.50.
        return ReportValue::number(raw.toLongLong(), f.dec);
    case 'Y':
        return ReportValue::number(raw.toLongLong(), 4);
    case 'L':
        return ReportValue::boolean(raw.toLongLong() != 0);
    case 'D':
        return ReportValue::fromDate(row.date(index));
    case 'T':
        return ReportValue::fromDateTime(row.dateTime(index));
    default:
        return ReportValue::text(raw.toString());
    }
}

void ReportCursorSource::forEachRow(
    const std::function<bool(const QList<ReportValue> &)> &visit) const
{
    constexpr int PageSize = 200;
    QList<Record> page = m_cursor.page(nullptr, PageSize);
    while (!page.isEmpty()) {
        for (const Record &row : page) {
            QList<ReportValue> values;
            values.reserve(row.count());
            for (int i = 0; i < row.count(); ++i)
                values.append(valueOf(row, i));
            if (!visit(values))
                return;
        }
        // A short page is the last. With exactly 400 rows a third, empty page is fetched and ends
        // the loop.
        if (page.size() < PageSize)
            return;
        // The last row seen tells page() where to go on; the first call passes null to start.
        const Record last = page.last();
        page = m_cursor.page(&last, PageSize);
    }
}

} // namespace platform
