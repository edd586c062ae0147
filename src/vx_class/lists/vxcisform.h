// VxCisForm: what the pick list and the code-list editor share: a grid over an open table
// with a key box to find or add a key, and the edit step through a form under a record lock.
#pragma once

#include <vx_class/forms/vxform.h>
#include <vx_class/grid/gridcolumn.h>

#include <QString>
#include <QVariant>

#include <vector>

class QPushButton;
class QVBoxLayout;

namespace platform {
class Cursor;
}

namespace vx {

class MaskBox;
class VxGrid;

class VxCisForm : public VxForm
{
    Q_OBJECT

public:
    /// The table's alias is the cursor's; it must stay open while the form lives.
    void setSource(platform::Cursor *cursor);
    platform::Cursor *source() const { return m_cursor; }

    /// Adds a column: `source` a field name, `caption` its header, `mask` an input mask or
    /// "CHECK" (any case) for a tick box, `width` in pixels. An argument of another type is
    /// left out (no field, no caption, a plain cell, the default width). The first column is
    /// the key: read-only, and the key box takes its mask.
    void pridejsl(const QVariant &source,
                  const QVariant &caption,
                  const QVariant &mask,
                  const QVariant &width);
    /// Lays the form out (grid sized to its columns, the buttons to its right, as tall as the
    /// screen less 50) and shows it modally; returns when it closes or hides.
    int spusti();

    /// The name of the modal edit form of a row (a class of the service object); empty hides
    /// the edit button.
    QString cform;

    VxGrid *grid1 = nullptr;

    // The steps, as the buttons run them.
    /// "vlož/hledej": the current key into the key box, which is enabled and entered.
    void vlozKey();
    /// The key box left: find the typed key, or offer to add it (then edit it when the edit
    /// button is shown); the box is disabled again and the grid entered.
    void keyLeft();
    /// "oprava": the current row under its record lock in the form `cform`.
    void opravaRow();

protected:
    VxCisForm(const QString &name, const QString &caption, bool pick, QWidget *parent);

    /// The key as typed, before it is looked up (the editor completes EAN codes).
    virtual QString keyTyped(const QString &typed) { return typed; }
    /// Told when the key is found.
    virtual void keyFound() {}
    /// The column of buttons, for the forms' own.
    QVBoxLayout *buttons() const { return m_buttons; }
    QPushButton *addButton(const QString &name, const QString &text, const QString &tooltip);
    void refresh();
    /// Where the laid out form stands: the pick list at the right edge, the editor centred.
    virtual void place(const QRect &screen) = 0;

    platform::Cursor *m_cursor = nullptr;
    std::vector<GridColumn> m_columns;
    MaskBox *ncislo = nullptr;
    QPushButton *vloz = nullptr;
    QPushButton *oprava = nullptr;
    QPushButton *konec = nullptr;

private:
    bool m_pick;
    QVBoxLayout *m_buttons = nullptr;
    bool m_inKeyStep = false;
};

} // namespace vx
