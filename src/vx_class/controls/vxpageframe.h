// The page frame: pages in tabs, fitted to its parent with bottom and right margins.
#pragma once

#include <QTabWidget>

namespace vx {

class VxPageFrame : public QTabWidget
{
    Q_OBJECT

public:
    explicit VxPageFrame(const QString &name, QWidget *parent = nullptr);
    int ods_dole = 6;
    int ods_vlevo = 6;
    /// Height: parent height - top - ods_dole when more than 100 pixels remain below the top,
    /// else 80; width: parent width - left - ods_vlevo when more than 40 remain, else 34.
    void frm_resize();
};

} // namespace vx
