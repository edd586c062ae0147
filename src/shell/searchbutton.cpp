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
                           QWidget *parent)
    : vx::CmdButton(name, u"view-filter"_s, QStyle::SP_FileDialogContentsView, toolTip, parent)
    , m_field(field)
{
    setFocusPolicy(Qt::ClickFocus);
    connect(field, &QLineEdit::textChanged, this, &SearchButton::follow);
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
    setEnabled(m_allowed && !m_field->text().trimmed().isEmpty());
}

} // namespace shell
