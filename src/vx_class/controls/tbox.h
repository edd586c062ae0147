// The text box of the framework: selects its whole content when it is entered.
#pragma once

#include <QLineEdit>

namespace vx {

class TBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit TBox(const QString &name, QWidget *parent = nullptr);
    /// Whether entering the box selects its content (the date box does not).
    void setSelectOnEntry(bool select) { m_selectOnEntry = select; }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    bool m_selectOnEntry = true;
};

} // namespace vx
