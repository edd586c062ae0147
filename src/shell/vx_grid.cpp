/*
 * Shows a cursor's records in a grid whose header sorts, marks the sorted column and opens the
 * column chooser. setSource binds the cursor, fills the header's captions and then applies the
 * layout stored for the form; the destructor writes that layout back. A header click goes through
 * reorder, which notes the current record and its screen row, and restorePosition, which sorts,
 * requeries and finds the record again. Layouts travel as one text value in an INI file per user,
 * under the form name as section and the grid's object name as key.
 */
#include "vx_grid.h"

#include <platform/cursor.h>
#include <platform/cursormodel.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/exporttable.h>
#include <vx_class/fmgrid.h>
#include <vx_class/globals.h>
#include <vx_class/gridexport.h>
#include <vx_class/gridmodel.h>
#include <vx_class/vxproc.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

const QColor PlainHeader(212, 208, 200);
const QColor SortedHeader(192, 192, 192);

// The mark is two characters, an angle bracket and a space, so "< Name" gives "Name". The cut to
// 30 characters applies to marked captions; an unmarked one comes back whole.
QString withoutMark(const QString &caption)
{
    if (caption.startsWith(u'<') || caption.startsWith(u'>'))
        return caption.mid(2).left(30);
    return caption;
}

} // namespace

// A header created by hand is not clickable by default, and without that sectionClicked would
// never reach the grid. The custom menu policy turns a right click into the signal that opens the
// chooser.
ListGridHeader::ListGridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    setSectionsClickable(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

// Captions are kept here and not in the model. The list grows with empty strings up to the index,
// so columns may be set in any order.
void ListGridHeader::setCaption(int logical, const QString &caption)
{
    while (m_captions.size() <= logical)
        m_captions << QString();
    m_captions[logical] = caption;
    viewport()->update();
}

// The text comes from the header's own captions. Background and section frame are drawn first and
// the text last, otherwise they would cover it.
void ListGridHeader::paintSection(QPainter *painter, const QRect &rect, int logical) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logical;
    option.text = caption(logical);
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The initial mark of -1 matches no section, so nothing looks sorted before the first click.
    const bool sorted = logical == m_marked;
    painter->save();
    painter->fillRect(rect, sorted ? SortedHeader : PlainHeader);
    option.palette.setColor(QPalette::Button, sorted ? SortedHeader : PlainHeader);
    option.palette.setColor(QPalette::Window, sorted ? SortedHeader : PlainHeader);
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    QFont font = painter->font();
    font.setUnderline(sorted);
    painter->setFont(font);
    painter->drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, option.text);
    painter->restore();
}

vx_grid::vx_grid(const QString &name, QWidget *parent)
    : vx::VxGrid(name, parent)
    , m_header(new ListGridHeader(this))
{
    setHorizontalHeader(m_header);
    verticalHeader()->setDefaultSectionSize(17);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click on a column without a sort tag does nothing.
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int logical) {
        const auto tag = m_tags.find(logical);
        if (tag != m_tags.end())
            reorder(tag->second, logical);
    });
    connect(m_header, &QWidget::customContextMenuRequested, this, [this] { prave_tl(); });
}

// The layout is read from the header, which still exists here because Qt deletes child widgets
// later, in the base destructor. A grid that never got a form name or a model has nothing to
// store.
vx_grid::~vx_grid()
{
    if (!m_formName.isEmpty() && model())
        save();
}

void vx_grid::setSource(platform::Cursor *cursor,
                        std::vector<vx::GridColumn> columns,
                        const QString &formName)
{
    // The captions are copied out first because the columns are moved away in the call below.
    QStringList captions;
    for (const vx::GridColumn &column : columns)
        captions << column.header;
    VxGrid::setSource(cursor, std::move(columns));
    setHorizontalHeader(m_header);
    for (int i = 0; i < captions.size(); ++i)
        m_header->setCaption(i, captions[i]);
    // load() uses the form name as its section and needs the columns in place, so it comes last.
    m_formName = formName;
    load();
}

void vx_grid::setSortTag(int column, const QString &tag)
{
    m_tags[column] = tag;
}

QString vx_grid::caption(int column) const
{
    return m_header->caption(column);
}

// Either the grid's own flag or the program-wide one switches off loading, saving and the chooser.
// Without a VxProc instance the grid's flag alone decides.
bool vx_grid::layoutDisabled() const
{
    const vx::VxProc *vx = vx::VxProc::instance();
    return xx_ZAKAZ_SLOUPCU || (vx && vx->xx_vyvoj_pr);
}

// A first click on a tag sorts ascending, a second on the same tag descending, and a click on
// another tag starts ascending again. With fewer than two records the sort is skipped and just the
// marks are redrawn.
void vx_grid::reorder(const QString &tag, int column)
{
    platform::Cursor *cursor = source();
    if (cursor && cursor->count() > 1) {
        const QModelIndex current = currentIndex();
        // The record is remembered by its rowid, since its row number changes with the order; 0
        // stands for no current record.
        vx_recno = current.isValid() ? gridModel()->record(current.row()).rowid() : 0;
        const int top = rowAt(0);
        // The screen row counts from 1: current row 12 with row 10 at the top gives 3. rowAt gives
        // -1 when no row is there, which is taken as 0.
        vx_relativerow = current.isValid() ? current.row() - std::max(top, 0) + 1 : 0;
        // Painting stays off until the marks are set, so the intermediate states are not shown.
        setUpdatesEnabled(false);
        if (tag == vx_order)
            vx_order_desc = !vx_order_desc;
        else
            vx_order_desc = false;
        // Tag and direction must be set before restorePosition, which takes both from these
        // fields.
        vx_order = tag;
        restorePosition();
    }
    // The marks: every caption loses its old one, the clicked column gets the direction's.
    for (int i = 0; i < gridModel()->columnCount(); ++i)
        m_header->setCaption(i, withoutMark(m_header->caption(i)));
    // The old marks are already gone, so a repeated click turns "< Name" into "> Name" and does
    // not stack marks.
    m_header->setCaption(column, (vx_order_desc ? u"> "_s : u"< "_s) + m_header->caption(column));
    m_header->setMarked(column);
    setUpdatesEnabled(true);
}

// Expects a non-null source, which reorder has checked. The order is set before the requery so
// that the rows arrive sorted. Finally the list is scrolled to put the record back on its screen
// row: new row 40 with screen row 3 gives scroll position 38, and a negative result becomes 0.
void vx_grid::restorePosition()
{
    platform::Cursor *cursor = source();
    if (!vx_order.isEmpty()) {
        if (auto ordered = cursor->setOrder(vx_order, platform::Collation::Czech, vx_order_desc);
            !ordered) {
            // The exception skips the end of reorder, so painting has to be switched on again here
            // or the grid would stay frozen.
            setUpdatesEnabled(true);
            throw std::runtime_error(
                ("sorting by a tag the record source lacks: " + vx_order).toStdString());
        }
    }
    requery();
    // Rows are fetched until the remembered record turns up. If there was none or it is no longer
    // in the list, the first row becomes current.
    int row = vx_recno > 0 ? gridModel()->rows().fetchUntil(vx_recno) : -1;
    if (row < 0)
        row = 0;
    // The current column is kept; with no current cell it is -1 and column 0 is used. In an empty
    // list the index is invalid and the cursor is not moved.
    const QModelIndex index = gridModel()->index(row, std::max(currentIndex().column(), 0));
    setCurrentIndex(index);
    if (index.isValid())
        cursor->goTo(gridModel()->record(row).rowid());
    // The record keeps its screen row where the list allows it.
    if (vx_relativerow > 0)
        verticalScrollBar()->setValue(std::max(0, row - (vx_relativerow - 1)));
}

void vx_grid::prave_tl()
{
    if (layoutDisabled() || !source())
        return;
    vx::VxProc *vx = vx::VxProc::instance();
    platform::DataSession *session = vx ? vx->sessions().current() : nullptr;
    if (!session)
        return;
    // The current alias is noted before the chooser is built and selected again after the dialog,
    // whether it was confirmed or cancelled.
    const QString before = session->currentAlias();
    if (!buildChooser(*session))
        return;
    if (vx::FmGrid::choose(*session, this))
        applyChooser(*session);
    session->select(before);
}

QString vx_grid::layoutFile()
{
    const vx::Globals &g = vx::globals();
    return QDir(g.dataFolder()).filePath(QString::number(g.uz_cislo) + u".INI"_s);
}

// Columns go in logical order, positions count from 1. A visible first column shown second and 80
// wide gives "this.Column1.ColumnOrder;2#this.Column1.Width;80#this.Column1.Visible;.T.#". Qt
// reports width 0 for a hidden column, and applyLayout ignores that, so such a column keeps the
// width it was set up with.
QString vx_grid::layoutText() const
{
    QString text;
    const int count = model() ? model()->columnCount() : 0;
    for (int i = 0; i < count; ++i) {
        const QString column = u"this.Column"_s + QString::number(i + 1);
        text += column + u".ColumnOrder;"_s + QString::number(m_header->visualIndex(i) + 1) + u'#';
        text += column + u".Width;"_s + QString::number(columnWidth(i)) + u'#';
        text += column + u".Visible;"_s + (isColumnHidden(i) ? u".F."_s : u".T."_s) + u'#';
    }
    return text;
}

// Elements take effect one by one in text order, and whatever the text leaves out stays as it is.
void vx_grid::applyLayout(const QString &text)
{
    const int count = model() ? model()->columnCount() : 0;
    for (const QString &raw : text.split(u'#')) {
        const QString element = raw.trimmed();
        if (element.isEmpty())
            continue;
        const qsizetype cut = element.indexOf(u';');
        if (cut < 0)
            continue;
        const QString property = element.left(cut).trimmed();
        const QString value = element.mid(cut + 1).trimmed();
        static const QRegularExpression path(
            u"^this\\.column(\\d+)\\.(columnorder|width|visible)$"_s,
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = path.match(property);
        if (!match.hasMatch())
            continue;
        // The text counts columns from 1, the header from 0. A number too large for int converts
        // to 0 and is dropped along with Column0.
        const int column = match.captured(1).toInt();
        if (column < 1 || column > count)
            continue;
        const QString what = match.captured(2).toLower();
        const int logical = column - 1;
        if (what == u"columnorder"_s) {
            bool ok = false;
            const int position = value.toInt(&ok);
            // Earlier moves may have shifted this column, so its present visual position is looked
            // up at each move. Three columns with positions 2, 3, 1 go from A B C over B A C and A
            // C B to C A B.
            if (ok && position >= 1 && position <= count)
                m_header->moveSection(m_header->visualIndex(logical), position - 1);
        } else if (what == u"width"_s) {
            bool ok = false;
            const int width = value.toInt(&ok);
            if (ok && width > 0)
                setColumnWidth(logical, width);
        } else {
            // ".T." in either case shows the column; any other value, even an empty one, hides it.
            setColumnHidden(logical, value.toUpper() != u".T."_s);
        }
    }
}

void vx_grid::load()
{
    if (layoutDisabled() || m_formName.isEmpty())
        return;
    // A user with no stored entry gets an empty value, and the columns stay as setSource made
    // them.
    const QString value = iniValue(layoutFile(), m_formName, objectName());
    if (!value.isEmpty())
        applyLayout(value);
}

// The result is the layout text, not a sign that the file was written. Without a form name the
// text is returned but not stored; with layouts disabled it is empty.
QString vx_grid::save()
{
    if (layoutDisabled())
        return QString();
    const QString text = layoutText();
    if (!m_formName.isEmpty())
        setIniValue(layoutFile(), m_formName, objectName(), text);
    return text;
}

void vx_grid::exportData()
{
    const QString fileName = QFileDialog::getSaveFileName(
        this,
        u"Exportní soubor"_s,
        u"EXPORT"_s,
        u"XLS (*.xls);;CSV (*.csv);;HTM (*.htm);;HTML (*.html);;XML (*.xml);;TXT (*.txt)"_s);
    // The dialog returns an empty name when cancelled.
    if (fileName.isEmpty()) {
        platform::messages().wait(u"Export nebyl proveden"_s);
        return;
    }
    exportTo(fileName);
}

// The format follows from the file name and is checked before any data is gathered. An empty table
// ends the export before a file is written, leaving its note on display.
bool vx_grid::exportTo(const QString &fileName)
{
    auto &messages = platform::messages();
    const QString msgcap = vx::globals().msgcap;
    if (vx::GridExport::formatFor(fileName) == vx::GridExport::Format::Unknown) {
        messages.clearWait();
        messages.box(u"Neznámý typ souboru."_s, platform::Box::Stop, msgcap);
        return false;
    }
    messages.wait(u"Připravuji data"_s);
    const vx::ExportTable table = exportTable(window()->windowTitle());
    if (table.rows.empty()) {
        messages.wait(u"Žádná data nebyla exportována"_s);
        return false;
    }
    messages.wait(u"Exportuji data"_s);
    auto written = vx::GridExport::write(table, fileName, false);
    // The progress note is cleared before either message box, so it does not linger behind the
    // result.
    messages.clearWait();
    if (!written) {
        messages.box(written.error().text, platform::Box::Stop, msgcap);
        return false;
    }
    messages.box(u"Export byl uložen do souboru:"_s + fileName, platform::Box::Information, msgcap);
    return true;
}

// Each side reaches to the parent's edge less its margin, but not below 34. With a parent 800
// wide, x at 10 and a margin of 6 the width is 784; with only 40 left of x it is 34.
void vx_grid::frm_resize()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const int height = parent->height() - y();
    const int width = parent->width() - x();
    resize(width > 34 + ods_vlevo ? width - ods_vlevo : 34,
           height > 34 + ods_dole ? height - ods_dole : 34);
}

// The first matching key wins. The line is cut at its first equals sign, so the value may contain
// more of them, and trimming also removes the carriage return of Windows line ends.
QString vx_grid::iniValue(const QString &path, const QString &section, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    bool inSection = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inSection
                = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (inSection && eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

bool vx_grid::setIniValue(const QString &path,
                          const QString &section,
                          const QString &key,
                          const QString &value)
{
    QStringList lines;
    {
        // A missing file leaves the list empty and a new file is built. The inner scope closes the
        // file before it is replaced below, which Windows would refuse while it is open.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray &raw : file.readAll().split('\n'))
                lines << QString::fromUtf8(raw).remove(u'\r');
            // Splitting text that ends in a newline leaves an empty last piece. Kept, it would add
            // a blank line with every save.
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
        }
    }
    const QString entry = key + u'=' + value;
    int sectionAt = -1;
    // Index just past the section; it stays at the file's end unless another header follows.
    int end = int(lines.size());
    bool written = false;
    for (int i = 0; i < lines.size() && !written; ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            if (sectionAt >= 0) {
                end = i;
                break;
            }
            if (line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0)
                sectionAt = i;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (sectionAt >= 0 && eq > 0
            && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            // The whole line is replaced, so the key takes the caller's spelling.
            lines[i] = entry;
            written = true;
        }
    }
    if (!written) {
        if (sectionAt < 0) {
            lines << u'[' + section + u']' << entry;
        } else {
            // After the section's last non-empty line.
            int at = end;
            // Going back over blank lines keeps the gap before the next section. With the header
            // at 3, a blank line at 5 and the next header at 6, the entry goes in at 5. The bound
            // keeps it below its own header.
            while (at > sectionAt + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, entry);
        }
    }
    // QSaveFile writes to a temporary file and replaces the old one at commit, so a failed write
    // leaves the stored layouts untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // All lines get Windows line ends, whatever the file had before.
    file.write((lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8());
    return file.commit();
}

} // namespace shell
