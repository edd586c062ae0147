// SearchButton: the filter picture button beside a search field of a block.
#include "searchbutton.h"

#include <vx_class/controls/tbox.h>

#include <QLineEdit>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace shell {

SearchButton::SearchButton(const QString &name,
                           const QString &toolTip,
                           QLineEdit *field,
                           QWidget *parent,
                           bool number)
    : vx::CmdButton(name, u"view-filter"_s, QStyle::SP_FileDialogContentsView, toolTip, parent)
    , m_field(field)
    , m_number(number)
{
    setFocusPolicy(Qt::ClickFocus);
    connect(field, &QLineEdit::textChanged, this, &SearchButton::follow);
    // The signal reports later changes only, so the state is worked out once here for the text
    // already in the field.
    follow();
}

vx::TBox *SearchButton::field(const QString &name, const QString &toolTip, QWidget *parent)
{
    auto *box = new vx::TBox(name, parent);
    box->setToolTip(toolTip);
    return box;
}

void SearchButton::setAllowed(bool allowed)
{
    m_allowed = allowed;
    follow();
}

void SearchButton::follow()
{
    const QString text = m_field->text().trimmed();
    // In number mode the text is parsed, so "0", "000", an empty box and text that is no number
    // all give 0 and disable the button, while " 12 " is trimmed, gives 12 and enables it.
    const bool empty = m_number ? text.toLongLong() == 0 : text.isEmpty();
    setEnabled(m_allowed && !empty);
}

} // namespace shell
