// A grid model over a cursor, fetched in pages by key.
#include "cursormodel.h"

#include "currency.h"
#include "cursor.h"
#include "date.h"
#include "decimal.h"

using namespace Qt::StringLiterals;

namespace platform {

// With no column list and no start record, the model shows every field of the cursor and begins
// with its first page.
CursorModel::CursorModel(Cursor &cursor, QObject *parent)
    : CursorModel(cursor, QStringList(), parent)
{}

// Fills the model without insert or reset signals, since no view can be attached while it is being
// constructed. Columns are settled before any row is fetched.
CursorModel::CursorModel(Cursor &cursor,
                         const QStringList &columns,
                         QObject *parent,
                         std::int64_t at)
    : QAbstractTableModel(parent)
    , m_cursor(cursor)
{
    if (columns.isEmpty()) {
        for (int i = 0; i < int(cursor.fields()->size()); ++i)
            m_columns.push_back(i);
    } else {
        for (const QString &name : columns) {
            const int i = cursor.fieldIndex(name);
            // An unknown name stops a debug build. In a release build it is left out, so the
            // columns after it move one place left.
            Q_ASSERT_X(i >= 0, "CursorModel", qPrintable(name));
            if (i >= 0)
                m_columns.push_back(i);
        }
    }
    for (int i : m_columns)
        m_headers << (*cursor.fields())[size_t(i)].name;
    if (at > 0) {
        // The distance is counted only up to 201, enough to tell whether the record lies on the
        // first page. Record number 200 in order gives 200 and takes the plain first page; the
        // 201st gives 201 and takes the window.
        if (const auto target = m_cursor.read(at);
            target && m_cursor.distance(nullptr, *target, PageSize + 1) > PageSize) {
            fetchAround(*target);
            return;
        }
    }
    m_rows = m_cursor.page(nullptr, PageSize);
    // A short page proves that the cursor has no more rows. A full one does not: with exactly 200
    // rows the end is noticed only when the next fetch comes back empty.
    m_atEnd = m_rows.size() < PageSize;
    m_fetched = int(m_rows.size());
}

// Replaces the fetched rows but sends no signals, so a caller with views attached must wrap it in
// a model reset. With pages of 200 it takes 50 rows before the target, the target and 149 after
// it. Either side coming up short marks that end as reached.
void CursorModel::fetchAround(const Record &target)
{
    constexpr int Before = PageSize / 4;
    constexpr int After = PageSize - Before - 1;
    m_rows = m_cursor.pageBefore(target, Before);
    m_atStart = m_rows.size() < Before;
    m_rows.append(target);
    QList<Record> after = m_cursor.page(&target, After);
    m_atEnd = after.size() < After;
    m_rows.append(std::move(after));
    m_fetched += int(m_rows.size());
}

void CursorModel::setHeaders(const QStringList &titles)
{
    // Surplus titles are ignored, and columns without a title keep their field name.
    for (qsizetype i = 0; i < titles.size() && i < m_headers.size(); ++i)
        m_headers[i] = titles[i];
    if (!m_headers.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_headers.size()) - 1);
}

int CursorModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CursorModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString CursorModel::format(const FieldDef &field, const Record &record, int index)
{
    switch (field.type) {
    case 'N':
        return record.decimal(index).toText(field.dec, false);
    case 'Y':
        return record.currency(index).toText(2, true);
    case 'I':
        return QString::number(record.integer(index));
    case 'L':
        return record.logical(index) ? u"ANO"_s : u"NE"_s;
    case 'D': {
        const Date d = record.date(index);
        return d.isEmpty() ? QString() : d.toText();
    }
    case 'T':
        return record.dateTime(index).toText();
    default:
        return record.text(index);
    }
}

QVariant CursorModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Record &row = m_rows[index.row()];
    const int field = m_columns[size_t(index.column())];
    const FieldDef &def = row.field(field);
    switch (role) {
    case Qt::DisplayRole:
        // Logical fields give no display text, so a view draws just the check box; the edit role
        // still returns ANO or NE.
        return def.type == 'L' ? QVariant() : QVariant(format(def, row, field));
    case Qt::EditRole:
        return format(def, row, field);
    case Qt::CheckStateRole:
        if (def.type == 'L')
            return row.logical(field) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (def.type == 'N' || def.type == 'Y' || def.type == 'I')
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant CursorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_headers.size() ? QVariant(m_headers[section])
                                                          : QVariant();
    // Numbers count from the first fetched row, not from the cursor's first, so a record's number
    // grows when earlier rows are inserted above it.
    return section + 1;
}

bool CursorModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void CursorModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_atEnd || m_resetting)
        return;
    // The last fetched row is the key to continue from, so the run stays contiguous. With no rows
    // yet, the fetch starts at the cursor's first row.
    QList<Record> page = m_cursor.page(m_rows.isEmpty() ? nullptr : &m_rows.last(), PageSize);
    m_atEnd = page.size() < PageSize;
    m_fetched += int(page.size());
    if (page.isEmpty())
        return;
    // The range is inclusive: 37 rows added to 200 are announced as 200 to 236. An empty page has
    // already returned, as it would give an inverted range.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size() - 1));
    m_rows.append(std::move(page));
    endInsertRows();
}

int CursorModel::fetchNew()
{
    const int before = int(m_rows.size());
    // fetchMore refuses to read once the end was reached, so the mark is cleared first; a short
    // page sets it again.
    m_atEnd = false;
    fetchMore({});
    return int(m_rows.size()) - before;
}

bool CursorModel::canFetchPrevious() const
{
    return !m_atStart && !m_resetting && !m_rows.isEmpty();
}

int CursorModel::fetchPrevious()
{
    if (m_atStart || m_resetting || m_rows.isEmpty())
        return 0;
    QList<Record> page = m_cursor.pageBefore(m_rows.first(), PageSize);
    m_atStart = page.size() < PageSize;
    m_fetched += int(page.size());
    if (page.isEmpty())
        return 0;
    // The size is taken before the old rows are appended to the page, because it is both the
    // inserted range and the result. Existing rows move down by this count.
    const int count = int(page.size());
    beginInsertRows({}, 0, count - 1);
    page.append(std::move(m_rows));
    m_rows = std::move(page);
    endInsertRows();
    return count;
}

void CursorModel::requery()
{
    beginResetModel();
    // Reading from the cursor's first row is what makes m_atStart true again, even if the model
    // showed a window before.
    m_rows = m_cursor.page(nullptr, PageSize);
    m_atEnd = m_rows.size() < PageSize;
    m_atStart = true;
    m_fetched += int(m_rows.size());
    // Slots of modelReset (a tester, a view) may ask for more rows before every observer
    // has seen the reset end; they ask again later.
    m_resetting = true;
    endResetModel();
    m_resetting = false;
}

const Record &CursorModel::record(int row) const
{
    // Static, so the returned reference stays valid for an out-of-range row.
    static const Record empty;
    return row >= 0 && row < m_rows.size() ? m_rows[row] : empty;
}

int CursorModel::rowOf(std::int64_t rowid) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].rowid() == rowid)
            return int(i);
    }
    return -1;
}

int CursorModel::fetchUntil(std::int64_t rowid)
{
    if (const int row = rowOf(rowid); row >= 0)
        return row;
    // Read before anything changes: a record that is gone or filtered out leaves the model as it
    // was.
    const auto target = m_cursor.read(rowid);
    if (!target)
        return -1;
    if (!m_rows.isEmpty()) {
        // Within a page after the fetched rows or before them: fetched as the view would.
        if (m_cursor.distance(&m_rows.last(), *target, PageSize + 1) > 0) {
            for (int pages = 0; pages < 2 && canFetchMore({}); ++pages) {
                // More than a page away, so paging is dropped in favour of the window. The same
                // happens when the end was already reached and the loop never runs.
                if (m_cursor.distance(&m_rows.last(), *target, PageSize + 1) > PageSize)
                    break;
                fetchMore({});
                if (const int row = rowOf(rowid); row >= 0)
                    return row;
            }
        } else if (m_cursor.distance(&*target, m_rows.first(), PageSize + 1) > 0) {
            for (int pages = 0; pages < 2 && canFetchPrevious(); ++pages) {
                if (m_cursor.distance(&*target, m_rows.first(), PageSize + 1) > PageSize)
                    break;
                fetchPrevious();
                if (const int row = rowOf(rowid); row >= 0)
                    return row;
            }
        }
    }
    beginResetModel();
    fetchAround(*target);
    m_resetting = true;
    endResetModel();
    m_resetting = false;
    return rowOf(rowid);
}

} // namespace platform
