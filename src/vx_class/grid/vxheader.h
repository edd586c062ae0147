// The column header of the grids: font size 8; a right click on a column asks for its
// menu, a left click on a column whose caption is shown in bold asks to sort by it.
#pragma once

#include <QHeaderView>

namespace vx {

class VxHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit VxHeader(QWidget *parent = nullptr);

signals:
    /// Right click on the header of `column` (a model column).
    void rightClicked(int column);
    /// Left click on the header of `column` shown in bold.
    void boldClicked(int column);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace vx
