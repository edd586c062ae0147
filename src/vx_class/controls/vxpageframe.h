// The page frame: pages in tabs, fitted to its parent with bottom and right margins.
#pragma once

#include <QTabWidget>

namespace vx {

class VxPageFrame : public QTabWidget
{
    Q_OBJECT

public:
    explicit VxPageFrame(const QString &name, QWidget *parent = nullptr);
    int odsDole = 6;
    int odsVlevo = 6;
    /// Height: parent height - top - odsDole when more than 100 pixels remain below the top,
    /// else 80; width: parent width - left - odsVlevo when more than 40 remain, else 34.
    void frmResize();
};

} // namespace vx
