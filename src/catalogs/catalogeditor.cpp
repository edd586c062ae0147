/*
 * Edits one row of a cursor through its buffer, with the rights deciding whether input gets there.
 * A derived editor calls startEditing() to find the row and open the buffer, then finishEditing()
 * to apply the right and fill the controls. From then on the handlers made by bindFlag() and
 * keepUpper() write into the buffer, each asking writable() first.
 */
#include "catalogeditor.h"

#include "cataloglist.h"

#include <platform/cursor.h>
#include <platform/messages.h>
#include <shell/vxpgfm.h>
#include <vx_class/buttons/buttons.h>
#include <vx_class/controls/vxcbx.h>
#include <vx_class/core/globals.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace catalogs {

CatalogEditor::CatalogEditor(vx::FormManager &manager,
                             const QString &name,
                             const QString &alias,
                             int right)
    : vx::FrmEditChild(manager)
    , m_alias(alias)
    , m_right(right)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    pages = new shell::VxPgfm(u"Pageframe1"_s, 2, this);
    pages->setTabText(0, u"Základní údaje"_s);
    pages->setTabText(1, u"Další informace"_s);
    layout->addWidget(pages);
    auto *bar = new QHBoxLayout;
    bar->addWidget(buttons1());
    bar->addStretch();
    chkVyrazeno = new vx::VxCheckBox(u"chkVyrazeno"_s, u"Vyřazeno"_s, this);
    bar->addWidget(chkVyrazeno);
    layout->addLayout(bar);
    bindFlag(chkVyrazeno, u"vyrazeno"_s);
}

platform::Cursor *CatalogEditor::edited() const
{
    return session().cursor(m_alias);
}

const platform::Record &CatalogEditor::shown() const
{
    // The cursor is not checked here, so callers make sure it is open, as refreshControls() does.
    platform::Cursor *c = edited();
    return c->isEditing() ? c->buffer() : c->row();
}

bool CatalogEditor::writable() const
{
    platform::Cursor *c = edited();
    return c && c->isEditing() && !isReadOnly();
}

bool CatalogEditor::readOnlyRight() const
{
    return !CatalogList::mayWrite(manager(), m_right);
}

void CatalogEditor::bindFlag(vx::VxCheckBox *box, const QString &field)
{
    // `toggled` also fires when code changes the box, which is why refreshControls() blocks
    // signals while it sets the tick.
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        if (writable())
            edited()->buffer().setLogical(field, on);
    });
}

void CatalogEditor::keepUpper(QLineEdit *box, const QString &field, std::function<bool()> active)
{
    // `textEdited` reports only the user's typing, so the setText() below does not call this
    // handler again.
    connect(box, &QLineEdit::textEdited, this, [this, box, field, active](const QString &text) {
        if ((active && !active()) || text == text.toUpper())
            return;
        // setText() moves the cursor to the end; without restoring it, typing in the middle of a
        // word would jump there.
        const int at = box->cursorPosition();
        box->setText(text.toUpper());
        box->setCursorPosition(at);
        if (writable())
            edited()->buffer().setText(field, box->text());
    });
}

bool CatalogEditor::startEditing(const vx::FormArgs &args, const QString &missing)
{
    platform::Cursor *c = edited();
    // The sign only carries the "new row" mark: -42 means row 42, just created, and 42 means the
    // same row opened as an existing one.
    m_id = args.id < 0 ? -args.id : args.id;
    if (!c || !c->goTo(m_id)) {
        platform::messages().box(missing, platform::Box::Stop, vx::globals().msgcap);
        return false;
    }
    setNovaPolozka(args.id < 0);
    c->edit();
    aliases().push_back({m_alias, true});
    return true;
}

void CatalogEditor::finishEditing(QLineEdit *first)
{
    // The right is applied before the refresh, so the controls are refreshed with the read-only
    // state already known.
    const bool readOnly = readOnlyRight();
    setReadOnly(readOnly);
    chkVyrazeno->setEnabled(!readOnly);
    refreshControls();
    first->setFocus();
}

void CatalogEditor::refreshControls()
{
    FrmEditChild::refreshControls();
    if (!edited())
        return;
    const QSignalBlocker quiet(chkVyrazeno);
    chkVyrazeno->setChecked(shown().logical(u"vyrazeno"_s));
}

} // namespace catalogs
