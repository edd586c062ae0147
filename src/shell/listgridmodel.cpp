/*
 * Lays captions, colours, a sort mark and in-place editing over the engine's cursor model. data()
 * and headerData() answer the roles that the column looks decide and pass the rest to the base
 * class. Fetching and re-reading share two guards: m_inFetch keeps one fetch from starting inside
 * another, and m_alive stops them once the cursor is gone. An edit passes from flags() through
 * setData() to the edit callback, and a queued reread() then shows what was stored.
 */
#include "listgridmodel.h"

#include <QBrush>
#include <QFont>

namespace shell {

// A look belongs to the column at the same position in `fields`; a column past the end of `looks`
// keeps the base model's appearance.
ListGridModel::ListGridModel(platform::Cursor &cursor,
                             const QStringList &fields,
                             std::vector<ColumnLook> looks,
                             QObject *parent,
                             std::int64_t at)
    : platform::CursorModel(cursor, fields, parent, at)
    , m_looks(std::move(looks))
{}

QString ListGridModel::caption(int column) const
{
    return column >= 0 && column < int(m_looks.size()) ? m_looks[std::size_t(column)].caption
                                                       : QString();
}

void ListGridModel::setCaption(int column, const QString &caption)
{
    if (column < 0 || column >= int(m_looks.size()))
        return;
    m_looks[std::size_t(column)].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ListGridModel::setMarkedColumn(int column)
{
    m_marked = column;
    // The signal spans the whole header because the previously marked column must be repainted
    // too. With no looks the last section would be -1, which is no valid range.
    if (!m_looks.empty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_looks.size()) - 1);
}

void ListGridModel::setMarks(const QStringList &captions, int column)
{
    // The captions change silently here; setMarkedColumn() then announces them together with the
    // mark. If the lists differ in length, the shorter one sets the limit.
    for (int i = 0; i < int(m_looks.size()) && i < captions.size(); ++i)
        m_looks[std::size_t(i)].caption = captions[i];
    setMarkedColumn(column);
}

void ListGridModel::setRowBackground(std::function<QColor(const platform::Record &)> color)
{
    m_rowColor = std::move(color);
    // Without rows the bottom right index would be built from row -1.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant ListGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ColumnLook *look
        = index.column() < int(m_looks.size()) ? &m_looks[std::size_t(index.column())] : nullptr;
    switch (role) {
    case Qt::EditRole:
        // The editor starts from the text as displayed, including a column's own text, but without
        // the blanks around it.
        return data(index, Qt::DisplayRole).toString().trimmed();
    case Qt::DisplayRole:
        if (look && look->text)
            return look->text(record(index.row()));
        break;
    case Qt::BackgroundRole:
        // The read-only grey is tested first, so it wins over a row colour.
        if (look && look->readOnly)
            return QBrush(readOnlyColor());
        if (m_rowColor) {
            const QColor color = m_rowColor(record(index.row()));
            // An invalid colour from the callback means that this row has no background of its
            // own.
            if (color.isValid())
                return QBrush(color);
        }
        return {};
    case Qt::TextAlignmentRole:
        if (look && look->alignment)
            return int(look->alignment);
        break;
    case Qt::CheckStateRole:
        // A column with its own text shows that text, not a tick box.
        if (look && look->text)
            return {};
        break;
    default:
        break;
    }
    return platform::CursorModel::data(index, role);
}

Qt::ItemFlags ListGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = platform::CursorModel::flags(index);
    // All three conditions must hold: a writer is set, the index is valid and the column's look is
    // editable. setData() relies on this same test.
    if (edit && index.isValid() && index.column() < int(m_looks.size())
        && m_looks[std::size_t(index.column())].editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ListGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The row as shown: the writer re-reads and writes it, then the rows are read again.
    const platform::Record row = record(index.row());
    // When the writer refuses, nothing is re-read and the view learns that the value was not
    // taken.
    if (!edit(index.column(), row, value.toString()))
        return false;
    // Not while the view is still committing its editor.
    QMetaObject::invokeMethod(
        this, [this] { reread(); }, Qt::QueuedConnection);
    return true;
}

QVariant ListGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_looks.size()))
        return platform::CursorModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return m_looks[std::size_t(section)].caption;
    case Qt::BackgroundRole:
        return QBrush(section == m_marked ? sortedHeaderColor() : headerColor());
    case Qt::FontRole: {
        QFont font;
        font.setUnderline(section == m_marked);
        return font;
    }
    default:
        return platform::CursorModel::headerData(section, orientation, role);
    }
}

bool ListGridModel::canFetchMore(const QModelIndex &parent) const
{
    // With no m_alive callback set, the cursor counts as readable.
    return !m_inFetch && (!m_alive || m_alive()) && platform::CursorModel::canFetchMore(parent);
}

void ListGridModel::fetchMore(const QModelIndex &parent)
{
    // The guard is repeated because a caller may fetch without asking canFetchMore() first.
    if (m_inFetch || (m_alive && !m_alive()))
        return;
    m_inFetch = true;
    platform::CursorModel::fetchMore(parent);
    m_inFetch = false;
}

bool ListGridModel::canFetchPrevious() const
{
    return !m_inFetch && (!m_alive || m_alive()) && platform::CursorModel::canFetchPrevious();
}

int ListGridModel::fetchPrevious()
{
    if (!canFetchPrevious())
        return 0;
    // While the base class inserts the rows, a request from the view's own notifications finds the
    // flag set and returns 0.
    m_inFetch = true;
    const int count = platform::CursorModel::fetchPrevious();
    m_inFetch = false;
    return count;
}

void ListGridModel::reread()
{
    if (m_alive && !m_alive())
        return;
    m_inFetch = true; // a view's request during the reset waits for the reset to end
    requery();
    m_inFetch = false;
}

} // namespace shell
