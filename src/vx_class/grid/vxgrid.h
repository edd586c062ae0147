// The framework grid: a view over a cursor with columns set up in code, the record pointer
// following the current row, search cells, the column chooser's cursor and the export.
#pragma once

#include "gridcolumn.h"

#include <platform/result.h>
#include <platform/tabledef.h>
#include <vx_class/export/exporttable.h>

#include <QTableView>

#include <functional>
#include <vector>

namespace platform {
class Cursor;
class DataSession;
} // namespace platform

namespace vx {

class GridModel;
class Search;

class VxGrid : public QTableView
{
    Q_OBJECT

public:
    explicit VxGrid(const QString &name, QWidget *parent = nullptr);

    /// Shows `cursor` in `columns`. The grid owns the model; the cursor must outlive it (a null
    /// cursor detaches the grid, as the form does before its tables close).
    void setSource(platform::Cursor *cursor, std::vector<GridColumn> columns);
    platform::Cursor *source() const;
    GridModel *gridModel() const { return m_model; }
    /// Re-reads the rows (after a write, a new order or filter) and stands on the cursor's row.
    void requery();
    /// Makes the current row the cursor's current record (after a search or a move in code).
    void followCursor();

    /// The column's display position, 1-based (the user may move columns).
    int displayPosition(int column) const;

    /// Fills the cursor VX_GRID of `session` afresh, one row per display position: ZAPNUTO
    /// (shown), POPIS (the caption without a leading sort mark), SLOUPEC (the column's
    /// number), standing on its first row. The session's current alias stays as it was.
    platform::Result<platform::Cursor *> buildChooser(platform::DataSession &session) const;
    /// Shows or hides each column by VX_GRID's ticks; when none is ticked the first row is
    /// ticked first, so that one column always stays shown.
    void applyChooser(platform::DataSession &session);

    /// The shown columns with a bound field, in display order, and every row of the cursor
    /// under its filter, in its order. The cursor does not move.
    ExportTable exportTable(const QString &title) const;
    /// The export types offered (";"-separated; process-wide); empty offers
    /// "XLS;XML;HTM;HTML;TXT".
    static QString &vx_exp_poradi();
    /// Asks for a file and writes the export, with the messages of the program; returns true
    /// when a file was written.
    bool exportData(const QString &title);
    /// The export into `fileName` (its ending chooses the type), with the program's messages:
    /// nothing to export, an unknown type or a file that cannot be written are told and write
    /// nothing; true when the file was written.
    bool exportTo(const QString &fileName, const QString &title);

    /// Sorts the grid's own cursor by the first index tag whose key is the column's field,
    /// ascending or descending, keeps the current record and, where the grid can scroll so,
    /// its screen row; the sorted header is marked. An empty cursor: the wait window
    /// "Tabulka neobsahuje záznamy ... "; no such tag: "Data nelze přetřídit ... ".
    void reorder(int column, bool ascending);
    int sortedColumn() const { return m_sorted; }

    /// Bottom and right margins that frm_resize() keeps free.
    int ods_dole = 6;
    int ods_vlevo = 6;
    /// Fits the grid into its parent (a page's inner area when it stands on a page): height
    /// space - top - ods_dole when that leaves more than 34 + ods_dole, else 34; width alike.
    void frm_resize();

    /// The input mask of a column for a field: C(w) "X" x w; N(w,d) "9" x (w-d-1) and "." with
    /// d nines when d > 0; D "99.99.9999"; I twelve nines; nothing for other types.
    static QString maskFor(const platform::FieldDef &field);
    /// A searchable column for `field` captioned `caption` (what adding a column makes).
    static GridColumn columnFor(const platform::FieldDef &field, const QString &caption);
    /// The columns of the column chooser's table: its tick box ZAPNUTO, then its caption POPIS.
    static std::vector<GridColumn> chooserColumns();

    /// True switches the header menu off.
    bool xx_ZAKAZ_SLOUPCU = false;
    /// Wires the header menu and the sorting to the grids' header VxHeader (named
    /// `vx_header1`): a right click on a column's header opens its menu, a click on a bold
    /// caption sorts by the column. Unwired, the grid is plain and has no header menu.
    void wireVxHeader(bool wired);
    /// Whether the header VxHeader is wired.
    bool xx_VX_HEADER() const { return m_vxHeader; }

    /// Rows (column number, 1-based; substitute source) that exportData uses in place of a
    /// column's bound field. The source names a field of the grid's cursor; it is read as data,
    /// never evaluated. A row whose source is not text, or names no field, skips its column.
    std::vector<std::pair<int, QVariant>> nahrada;

    /// The header menu for `column` (a model column; -1: the column at the current position):
    /// sort descending or ascending (a caption in pure blue), hide the column, choose the
    /// shown columns, sum (a number column) and export. Nothing while xx_ZAKAZ_SLOUPCU is set
    /// or the service object is in developer mode; a grid without rows only says so.
    void prave_tl_header(int column = -1);
    /// The header menu's chooser: VX_GRID in a small dialog "Zobrazení sloupců", then the
    /// columns shown by its ticks (one always stays).
    void chooseColumns();
    /// The sum of the column's field over the rows under the filter, told in a message
    /// formatted with the column's mask (twelve nines without one).
    void sumColumn(int column);
    /// The header menu's export: asks for a file ("XLS;XML;CSV;TXT") and writes it.
    void exportHeader();
    /// The header menu's export into `fileName` (by its last three letters), with its messages;
    /// true when written.
    bool exportHeaderTo(const QString &fileName);

    /// Appends a searchable column for `field` of the open table `table` of the grid's
    /// session, captioned by captionOf(); it gets its bound field from bindAdded().
    void pridej_sloupec(const QString &field, const QString &table);
    /// Binds the grid to `cursor` with the added columns, which take the cursor's fields in
    /// order.
    void bindAdded(platform::Cursor *cursor);
    /// The display caption of a field of a table (process-wide; the field's name unless set).
    static std::function<QString(const QString &table, const QString &field)> &captionOf();
    /// captionOf() of the field, or its name when none is set.
    static QString captionFor(const QString &table, const QString &field);
    /// The data session of the chooser and of added columns; the form's unless set.
    void setSession(platform::DataSession *session) { m_session = session; }

    /// The search of the grid's cells; the process-wide one unless set.
    void setSearch(Search *search) { m_search = search; }

signals:
    /// The user moved to another row (model rows; -1 when none).
    void rowChanged(int from, int to);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void currentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void searchColumn(int column);
    void chooseRow();
    platform::DataSession *dataSession() const;
    ExportTable collect(const QString &title, bool headerMenu) const;

    GridModel *m_model = nullptr;
    Search *m_search = nullptr;
    bool m_following = false;
    int m_sorted = -1;
    bool m_vxHeader = false;
    bool m_sortedAscending = true;
    platform::DataSession *m_session = nullptr;
    QMetaObject::Connection m_closing; // to the source session's cursorClosing
    std::vector<GridColumn> m_added;
};

} // namespace vx
