/*
 * Wraps a non-editable combo box whose rows carry a hidden value next to the shown text; setRows()
 * replaces all earlier rows.
 */
#include "vxcombobox.h"

namespace vx {

VxComboBox::VxComboBox(const QString &name, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(name);
    setEditable(false);
}

void VxComboBox::setRows(const std::vector<std::pair<QString, QVariant>> &rows)
{
    clear();
    for (const auto &[text, value] : rows)
        addItem(text, value);
}

bool VxComboBox::setValue(const QVariant &value)
{
    const int at = findData(value);
    // An unknown value leaves the current selection as it was.
    if (at < 0)
        return false;
    setCurrentIndex(at);
    return true;
}

} // namespace vx
