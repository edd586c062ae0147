// vx_grid: the application's list grid: header sorting with a mark, the column chooser, each
// user's column layout in the data folder, the export and fitting to its parent.
#pragma once

#include <vx_class/gridcolumn.h>
#include <vx_class/vxgrid.h>

#include <QHeaderView>
#include <QString>
#include <QStringList>

#include <map>

namespace platform {
class DataSession;
}

namespace shell {

/// The header of the list grid: captions with the sort mark, the plain and the sorted colours.
class ListGridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit ListGridHeader(QWidget *parent = nullptr);
    QString caption(int logical) const { return m_captions.value(logical); }
    void setCaption(int logical, const QString &caption);
    int marked() const { return m_marked; }
    void setMarked(int logical)
    {
        m_marked = logical;
        viewport()->update();
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override;

private:
    QStringList m_captions;
    int m_marked = -1;
};

class vx_grid : public vx::VxGrid
{
    Q_OBJECT

public:
    /// `name` is the grid's objectName (on the program's screens "Vx_grid1").
    explicit vx_grid(const QString &name = QStringLiteral("Vx_grid1"), QWidget *parent = nullptr);
    /// Saves the layout (the form's release).
    ~vx_grid() override;

    /// Shows the cursor in the columns (Column1 is the first) and runs the grid's start: the
    /// header right click, then load(). `formName` is the section of the layout file.
    void setSource(platform::Cursor *cursor,
                   std::vector<vx::GridColumn> columns,
                   const QString &formName);
    /// Makes a click on the column's header sort by `tag` of the record source.
    void setSortTag(int column, const QString &tag);

    int ods_dole = 6;
    int ods_vlevo = 6;
    QString vx_order;
    bool vx_order_desc = false;
    int vx_relativerow = 0;
    qint64 vx_recno = 0;
    bool xx_ZAKAZ_SLOUPCU = false;

    /// Sorts by `tag` (a second click on the same tag turns the direction), keeping the current
    /// record current and on its screen row; marks the column's header.
    void reorder(const QString &tag, int column);
    /// The column chooser (a right click on any header).
    void prave_tl();
    /// The user's layout: the display position, width and visibility of each column.
    void load();
    QString save();
    /// The export with the save-file dialog; exportTo without it.
    void exportData();
    /// Writes the shown columns to `fileName` by its extension; true when written. The notes
    /// and messages are those of the export.
    bool exportTo(const QString &fileName);
    /// Fits the grid to its parent, keeping the margins.
    void frm_resize();

    /// The header's caption of a column, with its sort mark.
    QString caption(int column) const;
    ListGridHeader *listHeader() const { return m_header; }
    /// The path of the logged user's layout file: the data folder + user number + ".INI".
    static QString layoutFile();
    /// The layout text of the current columns ("this.Column1.ColumnOrder;2#...").
    QString layoutText() const;
    /// Applies a layout text; elements that name no column of the grid or another property
    /// are skipped; positions outside the grid and widths below 1 are ignored.
    void applyLayout(const QString &text);

    /// One value of an INI file (section and key compared without regard to case); empty when
    /// the file, section or key is missing. The write keeps the rest of the file as it was.
    static QString iniValue(const QString &path, const QString &section, const QString &key);
    static bool setIniValue(const QString &path,
                            const QString &section,
                            const QString &key,
                            const QString &value);

private:
    bool layoutDisabled() const;
    void restorePosition();
    ListGridHeader *m_header;
    QString m_formName;
    std::map<int, QString> m_tags;
    bool m_saved = false;
};

} // namespace shell
