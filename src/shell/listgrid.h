// ListGrid: the application's list grid: a read-only grid over one cursor with header sorting,
// a column chooser, a per-user column layout and exports of the visible columns.
#pragma once

#include <QString>
#include <QStringList>
#include <QTableView>

#include <memory>
#include <vector>

namespace platform {
class Cursor;
class CursorModel;
class Messages;
} // namespace platform

namespace vx {
class VxProc;
} // namespace vx

namespace shell {

/// The application's list grid. Shows the rows of one cursor read-only, fetched page by page,
/// with the whole current row highlighted. A header click sorts by the tag the screen allowed
/// for that column (only allowed tags; nothing from outside reaches SQL); a right click on a
/// header opens the column chooser; the column layout (order, widths, visibility) is kept per
/// user and per screen in the user's INI file of the data folder.
class ListGrid : public QTableView
{
    Q_OBJECT

public:
    /// One designed column: the field of the cursor it shows, its header caption, its width in
    /// pixels and the sort tag its header click uses (empty: the header does not sort).
    struct Column
    {
        QString field;
        QString caption;
        int width = 75;
        QString tag;
        bool readOnly = false;
    };

    explicit ListGrid(QWidget *parent = nullptr);
    ~ListGrid() override;
};

} // namespace shell
