// SearchButton: the filter picture button beside a search field of a block.
#pragma once

#include <vx_class/buttons/cmdbutton.h>

class QLineEdit;

namespace vx {
class TBox;
}

namespace shell {

/// Usable (focus and click) only while its field holds some text; outside the tab order, so
/// that the block moves the focus to it by its own rules.
class SearchButton : public vx::CmdButton
{
    Q_OBJECT

public:
    /// A number box (`number`) counts as empty while it holds 0.
    SearchButton(const QString &name,
                 const QString &toolTip,
                 QLineEdit *field,
                 QWidget *parent,
                 bool number = false);
    /// A text box of a block named `name` with `toolTip`, to stand beside a search button.
    static vx::TBox *field(const QString &name, const QString &toolTip, QWidget *parent);
    /// Turns the button off for good (a read-only view) or gives it back its field's rule.
    void setAllowed(bool allowed);

private:
    void follow();

    QLineEdit *m_field;
    bool m_number;
    bool m_allowed = true;
};

} // namespace shell
