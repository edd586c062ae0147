/*
 * Shows a cursor's rows in a table view and keeps the view's current row and the cursor's record
 * together in both directions. setSource must come first: it builds the model, sets the widths
 * and, the first time, loads the user's stored layout. Header clicks sort through reorder and
 * rd_po, a right click on the header opens the column choice, and the destructor saves the layout.
 * Cursor access is guarded by source(), because a form may close its tables before the grid goes.
 * Rows arrive in parts, so moving up at the top fetches earlier ones.
 */
#include "listgrid.h"

#include "inifile.h"
#include "listgridmodel.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/savefile.h>
#include <platform/transaction.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/export/exporttable.h>
#include <vx_class/export/gridexport.h>
#include <vx_class/forms/frmparent.h>
#include <vx_class/grid/fmgrid.h>
#include <vx_class/grid/search.h>

#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// chooseColumns is handed the session but not the cursor, so this alias is what names the
// temporary table of columns. prave_tl creates it and closes it again.
const QString ChooserAlias = u"VX_GRID"_s;

// A caption without a leading sort mark ("< " or "> ").
QString unmarked(const QString &caption)
{
    return caption.startsWith(u'<') || caption.startsWith(u'>') ? caption.mid(2) : caption;
}

// The whole number at the start of a text, as the old run time read numbers ("12px" is 12,
// "x" is 0); nothing when it does not fit an int.
std::optional<int> leadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    while (end < trimmed.size() && trimmed[end].isDigit())
        ++end;
    // No digits at all, or a sign alone, count as 0. "+7px" stops at end 2 and gives 7.
    if (end == 0 || (end == 1 && !trimmed[0].isDigit()))
        return 0;
    bool ok = false;
    const int value = trimmed.left(end).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString askFile(QWidget *parent)
{
    static const QStringList types{u"XLS"_s, u"CSV"_s, u"HTM"_s, u"HTML"_s, u"XML"_s, u"TXT"_s};
    QStringList filters;
    for (const QString &type : types)
        filters << type + u" (*."_s + type.toLower() + u')';
    QString selected = filters.first();
    QString name = QFileDialog::getSaveFileName(
        parent, u"Exportní soubor"_s, u"EXPORT"_s, filters.join(u";;"_s), &selected);
    // A name typed without an extension takes the one of the chosen type.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) {
        // filters and types run in parallel, so the index of the chosen filter also picks the
        // extension; an unknown filter falls back to the first type.
        const qsizetype at = filters.indexOf(selected);
        name += u'.' + types.value(at < 0 ? 0 : at);
    }
    return name;
}

} // namespace

// Makes a column whose cells choose the row: isChoosing looks for this cell kind, and Enter or a
// double click there ends in chooseRow.
ListGrid::Column ListGrid::Column::choosing(const QString &field,
                                            const QString &caption,
                                            int width,
                                            const QString &tag)
{
    Column c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.tag = tag;
    c.cell = vx::GridColumn::Cell::SearchBoxV;
    return c;
}

ListGrid::ListGrid(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(RowHeight);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    // Rows keep one height; moveCursor relies on it when it divides the viewport height by
    // RowHeight to get the rows on a screen.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView *header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setTextElideMode(Qt::ElideRight);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // The column is the logical index, the same number m_columns uses, however the user has moved
    // the sections. A column without a tag does not sort.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (column >= 0 && column < int(m_columns.size())
            && !m_columns[std::size_t(column)].tag.isEmpty())
            reorder(m_columns[std::size_t(column)].tag, column);
    });
    connect(header, &QHeaderView::customContextMenuRequested, this, [this] { prave_tl(); });
    // Hiding a section reports size 0. Skipping that keeps the last real width in m_widths, which
    // columnWidthOf returns for a hidden column.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column >= 0 && column < int(m_widths.size()) && size > 0)
            m_widths[std::size_t(column)] = size;
    });

    // Rows before the fetched ones come in as the view reaches its top or is pushed past it.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fetchRowsAbove(); });
    // A step up while the bar already stands at its minimum changes no value, so valueChanged
    // would stay silent; the action itself is still reported.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderSingleStepSub
            || action == QAbstractSlider::SliderPageStepSub)
            fetchRowsAbove();
    });

    // Both dialogs are held as replaceable functions; these are the defaults.
    askExportFile = askFile;
    chooseColumns = [](platform::DataSession &session, QWidget *parent) {
        return vx::FmGrid::choose(session, parent);
    };
}

ListGrid::~ListGrid()
{
    // The form's tables may be gone already; nothing below may reach the cursor.
    if (selectionModel())
        disconnect(selectionModel(), nullptr, this, nullptr);
    // From here source() answers null, while save() needs only the header, m_widths and the names
    // load() kept.
    m_cursor = nullptr;
    save();
}

// May be called again with another cursor: the model is replaced and the widths start from the
// columns' own values. The cursor and session are kept as pointers, not owned, and the stored
// layout is applied on the first call only.
void ListGrid::setSource(platform::DataSession &session,
                         platform::Cursor &cursor,
                         std::vector<Column> columns)
{
    if (selectionModel())
        disconnect(selectionModel(), nullptr, this, nullptr);
    m_session = &session;
    m_cursor = &cursor;
    m_alias = cursor.alias();
    m_columns = std::move(columns);

    QStringList fields;
    std::vector<ListGridModel::ColumnLook> looks;
    const QString anyField = cursor.fields()->empty() ? QString() : cursor.fields()->front().name;
    for (Column &column : m_columns) {
        if (!column.field.isEmpty() && cursor.fieldIndex(column.field) < 0) {
            fault(u"Mřížka %1: zdroj %2 nemá pole %3."_s.arg(
                objectName(), cursor.alias(), column.field));
            // The column stays in the grid with no field, so the numbers of the columns after it,
            // which the stored layout uses, do not shift.
            column.field.clear();
        }
        // A column without a data source shows its own text (or nothing) over any field.
        fields << (column.field.isEmpty() ? anyField : column.field);
        ListGridModel::ColumnLook look;
        look.caption = column.caption;
        look.readOnly = column.readOnly;
        look.text = column.text;
        if (column.field.isEmpty() && !look.text)
            look.text = [](const platform::Record &) { return QString(); };
        look.alignment = column.alignment;
        look.editable = column.editable && !column.field.isEmpty();
        looks.push_back(std::move(look));
    }

    ListGridModel *old = m_model;
    // The first rows fetched are those around the current record, wherever it stands.
    m_model = new ListGridModel(
        cursor, fields, std::move(looks), this, cursor.eof() ? 0 : cursor.recno());
    m_model->setAlive([this] { return source() != nullptr; });
    const bool editable
        = editCell && std::any_of(m_columns.begin(), m_columns.end(), [](const Column &c) {
              return c.editable;
          });
    if (editable)
        m_model->edit = editCell;
    setEditTriggers(editable ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    // The view must have the new model before the old one is deleted. setModel also makes a new
    // selection model, so the connection below has to be made after it.
    setModel(m_model);
    delete old;
    connect(selectionModel(),
            &QItemSelectionModel::currentRowChanged,
            this,
            &ListGrid::currentRowChanged);

    // Must be sized before load(), because applyLayout writes into it by column number. A width
    // below 1 is raised to 1.
    m_widths.assign(m_columns.size(), 0);
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const int width = std::max(m_columns[std::size_t(i)].width, 1);
        m_widths[std::size_t(i)] = width;
        horizontalHeader()->resizeSection(i, width);
    }
    m_order.clear();
    m_orderDesc = false;
    followCursor();
    if (!m_loaded)
        load();
}

// Compares the cursor now open under the alias with the one remembered, so a closed table, or
// another one opened under the same alias, gives null. The remembered pointer is only compared
// here, not followed.
platform::Cursor *ListGrid::source() const
{
    // A form closes its tables before its widgets go: a closed alias is never read again.
    if (!m_session || !m_cursor || m_session->cursor(m_alias) != m_cursor)
        return nullptr;
    return m_cursor;
}

// Reaches the present model only: before setSource the function is dropped, and a later setSource
// builds a model without it.
void ListGrid::setRowBackground(std::function<QColor(const platform::Record &)> color)
{
    if (m_model)
        m_model->setRowBackground(std::move(color));
}

void ListGrid::requery()
{
    if (!m_model)
        return;
    m_model->reread();
    followCursor();
}

void ListGrid::followCursor()
{
    platform::Cursor *cursor = source();
    if (!m_model || !cursor)
        return;
    // Setting the current index below fires currentRowChanged; the flag keeps that from moving the
    // cursor in answer to its own move.
    m_following = true;
    // At the end of the cursor, or when the record is not among the rows, the current index is
    // left as it is.
    const int row = cursor->eof() ? -1 : m_model->fetchUntil(cursor->recno());
    if (row >= 0) {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        setCurrentIndex(m_model->index(row, column));
    }
    m_following = false;
}

void ListGrid::currentRowChanged(const QModelIndex &current, const QModelIndex &)
{
    platform::Cursor *cursor = source();
    if (m_following || !cursor || !m_model || !current.isValid())
        return;
    // The other direction of followCursor: a move in the view takes the cursor along. A cursor
    // already on the record is not moved again.
    const std::int64_t rowid = m_model->record(current.row()).rowid();
    if (rowid != cursor->recno())
        cursor->goTo(rowid);
}

// The form the grid stands on: a framework screen, a dialog, the widget of an MDI sub-window
// (whose window() is the main window), else the top-level window.
QWidget *ListGrid::form() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<vx::FrmParent *>(w) || qobject_cast<QDialog *>(w)
            || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
        if (w->isWindow())
            return w;
    }
    return window();
}

// When true, the column choice does not open and the layout is neither loaded nor saved.
bool ListGrid::layoutDisabled() const
{
    const vx::VxProc *vx = vx::VxProc::instance();
    return xx_ZAKAZ_SLOUPCU || (vx && vx->xx_vyvoj_pr);
}

// Reports through VxProc when there is an instance, else in a plain message box, so a grid can
// also report without the framework running.
void ListGrid::fault(const QString &text) const
{
    if (vx::VxProc *vx = vx::VxProc::instance())
        vx->chyba(0, text, u"vx_grid"_s, true);
    else
        platform::messages().box(text, platform::Box::Stop, vx::globals().msgcap);
}

// ---- sorting

void ListGrid::reorder(const QString &tag, int column)
{
    if (!m_model || !source())
        return;
    const bool allowed = std::any_of(m_columns.begin(), m_columns.end(), [&](const Column &c) {
        return !c.tag.isEmpty() && c.tag.compare(tag, Qt::CaseInsensitive) == 0;
    });
    if (!allowed || column < 0 || column >= int(m_columns.size())) {
        fault(u"Mřížka %1 neřadí podle %2."_s.arg(objectName(), tag));
        return;
    }
    setUpdatesEnabled(false);
    // With fewer than two rows there is nothing to sort: the order and direction stay, and only
    // the header mark is set.
    if (m_cursor->page(nullptr, 2).size() > 1) {
        const QModelIndex current = currentIndex();
        m_recno = current.isValid() ? m_model->record(current.row()).rowid() : m_cursor->recno();
        const int top = rowAt(0);
        // The screen row, counted from 1: with row 20 at the top and row 25 current it is 6.
        // Without a current row it is 0, and above the visible part it is 0 or less; rd_po then
        // leaves the scroll position alone.
        m_relativeRow = current.isValid() && top >= 0 ? current.row() - top + 1 : 0;
        const QString previousOrder = m_order;
        const bool previousDesc = m_orderDesc;
        // The same tag again turns the direction round; another tag starts ascending.
        m_orderDesc = tag == m_order ? !m_orderDesc : false;
        m_order = tag;
        if (!rd_po()) {
            // The order was refused (told already): the list and its mark stay as they were.
            m_order = previousOrder;
            m_orderDesc = previousDesc;
            setUpdatesEnabled(true);
            return;
        }
    }
    markHeader(column);
    setUpdatesEnabled(true);
    viewport()->update();
}

// Applies m_order and m_orderDesc to the cursor, then rereads the rows and returns to the record
// in m_recno. The result says only whether the order was accepted: after a refusal the rows are
// still reread, and reorder puts the old order values back.
bool ListGrid::rd_po()
{
    bool done = true;
    if (!m_order.isEmpty()) {
        QStringList sortBy;
        // A column may name several fields to sort by; the first column with this tag and such a
        // list decides, otherwise the tag itself is the order.
        for (const Column &c : m_columns) {
            if (c.tag.compare(m_order, Qt::CaseInsensitive) == 0 && !c.sortBy.isEmpty()) {
                sortBy = c.sortBy;
                break;
            }
        }
        const auto ordered
            = sortBy.isEmpty()
                  ? m_cursor->setOrder(m_order, platform::Collation::Czech, m_orderDesc)
                  : m_cursor->setOrderColumns(sortBy, platform::Collation::Czech, m_orderDesc);
        if (!ordered) {
            fault(ordered.error().text);
            done = false;
        }
    }
    m_model->reread();
    int row = m_recno > 0 ? m_model->fetchUntil(m_recno) : -1;
    if (row < 0 && m_model->rowCount() > 0)
        row = 0; // the record is gone: the first one in the new order
    if (row < 0)
        return done;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_model->index(row, std::max(column, 0)));
    if (m_relativeRow > 0) {
        // Keep the record on the screen row where it stood.
        updateGeometries();
        QScrollBar *bar = verticalScrollBar();
        // The view scrolls by whole rows, so the bar's value is the top row. A record now at row
        // 40 that stood on screen row 6 puts row 35 at the top; the clamp covers both ends of the
        // list. The geometry is updated first because the range must already fit the reread rows.
        bar->setValue(std::clamp(row - (m_relativeRow - 1), bar->minimum(), bar->maximum()));
    }
    return done;
}

// Takes the old mark off every caption before marking the new column, so one header at most
// carries "< " (ascending) or "> " (descending). The column must be in range, which reorder has
// checked.
void ListGrid::markHeader(int column)
{
    QStringList captions;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const QString caption = m_model->caption(i);
        captions << (caption.startsWith(u'<') || caption.startsWith(u'>') ? caption.mid(2).left(30)
                                                                          : caption);
    }
    captions[column] = (m_orderDesc ? u"> "_s : u"< "_s) + captions[column];
    m_model->setMarks(captions, column);
}

// ---- column chooser

void ListGrid::prave_tl()
{
    if (layoutDisabled() || !source() || !m_model)
        return;
    // Work on the temporary table may change the session's current alias, so every way out from
    // here on selects this one again.
    const QString previous = m_session->currentAlias();
    const std::vector<platform::FieldDef> fields{
        {u"ZAPNUTO"_s, 'L', 1, 0}, {u"POPIS"_s, 'C', 50, 0}, {u"SLOUPEC"_s, 'N', 3, 0}};
    auto made = m_session->createTemp(ChooserAlias, fields);
    if (!made) {
        fault(made.error().text);
        m_session->select(previous);
        return;
    }
    platform::Cursor *chooser = *made;
    const int count = int(m_columns.size());
    {
        platform::Transaction tx(*m_session);
        for (int position = 0; position < count; ++position) {
            // Rows are written in display order, but SLOUPEC holds the column's own number counted
            // from 1. With column 2 dragged to the front, the first row holds 3, and reading it
            // back subtracts 1.
            int column = horizontalHeader()->logicalIndex(position);
            if (column < 0)
                column = position;
            platform::Record row = chooser->blank();
            row.setLogical(u"ZAPNUTO"_s, !isColumnHidden(column));
            row.setText(u"POPIS"_s, unmarked(m_model->caption(column)));
            row.setInteger(u"SLOUPEC"_s, column + 1);
            if (auto inserted = chooser->insert(row); !inserted) {
                fault(inserted.error().text);
                m_session->close(ChooserAlias);
                m_session->select(previous);
                return;
            }
        }
        if (auto committed = tx.commit(); !committed)
            fault(committed.error().text);
    }
    chooser->first();
    m_session->select(previous);

    const bool llVYBER = chooseColumns(*m_session, this);
    if (llVYBER) {
        // At least one column has to stay visible: if every row is switched off, the first row,
        // which is the leftmost column, is shown all the same. Hence the extra pass before any
        // column is changed.
        bool any = false;
        for (bool on = chooser->first(); on && !any; on = chooser->next())
            any = chooser->row().logical(u"ZAPNUTO"_s);
        bool first = true;
        for (bool on = chooser->first(); on; on = chooser->next(), first = false) {
            const int column = int(chooser->row().integer(u"SLOUPEC"_s)) - 1;
            const bool shown = chooser->row().logical(u"ZAPNUTO"_s) || (!any && first);
            if (column >= 0 && column < count)
                setColumnHidden(column, !shown);
        }
    }
    m_session->close(ChooserAlias);
    m_session->select(previous);
}

// ---- layout

QString ListGrid::layoutFile()
{
    // One file per user number, in the data folder: user 7 has "7.INI". Each grid is one key in
    // it, under the section named after its form.
    const vx::Globals &globals = vx::globals();
    const QString folder = globals.dataFolder();
    const QString name = QString::number(globals.uz_cislo) + u".INI"_s;
    const QDir dir(folder);
    if (!dir.exists(name)) {
        // Found whatever its case on disk; created with the spelling above.
        const QStringList files = dir.entryList(QDir::Files);
        for (const QString &file : files) {
            if (file.compare(name, Qt::CaseInsensitive) == 0)
                return dir.filePath(file);
        }
    }
    return dir.filePath(name);
}

void ListGrid::load()
{
    // Set before the checks, so the names below count as loaded even when no layout is read.
    // save() needs them from the destructor: by the time a parent deletes its children it is a
    // bare QWidget, and the casts in form() may no longer recognise it.
    m_loaded = true;
    m_section = form()->objectName();
    m_key = objectName();
    if (layoutDisabled() || vx::globals().uz_cislo <= 0 || m_section.isEmpty() || m_key.isEmpty()
        || m_columns.empty())
        return;
    const QString file = layoutFile();
    if (!QFileInfo::exists(file))
        return;
    if (const auto text = IniFile(file).value(m_section, m_key))
        applyLayout(*text);
}

// Reads elements such as "this.Column2.Width;120" separated by "#", the form layoutText writes.
// Elements that are malformed or name a column the grid does not have are skipped, so a layout
// from another design applies as far as it fits. Widths and visibility take effect at once;
// positions are gathered and applied together at the end.
void ListGrid::applyLayout(const QString &text)
{
    static const QRegularExpression path(u"^this\\.column(\\d+)\\.(columnorder|width|visible)$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const int count = int(m_columns.size());
    // Display positions: the last one each column was given, and in which order they came.
    std::vector<std::pair<int, int>> positions; // (column, position)
    for (const QString &raw : text.split(u'#')) {
        const QString element = raw.trimmed();
        const qsizetype semi = element.indexOf(u';');
        if (element.isEmpty() || semi < 0)
            continue;
        const auto match = path.match(element.left(semi).trimmed());
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const int number = match.captured(1).toInt(&ok);
        if (!ok || number < 1 || number > count)
            continue;
        const int column = number - 1;
        const QString property = match.captured(2).toLower();
        const QString value = element.mid(semi + 1);
        if (property == u"visible"_s) {
            setColumnHidden(column, value.trimmed().toUpper() != u".T."_s);
        } else if (property == u"width"_s) {
            // A width that is not positive (a file from an older design) is skipped.
            const auto width = leadingNumber(value);
            if (width && *width > 0) {
                horizontalHeader()->resizeSection(column, *width);
                // Stored here as well, because resizing a hidden section emits no sectionResized.
                m_widths[std::size_t(column)] = *width;
            }
        } else {
            // A position outside the grid is skipped.
            const auto position = leadingNumber(value);
            if (position && *position >= 1 && *position <= count)
                positions.emplace_back(column, *position);
        }
    }
    if (positions.empty())
        return;
    // The final arrangement: each named column at its position (a later element wins a
    // position claimed twice), the others in their present order in the free places.
    std::vector<int> places(std::size_t(count), -1);
    std::vector<bool> placed(std::size_t(count), false);
    // Three columns with column 0 sent to position 3 and column 2 to position 1 give places {2,
    // -1, 0}. Column 1 is the only one left over and fills the gap, so the order becomes 2, 1, 0.
    for (const auto &[column, position] : positions) {
        int &slot = places[std::size_t(position - 1)];
        for (int &other : places) {
            if (other == column)
                other = -1; // the column moves on to its later position
        }
        // The column that held this place loses it and joins the leftover ones below.
        if (slot >= 0)
            placed[std::size_t(slot)] = false;
        slot = column;
        placed[std::size_t(column)] = true;
    }
    std::vector<int> rest;
    for (int visual = 0; visual < count; ++visual) {
        const int column = horizontalHeader()->logicalIndex(visual);
        if (column >= 0 && !placed[std::size_t(column)])
            rest.push_back(column);
    }
    std::size_t next = 0;
    for (int &slot : places) {
        if (slot < 0 && next < rest.size())
            slot = rest[next++];
    }
    // Works from left to right: the places before "visual" are final, so each section comes from
    // further right and its move does not disturb them. No place is still -1 here, as there are as
    // many gaps as leftover columns.
    for (int visual = 0; visual < count; ++visual) {
        const int from = horizontalHeader()->visualIndex(places[std::size_t(visual)]);
        if (from != visual)
            horizontalHeader()->moveSection(from, visual);
    }
}

// Writes three elements per column in the order of the columns, for example
// "this.Column1.ColumnOrder;2#this.Column1.Width;80#this.Column1.Visible;.T.#". The final "#"
// leaves an empty element, which applyLayout skips.
QString ListGrid::layoutText() const
{
    QString text;
    for (int column = 0; column < int(m_columns.size()); ++column) {
        const QString name = u"this.Column"_s + QString::number(column + 1);
        text += name + u".ColumnOrder;"_s + QString::number(columnOrder(column)) + u'#';
        text += name + u".Width;"_s + QString::number(columnWidthOf(column)) + u'#';
        text += name + u".Visible;"_s + (columnVisible(column) ? u".T."_s : u".F."_s) + u'#';
    }
    return text;
}

// Returns the text written, or an empty one when nothing was saved. A grid that never had a source
// has no columns and writes nothing, so it cannot overwrite a stored layout.
QString ListGrid::save()
{
    if (layoutDisabled() || vx::globals().uz_cislo <= 0 || m_columns.empty())
        return {};
    const QString section = m_loaded ? m_section : form()->objectName();
    const QString key = m_loaded ? m_key : objectName();
    if (section.isEmpty() || key.isEmpty())
        return {};
    const QString text = layoutText();
    if (auto written = IniFile(layoutFile()).setValue(section, key, text); !written) {
        // Losing a layout is no reason to stop a closing form: logged, not shown.
        if (vx::VxProc *vx = vx::VxProc::instance())
            vx->chyba(0, written.error().text, u"vx_grid.save"_s, false);
        return {};
    }
    return text;
}

int ListGrid::columnOrder(int column) const
{
    // Counted from 1, as the layout file has it; visualIndex counts from 0.
    return horizontalHeader()->visualIndex(column) + 1;
}

int ListGrid::columnWidthOf(int column) const
{
    if (column < 0 || column >= int(m_widths.size()))
        return 0;
    // The header gives 0 for a hidden section, so its last real width is used; otherwise hiding a
    // column would lose its width in the saved layout.
    return isColumnHidden(column) ? m_widths[std::size_t(column)]
                                  : horizontalHeader()->sectionSize(column);
}

bool ListGrid::columnVisible(int column) const
{
    return !isColumnHidden(column);
}

QString ListGrid::headerCaption(int column) const
{
    return m_model ? m_model->caption(column) : QString();
}

// ---- fitting

void ListGrid::frm_resize()
{
    const QWidget *parent = parentWidget(); // the page of a page frame, or the form
    if (!parent)
        return;
    const int height = parent->height() - y();
    const int width = parent->width() - x();
    // Fills the parent to its right and bottom edges less the two margins, but never below 34. A
    // parent 400 high with the grid at y 50 and ods_dole 10 gives 350 - 10 = 340.
    resize(width > 34 + ods_vlevo ? width - ods_vlevo : 34,
           height > 34 + ods_dole ? height - ods_dole : 34);
}

// ---- export

vx::ExportTable ListGrid::exportTable(const QString &title) const
{
    vx::ExportTable table;
    table.title = title;
    if (!source() || !m_model)
        return table;
    std::vector<int> fields;
    QStringList captions;
    for (int position = 0; position < int(m_columns.size()); ++position) {
        const int column = horizontalHeader()->logicalIndex(position);
        // Exports what the user sees, in display order. Columns without a field, including those
        // whose field setSource did not find, have no data to export; for the rest fieldIndex
        // finds a field.
        if (column < 0 || isColumnHidden(column) || m_columns[std::size_t(column)].field.isEmpty())
            continue;
        const int field = m_cursor->fieldIndex(m_columns[std::size_t(column)].field);
        const platform::FieldDef &def = (*m_cursor->fields())[std::size_t(field)];
        captions << unmarked(m_model->caption(column));
        fields.push_back(field);
        table.columns.push_back(vx::ExportColumn{QString(), def.type, def.dec});
    }
    if (fields.empty())
        return table;
    const QStringList names
        = vx::GridExport::fieldNames(captions, vx::GridExport::Naming::ListGrid);
    // Names are matched by index, so captions, fields and table.columns must grow together in the
    // loop above.
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        table.columns[i].name = names.at(qsizetype(i));
    // Every row under the filter, in the order the table stores them (not the grid's sort).
    table.addRows(*m_cursor, fields, vx::ExportTable::RowOrder::Stored);
    return table;
}

vx::ExportOptions ListGrid::exportOptions()
{
    return {.xmlSchema = false, .wholeNumbersInHtml = true};
}

bool ListGrid::exp_htm(const vx::ExportTable &table, const QString &file)
{
    return bool(platform::saveFile(file, vx::GridExport::html(table, exportOptions())));
}

void ListGrid::exportData()
{
    platform::Messages &messages = platform::messages();
    const QString msgcap = vx::globals().msgcap;
    const QString fileName = askExportFile ? askExportFile(this) : QString();
    if (fileName.isEmpty()) {
        messages.wait(u"Export nebyl proveden"_s);
        return;
    }
    // The table is passed as a function, not built here; the title comes from the form the grid
    // stands on.
    vx::GridExport::exportWithNotes(
        fileName,
        [this] { return exportTable(form()->windowTitle()); },
        exportOptions(),
        msgcap,
        [this](const QString &text) { fault(text); });
}

// ---- cells

bool ListGrid::isChoosing(const QModelIndex &index) const
{
    return index.isValid() && index.column() < int(m_columns.size())
           && m_columns[std::size_t(index.column())].cell == vx::GridColumn::Cell::SearchBoxV;
}

// The signal goes out first, then the nearest FrmParent above the grid is told; forms further out
// are not. Without such a form the signal is all that happens.
void ListGrid::chooseRow()
{
    emit chosen();
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *form = qobject_cast<vx::FrmParent *>(w)) {
            form->vyber();
            return;
        }
    }
}

void ListGrid::fetchRowsAbove()
{
    QScrollBar *bar = verticalScrollBar();
    const int value = bar->value();
    // Setting the bar at the end fires valueChanged and enters here again; the bar is then off its
    // minimum, so the second call stops at this test.
    if (value != bar->minimum() || !m_model || !m_model->canFetchPrevious())
        return;
    const int added = m_model->fetchPrevious();
    if (added > 0) {
        // The rows shown stay on the screen.
        updateGeometries();
        // With the bar at 0 and 50 rows added in front, the row that was on top is now row 50. The
        // range has to be updated first, or the bar would cut the value to its old maximum.
        bar->setValue(value + added);
    }
}

void ListGrid::wheelEvent(QWheelEvent *event)
{
    // Turning the wheel up at the very top moves nothing, so the fetch has to be asked for before
    // the view handles the event.
    if (event->angleDelta().y() > 0)
        fetchRowsAbove();
    QTableView::wheelEvent(event);
}

QModelIndex ListGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Moving up past the fetched rows fetches those before them first; Ctrl+Home goes to the
    // cursor's first row.
    if (m_model && m_model->canFetchPrevious()) {
        const QModelIndex current = currentIndex();
        const int row = current.isValid() ? current.row() : 0;
        const int column = current.isValid() ? current.column() : 0;
        if (action == MoveHome && (modifiers & Qt::ControlModifier)) {
            m_model->reread();
            return m_model->index(0, column);
        }
        const int screen = std::max(1, viewport()->height() / RowHeight);
        // PageUp needs more rows as soon as a full screen would pass the top: with ten rows on the
        // screen, that is from any row below 10. The base class then moves within the longer list.
        if ((action == MoveUp && row == 0) || (action == MovePageUp && row < screen))
            m_model->fetchPrevious();
    }
    return QTableView::moveCursor(action, modifiers);
}

void ListGrid::keyPressEvent(QKeyEvent *event)
{
    // Enter chooses only on a choosing column; elsewhere the key goes to the view, which may start
    // editing.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && isChoosing(currentIndex())) {
        chooseRow();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (isChoosing(index)) {
        // Making the row current moves the cursor to it through currentRowChanged, so whoever
        // hears chosen() finds the cursor on the row that was clicked.
        setCurrentIndex(index);
        chooseRow();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void ListGrid::focusInEvent(QFocusEvent *event)
{
    // The item view would make the first row current on focus; a cursor standing on no record
    // (a screen that opened with no current row) keeps standing on none.
    platform::Cursor *cursor = source();
    if (cursor && cursor->eof() && !currentIndex().isValid()) {
        QAbstractScrollArea::focusInEvent(event);
        viewport()->update();
        return;
    }
    QTableView::focusInEvent(event);
}

void ListGrid::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || !source() || index.column() >= int(m_columns.size()))
        return;
    const Column &column = m_columns[std::size_t(index.column())];
    // Only search columns with a field offer the search; a right click elsewhere does nothing.
    if ((column.cell != vx::GridColumn::Cell::SearchBox
         && column.cell != vx::GridColumn::Cell::SearchBoxV)
        || column.field.isEmpty())
        return;
    // Puts the cursor on the clicked row before the search starts.
    setCurrentIndex(index);
    vx::Search &search = m_search ? *m_search : vx::Search::shared();
    search.hledej(*m_cursor,
                  column.fieldtype,
                  column.field,
                  QString(),
                  column.mask.isEmpty() ? u" "_s : column.mask,
                  u" "_s,
                  this);
    // The search works on the cursor, not on the view, so the grid then moves to the record where
    // the cursor stands.
    followCursor();
    viewport()->update();
}

} // namespace shell
