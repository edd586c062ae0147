// ListGrid: the application's list grid: a read-only grid over one cursor with header sorting,
// a column chooser, a per-user column layout and exports of the visible columns.
#pragma once

#include <platform/record.h>
#include <vx_class/export/gridexport.h>
#include <vx_class/grid/gridcolumn.h>

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <vector>

namespace platform {
class Cursor;
class DataSession;
} // namespace platform

namespace vx {
struct ExportTable;
class Search;
} // namespace vx

namespace shell {

class ListGridModel;

/// The application's list grid. Shows the rows of one cursor read-only, fetched page by page
/// as the view scrolls either way from wherever the current record stands (the engine's cursor
/// model; Up, Page Up, the wheel and the scroll bar reach the rows before, Ctrl+Home the first
/// one), with the whole current row highlighted and the cursor following the current row. A header click sorts by the tag the screen gave that
/// column (only declared tags or columns of the table are ever ordered by); a right click on a
/// header opens the column chooser; the column layout (display order, widths, visibility) is
/// read from the user's INI file of the data folder when the source is set and written back
/// when the grid goes with its form.
///
/// Set the form's objectName and the grid's (the INI section and key) before setSource().
class ListGrid : public QTableView
{
    Q_OBJECT

public:
    /// One designed column (Column1, Column2 ... in this order).
    struct Column
    {
        QString field;         // the data source: a field of the cursor; empty: none (not exported)
        QString caption;       // header caption
        int width = 75;        // pixels
        QString tag;           // sort tag of a header click; empty: the header does not sort
        QStringList sortBy;    // for cursors without that tag (TEMP cursors): the fields it orders
        bool readOnly = false; // painted RGB(223,223,223)
        vx::GridColumn::Cell cell = vx::GridColumn::Cell::Text; // search boxes of the framework
        char fieldtype = 'C'; // the searched type of a search box: C, N or D
        QString mask;         // input mask of the search
        /// Text shown instead of the formatted field (e.g. a code without blanks); optional.
        std::function<QString(const platform::Record &)> text;
        Qt::Alignment alignment = {}; // default: by the field's type
        bool editable = false;        // changed in place when editCell is set

        /// A column of a list whose Enter or double click opens the row (a right click
        /// searches it); `tag` empty: the header does not sort.
        static Column
        choosing(const QString &field, const QString &caption, int width, const QString &tag = {});
    };

    static constexpr int RowHeight = 17;

    explicit ListGrid(QWidget *parent = nullptr);
    ~ListGrid() override; // saves the layout (see save())

    /// Shows `cursor` of `session` in `columns`, stands on the cursor's current record, then
    /// loads the user's layout. The cursor is read only while its alias stays open in the
    /// session. May be called again (the layout is then not reloaded).
    void setSource(platform::DataSession &session,
                   platform::Cursor &cursor,
                   std::vector<Column> columns);
    /// The cursor while its alias is open; nullptr once the form's tables have closed (the
    /// grid then shows what it had and reads nothing more).
    platform::Cursor *source() const;
    ListGridModel *listModel() const { return m_model; }
    const std::vector<Column> &columns() const { return m_columns; }
    /// Writes a cell of an editable column changed in place (column, the row as shown, the
    /// typed text); true when written. Set before setSource(); typing in such a cell edits it.
    std::function<bool(int, const platform::Record &, const QString &)> editCell;
    /// Background of every cell of a row (e.g. receipts green, issues red); optional.
    void setRowBackground(std::function<QColor(const platform::Record &)> color);

    /// Re-reads the rows (after a write, a new filter or order set by the screen) and stands on
    /// the cursor's current record.
    void requery();
    /// Makes the cursor's current record the grid's current row (fetching up to it).
    void followCursor();

    // Properties as the screens know them.
    int ods_dole = 6;
    int ods_vlevo = 6;
    bool xx_ZAKAZ_SLOUPCU = false; // no chooser, no layout for this grid
    const QString &vx_order() const { return m_order; }
    bool vx_order_desc() const { return m_orderDesc; }
    int vx_relativerow() const { return m_relativeRow; }
    std::int64_t vx_recno() const { return m_recno; }

    /// Sorts by `tag` (a tag one of the columns declares; any other is refused to the error
    /// handler) on a header click of column `column` (0-based): ascending, the same tag again
    /// reverses; the current record stays current on its screen row; the header is marked.
    void reorder(const QString &tag, int column);
    /// The column chooser (right click on a header).
    void prave_tl();
    /// Asks for a file and exports the shown columns in display order (FMTISKY's button).
    void exportData();
    /// What the list grid's exports do their own way: the HTML page shows numbers as whole
    /// numbers; XML goes without a schema.
    static vx::ExportOptions exportOptions();
    /// Writes the HTML page of `table` to `file`; false when the file cannot be written.
    static bool exp_htm(const vx::ExportTable &table, const QString &file);
    /// What an export writes: the shown columns with a data source in display order, every
    /// row under the cursor's filter in stored (record number) order; the cursor stays.
    vx::ExportTable exportTable(const QString &title) const;

    /// Reads the user's layout (Init does it through setSource).
    void load();
    /// Writes the layout under the grid's key in the form's section of the user's file and
    /// returns the text (empty when nothing is written: chooser and layout off, developer mode,
    /// nobody logged in, no columns).
    QString save();
    /// The layout text of the current arrangement.
    QString layoutText() const;
    /// Applies a layout text as load does (only the three accepted paths of existing columns).
    void applyLayout(const QString &text);
    /// The user's layout file: ccfcis + uz_cislo + ".INI" (an existing file of any case).
    static QString layoutFile();

    /// Fits the grid to its parent (a page of a page frame or the form).
    void frm_resize();

    /// The header caption of a column as shown (with a sort mark).
    QString headerCaption(int column) const;
    /// Display position (1-based) of a column, its width and visibility.
    int columnOrder(int column) const;
    int columnWidthOf(int column) const;
    bool columnVisible(int column) const;

    /// Replaceable for tests: the save-file question of the export (empty: cancelled) and the
    /// modal chooser over VX_GRID of the session (true: confirmed).
    std::function<QString(QWidget *)> askExportFile;
    std::function<bool(platform::DataSession &, QWidget *)> chooseColumns;
    void setSearch(vx::Search *search) { m_search = search; }

signals:
    /// Enter or a double click on a search box that chooses (vx::GridColumn::Cell::SearchBoxV);
    /// the form's vyber() is called as well when the form is a framework screen.
    void chosen();

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    bool layoutDisabled() const;
    QWidget *form() const;
    void fault(const QString &text) const;
    bool rd_po();          // false when the order was refused
    void fetchRowsAbove(); // at the top of the fetched rows: those before them
    void markHeader(int column);
    void currentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void chooseRow();
    bool isChoosing(const QModelIndex &index) const;

    QPointer<platform::DataSession> m_session;
    platform::Cursor *m_cursor = nullptr; // valid only while source() gives it
    QString m_alias;
    ListGridModel *m_model = nullptr;
    std::vector<Column> m_columns;
    std::vector<int> m_widths; // last width of each column while shown
    vx::Search *m_search = nullptr;
    QString m_section; // the form's name, fixed when the layout was loaded
    QString m_key;     // the grid's name
    bool m_loaded = false;
    bool m_saved = false;
    QString m_order;
    bool m_orderDesc = false;
    int m_relativeRow = 0;
    std::int64_t m_recno = 0;
    bool m_following = false;
};

} // namespace shell
