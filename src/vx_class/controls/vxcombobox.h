// The drop-down list: the user only picks; it shows the first column of its rows and its
// value is the second.
#pragma once

#include <QComboBox>
#include <QVariant>

#include <utility>
#include <vector>

namespace vx {

class VxComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit VxComboBox(const QString &name, QWidget *parent = nullptr);
    /// Rows of (shown text, value).
    void setRows(const std::vector<std::pair<QString, QVariant>> &rows);
    QVariant value() const { return currentData(); }
    /// Selects the row with `value`; false when there is none.
    bool setValue(const QVariant &value);
};

} // namespace vx
