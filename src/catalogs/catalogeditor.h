// CatalogEditor: the shape of the item and partner editors: one buffered row of one alias on
// two pages, the "Vyřazeno" box beside the buttons, and read-only under the list's right.
#pragma once

#include <vx_class/forms/frmeditchild.h>

#include <functional>

class QBoxLayout;
class QLineEdit;

namespace platform {
class Cursor;
class Record;
} // namespace platform

namespace shell {
class VxPgfm;
}

namespace vx {
class VxCheckBox;
}

namespace catalogs {

class CatalogEditor : public vx::FrmEditChild
{
    Q_OBJECT

public:
    CatalogEditor(vx::FormManager &manager, const QString &name, const QString &alias, int right);

    platform::Cursor *edited() const;
    /// The buffer while editing, else the current row.
    const platform::Record &shown() const;
    void refreshControls() override;

    shell::VxPgfm *pages;
    vx::VxCheckBox *chkVyrazeno;

protected:
    /// Stands on the row of `args` (a negative id: a row the list has just created) and opens
    /// its buffer; false, the user told `missing`, when the row is gone.
    bool startEditing(const vx::FormArgs &args, const QString &missing);
    /// The read-only state of the right, the refreshed controls and the focus in `first`.
    void finishEditing(QLineEdit *first);
    /// Whether the edits of this user may go into the buffer now.
    bool writable() const;
    /// A tick box writing `field` of the buffer.
    void bindFlag(vx::VxCheckBox *box, const QString &field);
    /// Letters typed into `box` go in upper case (into `field` of the buffer), while `active`
    /// says so (always without it).
    void keepUpper(QLineEdit *box, const QString &field, std::function<bool()> active = {});
    /// True when the user may only read (the right is not "allowed").
    bool readOnlyRight() const;

    QString m_alias;
    qint64 m_id = 0;

private:
    int m_right;
};

} // namespace catalogs
