/*
 * The common form of the code lists: a grid over a cursor, a key box and a column of buttons. A
 * host calls setSource(), then pridejsl() for each column with the key first, and last spusti(),
 * which sizes the window and runs it modally. The key box is enabled by vlozKey(); leaving it runs
 * keyLeft(), which finds the key or offers to insert it, and a new row goes on to opravaRow() when
 * an edit form is named in cform. Derived forms hook in through keyTyped(), keyFound() and
 * place().
 */
#include "vxcisform.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/decimal.h>
#include <platform/inputmask.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/core/valuekinds.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/grid/vxgrid.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

VxCisForm::VxCisForm(const QString &name, const QString &caption, bool pick, QWidget *parent)
    : VxForm(name, parent, caption)
    , m_pick(pick)
{
    auto *row = new QHBoxLayout(this);
    grid1 = new VxGrid(u"grid1"_s, this);
    row->addWidget(grid1, 1);
    m_buttons = new QVBoxLayout;
    row->addLayout(m_buttons);
    vloz = addButton(u"vloz"_s, u"vlož/hledej"_s, u"Vložit nebo vyhledat položku"_s);
    ncislo = new MaskBox(u"ncislo"_s, {}, platform::InputMask::Kind::Text, this);
    ncislo->setEnabled(false);
    m_buttons->addWidget(ncislo);
    oprava = addButton(u"oprava"_s, u"oprava"_s, u"Opravit položku"_s);
    konec = addButton(u"konec"_s, u"konec"_s, u"Ukončit zadávání"_s);
    m_buttons->addStretch(1);
    connect(vloz, &QPushButton::clicked, this, &VxCisForm::vlozKey);
    // editingFinished comes on Enter and on loss of focus; the box counts only while vlozKey() has
    // it enabled.
    connect(ncislo, &QLineEdit::editingFinished, this, [this] {
        if (ncislo->isEnabled())
            keyLeft();
    });
    connect(oprava, &QPushButton::clicked, this, &VxCisForm::opravaRow);
    connect(konec, &QPushButton::clicked, this, &QDialog::reject);
}

QPushButton *VxCisForm::addButton(const QString &name, const QString &text, const QString &tooltip)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter in the key box
    // could then press one of them.
    button->setAutoDefault(false);
    m_buttons->addWidget(button);
    return button;
}

// The cursor is kept as a plain pointer and must outlive its use by the form. Set it before adding
// columns, because pridejsl() looks up field types in it.
void VxCisForm::setSource(platform::Cursor *cursor)
{
    m_cursor = cursor;
    refresh();
}

// Arguments of the wrong type are not refused but fall back: no field, no header, or width 0,
// which spusti() counts as 100. The mask "CHECK" gives a check box, other text a search box with
// that mask, and a value that is not text leaves the default cell.
void VxCisForm::pridejsl(const QVariant &source,
                         const QVariant &caption,
                         const QVariant &mask,
                         const QVariant &width)
{
    GridColumn column;
    column.field = isText(source) ? source.toString().trimmed() : QString();
    column.header = isText(caption) ? caption.toString() : QString();
    column.width = isNumber(width) ? int(width.toDouble()) : 0;
    const QString maskText = isText(mask) ? mask.toString() : QString();
    if (maskText.compare(u"CHECK"_s, Qt::CaseInsensitive) == 0) {
        column.cell = GridColumn::Cell::CheckBox;
    } else if (isText(mask)) {
        column.cell = m_pick ? GridColumn::Cell::SearchBoxV : GridColumn::Cell::SearchBox;
        column.mask = maskText;
    }
    if (m_cursor && !column.field.isEmpty()) {
        const int index = m_cursor->fieldIndex(column.field);
        if (index >= 0)
            column.fieldtype = m_cursor->fields()->at(size_t(index)).type;
    }
    // The grid's cells are never edited in place: rows change through the edit form.
    column.readOnly = true;
    m_columns.push_back(column);
    refresh();
}

void VxCisForm::refresh()
{
    grid1->setSource(m_cursor, m_columns);
}

int VxCisForm::spusti()
{
    // Columns of width 110 and 0 give 35 + 110 + 100 = 245 pixels.
    int width = 35;
    for (const GridColumn &column : m_columns)
        width += column.width > 0 ? column.width : 100;
    grid1->setMinimumWidth(width);
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_columns[size_t(i)].width > 0)
            grid1->setColumnWidth(i, m_columns[size_t(i)].width);
    if (!m_columns.empty()) {
        const GridColumn &key = m_columns.front();
        ncislo->setMask(key.mask);
        ncislo->setMinimumWidth((key.width > 0 ? key.width : 100) + 10);
    }
    oprava->setVisible(!cform.trimmed().isEmpty());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(sizeHint().width(), std::max(area.height() - 50, 200));
        // Comes after resize(), since a derived form may place itself by its own width.
        place(area);
    }
    if (m_cursor)
        m_cursor->session().select(m_cursor->alias());
    grid1->followCursor();
    return exec();
}

// Offers the current row's key, selected as a whole, so that typing replaces it. At the end of the
// table the box keeps its earlier text.
void VxCisForm::vlozKey()
{
    if (m_cursor && !m_columns.empty() && !m_cursor->eof()) {
        const platform::Record &row = m_cursor->row();
        ncislo->setText(row.text(m_columns.front().field).trimmed());
    }
    ncislo->setEnabled(true);
    ncislo->setFocus();
    ncislo->selectAll();
}

// The typed key in the stored form of the key's field.
static std::optional<QVariant>
storedKey(const platform::Cursor &cursor, const QString &field, const QString &typed)
{
    const int index = cursor.fieldIndex(field);
    if (index < 0)
        return std::nullopt;
    // A blank record of the same table converts the text by the field's own definition, so the
    // result can be both searched for and stored. Text that is no number gives no key for a
    // non-text field.
    platform::Record key = cursor.blank();
    const platform::FieldDef &def = key.field(index);
    if (def.type == 'C') {
        key.setText(index, typed);
    } else {
        const auto number = platform::Decimal::parse(typed.trimmed(), def.dec);
        if (!number)
            return std::nullopt;
        key.setDecimal(index, *number);
    }
    return key.raw(index);
}

// Searches for the typed key; if it is missing, asks and inserts a blank row holding only that
// key. An unusable key skips both steps, and an empty one just closes the box.
void VxCisForm::keyLeft()
{
    // The question below takes the focus from the box, which can fire editingFinished again in the
    // middle of this step.
    if (m_inKeyStep)
        return;
    m_inKeyStep = true;
    const QString typed = keyTyped(ncislo->text().trimmed());
    if (!typed.isEmpty() && m_cursor && !m_columns.empty()) {
        const std::int64_t remembered = m_cursor->recno();
        const QString field = m_columns.front().field;
        const auto key = storedKey(*m_cursor, field, typed);
        bool found = false;
        if (key) {
            const int index = m_cursor->fieldIndex(field);
            // The name is taken from the cursor's definition rather than from the host's spelling,
            // and the key is bound as a parameter, so quotes in it do no harm.
            const QString column = m_cursor->fields()->at(size_t(index)).name;
            const auto located = m_cursor->locate(u"\""_s + column + u"\" = ?"_s, {*key});
            found = located && located.value();
        }
        if (found) {
            keyFound();
        } else if (key && vx().jistota(u"Vložit položku s označením "_s + typed, true)) {
            platform::Record row = m_cursor->blank();
            row.setRaw(field, *key);
            const auto added = m_cursor->insert(row);
            if (added && m_cursor->goTo(added.value())) {
                refresh();
                grid1->followCursor();
                if (!cform.trimmed().isEmpty())
                    opravaRow();
            }
        } else if (remembered > 0) {
            // Reached when the user declines or the key is unusable: the pointer returns to the
            // row it was on before the search.
            m_cursor->goTo(remembered);
        }
        grid1->requery();
        grid1->followCursor();
    }
    // Disabling the focused box can signal the end of editing once more, so m_inKeyStep is cleared
    // only after this.
    ncislo->setEnabled(false);
    grid1->setFocus();
    m_inKeyStep = false;
}

// Opens the form named in cform on the current row, which stays locked while the form is open.
// Without the lock nothing is opened.
void VxCisForm::opravaRow()
{
    if (!m_cursor || m_cursor->eof()) {
        vx().oznam(u"Není co opravovat !"_s);
        grid1->setFocus();
        return;
    }
    if (!vx().rlock(m_cursor->alias())) {
        grid1->setFocus();
        return;
    }
    // The form may move the pointer, so the row number is kept to unlock the same row and to
    // return to it.
    const std::int64_t rowid = m_cursor->recno();
    vx().fm_zobraz(cform.trimmed());
    m_cursor->session().unlockRecord(m_cursor->table(), rowid);
    m_cursor->goTo(rowid);
    grid1->requery();
    grid1->followCursor();
    grid1->setFocus();
}

} // namespace vx
