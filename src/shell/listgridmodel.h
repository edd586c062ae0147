// ListGridModel: the list grid's rows: the cursor model with captions, sort mark, colours.
#pragma once

#include <platform/cursormodel.h>

#include <QColor>

#include <functional>
#include <vector>

namespace shell {

/// The engine's cursor model (pages fetched by key as the view asks) with the grid's header
/// captions, the marked header (grey and underlined), read-only columns painted grey, an
/// optional background per row and optional texts per column.
class ListGridModel : public platform::CursorModel
{
    Q_OBJECT

public:
    struct ColumnLook
    {
        QString caption;
        bool readOnly = false;
        std::function<QString(const platform::Record &)> text;
        Qt::Alignment alignment = {};
        bool editable = false; // changed in place through edit
    };

    static QColor headerColor() { return QColor(212, 208, 200); }
    static QColor sortedHeaderColor() { return QColor(192, 192, 192); }
    static QColor readOnlyColor() { return QColor(223, 223, 223); }

    ListGridModel(platform::Cursor &cursor,
                  const QStringList &fields,
                  std::vector<ColumnLook> looks,
                  QObject *parent = nullptr,
                  std::int64_t at = 0);

    QString caption(int column) const;
    void setCaption(int column, const QString &caption);
    /// The marked (sorted) column, -1 for none.
    int markedColumn() const { return m_marked; }
    void setMarkedColumn(int column);
    /// New captions and the marked column at once (one header change for the view).
    void setMarks(const QStringList &captions, int column);
    void setRowBackground(std::function<QColor(const platform::Record &)> color);
    /// Whether the cursor may still be read; once false nothing more is fetched or re-read.
    void setAlive(std::function<bool()> alive) { m_alive = std::move(alive); }
    /// Writes a cell changed in place (column, the row as shown, the typed text); true when
    /// written. Without it no cell is editable.
    std::function<bool(int, const platform::Record &, const QString &)> edit;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant
    headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    /// Not while a page is being inserted: a view that asks again from its insert
    /// notifications gets the next page on its next request, not a nested insert.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    bool canFetchPrevious() const override;
    int fetchPrevious() override;
    /// requery() unless the cursor is gone.
    void reread();

private:
    std::vector<ColumnLook> m_looks;
    std::function<QColor(const platform::Record &)> m_rowColor;
    std::function<bool()> m_alive;
    int m_marked = -1;
    bool m_inFetch = false;
};

} // namespace shell
