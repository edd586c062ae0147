/*
 * Runs a catalog screen from a Member description: page 1 lists the rows of one table in a grid,
 * and page 2 shows the current row in boxes. Both pages share the table's cursor, so moving it
 * decides what is edited, deleted or shown. usefiles opens the tables before init binds the grid.
 * After that showList and showDetail switch pages, loadBoxes copies the row into the boxes, and
 * save copies them back through readBoxes. m_loading tells changes made by the code from the
 * user's own, and m_readOnly blocks writing.
 */
#include "twopagecatalog.h"

#include <platform/currency.h>
#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/decimal.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <platform/reportcursorobject.h>
#include <platform/reportcursorsource.h>
#include <platform/tabledef.h>
#include <shell/aktualizace.h>
#include <shell/frmadmin.h>
#include <shell/vxpgfm.h>
#include <vx_class/access/security.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

constexpr int YesNoQuestion = platform::Box::YesNo + platform::Box::Question;

vx::CmdButton *picture(QWidget *parent,
                       const QString &name,
                       const QString &icon,
                       QStyle::StandardPixmap fallback,
                       const QString &tip)
{
    return new vx::CmdButton(name, icon, fallback, tip, parent);
}

// Type 'Y' is handled with four decimals, other types with the field's own count. An amount of
// 12.5 in a 'Y' field is therefore 125000 units.
int scaleOf(const platform::FieldDef &field)
{
    return field.type == 'Y' ? 4 : field.dec;
}

} // namespace

TwoPageCatalog::TwoPageCatalog(vx::FormManager &manager, Member member)
    : vx::FrmChild(manager)
    , m_member(std::move(member))
{
    setObjectName(m_member.name);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    m_new = picture(this, u"cmdNovy"_s, u"document-new"_s, QStyle::SP_FileIcon, u"Nový záznam"_s);
    m_delete
        = picture(this, u"cmdVymaz"_s, u"edit-delete"_s, QStyle::SP_TrashIcon, u"Vymazat záznam"_s);
    m_print = picture(
        this, u"cmdTisk"_s, u"document-print"_s, QStyle::SP_FileDialogDetailedView, u"Tisk"_s);
    bar->addWidget(m_new);
    bar->addWidget(m_delete);
    bar->addWidget(m_print);
    bar->addStretch();
    layout->addLayout(bar);

    m_pages = new shell::VxPgfm(u"Pageframe1"_s, 2, this);
    m_pages->setTabText(0, m_member.page1Caption);
    m_pages->setTabText(1, m_member.page2Caption);
    layout->addWidget(m_pages);

    auto *list = new QVBoxLayout(m_pages->widget(0));
    m_grid = new shell::ListGrid(m_pages->widget(0));
    m_grid->setObjectName(u"Vx_grid1"_s);
    // Lets eventFilter see the Delete key before the grid does.
    m_grid->installEventFilter(this);
    list->addWidget(m_grid);
    m_hint = new QLabel(u"Dvojklik - detail položky, DEL- vymazání položky"_s, m_pages->widget(0));
    list->addWidget(m_hint);

    // Has to come before the connections below, as it creates m_save, m_previous and m_next.
    buildDetail();

    connect(m_new, &QPushButton::clicked, this, &TwoPageCatalog::newRecord);
    connect(m_delete, &QPushButton::clicked, this, &TwoPageCatalog::deleteRecord);
    connect(m_print, &QPushButton::clicked, this, &TwoPageCatalog::print);
    connect(m_save, &QPushButton::clicked, this, &TwoPageCatalog::save);
    connect(m_previous, &QPushButton::clicked, this, &TwoPageCatalog::previous);
    connect(m_next, &QPushButton::clicked, this, &TwoPageCatalog::next);
    // A click on a tab takes the same path as the buttons. When showList or showDetail changes the
    // page itself, m_loading is set, so the signal does not call them a second time.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (m_loading)
            return;
        if (page == 0)
            showList();
        else
            showDetail();
    });

    printer = [](const QString &layout, const platform::ReportData &data) {
        vx::vx().tiskw(layout, data);
    };
    // Gives the chosen file, or an empty string when the dialog is cancelled; eventFilter puts
    // either result into the box.
    choosePath = [](QWidget *parent) {
        QFileDialog dialog(parent, u"Aplikace"_s);
        dialog.setNameFilter(u"Aplikace (*.app *.APP *.exe *.EXE)"_s);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setLabelText(QFileDialog::Accept, u"Vybrat"_s);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().constFirst()
                   : QString();
    };
    resize(560, 420);
}

TwoPageCatalog::~TwoPageCatalog() = default;

void TwoPageCatalog::buildDetail()
{
    QWidget *page = m_pages->widget(1);
    auto *outer = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    outer->addLayout(form);
    if (m_member.idBox) {
        auto *id = new vx::MaskBox(u"txtId"_s, u"9999"_s);
        id->setParent(page);
        id->setReadOnly(true);
        id->setFocusPolicy(Qt::NoFocus);
        m_idBox = id;
        form->addRow(u"ID:"_s, id);
    }
    // The table definition supplies the column widths. If the table or the field is not found,
    // width stays 0 and the text box gets no length limit.
    const platform::TableDef *def = platform::findTable(m_member.table);
    for (const Box &box : m_member.boxes) {
        int width = 0;
        if (def)
            for (const platform::FieldDef &field : def->fields)
                if (field.name.compare(box.field, Qt::CaseInsensitive) == 0)
                    width = field.width;
        QWidget *widget = nullptr;
        switch (box.kind) {
        case BoxKind::Text:
        case BoxKind::Upper:
        case BoxKind::Path: {
            auto *text = new vx::TBox(box.field, page);
            if (width > 0)
                text->setMaxLength(width);
            // textEdited comes from typing and not from setText, so the handler does not trigger
            // itself. setText moves the cursor to the end, hence the saved position: without it,
            // typing in the middle of a word would jump.
            if (box.kind == BoxKind::Upper)
                connect(text, &QLineEdit::textEdited, text, [text](const QString &typed) {
                    const int at = text->cursorPosition();
                    text->setText(typed.toUpper());
                    text->setCursorPosition(at);
                });
            if (box.kind == BoxKind::Path) {
                // The path is not typed: a double click caught by eventFilter fills the box.
                text->setReadOnly(true);
                text->installEventFilter(this);
            }
            widget = text;
            break;
        }
        case BoxKind::Account: {
            // The account is edited as text so that its leading zeros stay visible, although the
            // row holds it as an integer.
            auto *account = new vx::MaskBox(box.field, box.mask, platform::InputMask::Kind::Text);
            account->setParent(page);
            widget = account;
            break;
        }
        case BoxKind::Number:
        case BoxKind::Money: {
            auto *number = new vx::MaskBox(box.field, box.mask);
            number->setParent(page);
            widget = number;
            break;
        }
        case BoxKind::Check: {
            auto *check = new QCheckBox(box.label, page);
            check->setObjectName(box.field);
            // Tab passes over the check box; a click still reaches it.
            check->setFocusPolicy(Qt::ClickFocus);
            widget = check;
            break;
        }
        case BoxKind::Choice: {
            auto *choice = new vx::VxComboBox(box.field, page);
            std::vector<std::pair<QString, QVariant>> rows;
            // An empty choice is displayed as a space but keeps the empty string as its value,
            // which is what goes into the row.
            for (const QString &value : box.choices)
                rows.emplace_back(value.isEmpty() ? u" "_s : value, value);
            // Filled before the signal is connected, so that filling the list does not write to
            // the table.
            choice->setRows(rows);
            const QString field = box.field;
            // The type is written into the row the moment it is chosen, before any save.
            connect(choice, &QComboBox::currentIndexChanged, this, [this, choice, field] {
                platform::Cursor *cursor = table();
                // loadBoxes also changes the selection. Without the m_loading test, merely showing
                // a row would write it back.
                if (m_loading || m_readOnly || !cursor || cursor->eof())
                    return;
                // The change goes into a copy of the stored row, so values typed in other boxes
                // and not yet saved stay out of this update.
                platform::Record row = cursor->row();
                row.setText(field, choice->value().toString());
                if (cursor->update(row).ok())
                    cursor->refresh();
                cursor->unlock();
            });
            widget = choice;
            break;
        }
        }
        // The filter reports the loss of focus to boxLeft, so check boxes and choices do not take
        // part. A Path box already has the filter; Qt then just moves it to the front, and events
        // still arrive once.
        if (box.kind != BoxKind::Check && box.kind != BoxKind::Choice)
            widget->installEventFilter(this);
        // Loading and saving find the widget by this key, so field names must be unique within a
        // Member: a second box of the same name would replace the first in the map.
        m_boxes[box.field] = widget;
        if (box.kind == BoxKind::Check)
            form->addRow(QString(), widget);
        else
            form->addRow(box.label, widget);
    }
    auto *moves = new QHBoxLayout;
    m_previous = picture(
        page, u"cmdPredchozi"_s, u"go-previous"_s, QStyle::SP_ArrowBack, u"Předchozí záznam"_s);
    m_next = picture(page, u"cmdDalsi"_s, u"go-next"_s, QStyle::SP_ArrowForward, u"Další záznam"_s);
    // Without focus of their own, these two buttons leave the focus in the edited box when
    // clicked, so the click itself causes no FocusOut.
    m_previous->setFocusPolicy(Qt::NoFocus);
    m_next->setFocusPolicy(Qt::NoFocus);
    m_save = picture(
        page, u"cmdUloz"_s, u"document-save"_s, QStyle::SP_DialogSaveButton, u"Uložit změny"_s);
    moves->addWidget(m_previous);
    moves->addWidget(m_next);
    moves->addStretch();
    moves->addWidget(m_save);
    outer->addStretch();
    if (m_member.stamps) {
        m_stamps = new shell::Aktualizace(u"aktualizace"_s, page);
        m_stamps->alias = m_member.table;
        outer->addWidget(m_stamps);
    }
    outer->addLayout(moves);
}

QWidget *TwoPageCatalog::detailPage() const
{
    return m_pages->widget(1);
}

// Returns null for a field that has no box, which callers must test.
QWidget *TwoPageCatalog::box(const QString &field) const
{
    auto found = m_boxes.find(field);
    return found == m_boxes.end() ? nullptr : found->second;
}

platform::Cursor *TwoPageCatalog::table() const
{
    return session().cursor(m_member.table);
}

int TwoPageCatalog::currentPage() const
{
    return m_pages->currentIndex();
}

shell::ListGrid::Column TwoPageCatalog::column(const QString &field,
                                               const QString &caption,
                                               int width,
                                               const QString &tag,
                                               const QString &mask,
                                               char fieldtype)
{
    shell::ListGrid::Column column;
    column.field = field;
    column.caption = caption;
    column.width = width;
    column.tag = tag;
    column.mask = mask;
    column.fieldtype = fieldtype;
    // A default for the list: init replaces it with SearchBoxV when the Member has listKeys set.
    column.cell = vx::GridColumn::Cell::SearchBox;
    return column;
}

// Returns the first column of the first row. The result is also 0 when the query fails, finds no
// row or yields NULL, so 0 alone does not tell these cases apart.
std::int64_t TwoPageCatalog::scalar(platform::DataSession &session,
                                    const QString &sql,
                                    const QVariantList &values)
{
    platform::Query query = session.query(sql);
    std::int64_t value = 0;
    if (query.exec(values)) {
        if (auto row = query.next(); row && row.value())
            value = query.value(0).toLongLong();
        query.finish();
    }
    return value;
}

void TwoPageCatalog::stop(const QString &text)
{
    platform::messages().box(text, platform::Box::Stop, vx::globals().msgcap);
}

bool TwoPageCatalog::usefiles()
{
    // The other tables open first and the catalog's own table last. The first failure ends the
    // loop, runs uklid and refuses the screen.
    QStringList tables = m_member.otherTables;
    tables.append(m_member.table);
    for (const QString &name : tables)
        if (!useTable(name, name)) {
            uklid();
            return false;
        }
    platform::Cursor *cursor = table();
    if (!m_member.orderTag.isEmpty())
        (void)cursor->setOrder(m_member.orderTag);
    // This hook runs with the tables open and the order set but before the cursor is placed, so
    // wherever it leaves the cursor, the screen starts from the first row.
    if (!prepareTables()) {
        uklid();
        return false;
    }
    cursor->first();
    return true;
}

bool TwoPageCatalog::init(const vx::FormArgs &args)
{
    if (!vx::FrmChild::init(args))
        return false;
    auto *admin = dynamic_cast<shell::FrmAdmin *>(&manager());
    // Under a manager that is not a FrmAdmin no right is looked up, and the screen opens with full
    // access.
    const int right = admin ? admin->right(m_member.right) : vx::Security::Allowed;
    // The scale has three zones: below Allowed the screen is refused, at Allowed it can be edited,
    // and above Allowed it opens for reading.
    if (right < vx::Security::Allowed) {
        stop(u"Nemáte právo přístupu."_s);
        return false;
    }
    m_readOnly = right > vx::Security::Allowed;
    std::vector<shell::ListGrid::Column> columns = m_member.columns;
    for (auto &column : columns) {
        if (m_member.listKeys)
            column.cell = vx::GridColumn::Cell::SearchBoxV;
        // A cell can be edited in the list when the user may write and the Member names its field
        // in inPlace.
        column.editable = !m_readOnly && m_member.inPlace.contains(column.field);
    }
    m_grid->editCell = [this](int column, const platform::Record &shown, const QString &text) {
        return writeCell(column, shown, text);
    };
    m_grid->setSource(session(), *table(), columns);
    applyReadOnly();
    m_grid->setFocus();
    return true;
}

// Stores one cell edited in the list. The cursor first goes to the row the grid was showing, as it
// may stand elsewhere, and then a copy of that row is changed and written. False means the value
// was not stored.
bool TwoPageCatalog::writeCell(int column, const platform::Record &shown, const QString &text)
{
    platform::Cursor *cursor = table();
    if (m_readOnly || !cursor || column < 0 || column >= int(m_grid->columns().size()))
        return false;
    const QString field = m_grid->columns()[std::size_t(column)].field;
    if (!cursor->goTo(shown.rowid()))
        return false;
    platform::Record row = cursor->row();
    const int index = row.indexOf(field);
    if (index < 0)
        return false;
    const platform::FieldDef &def = row.field(index);
    if (def.type == 'C') {
        row.setText(index, m_member.upperCase.contains(field) ? text.toUpper() : text);
    } else {
        bool number = false;
        const qlonglong value = text.trimmed().toLongLong(&number);
        // The largest value comes from the field: 2147483647 for type 'I', otherwise as many nines
        // as the field is wide, so width 4 allows 9999. Negative numbers are refused as well.
        const qlonglong limit = def.type == 'I' ? std::numeric_limits<std::int32_t>::max()
                                                : qlonglong(std::pow(10, def.width)) - 1;
        if (!number || value < 0 || value > limit) {
            stop(u"\"%1\" není platné číslo pro toto pole."_s.arg(text.trimmed()));
            return false;
        }
        row.setInteger(index, value);
    }
    // In-place changes carry no stamps and none of the checks of page 2.
    auto written = cursor->update(row);
    // Unlocking and refreshing come before the result is tested, so they happen after a failed
    // write too.
    cursor->unlock();
    cursor->refresh();
    if (!written) {
        stop(u"Záznam se nepodařilo uložit: "_s + written.error().text);
        return false;
    }
    return true;
}

void TwoPageCatalog::applyReadOnly()
{
    m_new->setEnabled(!m_readOnly);
    m_delete->setEnabled(!m_readOnly);
    m_save->setEnabled(!m_readOnly);
    // Printing depends on the Member having a layout and not on the right to write.
    m_print->setEnabled(!m_member.layout.isEmpty());
    for (auto &[field, widget] : m_boxes) {
        if (auto *text = qobject_cast<QLineEdit *>(widget)) {
            // With write access line edits are left as built. Setting them writable here would
            // open the Path boxes to typing.
            if (!m_readOnly)
                continue;
            text->setReadOnly(true);
        } else {
            widget->setEnabled(!m_readOnly);
        }
    }
}

void TwoPageCatalog::vyber()
{
    showDetail();
}

void TwoPageCatalog::showList()
{
    m_loading = true;
    m_pages->setCurrentIndex(0);
    m_loading = false;
    session().select(m_member.table);
    m_grid->requery();
    m_grid->setFocus();
}

void TwoPageCatalog::showDetail()
{
    // The flag covers loadBoxes as well as the page change, because setting a choice box would
    // otherwise write to the row.
    m_loading = true;
    m_pages->setCurrentIndex(1);
    // Refreshed first, so that the boxes start from the stored row and not from an older copy.
    if (platform::Cursor *cursor = table())
        cursor->refresh();
    loadBoxes();
    m_loading = false;
    if (m_stamps)
        m_stamps->nacti(session());
    // An index past the last box leaves the focus where it is.
    if (m_member.focusBox < int(m_member.boxes.size()))
        if (QWidget *first = box(m_member.boxes[std::size_t(m_member.focusBox)].field))
            first->setFocus();
}

void TwoPageCatalog::loadBoxes()
{
    platform::Cursor *cursor = table();
    if (!cursor)
        return;
    const platform::Record &row = cursor->row();
    // Screens without an ID box have a null pointer here and skip the line. At the end of the
    // table the box shows 0.
    if (auto *id = qobject_cast<vx::MaskBox *>(m_idBox))
        id->setNumber(cursor->eof() ? 0 : row.integer(u"id"_s));
    for (const Box &box : m_member.boxes) {
        QWidget *widget = this->box(box.field);
        const int index = row.indexOf(box.field);
        // A box whose field is missing from the row is left as it is; readBoxes skips it by the
        // same test.
        if (!widget || index < 0)
            continue;
        switch (box.kind) {
        case BoxKind::Text:
        case BoxKind::Upper:
        case BoxKind::Path:
            static_cast<QLineEdit *>(widget)->setText(row.text(index));
            break;
        case BoxKind::Number:
        case BoxKind::Money: {
            const platform::FieldDef &field = row.field(index);
            // The value is passed as whole units with a matching scale: 12.5 in a 'Y' field as
            // 125000 with scale 4, 12.50 in a field with two decimals as 1250 with scale 2, and a
            // plain 7 as 7 with scale 0.
            const std::int64_t units = field.type == 'Y' ? row.currency(index).units()
                                       : field.dec > 0   ? row.decimal(index).units()
                                                         : row.integer(index);
            static_cast<vx::MaskBox *>(widget)->setNumber(units, scaleOf(field));
            break;
        }
        case BoxKind::Account: {
            auto *account = static_cast<vx::MaskBox *>(widget);
            // Pads with zeros to the length of the mask: 42 under a mask of five characters
            // becomes 00042. A longer number is not cut.
            account->setText(
                QString::number(row.integer(index)).rightJustified(account->mask().size(), u'0'));
            break;
        }
        case BoxKind::Check:
            static_cast<QCheckBox *>(widget)->setChecked(row.logical(index));
            break;
        case BoxKind::Choice:
            static_cast<vx::VxComboBox *>(widget)->setValue(row.text(index));
            break;
        }
    }
}

// Copies the boxes into the given row and stops at the first number that does not fit. The row may
// then be partly filled, so the caller must discard it, as save does with its copy.
bool TwoPageCatalog::readBoxes(platform::Record &row)
{
    for (const Box &box : m_member.boxes) {
        QWidget *widget = this->box(box.field);
        const int index = row.indexOf(box.field);
        if (!widget || index < 0)
            continue;
        switch (box.kind) {
        case BoxKind::Text:
        case BoxKind::Path:
            row.setText(index, static_cast<QLineEdit *>(widget)->text());
            break;
        case BoxKind::Upper:
            row.setText(index, static_cast<QLineEdit *>(widget)->text().toUpper());
            break;
        case BoxKind::Number:
        case BoxKind::Money: {
            const platform::FieldDef &field = row.field(index);
            const auto units = static_cast<vx::MaskBox *>(widget)->number(scaleOf(field));
            // A 32-bit field cannot hold every ten-digit number the box takes.
            const bool fits = units
                              && (field.type != 'I'
                                  || (*units >= std::numeric_limits<std::int32_t>::min()
                                      && *units <= std::numeric_limits<std::int32_t>::max()));
            if (!fits) {
                // Drops a closing colon from the label, so that "Kurz:" is quoted as "Kurz" in the
                // message.
                stop(u"Hodnota \"%1\" není platné číslo pro toto pole."_s.arg(
                    box.label.chopped(box.label.endsWith(u':') ? 1 : 0)));
                widget->setFocus();
                return false;
            }
            if (field.type == 'Y')
                row.setCurrency(index, platform::Currency::fromUnits(*units));
            else if (field.dec > 0)
                row.setDecimal(index, platform::Decimal::fromUnits(*units, field.dec));
            else
                row.setInteger(index, *units);
            break;
        }
        case BoxKind::Account:
            // The padding disappears here: 00042 is stored as 42. An empty box converts to 0.
            row.setInteger(index, static_cast<QLineEdit *>(widget)->text().trimmed().toLongLong());
            break;
        case BoxKind::Check:
            row.setLogical(index, static_cast<QCheckBox *>(widget)->isChecked());
            break;
        case BoxKind::Choice:
            row.setText(index, static_cast<vx::VxComboBox *>(widget)->value().toString());
            break;
        }
    }
    return true;
}

// Writes page 2 back in a fixed order: check, refetch, copy the boxes, stamp, update. A refused
// check, a bad number or a failed update leaves the user on page 2 with the typed values; success
// leads back to the list.
void TwoPageCatalog::save()
{
    if (m_readOnly)
        return;
    platform::Cursor *cursor = table();
    if (!cursor || cursor->eof()) {
        showList();
        return;
    }
    if (!checkSave())
        return;
    // Fetched again after the checks, so that the boxes are laid over the row as it is stored now
    // and fields without a box keep their current values. The row may also have disappeared, which
    // the next test catches.
    cursor->refresh();
    if (cursor->eof()) {
        showList();
        return;
    }
    platform::Record row = cursor->row();
    if (!readBoxes(row))
        return;
    // Saving sets this pair of stamps; newRecord sets uzivzal and datzal, which stay unchanged
    // here.
    if (m_member.stamps) {
        row.setInteger(u"uzivakt"_s, manager().userNumber());
        row.setDateTime(u"datakt"_s, platform::DateTime::now());
    }
    auto written = cursor->update(row);
    cursor->unlock();
    if (!written) {
        stop(u"Záznam se nepodařilo uložit: "_s + written.error().text);
        return;
    }
    cursor->refresh();
    showList();
}

void TwoPageCatalog::previous()
{
    step(false);
}

void TwoPageCatalog::next()
{
    step(true);
}

// Typed values that were not saved are lost on a move, because showDetail reloads the boxes from
// the row reached.
void TwoPageCatalog::step(bool forward)
{
    platform::Cursor *cursor = table();
    if (!cursor)
        return;
    // Past either end the end row stays current.
    if (forward ? !cursor->next() : !cursor->prev())
        forward ? cursor->last() : cursor->first();
    m_grid->followCursor();
    showDetail();
}

void TwoPageCatalog::newRecord()
{
    if (m_readOnly)
        return;
    platform::Cursor *cursor = table();
    if (!cursor)
        return;
    // Answering No skips the insert but not the page change at the end of the method.
    if (platform::messages().box(u"Založit nový záznam ?"_s, YesNoQuestion, vx::globals().msgcap)
        == platform::Answer::Yes) {
        // The placeholder fills the blank row before it is inserted, and the stamps follow, so
        // they override anything it puts into those two fields.
        platform::Record row = cursor->blank();
        if (m_member.placeholder)
            m_member.placeholder(session(), row);
        if (m_member.stamps) {
            row.setInteger(u"uzivzal"_s, manager().userNumber());
            row.setDateTime(u"datzal"_s, platform::DateTime::now());
        }
        auto id = cursor->insert(row);
        if (!id) {
            stop(u"Nový záznam se nepodařilo založit: "_s + id.error().text);
            return;
        }
        // The cursor moves to the inserted row, so that page 2 opens on it.
        cursor->goTo(id.value());
        m_grid->requery();
    }
    if (m_member.newStaysOnList)
        showList();
    else
        showDetail();
}

void TwoPageCatalog::deleteRecord()
{
    platform::Cursor *cursor = table();
    if (m_readOnly || !cursor)
        return;
    // Notices a row that has gone in the meantime; then the list is reloaded and no question is
    // asked.
    cursor->refresh();
    if (cursor->eof()) {
        m_grid->requery();
        return;
    }
    // A copy, so that the question and the removal concern the same row even if the guard moves
    // the cursor.
    const platform::Record row = cursor->row();
    // The guard returns the reason for refusing, and an empty text permits the deletion. A Member
    // without a guard goes straight to the question.
    const QString refusal = m_member.guard ? m_member.guard(session(), row) : QString();
    if (!refusal.isEmpty()) {
        stop(refusal);
    } else if (platform::messages().box(m_member.question(row), YesNoQuestion, vx::globals().msgcap)
               == platform::Answer::Yes) {
        if (auto removed = cursor->remove(row.rowid()); !removed)
            stop(u"Záznam se nepodařilo vymazat: "_s + removed.error().text);
        cursor->refresh();
        // Deleting the last row leaves the cursor past the end, so it steps back to the new last
        // row. In an empty table last fails, and first is tried instead.
        if (cursor->eof() && !cursor->last())
            cursor->first();
        // Page 2 would still show the copy of the deleted row.
        if (currentPage() == 1) {
            showList();
            return;
        }
    }
    m_grid->requery();
    if (currentPage() == 0)
        m_grid->setFocus();
}

void TwoPageCatalog::print()
{
    platform::Cursor *cursor = table();
    if (m_member.layout.isEmpty() || !cursor)
        return;
    // The report reads its rows through this same cursor, so the position is kept and restored
    // afterwards.
    const std::int64_t current = cursor->recno();
    {
        platform::ReportData data;
        const platform::ReportCursorSource source(*cursor);
        // data holds plain pointers to source and firma, so both must live until printer returns.
        // The inner block ends their life before the cursor is moved back.
        data.rows = &source;
        std::optional<platform::ReportCursorObject> firma;
        if (const platform::Cursor *c = session().cursor(u"FIRMA"_s)) {
            firma.emplace(*c);
            data.setObject(u"FIRMA"_s, &*firma);
        }
        printer(m_member.layout, data);
    }
    // A zero means there was no position to return to.
    if (current)
        cursor->goTo(current);
    m_grid->followCursor();
    m_print->setFocus();
}

bool TwoPageCatalog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress && m_member.listKeys) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            deleteRecord();
            // The key is consumed, so the grid does not process it as well.
            return true;
        }
    }
    // The event is passed on after boxLeft. Qt also sends FocusOut when the window loses
    // activation, so boxLeft may run more than once for a box and must tolerate that.
    if (event->type() == QEvent::FocusOut) {
        for (const Box &box : m_member.boxes)
            if (watched == this->box(box.field) && !m_readOnly)
                boxLeft(box.field);
    }
    if (event->type() == QEvent::MouseButtonDblClick && !m_readOnly) {
        for (const Box &box : m_member.boxes)
            if (box.kind == BoxKind::Path && watched == this->box(box.field)) {
                // Cancelling the dialog empties the box: the way to clear a path.
                static_cast<QLineEdit *>(watched)->setText(choosePath ? choosePath(this)
                                                                      : QString());
                // Consumed here, so that the line edit does not also select a word on the double
                // click.
                return true;
            }
    }
    return vx::FrmChild::eventFilter(watched, event);
}

} // namespace catalogs
