/*
 * Shows a platform cursor as a table and keeps the current row and the cursor's record together in
 * both directions. A move by the user goes to the cursor through currentRowChanged, while a
 * search, a sort or a model reset moves the cursor first and followCursor brings the row after it;
 * m_following stops the two from calling each other. Sorting, summing, searching, column choice
 * and export work on the cursor held by m_model, which exists from a setSource call with a cursor
 * until the source is released. Columns can be moved, so code here has to tell a logical column
 * from its position on the screen.
 */
#include "vxgrid.h"

#include "gridmodel.h"
#include "search.h"
#include "vxheader.h"

#include <platform/cursor.h>
#include <platform/cursormodel.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/inputmask.h>
#include <platform/messages.h>
#include <platform/transaction.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/export/gridexport.h>
#include <vx_class/forms/frmparent.h>
#include <vx_class/forms/vxform.h>

#include <QContextMenuEvent>
#include <QCursor>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

VxGrid::VxGrid(const QString &name, QWidget *parent)
    : QTableView(parent)
{
    setObjectName(name);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalHeader()->hide(); // no delete-mark column
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Once the user moves a section, its place on the screen no longer equals its column number.
    // Code that needs the displayed order has to ask the header for logicalIndex.
    horizontalHeader()->setSectionsMovable(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Replaces whatever was shown before. A null cursor leaves the grid empty, and this is also how
// the grid releases its cursor.
void VxGrid::setSource(platform::Cursor *cursor, std::vector<GridColumn> columns)
{
    // The view is detached before the model is deleted, so that it does not hold a dead model.
    // Deleting it here also keeps old models from piling up as children of the grid.
    setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    // Drops the watch on the previous session; otherwise each new source would add another
    // handler.
    disconnect(m_closing);
    if (!cursor)
        return;
    // The grid reads its cursor directly: it lets go before the cursor's alias closes.
    m_closing = connect(&cursor->session(),
                        &platform::DataSession::cursorClosing,
                        this,
                        [this](platform::Cursor *closing) {
                            // The session announces the closing of each of its cursors, so those
                            // that belong to others are ignored.
                            if (closing == source())
                                setSource(nullptr, {});
                        });
    // Copied out first, because the columns are moved into the model before the widths can be
    // applied to the view.
    std::vector<int> widths;
    for (const GridColumn &column : columns)
        widths.push_back(column.width);
    m_model = new GridModel(*cursor, std::move(columns), this);
    setModel(m_model);
    for (std::size_t i = 0; i < widths.size(); ++i)
        if (widths[i] > 0)
            setColumnWidth(int(i), widths[i]);
    // Has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(selectionModel(),
            &QItemSelectionModel::currentRowChanged,
            this,
            &VxGrid::currentRowChanged);
    // A reset clears the current index, so the grid goes back to the cursor's record each time.
    // Connecting after setModel lets the view handle the reset first.
    connect(m_model, &QAbstractItemModel::modelReset, this, &VxGrid::followCursor);
    followCursor();
}

platform::Cursor *VxGrid::source() const
{
    return m_model ? &m_model->cursor() : nullptr;
}

void VxGrid::requery()
{
    if (m_model)
        m_model->rows().requery();
}

// Moves the current row to the cursor's record, never the other way round. At the end of the
// cursor, or when no row is found for the record, the current row stays as it is.
void VxGrid::followCursor()
{
    if (!m_model)
        return;
    platform::Cursor &cursor = m_model->cursor();
    if (cursor.eof())
        return;
    const int row = m_model->rows().fetchUntil(cursor.recno());
    if (row < 0)
        return;
    // setCurrentIndex calls currentRowChanged at once. The flag makes that call return early, so
    // the cursor is not moved again and rowChanged is not emitted for moves that began in the
    // cursor.
    m_following = true;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_model->index(row, column));
    scrollTo(m_model->index(row, column));
    m_following = false;
}

// Carries a move made in the view over to the cursor. The signal goes out after goTo, so that
// listeners already find the cursor on the new record. The value -1 stands for no row on either
// side.
void VxGrid::currentRowChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (!m_model || m_following)
        return;
    if (current.isValid())
        m_model->cursor().goTo(m_model->record(current.row()).rowid());
    const int from = previous.isValid() ? previous.row() : -1;
    const int to = current.isValid() ? current.row() : -1;
    if (from != to)
        emit rowChanged(from, to);
}

// One-based position on the screen, with hidden columns counted. A column the header does not know
// gives 0, because visualIndex answers -1.
int VxGrid::displayPosition(int column) const
{
    return horizontalHeader()->visualIndex(column) + 1;
}

// Builds the temporary table VX_GRID with one row per column, in the order shown on the screen.
// SLOUPEC holds the logical column plus one, which lets applyChooser find the column again however
// the header is arranged.
platform::Result<platform::Cursor *> VxGrid::buildChooser(platform::DataSession &session) const
{
    const std::vector<platform::FieldDef> fields{
        {u"ZAPNUTO"_s, 'L', 1, 0}, {u"POPIS"_s, 'C', 50, 0}, {u"SLOUPEC"_s, 'N', 3, 0}};
    // Remembered because creating the table can change the session's selected alias; it is
    // selected again before the normal return.
    const QString current = session.currentAlias();
    auto made = session.createTemp(u"VX_GRID"_s, fields);
    if (!made)
        return made;
    platform::Cursor *chooser = *made;
    const int count = m_model ? int(m_model->columns().size()) : 0;
    platform::Transaction tx(session);
    for (int position = 0; position < count; ++position) {
        int column = horizontalHeader()->logicalIndex(position);
        if (column < 0)
            column = position;
        QString caption = m_model->columns()[std::size_t(column)].header;
        // A caption that opens with either mark loses its first two characters, so "> Cena" is
        // listed as "Cena".
        if (caption.startsWith(u'<') || caption.startsWith(u'>'))
            caption = caption.mid(2);
        platform::Record row = chooser->blank();
        row.setLogical(u"ZAPNUTO"_s, !isColumnHidden(column));
        row.setText(u"POPIS"_s, caption);
        row.setInteger(u"SLOUPEC"_s, column + 1);
        if (auto inserted = chooser->insert(row); !inserted)
            return inserted.error();
    }
    // The rows are committed together after the loop. A failed insert returns earlier and never
    // reaches the commit.
    if (auto committed = tx.commit(); !committed)
        return committed.error();
    chooser->first();
    session.select(current);
    return chooser;
}

// Reads the ticks back and shows or hides the columns. It relies on the rows buildChooser made,
// and does nothing if that table is not open.
void VxGrid::applyChooser(platform::DataSession &session)
{
    platform::Cursor *chooser = session.cursor(u"VX_GRID"_s);
    if (!chooser || !m_model)
        return;
    bool any = false;
    for (bool on = chooser->first(); on; on = chooser->next())
        any = any || chooser->row().logical(u"ZAPNUTO"_s);
    // With no tick left the grid would have no visible column, and no header to bring one back
    // from, so the first row is ticked before the columns are set.
    if (!any && chooser->first()) {
        chooser->edit();
        chooser->buffer().setLogical(u"ZAPNUTO"_s, true);
        (void)chooser->save();
    }
    for (bool on = chooser->first(); on; on = chooser->next()) {
        const int column = int(chooser->row().integer(u"SLOUPEC"_s)) - 1;
        // Column numbers outside the present model are skipped, so rows made for a wider set of
        // columns do no harm.
        if (column >= 0 && column < int(m_model->columns().size()))
            setColumnHidden(column, !chooser->row().logical(u"ZAPNUTO"_s));
    }
}

ExportTable VxGrid::exportTable(const QString &title) const
{
    return collect(title, false);
}

// Gathers the visible columns in screen order, then names them, then adds the rows. With
// headerMenu the substitutes in nahrada are left out and the other naming rule applies.
ExportTable VxGrid::collect(const QString &title, bool headerMenu) const
{
    ExportTable table;
    table.title = title;
    if (!m_model)
        return table;
    platform::Cursor &cursor = m_model->cursor();
    std::vector<int> fieldIndexes;
    QStringList captions;
    for (int position = 0; position < int(m_model->columns().size()); ++position) {
        const int column = horizontalHeader()->logicalIndex(position);
        if (column < 0 || isColumnHidden(column))
            continue;
        const GridColumn &entry = m_model->columns()[std::size_t(column)];
        QString source = entry.field;
        if (!headerMenu) {
            // A substitute names another field of the cursor; it is looked up, never run.
            for (const auto &[number, substitute] : nahrada)
                if (number == column + 1) {
                    // Not text: the column is skipped (an empty source names no field).
                    source = substitute.typeId() == QMetaType::QString
                                 ? substitute.toString().trimmed()
                                 : QString();
                    break;
                }
        }
        if (source.contains(u'.'))
            source = source.section(u'.', 1);
        const int field = source.isEmpty() ? -1 : cursor.fieldIndex(source);
        // A column bound to no field of the cursor is left out of the export.
        if (field < 0)
            continue;
        // The field indexes, captions and table columns grow together, so one index means the same
        // column in each of them. The name stays empty until the captions are complete, because
        // the names are made from the whole list.
        fieldIndexes.push_back(field);
        captions << entry.header;
        const platform::FieldDef &def = (*cursor.fields())[std::size_t(field)];
        table.columns.push_back({QString(), def.type, def.dec});
    }
    const QStringList names = GridExport::fieldNames(
        captions, headerMenu ? GridExport::Naming::HeaderMenu : GridExport::Naming::Framework);
    for (int i = 0; i < names.size(); ++i)
        table.columns[std::size_t(i)].name = names.at(i);
    table.addRows(cursor, fieldIndexes, ExportTable::RowOrder::Cursor);
    return table;
}

bool VxGrid::exportData(const QString &title)
{
    const QString types = vx_exp_poradi().trimmed().isEmpty() ? u"XLS;XML;HTM;HTML;TXT"_s
                                                              : vx_exp_poradi().trimmed();
    QStringList filters;
    // Turns the list into dialog filters: "XLS;TXT" becomes "XLS (*.xls);;TXT (*.txt)".
    for (const QString &type : types.split(u';', Qt::SkipEmptyParts))
        filters << type.trimmed().toUpper() + u" (*."_s + type.trimmed().toLower() + u")"_s;
    const QString fileName = QFileDialog::getSaveFileName(
        this, u"Exportní soubor"_s, u"EXPORT"_s, filters.join(u";;"_s));
    // An empty name means the dialog was cancelled.
    if (fileName.isEmpty()) {
        platform::messages().wait(u"Export nebyl proveden"_s);
        return false;
    }
    return exportTo(fileName, title);
}

bool VxGrid::exportTo(const QString &fileName, const QString &title)
{
    const QString msgcap = u"TAVRO-win"_s;
    // The table is passed as a function, so the rows are collected when the exporter calls for
    // them and not before.
    return GridExport::exportWithNotes(
        fileName, [&] { return exportTable(title); }, {.xmlSchema = true}, msgcap);
}

void VxGrid::frm_resize()
{
    QWidget *space = parentWidget();
    if (!space)
        return;
    const QSize room = space->contentsRect().size();
    // Fills the parent down to the margin ods_dole, but never below 34 pixels. With 600 pixels of
    // room, y at 40 and a margin of 10, the height is 550; the width follows the same rule with
    // ods_vlevo.
    const int height = room.height() - y() > 34 + ods_dole ? room.height() - y() - ods_dole : 34;
    const int width = room.width() - x() > 34 + ods_vlevo ? room.width() - x() - ods_vlevo : 34;
    resize(width, height);
}

QString VxGrid::maskFor(const platform::FieldDef &field)
{
    switch (field.type) {
    case 'C':
        return QString(field.width, u'X');
    case 'N': {
        // One place is kept for the decimal point: width 10 with 2 decimals gives seven nines, a
        // point and two nines, ten characters in all. The lower bound of zero covers fields that
        // have no room for whole digits.
        QString mask(std::max(field.width - field.dec - 1, 0), u'9');
        if (field.dec > 0)
            mask += u'.' + QString(field.dec, u'9');
        return mask;
    }
    case 'D':
        return u"99.99.9999"_s;
    case 'I':
        return QString(12, u'9');
    // The remaining types get an empty mask, which sumColumn and searchColumn replace with their
    // own defaults.
    default:
        return {};
    }
}

// Columns for the grid inside the column chooser: an editable tick and the caption. SLOUPEC is not
// shown; applyChooser reads it from the cursor.
std::vector<GridColumn> VxGrid::chooserColumns()
{
    GridColumn tick;
    tick.field = u"ZAPNUTO"_s;
    tick.cell = GridColumn::Cell::CheckBox;
    tick.readOnly = false;
    tick.width = 28;
    GridColumn caption;
    caption.field = u"POPIS"_s;
    return {tick, caption};
}

// Makes a search column from a field definition. The type is stored twice, as fieldtype for the
// comparison rules and as a one-letter format for the dialog.
GridColumn VxGrid::columnFor(const platform::FieldDef &field, const QString &caption)
{
    GridColumn column;
    column.header = caption.trimmed();
    column.field = field.name;
    column.cell = GridColumn::Cell::SearchBox;
    column.fieldtype = field.type;
    column.format = QString(QChar(field.type));
    column.mask = maskFor(field);
    return column;
}

// Sorts through an index the table already has; nothing is sorted in memory. The cursor keeps its
// record, and the record keeps its height on the screen as far as the scroll range allows.
void VxGrid::reorder(int column, bool ascending)
{
    if (!m_model || column < 0 || column >= int(m_model->columns().size()))
        return;
    platform::Cursor &cursor = m_model->cursor();
    if (cursor.eof() && cursor.count() == 0) {
        platform::messages().wait(u"Tabulka neobsahuje záznamy ... "_s);
        return;
    }
    const QString bound = m_model->columns()[std::size_t(column)].field;
    const QString field = bound.contains(u'.') ? bound.section(u'.', 1) : bound;
    QString tag;
    if (const platform::TableDef *def = platform::findTable(cursor.table()))
        for (const platform::TagDef &candidate : def->tags)
            if (candidate.columns.size() == 1
                && candidate.columns.front().trimmed().compare(field.trimmed(), Qt::CaseInsensitive)
                       == 0) {
                tag = candidate.name;
                break;
            }
    if (tag.isEmpty()) {
        platform::messages().wait(u"Data nelze přetřídit ... "_s);
        return;
    }
    // The earlier state is put back at the end instead of plain true, so a caller that had
    // switched painting off keeps it off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    // Where the record stands in the viewport, in pixels from the top.
    const int offset = currentIndex().isValid() ? visualRect(currentIndex()).top() : 0;
    const std::int64_t record = cursor.recno();
    if (cursor.setOrder(tag, platform::Collation::Binary, !ascending)) {
        // The same record is sought again in the new order; zero means there was none.
        if (record != 0)
            cursor.goTo(record);
        requery(); // stands on the cursor's row again
        // Scroll so that the record keeps its place on the screen.
        if (currentIndex().isValid()) {
            const int moved = visualRect(currentIndex()).top() - offset;
            // At least 1, because the height is a divisor on the next line.
            const int height = std::max(1, QTableView::rowHeight(currentIndex().row()));
            // The scroll bar counts pixels or rows depending on the mode. A record that stood at
            // 120 pixels and now stands at 300 has moved by 180; with rows 20 pixels high that is
            // 9 steps.
            const int step = verticalScrollMode() == ScrollPerPixel ? moved : moved / height;
            verticalScrollBar()->setValue(std::max(0, verticalScrollBar()->value() + step));
        }
        // Recorded only after the order was really changed, so a refused sort leaves the old
        // column marked.
        m_sorted = column;
        m_sortedAscending = ascending;
        m_model->setSortedColumn(column);
    }
    setUpdatesEnabled(updates);
}

// Climbs from the widget itself through its parents and returns the nearest FrmParent, or null
// outside such a form.
static FrmParent *formOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *form = qobject_cast<FrmParent *>(w))
            return form;
    return nullptr;
}

void VxGrid::wireVxHeader(bool wired)
{
    // Repeating the same state does nothing, which keeps the header's signals from being connected
    // twice.
    if (wired == m_vxHeader)
        return;
    m_vxHeader = wired;
    if (!wired) {
        setHorizontalHeader(new QHeaderView(Qt::Horizontal, this));
        // The replacement header starts with Qt's defaults, so the setting from the constructor
        // has to be made again.
        horizontalHeader()->setSectionsMovable(true);
        if (m_model) {
            // Qt calls slots in the order they were connected. Reconnecting puts followCursor
            // behind the new header's own reset handling, which could otherwise run after the
            // current row was set.
            disconnect(m_model, &QAbstractItemModel::modelReset, this, &VxGrid::followCursor);
            connect(m_model, &QAbstractItemModel::modelReset, this, &VxGrid::followCursor);
        }
        return;
    }
    auto *header = new VxHeader(this);
    setHorizontalHeader(header);
    // The new header hears the model's resets after the grid; the grid must come last, so
    // that its current row is set once everything else has reset.
    if (m_model) {
        disconnect(m_model, &QAbstractItemModel::modelReset, this, &VxGrid::followCursor);
        connect(m_model, &QAbstractItemModel::modelReset, this, &VxGrid::followCursor);
    }
    connect(header, &VxHeader::rightClicked, this, [this](int column) { prave_tl_header(column); });
    connect(header, &VxHeader::boldClicked, this, [this](int column) {
        // A second click on the sorted column turns the order round.
        const bool ascending = !(m_sorted == column && m_sortedAscending);
        reorder(column, ascending);
    });
}

// A session set on the grid itself wins over that of the surrounding form. The cast only satisfies
// formOf's parameter; the grid is not changed. Callers have to expect null.
platform::DataSession *VxGrid::dataSession() const
{
    if (m_session)
        return m_session;
    if (FrmParent *form = formOf(const_cast<VxGrid *>(this)))
        return &form->session();
    return nullptr;
}

// Shows the header's menu and carries out the chosen command. A negative or too large column means
// the click met no column, and the commands then apply to the current cell's column.
void VxGrid::prave_tl_header(int column)
{
    if (xx_ZAKAZ_SLOUPCU || !m_model)
        return;
    if (VxProc *service = VxProc::instance(); service && service->xx_vyvoj_pr)
        return;
    const int count = int(m_model->columns().size());
    if (column >= count)
        column = -1;
    // Stays in the same row, so the cursor does not move; from here on the current cell stands in
    // the clicked column.
    if (column >= 0 && currentIndex().isValid())
        setCurrentIndex(currentIndex().siblingAtColumn(column));
    setFocus();
    if (!currentIndex().isValid()) {
        platform::messages().box(
            u"Tabulka musí obsahovat data, pak bude možné s těmito daty pracovat."_s,
            platform::Box::Warning,
            u"Upozornění ... "_s);
        return;
    }
    // Read after the move above, so after a click on a real column both numbers refer to it. They
    // are taken before the menu opens.
    const int menuColumn = currentIndex().column();
    const int sortColumn = column >= 0 ? column : menuColumn;
    const GridColumn &entry = m_model->columns()[std::size_t(menuColumn)];
    // Sorting is offered just for columns whose header is pure blue. The colour only enables the
    // items; reorder still looks for a suitable tag by itself.
    const bool sorting
        = m_model->columns()[std::size_t(menuColumn)].headerColor == QColor(0, 0, 255);
    bool summing = false;
    if (const int field = m_model->cursor().fieldIndex(entry.field); field >= 0) {
        const char type = (*m_model->cursor().fields())[std::size_t(field)].type;
        // These are the types whose raw value sumColumn can add up as an integer.
        summing = type == 'N' || type == 'Y' || type == 'I';
    }

    QMenu menu(this);
    menu.setObjectName(u"vx_header_menu"_s);
    QAction *descending
        = menu.addAction(CmdButton::picture(u"view-sort-descending"_s, QStyle::SP_ArrowDown),
                         u"Setřídit sestupně"_s);
    QAction *ascending = menu.addAction(
        CmdButton::picture(u"view-sort-ascending"_s, QStyle::SP_ArrowUp), u"Setřídit vzestupně"_s);
    descending->setEnabled(sorting);
    ascending->setEnabled(sorting);
    menu.addSeparator();
    QAction *hide = menu.addAction(
        CmdButton::picture(u"list-remove"_s, QStyle::SP_DialogCancelButton), u"Skrýt sloupec"_s);
    QAction *choose
        = menu.addAction(CmdButton::picture(u"view-list-details"_s, QStyle::SP_FileDialogListView),
                         u"Zobrazení sloupců"_s);
    menu.addSeparator();
    QAction *sum = menu.addAction(
        CmdButton::picture(u"accessories-calculator"_s, QStyle::SP_FileDialogInfoView),
        u"Vysčítat"_s);
    sum->setEnabled(summing);
    menu.addSeparator();
    QAction *exporting = menu.addAction(
        CmdButton::picture(u"document-save-as"_s, QStyle::SP_DialogSaveButton), u"Exportovat"_s);

    // Waits until the menu closes; null means it was dismissed without a choice.
    QAction *chosen = menu.exec(QCursor::pos());
    if (!chosen)
        return;
    if (chosen == descending)
        reorder(sortColumn, false);
    else if (chosen == ascending)
        reorder(sortColumn, true);
    else if (chosen == hide)
        setColumnHidden(menuColumn, true);
    else if (chosen == choose)
        chooseColumns();
    else if (chosen == sum)
        sumColumn(menuColumn);
    else if (chosen == exporting)
        exportHeader();
}

// Builds the chooser table, shows it in a second grid, and applies the ticks once the dialog has
// closed. The result of exec is not consulted, so the ticks count however the dialog was left.
void VxGrid::chooseColumns()
{
    platform::DataSession *session = dataSession();
    if (!session || !m_model)
        return;
    auto built = buildChooser(*session);
    if (!built) {
        platform::messages().box(built.error().text, platform::Box::Stop, u"TAVRO-win"_s);
        return;
    }
    VxForm dialog(u"vx_form1"_s, this, u"Zobrazení sloupců"_s);
    // Layout and grid are children of the dialog, which lives on the stack and deletes them when
    // it goes.
    auto *layout = new QVBoxLayout(&dialog);
    auto *grid = new VxGrid(u"Grid1"_s, &dialog);
    grid->setShowGrid(false);
    grid->horizontalHeader()->hide();
    grid->setSource(*built, chooserColumns());
    grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid);
    dialog.exec();
    // The inner grid releases the chooser first, because applyChooser walks and may edit the same
    // cursor.
    grid->setSource(nullptr, {});
    applyChooser(*session);
}

void VxGrid::sumColumn(int column)
{
    if (!m_model || column < 0 || column >= int(m_model->columns().size()))
        return;
    const GridColumn &entry = m_model->columns()[std::size_t(column)];
    platform::Cursor &cursor = m_model->cursor();
    const int field = cursor.fieldIndex(entry.field);
    if (field < 0)
        return;
    const platform::FieldDef &def = (*cursor.fields())[std::size_t(field)];
    // Currency has four decimals, a numeric field its own number, and other types count as whole
    // numbers.
    const int scale = def.type == 'Y' ? 4 : def.type == 'N' ? def.dec : 0;
    std::int64_t total = 0;
    const platform::Record *after = nullptr;
    // Declared outside the loop because `after` points into it. The next page is read completely
    // before the assignment replaces the old one, so the pointer is still good during the call.
    QList<platform::Record> page;
    for (;;) {
        page = cursor.page(after, 500);
        // Adds raw units, so no rounding creeps in: 12.50 and 0.25 are 1250 and 25, together 1275,
        // which is shown with two decimals.
        for (const platform::Record &record : page)
            total += record.raw(field).toLongLong();
        // A page that is not full is the last. Exactly 500 records take one more read, which comes
        // back empty.
        if (page.size() < 500)
            break;
        after = &page.last();
    }
    const platform::InputMask mask(entry.mask.isEmpty() ? QString(12, u'9') : entry.mask,
                                   platform::InputMask::Kind::Number);
    platform::messages().box(u"Součet sloupce s názvem "_s + entry.header.trimmed() + u" je "_s
                                 + mask.formatNumber(total, scale).trimmed(),
                             platform::Box::Information,
                             u"Upozornění ... "_s);
}

void VxGrid::exportHeader()
{
    const QString fileName
        = QFileDialog::getSaveFileName(this,
                                       u"Zadejte soubor pro export"_s,
                                       u"EXPORT"_s,
                                       u"XLS (*.xls);;XML (*.xml);;CSV (*.csv);;TXT (*.txt)"_s);
    // A cancelled dialog ends quietly here, whereas exportData reports it.
    if (fileName.isEmpty())
        return;
    exportHeaderTo(fileName);
}

bool VxGrid::exportHeaderTo(const QString &fileName)
{
    const QString msgcap = u"TAVRO-win"_s;
    // The type is judged by the last three characters of the trimmed name, in either letter case,
    // so "data.Xls" passes as XLS.
    const QString ending = fileName.trimmed().right(3).toUpper();
    if (ending != u"XLS"_s && ending != u"XML"_s && ending != u"CSV"_s && ending != u"TXT"_s) {
        platform::messages().box(u"Neznámý typ souboru."_s, platform::Box::Stop, msgcap);
        return false;
    }
    // Passing true leaves the substitutes out, so this export takes the fields the columns are
    // bound to, unlike exportTable.
    const ExportTable table = collect(windowTitle(), true);
    auto written = GridExport::write(table, fileName);
    if (!written) {
        platform::messages().box(written.error().text, platform::Box::Stop, msgcap);
        return false;
    }
    platform::messages().box(u"Export byl uložen do souboru "_s + fileName.trimmed() + u" ."_s,
                             platform::Box::Information,
                             u"Upozornění ... "_s);
    return true;
}

// One list for the whole process, separated by semicolons. It is returned by reference so that
// callers can assign it; while it is blank, exportData uses its built-in list.
QString &VxGrid::vx_exp_poradi()
{
    static QString types;
    return types;
}

// A process-wide hook that turns a table and field name into a caption. It starts empty, and
// captionFor then falls back to the field name.
std::function<QString(const QString &, const QString &)> &VxGrid::captionOf()
{
    static std::function<QString(const QString &, const QString &)> caption;
    return caption;
}

QString VxGrid::captionFor(const QString &table, const QString &field)
{
    return captionOf() ? captionOf()(table, field) : field;
}

// Collects a column for a later bindAdded call; the grid itself does not change yet. Type, width
// and decimals come from the named table if it is open in the session, otherwise the column counts
// as text.
void VxGrid::pridej_sloupec(const QString &field, const QString &table)
{
    platform::FieldDef def{field, 'C', 0, 0};
    bool known = false;
    if (platform::DataSession *session = dataSession())
        if (platform::Cursor *cursor = session->cursor(table))
            if (const int index = cursor->fieldIndex(field); index >= 0) {
                def = (*cursor->fields())[std::size_t(index)];
                known = true;
            }
    const QString caption = captionFor(table, field);
    GridColumn column = columnFor(def, caption);
    if (!known)
        column.mask.clear(); // a field missing from the structure gets no mask
    // The name served only to look up the type and caption. The binding is made later by position,
    // and a column that gets no field there has to stay unbound.
    column.field.clear();
    m_added.push_back(std::move(column));
}

// Joins the collected columns to the cursor by position: the first column gets the first field,
// and so on. Columns beyond the last field stay unbound, so the order of the pridej_sloupec calls
// must follow the cursor's fields.
void VxGrid::bindAdded(platform::Cursor *cursor)
{
    if (!cursor) {
        setSource(nullptr, {});
        return;
    }
    // A copy, so the collected columns remain and can be bound again to another cursor.
    std::vector<GridColumn> columns = m_added;
    const int count = int(cursor->fields()->size());
    for (int i = 0; i < int(columns.size()) && i < count; ++i)
        columns[std::size_t(i)].field = (*cursor->fields())[std::size_t(i)].name;
    setSource(cursor, std::move(columns));
}

// Starts the value search for a search-box column; other cell kinds and unbound columns are
// ignored. An empty mask is passed as a blank, which the search treats as no picture.
void VxGrid::searchColumn(int column)
{
    if (!m_model || column < 0 || column >= int(m_model->columns().size()))
        return;
    const GridColumn &entry = m_model->columns()[std::size_t(column)];
    if (entry.cell != GridColumn::Cell::SearchBox && entry.cell != GridColumn::Cell::SearchBoxV)
        return;
    if (entry.field.isEmpty())
        return;
    // A search set on this grid keeps its own options and last value; without one the grid shares
    // them with other screens.
    Search &search = m_search ? *m_search : Search::shared();
    search.hledej(m_model->cursor(),
                  entry.fieldtype,
                  entry.field,
                  QString(),
                  entry.mask.isEmpty() ? u" "_s : entry.mask,
                  entry.format.isEmpty() ? u" "_s : entry.format,
                  this,
                  entry.fieldseek,
                  entry.fieldalias);
    // The search moved the cursor, not the view, so the row has to be brought after it. The move
    // comes from the cursor, so rowChanged is not emitted.
    followCursor();
    viewport()->update();
}

// Passes the choice to the enclosing form; outside a FrmParent nothing happens.
void VxGrid::chooseRow()
{
    if (FrmParent *form = formOf(this))
        form->vyber();
}

void VxGrid::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    // Made current first, so that the cursor stands on the clicked record: its value may be
    // offered, and a search for the next match starts from it.
    setCurrentIndex(index);
    searchColumn(index.column());
}

// Handles Enter on tick and choosing cells and Space on cells that can be ticked; other keys go to
// the base class.
void VxGrid::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_model
        && currentIndex().isValid()) {
        const GridColumn &entry = m_model->columns()[std::size_t(currentIndex().column())];
        if (entry.cell == GridColumn::Cell::CheckBox) {
            event->accept(); // swallowed: neither toggles nor moves on
            return;
        }
        if (entry.cell == GridColumn::Cell::SearchBoxV) {
            chooseRow();
            // Then Enter acts as usual: on to the next cell.
            const int next = currentIndex().column() + 1;
            // In the last column the current cell stays where it is.
            if (next < model()->columnCount())
                setCurrentIndex(currentIndex().siblingAtColumn(next));
            event->accept();
            return;
        }
    }
    if (event->key() == Qt::Key_Space && m_model && currentIndex().isValid()) {
        const QModelIndex index = currentIndex();
        // The model decides which cells can be ticked; elsewhere Space keeps its usual meaning.
        if (model()->flags(index) & Qt::ItemIsUserCheckable) {
            const bool ticked = model()->data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
            model()->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

// A double click on a choosing cell picks its row as Enter does, but without moving on to the next
// cell.
void VxGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && m_model
        && m_model->columns()[std::size_t(index.column())].cell == GridColumn::Cell::SearchBoxV) {
        // Brings the cursor to the clicked record before the form is told of the choice.
        setCurrentIndex(index);
        chooseRow();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

} // namespace vx
