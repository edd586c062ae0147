// The button bar of code-list editing: sort by name and by number, a number box for finding
// or starting an item, a name box, a cancel picture, a hint picture and a print button. The
// placing form gives the buttons their actions.
#pragma once

#include "buttons.h"

class QFrame;
class QLabel;

namespace vx {

class CmdButton;
class CmdRunButton;
class MaskBox;
class TBox;

class Ciselnik : public Buttons
{
    Q_OBJECT

public:
    explicit Ciselnik(const QString &name = QStringLiteral("ciselnik1"), QWidget *parent = nullptr);
    /// `Cmdbutton1`: sort by name.
    CmdButton *sortByName() const { return saveButton(); }
    CmdButton *sortByNumber() const { return m_sortNumber; }
    MaskBox *number() const { return m_number; }
    TBox *name() const { return m_name; }
    CmdButton *cancelItem() const { return m_cancel; }
    QLabel *hint() const { return m_hint; }
    CmdRunButton *print() const { return m_print; }

private:
    QFrame *m_shape2;
    CmdButton *m_sortNumber;
    MaskBox *m_number;
    TBox *m_name;
    CmdButton *m_cancel;
    QLabel *m_hint;
    CmdRunButton *m_print;
};

} // namespace vx
