#include "listgrid.h"

#include "inifile.h"
#include "listgridmodel.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/savefile.h>
#include <platform/transaction.h>
#include <vx_class/exporttable.h>
#include <vx_class/fmgrid.h>
#include <vx_class/frmparent.h>
#include <vx_class/globals.h>
#include <vx_class/gridexport.h>
#include <vx_class/search.h>
#include <vx_class/vxproc.h>

#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

const QString ChooserAlias = u"VX_GRID"_s;
const QString Crlf = u"\r\n"_s;
const QByteArray Bom = "\xEF\xBB\xBF";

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
    if (end == 0 || (end == 1 && !trimmed[0].isDigit()))
        return 0;
    bool ok = false;
    const int value = trimmed.left(end).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

vx::ExportCell cellOf(const platform::Record &record, int index)
{
    const platform::FieldDef &field = record.field(index);
    switch (field.type) {
    case 'N':
        return vx::ExportCell::ofNumber(record.raw(index).toLongLong(), field.dec);
    case 'Y':
        return vx::ExportCell::ofNumber(record.raw(index).toLongLong(), 4);
    case 'I':
        return vx::ExportCell::ofNumber(record.raw(index).toLongLong(), 0);
    case 'L':
        return vx::ExportCell::ofLogical(record.logical(index));
    case 'D': {
        const platform::Date date = record.date(index);
        return date.isEmpty() ? vx::ExportCell() : vx::ExportCell::ofDate(date.qdate());
    }
    case 'T':
        return vx::ExportCell::ofDateTime(record.dateTime(index).qdatetime());
    default:
        return vx::ExportCell::ofText(record.text(index));
    }
}

// units / 10^scale rounded half away from zero to `places`, with `point` as decimal sign.
QString decimalText(std::int64_t units, int scale, int places, QChar point)
{
    const bool negative = units < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(units)
                                            : static_cast<unsigned long long>(units);
    if (scale > places) {
        unsigned long long divisor = 1;
        for (int i = places; i < scale; ++i)
            divisor *= 10;
        const unsigned long long rest = magnitude % divisor;
        magnitude = magnitude / divisor + (rest * 2 >= divisor ? 1 : 0);
        scale = places;
    }
    QString digits = QString::number(magnitude);
    for (; scale < places; ++scale)
        digits.append(u'0');
    if (places > 0) {
        while (digits.size() <= places)
            digits.prepend(u'0');
        digits.insert(digits.size() - places, point);
    }
    if (negative && magnitude != 0)
        digits.prepend(u'-');
    return digits;
}

QString htmlCell(const vx::ExportCell &cell, const vx::ExportColumn &column)
{
    switch (column.type) {
    case 'C':
    case 'M':
        return u"<td>"_s + cell.text.trimmed().toHtmlEscaped() + u"</td>"_s;
    case 'N':
    case 'I':
        return u"<td align=\"right\">"_s + decimalText(cell.units, cell.scale, 0, u',')
               + u"</td>"_s;
    case 'Y':
        return u"<td align=\"right\">"_s + decimalText(cell.units, cell.scale, 3, u',')
               + u"</td>"_s;
    case 'D':
        return u"<td>"_s
               + (cell.kind == vx::ExportCell::Kind::Date
                      ? cell.when.date().toString(u"dd.MM.yyyy"_s)
                      : QString())
               + u"</td>"_s;
    case 'L':
        return cell.flag ? u"<td>ANO</td>"_s : u"<td>NE</td>"_s;
    default:
        return u"<td>\?\?\?</td>"_s;
    }
}

QString plainValue(const vx::ExportCell &cell, const vx::ExportColumn &column)
{
    switch (cell.kind) {
    case vx::ExportCell::Kind::Text: {
        QString text = cell.text;
        text.replace(u"\""_s, u"\"\""_s);
        return u'"' + text + u'"';
    }
    case vx::ExportCell::Kind::Number:
        return decimalText(
            cell.units, cell.scale, column.type == 'Y' ? 4 : std::max(column.dec, 0), u'.');
    case vx::ExportCell::Kind::Date:
        return cell.when.date().toString(u"dd.MM.yyyy"_s);
    case vx::ExportCell::Kind::DateTime:
        return cell.when.isValid() ? cell.when.toString(u"dd.MM.yyyy HH:mm:ss"_s) : QString();
    case vx::ExportCell::Kind::Logical:
        return cell.flag ? u"ANO"_s : u"NE"_s;
    case vx::ExportCell::Kind::Empty:
        break;
    }
    return column.type == 'C' || column.type == 'M' ? u"\"\""_s : QString();
}

platform::Result<void> saveBytes(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !platform::commitSaveFile(file))
        return platform::makeError(platform::ErrorCode::Storage,
                                   u"Soubor %1 nelze zapsat: %2"_s.arg(
                                       QFileInfo(fileName).absoluteFilePath(), file.errorString()));
    return {};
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
        const qsizetype at = filters.indexOf(selected);
        name += u'.' + types.value(at < 0 ? 0 : at);
    }
    return name;
}

} // namespace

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
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView *header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setTextElideMode(Qt::ElideRight);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (column >= 0 && column < int(m_columns.size())
            && !m_columns[std::size_t(column)].tag.isEmpty())
            reorder(m_columns[std::size_t(column)].tag, column);
    });
    connect(header, &QHeaderView::customContextMenuRequested, this, [this] { prave_tl(); });
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column >= 0 && column < int(m_widths.size()) && size > 0)
            m_widths[std::size_t(column)] = size;
    });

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
    m_cursor = nullptr;
    save();
}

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
        looks.push_back(std::move(look));
    }

    ListGridModel *old = m_model;
    m_model = new ListGridModel(cursor, fields, std::move(looks), this);
    m_model->setAlive([this] { return source() != nullptr; });
    setModel(m_model);
    delete old;
    connect(selectionModel(),
            &QItemSelectionModel::currentRowChanged,
            this,
            &ListGrid::currentRowChanged);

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

platform::Cursor *ListGrid::source() const
{
    // A form closes its tables before its widgets go: a closed alias is never read again.
    if (!m_session || !m_cursor || m_session->cursor(m_alias) != m_cursor)
        return nullptr;
    return m_cursor;
}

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
    m_following = true;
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

bool ListGrid::layoutDisabled() const
{
    const vx::VxProc *vx = vx::VxProc::instance();
    return xx_ZAKAZ_SLOUPCU || (vx && vx->xx_vyvoj_pr);
}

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
    if (m_cursor->page(nullptr, 2).size() > 1) {
        const QModelIndex current = currentIndex();
        m_recno = current.isValid() ? m_model->record(current.row()).rowid() : m_cursor->recno();
        const int top = rowAt(0);
        m_relativeRow = current.isValid() && top >= 0 ? current.row() - top + 1 : 0;
        const QString previousOrder = m_order;
        const bool previousDesc = m_orderDesc;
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

bool ListGrid::rd_po()
{
    bool done = true;
    if (!m_order.isEmpty()) {
        QStringList sortBy;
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
        bar->setValue(std::clamp(row - (m_relativeRow - 1), bar->minimum(), bar->maximum()));
    }
    return done;
}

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
    for (const auto &[column, position] : positions) {
        int &slot = places[std::size_t(position - 1)];
        for (int &other : places) {
            if (other == column)
                other = -1; // the column moves on to its later position
        }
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
    for (int visual = 0; visual < count; ++visual) {
        const int from = horizontalHeader()->visualIndex(places[std::size_t(visual)]);
        if (from != visual)
            horizontalHeader()->moveSection(from, visual);
    }
}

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
    return horizontalHeader()->visualIndex(column) + 1;
}

int ListGrid::columnWidthOf(int column) const
{
    if (column < 0 || column >= int(m_widths.size()))
        return 0;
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
    resize(width > 34 + ods_vlevo ? width - ods_vlevo : 34,
           height > 34 + ods_dole ? height - ods_dole : 34);
}

// ---- export

QString ListGrid::uprav_head(const QString &caption)
{
    static const QString letters
        = u"ŠŚŤŽŹšśťžźżŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢßŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ"_s;
    QString name;
    for (const QChar ch : caption.trimmed()) {
        if ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z')
            || letters.contains(ch))
            name += ch;
        else if (ch == u' ')
            name += u'_';
    }
    // A name must not begin with a digit (a field and an XML element could not take it).
    if (!name.isEmpty() && name.at(0).isDigit())
        name.prepend(u'_');
    return name;
}

vx::ExportTable ListGrid::exportTable(const QString &title) const
{
    vx::ExportTable table;
    table.title = title;
    if (!source() || !m_model)
        return table;
    std::vector<int> fields;
    QStringList names;
    for (int position = 0; position < int(m_columns.size()); ++position) {
        const int column = horizontalHeader()->logicalIndex(position);
        if (column < 0 || isColumnHidden(column) || m_columns[std::size_t(column)].field.isEmpty())
            continue;
        const int field = m_cursor->fieldIndex(m_columns[std::size_t(column)].field);
        const platform::FieldDef &def = (*m_cursor->fields())[std::size_t(field)];
        QString name = uprav_head(unmarked(m_model->caption(column)));
        if (name.isEmpty())
            name = u"x"_s;
        QString unique = name;
        for (int n = 2; names.contains(unique, Qt::CaseInsensitive); ++n)
            unique = name + u'_' + QString::number(n);
        names << unique;
        fields.push_back(field);
        table.columns.push_back(vx::ExportColumn{unique, def.type, def.dec});
    }
    if (fields.empty())
        return table;
    // Every row under the filter, in the order the table stores them (not the grid's sort).
    std::vector<std::pair<std::int64_t, std::vector<vx::ExportCell>>> rows;
    constexpr int Page = 1000;
    QList<platform::Record> page = m_cursor->page(nullptr, Page);
    while (!page.isEmpty()) {
        for (const platform::Record &record : page) {
            std::vector<vx::ExportCell> cells;
            cells.reserve(fields.size());
            for (int field : fields)
                cells.push_back(cellOf(record, field));
            rows.emplace_back(record.rowid(), std::move(cells));
        }
        if (page.size() < Page)
            break;
        const platform::Record last = page.last();
        page = m_cursor->page(&last, Page);
    }
    std::sort(
        rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    table.rows.reserve(rows.size());
    for (auto &row : rows)
        table.rows.push_back(std::move(row.second));
    return table;
}

QByteArray ListGrid::htmlPage(const vx::ExportTable &table)
{
    const QString title = table.title.toHtmlEscaped();
    QStringList lines{u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"_s,
                      u"<html>"_s,
                      u"<head>"_s,
                      u"<title>"_s + title + u"</title>"_s,
                      u"</head>"_s,
                      u" "_s,
                      u"<body>"_s,
                      u"<h1>"_s + title + u"</h1>"_s,
                      u"<table border=\"1\">"_s,
                      u" "_s,
                      u"<tr>"_s};
    QString names;
    for (const vx::ExportColumn &column : table.columns)
        names += u"<td>"_s + column.name.toUpper().toHtmlEscaped() + u"</td> "_s;
    lines << names << u"</tr>"_s << u" "_s;
    for (const auto &row : table.rows) {
        QString cells;
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            cells += htmlCell(c < row.size() ? row[c] : vx::ExportCell(), table.columns[c]) + u' ';
        lines << u"<tr>"_s << cells << u"</tr>"_s << u" "_s;
    }
    lines << u"</table>"_s << u"</body>"_s << u"</html>"_s;
    return Bom + (lines.join(Crlf) + Crlf).toUtf8();
}

bool ListGrid::exp_htm(const vx::ExportTable &table, const QString &file)
{
    return bool(saveBytes(file, htmlPage(table)));
}

QByteArray ListGrid::delimitedText(const vx::ExportTable &table, QChar separator, bool names)
{
    QString out;
    if (names) {
        QStringList line;
        for (const vx::ExportColumn &column : table.columns)
            line << column.name;
        out += line.join(separator) + Crlf;
    }
    for (const auto &row : table.rows) {
        QStringList line;
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            line << plainValue(c < row.size() ? row[c] : vx::ExportCell(), table.columns[c]);
        out += line.join(separator) + Crlf;
    }
    return Bom + out.toUtf8();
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
    messages.wait(u"Připravuji data"_s);
    const vx::ExportTable table = exportTable(form()->windowTitle());
    if (table.rows.empty()) {
        messages.wait(u"Žádná data nebyla exportována"_s);
        return;
    }
    messages.wait(u"Exportuji data"_s);
    platform::Result<void> written;
    switch (vx::GridExport::formatFor(fileName)) {
    case vx::GridExport::Format::Unknown:
        messages.clearWait();
        messages.box(u"Neznámý typ souboru."_s, platform::Box::Stop, msgcap);
        return;
    case vx::GridExport::Format::Xls:
    case vx::GridExport::Format::Xml:
        written = vx::GridExport::write(table, fileName, false);
        break;
    case vx::GridExport::Format::Csv:
        written = saveBytes(fileName, delimitedText(table, u',', true));
        break;
    case vx::GridExport::Format::Txt:
        written = saveBytes(fileName, delimitedText(table, u'\t', false));
        break;
    case vx::GridExport::Format::Html:
        written = saveBytes(fileName, htmlPage(table));
        break;
    }
    messages.clearWait();
    if (!written) {
        fault(written.error().text);
        return;
    }
    messages.box(u"Export byl uložen do souboru:"_s + fileName, platform::Box::Information, msgcap);
}

// ---- cells

bool ListGrid::isChoosing(const QModelIndex &index) const
{
    return index.isValid() && index.column() < int(m_columns.size())
           && m_columns[std::size_t(index.column())].cell == vx::GridColumn::Cell::SearchBoxV;
}

void ListGrid::callVyber()
{
    emit chosen();
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *form = qobject_cast<vx::FrmParent *>(w)) {
            form->vyber();
            return;
        }
    }
}

void ListGrid::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && isChoosing(currentIndex())) {
        callVyber();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (isChoosing(index)) {
        setCurrentIndex(index);
        callVyber();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void ListGrid::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || !source() || index.column() >= int(m_columns.size()))
        return;
    const Column &column = m_columns[std::size_t(index.column())];
    if ((column.cell != vx::GridColumn::Cell::SearchBox
         && column.cell != vx::GridColumn::Cell::SearchBoxV)
        || column.field.isEmpty())
        return;
    setCurrentIndex(index);
    vx::Search &search = m_search ? *m_search : vx::Search::shared();
    search.hledej(*m_cursor,
                  column.searchType,
                  column.field,
                  QString(),
                  column.mask.isEmpty() ? u" "_s : column.mask,
                  u" "_s,
                  this);
    followCursor();
    viewport()->update();
}

} // namespace shell
