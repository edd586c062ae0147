/*
 * Joins a code box, a read-only name box and a list over one lookup cursor, so that a code can be
 * typed or picked. Leaving the code box looks the code up: a hit shows its name, a miss swaps both
 * boxes for the list, and picking a row writes its code back and closes the list. All steps move
 * the same cursor, so nazev() and the closing of the list put its record back. setLookup() has to
 * come before any lookup.
 */
#include "vxvyberc.h"

#include "gridmodel.h"
#include "vxgrid.h"

#include <platform/cursor.h>
#include <vx_class/controls/maskvalidator.h>
#include <vx_class/controls/tbox.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace vx {

VxVyberc::VxVyberc(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_code(new TBox(u"cis"_s, this))
    , m_name(new TBox(u"naz"_s, this))
    , m_list(new VxGrid(u"tbl"_s, this))
{
    setObjectName(name);
    m_code->setValidator(new MaskValidator(u"99999"_s, m_code));
    m_code->setMaxLength(5);
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    m_list->horizontalHeader()->hide();
    m_list->hide();
    m_list->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_code);
    layout->addWidget(m_name, 1);
    layout->addWidget(m_list, 1);
    m_code->installEventFilter(this);
    m_list->installEventFilter(this);
    connect(m_code, &QLineEdit::editingFinished, this, &VxVyberc::leaveCode);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &VxVyberc::pick);
}

// The same cursor feeds the list and the name lookup, so it has to outlive the picker.
void VxVyberc::setLookup(platform::Cursor *alias, const QString &cfield, const QString &nfield)
{
    m_alias = alias;
    m_cfield = cfield;
    m_nfield = nfield;
    GridColumn code;
    code.field = cfield;
    code.width = m_code->width();
    GridColumn text;
    text.field = nfield;
    m_list->setSource(alias, {code, text});
    m_list->horizontalHeader()->setStretchLastSection(true);
}

// The code as the lookup stores it: text for a text field, a number otherwise.
static QVariant codeValue(const platform::Cursor *alias, const QString &field, const QString &code)
{
    // For a 'C' field 007 is searched as the text 007, otherwise as the number 7. Text that is no
    // number becomes 0.
    const int at = alias->fieldIndex(field);
    if (at >= 0 && (*alias->fields())[std::size_t(at)].type == 'C')
        return code;
    return QVariant::fromValue<qint64>(code.toLongLong());
}

void VxVyberc::nazev()
{
    const QString code = m_code->text().trimmed();
    if (!m_alias || (code.isEmpty() && cpovolnuly)) {
        m_name->clear();
        return;
    }
    // The search moves the shared cursor, so the name is read first and the record put back after
    // it; record number 0 is not returned to.
    const std::int64_t keep = m_alias->recno();
    auto found = m_alias->locate(m_cfield + u" = ?"_s, {codeValue(m_alias, m_cfield, code)});
    m_name->setText(found && *found ? m_alias->row().text(m_nfield) : QString());
    if (keep != 0)
        m_alias->goTo(keep);
}

void VxVyberc::leaveCode()
{
    if (m_closing || !m_alias)
        return;
    const QString code = m_code->text().trimmed();
    if (code.isEmpty()) {
        if (m_open)
            rejstrik(false);
        nazev();
        return;
    }
    auto found = m_alias->locate(m_cfield + u" = ?"_s, {codeValue(m_alias, m_cfield, code)});
    if (!(found && *found)) {
        // Opening comes before the second search, because rejstrik() remembers the record to
        // return to. With codes 10, 20 and 30, typing 15 puts the list on 20.
        rejstrik(true);
        // The list stands on the nearest following code.
        (void)m_alias->locate(m_cfield + u" >= ?"_s, {codeValue(m_alias, m_cfield, code)});
        m_list->followCursor();
        return;
    }
    nazev();
}

void VxVyberc::rejstrik(bool open)
{
    // A repeated call must not overwrite the remembered record and the closed geometry.
    if (open == m_open)
        return;
    if (open) {
        m_remembered = m_alias ? m_alias->recno() : 0;
        m_closedGeometry = geometry();
        m_code->hide();
        m_name->hide();
        m_list->show();
        m_list->setFocusPolicy(Qt::StrongFocus);
        // Growth upwards stops at 10 pixels from the parent's top, or at the picker's own top if
        // that is higher: with expup 120, y 100 gives 10 and y 4 stays 4.
        const int top = std::max(std::min(10, y()), y() - expup);
        int bottom = y() + height() + expdn;
        if (parentWidget())
            bottom = std::min(bottom, parentWidget()->height() - 10);
        setGeometry(x(), top, width(), std::max(height(), bottom - top));
        m_open = true;
        m_list->followCursor();
        m_list->setFocus();
        return;
    }
    // Closing runs once: the code box's leave step does not close it a second time.
    m_closing = true;
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->hide();
    setGeometry(m_closedGeometry);
    m_code->show();
    m_name->show();
    m_open = false;
    nazev();
    // This comes last, because nazev() only returns to the record it found on entry, not to the
    // one from before the opening.
    if (m_alias && m_remembered != 0)
        m_alias->goTo(m_remembered);
    m_closing = false;
}

void VxVyberc::pick()
{
    if (!m_alias || !m_list->currentIndex().isValid())
        return;
    const platform::Record &row = m_list->gridModel()->record(m_list->currentIndex().row());
    // The code has to be in the box before the list closes, since closing shows the name for the
    // box's content. A field that reads as empty text is written as its integer.
    m_code->setText(row.text(m_cfield).isEmpty() ? QString::number(row.integer(m_cfield))
                                                 : row.text(m_cfield));
    rejstrik(false);
}

bool VxVyberc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_code && event->type() == QEvent::MouseButtonDblClick) {
        rejstrik(true);
        return true;
    }
    if (watched == m_code && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        return false; // after Esc nothing happens
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pick();
            focusNextChild();
            return true;
        }
    }
    if (watched == m_list && event->type() == QEvent::FocusOut && m_open
        && !isAncestorOf(QApplication::focusWidget()))
        rejstrik(false); // leaving the picker closes the list
    return QWidget::eventFilter(watched, event);
}

} // namespace vx
